/*
 * Sends each line to one spdlog logger on stderr, then appends it to every registered LogCapture.
 * The console level filters the spdlog output only; captures receive all levels. Write holds the
 * registry lock while Append takes the capture's own lock, so code needing both must take them in
 * that order.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

std::mutex& CaptureMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

spdlog::logger& Logger() {
    // The static is built once, on first use, so logging already works during static
    // initialisation.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto made = std::make_shared<spdlog::logger>("tindleby", sink);
        made->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        made->set_level(spdlog::level::info);
        return made;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // The text goes in as an argument, not as the format, so braces inside it are printed as they
    // are.
    Logger().log(ToSpd(level), "{}", message);
    std::lock_guard lock(CaptureMutex());
    for (LogCapture* capture : Captures()) {
        capture->Append(level, message);
    }
}

void Log::SetConsoleLevel(LogLevel level) { Logger().set_level(ToSpd(level)); }

LogCapture::LogCapture() {
    std::lock_guard lock(CaptureMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress, so Append is not called on a capture that has already left
    // the list.
    std::lock_guard lock(CaptureMutex());
    auto& all = Captures();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void LogCapture::Append(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex);
    lines.push_back({level, std::string(message)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    // Returns a copy made under the lock, so the caller can walk it while other threads keep
    // logging.
    return lines;
}

// A case-sensitive substring search; an empty text matches as soon as one line exists.
bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& line) { return line.message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex);
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.level == level && line.message.find(text) != std::string::npos;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex);
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) { return line.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

} // namespace engine

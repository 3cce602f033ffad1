#pragma once

#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The game's three log channels. Everything goes through spdlog; tests attach a LogCapture to read lines back.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    template <class... Args> static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args> static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args> static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Quiet console output below this level (tests keep the console for warnings and errors).
    static void SetConsoleLevel(LogLevel level);
};

struct LogLine {
    LogLevel level;
    std::string message;
};

// Records every line written while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Append(LogLevel level, std::string_view message);
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

} // namespace engine

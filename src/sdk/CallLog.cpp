/*
 * Keeps a process-wide list of calls as text, such as "Haptics.Pulse(20)", and answers queries
 * about it. Each public function takes the one mutex itself, so they must not call each other
 * while holding it.
 */
#include "sdk/CallLog.h"

#include "engine/core/Runtime.h"

#include <mutex>

namespace sdk {
namespace {

struct Entry {
    std::string service;
    std::string text;
};

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

const bool registered = engine::Runtime::RegisterReset(
    "CallLog", [] { CallLog::Clear(); }, engine::Runtime::Phase::Sdk);

} // namespace

// The text is built before locking, which keeps the locked part to the append. An empty detail
// leaves out the parentheses.
void CallLog::Record(std::string_view service, std::string_view call, std::string_view detail) {
    std::string text(service);
    text += '.';
    text += call;
    if (!detail.empty()) {
        text += '(';
        text += detail;
        text += ')';
    }
    std::lock_guard lock(Mutex());
    Entries().push_back({std::string(service), std::move(text)});
}

// An empty service selects every entry. The result is a copy in recorded order and survives a
// later Clear.
std::vector<std::string> CallLog::Calls(std::string_view service) {
    std::lock_guard lock(Mutex());
    std::vector<std::string> out;
    for (const Entry& entry : Entries()) {
        if (service.empty() || entry.service == service) {
            out.push_back(entry.text);
        }
    }
    return out;
}

bool CallLog::Has(std::string_view service, std::string_view call) {
    std::string prefix(service);
    prefix += '.';
    prefix += call;
    std::lock_guard lock(Mutex());
    for (const Entry& entry : Entries()) {
        // The text must end after the prefix or go on with "(", so a search for "Haptics.Pop" does
        // not match "Haptics.Popup".
        if (entry.text.compare(0, prefix.size(), prefix) == 0 &&
            (entry.text.size() == prefix.size() || entry.text[prefix.size()] == '(')) {
            return true;
        }
    }
    return false;
}

void CallLog::Clear() {
    std::lock_guard lock(Mutex());
    Entries().clear();
}

} // namespace sdk

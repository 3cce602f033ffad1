#include "sdk/Haptics.h"

#include "sdk/CallLog.h"

#include <string>

namespace sdk {
namespace {
bool initialized = false;
}

void Haptics::Initialize() {
    initialized = true;
    CallLog::Record("Haptics", "Initialize");
}

bool Haptics::IsInitialized() { return initialized; }

void Haptics::Pulse(int milliseconds) { CallLog::Record("Haptics", "Pulse", std::to_string(milliseconds)); }

void Haptics::Pop() { CallLog::Record("Haptics", "Pop"); }

void Haptics::Reset() { initialized = false; }

} // namespace sdk

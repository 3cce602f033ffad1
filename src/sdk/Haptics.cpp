/*
 * Holds an initialized flag and turns each haptic request into a CallLog entry.
 */
#include "sdk/Haptics.h"

#include "engine/core/Runtime.h"
#include "sdk/CallLog.h"

#include <string>

namespace sdk {
namespace {
bool initialized = false;
const bool registered = engine::Runtime::RegisterReset(
    "Haptics", [] { Haptics::Reset(); }, engine::Runtime::Phase::Sdk);
} // namespace

void Haptics::Initialize() {
    initialized = true;
    CallLog::Record("Haptics", "Initialize");
}

bool Haptics::IsInitialized() { return initialized; }

// Recorded whether or not Initialize has run.
void Haptics::Pulse(int milliseconds) { CallLog::Record("Haptics", "Pulse", std::to_string(milliseconds)); }

void Haptics::Pop() { CallLog::Record("Haptics", "Pop"); }

// The recorded calls stay; CallLog registers a reset of its own.
void Haptics::Reset() { initialized = false; }

} // namespace sdk

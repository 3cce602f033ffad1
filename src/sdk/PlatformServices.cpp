/*
 * Answers the dependency check with a coroutine that logs the call, waits for the next frame and
 * returns the configured status.
 */
#include "sdk/PlatformServices.h"

#include "engine/core/Runtime.h"
#include "sdk/CallLog.h"

namespace sdk {
namespace {
DependencyStatus configured = DependencyStatus::Available;
const bool registered = engine::Runtime::RegisterReset(
    "PlatformServices", [] { PlatformServices::Reset(); }, engine::Runtime::Phase::Sdk);
} // namespace

engine::Task<DependencyStatus> PlatformServices::CheckAndFixDependenciesAsync() {
    CallLog::Record("PlatformServices", "CheckAndFixDependenciesAsync");
    // Read before the wait, so a SetStatus or Reset during it does not alter this answer.
    DependencyStatus status = configured;
    co_await engine::Tasks::NextFrame();
    co_return status;
}

void PlatformServices::SetStatus(DependencyStatus status) { configured = status; }

void PlatformServices::Reset() { configured = DependencyStatus::Available; }

} // namespace sdk

/*
 * Logs each request and answers it before returning, so callbacks run inside the call and not on a
 * later frame. The one piece of state is the flag set by Init and cleared by a runtime reset.
 */
#include "sdk/SocialSdk.h"

#include "engine/core/Runtime.h"
#include "sdk/CallLog.h"

namespace sdk {
namespace {
bool initialized = false;
const bool registered = engine::Runtime::RegisterReset(
    "SocialSdk", [] { SocialSdk::Reset(); }, engine::Runtime::Phase::Sdk);
} // namespace

void SocialSdk::Init(std::function<void()> onInitComplete) {
    CallLog::Record("SocialSdk", "Init");
    // Set before the callback, which may already ask IsInitialized().
    initialized = true;
    if (onInitComplete) {
        onInitComplete();
    }
}

bool SocialSdk::IsInitialized() { return initialized; }

void SocialSdk::ActivateApp() { CallLog::Record("SocialSdk", "ActivateApp"); }

void SocialSdk::FetchDeferredAppLinkData(std::function<void(const std::string&)> callback) {
    CallLog::Record("SocialSdk", "FetchDeferredAppLinkData");
    if (callback) {
        callback("");
    }
}

void SocialSdk::Reset() { initialized = false; }

} // namespace sdk

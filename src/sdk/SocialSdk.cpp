#include "sdk/SocialSdk.h"

#include "sdk/CallLog.h"

namespace sdk {
namespace {
bool initialized = false;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    CallLog::Record("SocialSdk", "Init");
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

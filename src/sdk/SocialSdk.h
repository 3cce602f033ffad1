#pragma once

#include <functional>
#include <string>

namespace sdk {

// Stand-in for the social network SDK: initialises at once and records what the game asked of it.
class SocialSdk {
public:
    static void Init(std::function<void()> onInitComplete);
    static bool IsInitialized();
    static void ActivateApp();
    // Deferred app links never arrive on the desktop; the callback gets an empty link.
    static void FetchDeferredAppLinkData(std::function<void(const std::string& url)> callback);
    static void Reset();
};

} // namespace sdk

/*
 * Decides between online and offline by reading a list of network interfaces and testing each
 * entry against one rule. A query passes the forced-offline switch, then a cache that lasts one
 * frame, and only then the interface source and Evaluate. The switch, the source and the cache
 * share one state object. Setters that change what Evaluate works on drop the cache, and Reset
 * replaces the whole object.
 */
#include "sdk/NetworkReachability.h"

#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdint>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace sdk {
namespace {

struct ReachabilityState {
    bool forcedOffline = false;
    bool serverIsLocal = false;
    // While empty, SystemInterfaces is asked.
    std::function<std::vector<NetworkInterfaceInfo>()> source;
    bool cached = false;
    int64_t cachedFrame = -1;
    bool cachedValue = false;
};

ReachabilityState& S() {
    static ReachabilityState state;
    return state;
}

const bool resetRegistered = engine::Runtime::RegisterReset(
    "NetworkReachability", [] { NetworkReachability::Reset(); }, engine::Runtime::Phase::Sdk);

// An interface may be listed without an address, or with one of another family; neither counts as
// routable.
bool IsRoutable(const sockaddr* address) {
    if (address == nullptr) {
        return false;
    }
    if (address->sa_family == AF_INET) {
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        return (ip >> 16) != 0xA9FE; // 169.254/16 is link-local
    }
    if (address->sa_family == AF_INET6) {
        const auto* bytes = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr.s6_addr;
        // The prefix is ten bits long: the whole first byte and the top two bits of the second,
        // hence the mask 0xC0. fe80 to febf match, fec0 does not.
        return !(bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80); // fe80::/10 is link-local
    }
    return false;
}

void Invalidate() {
    S().cached = false;
}

} // namespace

bool NetworkReachability::IsReachable() {
    auto& state = S();
    // Tested before the cache, so the switch works within the same frame and SetForcedOffline need
    // not invalidate anything.
    if (state.forcedOffline) {
        return false;
    }
    const int64_t frame = engine::Time::FrameCount();
    if (state.cached && state.cachedFrame == frame) {
        return state.cachedValue;
    }
    state.cachedValue = Evaluate(state.source ? state.source() : SystemInterfaces(), state.serverIsLocal);
    state.cachedFrame = frame;
    state.cached = true;
    return state.cachedValue;
}

void NetworkReachability::SetForcedOffline(bool forced) {
    S().forcedOffline = forced;
}

bool NetworkReachability::IsForcedOffline() {
    return S().forcedOffline;
}

void NetworkReachability::SetServerIsLocal(bool local) {
    S().serverIsLocal = local;
    Invalidate();
}

bool NetworkReachability::Evaluate(const std::vector<NetworkInterfaceInfo>& interfaces, bool serverIsLocal) {
    return std::any_of(interfaces.begin(), interfaces.end(), [&](const NetworkInterfaceInfo& i) {
        if (i.loopback) {
            return serverIsLocal && i.up;
        }
        return i.up && i.running && i.hasRoutableAddress;
    });
}

std::vector<NetworkInterfaceInfo> NetworkReachability::SystemInterfaces() {
    std::vector<NetworkInterfaceInfo> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return out; // nothing known to be up: offline
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr) {
            continue;
        }
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const NetworkInterfaceInfo& i) { return i.name == entry->ifa_name; });
        if (it == out.end()) {
            out.push_back({entry->ifa_name});
            it = out.end() - 1;
        }
        it->up = it->up || (entry->ifa_flags & IFF_UP) != 0;
        it->running = it->running || (entry->ifa_flags & IFF_RUNNING) != 0;
        it->loopback = it->loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
        it->hasRoutableAddress = it->hasRoutableAddress || IsRoutable(entry->ifa_addr);
    }
    // The names were copied into strings, so nothing in the result points into the freed list.
    freeifaddrs(list);
    return out;
}

void NetworkReachability::SetInterfaceSource(std::function<std::vector<NetworkInterfaceInfo>()> source) {
    S().source = std::move(source);
    Invalidate();
}

void NetworkReachability::Reset() {
    S() = ReachabilityState{};
    (void)resetRegistered;
}

} // namespace sdk

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sdk {

// One network interface as the reachability check sees it.
struct NetworkInterfaceInfo {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    // An IPv4 address outside 169.254/16, or an IPv6 address outside fe80::/10: one that can leave the link.
    bool hasRoutableAddress = false;
};

// Stand-in for the platform's "internet reachable" flag. It sends no probe: it asks the system which interfaces are
// up (cheap, never blocks) and answers the same for the rest of a frame, since the flag is asked many times a frame.
class NetworkReachability {
public:
    // False when forced offline; otherwise whether an interface that can carry the game's traffic is up.
    static bool IsReachable();

    // A setting (and tests): the game behaves as on a phone without signal.
    static void SetForcedOffline(bool forced);
    static bool IsForcedOffline();
    // True when the game server is on this machine (a loopback host): the loopback interface then reaches it.
    static void SetServerIsLocal(bool local);

    // The rule itself: any non-loopback interface that is up, running and has a routable address; or, for a local
    // server, a loopback interface that is up.
    static bool Evaluate(const std::vector<NetworkInterfaceInfo>& interfaces, bool serverIsLocal);
    // The system's interfaces, one entry per interface name.
    static std::vector<NetworkInterfaceInfo> SystemInterfaces();
    // Tests replace the system's list; an empty function restores it.
    static void SetInterfaceSource(std::function<std::vector<NetworkInterfaceInfo>()> source);

    static void Reset();
};

} // namespace sdk

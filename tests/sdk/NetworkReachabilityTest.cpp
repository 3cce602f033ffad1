/*
 * Tests how network reachability is decided from a list of interfaces, first as a pure rule on
 * made-up lists, then on the machine's real list, and last through the per-frame cached answer.
 * The cached test replaces the interface source with a counting one, so it does not depend on the
 * machine's network.
 */
#include "sdk/NetworkReachability.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using sdk::NetworkInterfaceInfo;
using sdk::NetworkReachability;

TEST(NetworkReachabilityRule, AnInterfaceThatCanCarryTheTraffic) {
    // After the name the flags are: up, has a carrier, is loopback, has an address that is more
    // than link-local. Each failing interface below lacks something that wifi has.
    const NetworkInterfaceInfo lo{"lo", true, true, true, true};
    const NetworkInterfaceInfo wifi{"wlan0", true, true, false, true};
    const NetworkInterfaceInfo down{"eth0", false, false, false, true};
    const NetworkInterfaceInfo noCarrier{"eth1", true, false, false, true};
    const NetworkInterfaceInfo linkLocal{"eth2", true, true, false, false};
    struct Case {
        const char* name;
        std::vector<NetworkInterfaceInfo> interfaces;
        bool localServer;
        bool reachable;
    };
    // Loopback counts only when the server is local, and even then it must be up.
    const std::vector<Case> cases{
        {"nothing", {}, false, false},
        {"loopback only", {lo}, false, false},
        {"loopback only, local server", {lo}, true, true},
        {"wifi", {lo, wifi}, false, true},
        {"cable down", {lo, down}, false, false},
        {"no carrier", {lo, noCarrier}, false, false},
        {"link-local address only", {lo, linkLocal}, false, false},
        {"loopback down, local server", {{"lo", false, false, true, true}}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkReachability::Evaluate(c.interfaces, c.localServer), c.reachable) << c.name;
    }
}

TEST(NetworkReachabilityRule, TheSystemListNamesEachInterfaceOnceAndHasTheLoopback) {
    std::vector<NetworkInterfaceInfo> list = NetworkReachability::SystemInterfaces();
    int loopbacks = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        // Compares each pair once; an interface with several addresses must still be one entry.
        for (size_t j = i + 1; j < list.size(); ++j) {
            EXPECT_NE(list[i].name, list[j].name);
        }
        loopbacks += list[i].loopback && list[i].up ? 1 : 0;
    }
    // The machine running the test must have a loopback interface that is up.
    EXPECT_GE(loopbacks, 1);
}

using NetworkReachabilityTest = testing_support::EngineFixture;

TEST_F(NetworkReachabilityTest, AskedOncePerFrameAndForcedOfflineWins) {
    int asked = 0;
    NetworkReachability::SetInterfaceSource([&] {
        ++asked;
        return std::vector<NetworkInterfaceInfo>{{"wlan0", true, true, false, true}};
    });
    EXPECT_TRUE(NetworkReachability::IsReachable());
    // The second question in the same frame must reuse the first answer, so the source has been
    // asked once.
    EXPECT_TRUE(NetworkReachability::IsReachable());
    EXPECT_EQ(asked, 1);
    Step();
    EXPECT_TRUE(NetworkReachability::IsReachable());
    EXPECT_EQ(asked, 2);
    NetworkReachability::SetForcedOffline(true);
    // No frame has passed since the last answer, true, so the forced state must override the
    // cached one at once.
    EXPECT_FALSE(NetworkReachability::IsReachable());
    NetworkReachability::SetForcedOffline(false);
    EXPECT_TRUE(NetworkReachability::IsReachable());
    ASSERT_TRUE(RestartEngine());
    EXPECT_FALSE(NetworkReachability::IsForcedOffline());
}

} // namespace

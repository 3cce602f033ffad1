#include "engine/backend/HeadlessBackend.h"

#include "engine/time/Clock.h"
#include "engine/time/ManualClock.h"

#include <gtest/gtest.h>
#include <memory>

namespace engine {
namespace {

// A headless run steps frames faster than real time, so its simulated clock runs ahead; a logout time stamped from
// it would lie in the player's future and make the next launch see no time away (or a day that has not come).
TEST(HeadlessBackendTest, ClampToRealTimeSetsOnlyAClockThatRanAheadBack) {
    const DateTime real(2026, 6, 15, 10, 0, 0, DateTimeKind::Utc);
    struct Case {
        const char* name;
        DateTime simulated;
        DateTime expected;
    };
    const Case cases[] = {
        {"5.5 hours ahead", real + TimeSpan::FromHours(5.5), real},
        {"a second ahead", real + TimeSpan::FromSeconds(1), real},
        {"on the real time", real, real},
        // A test's fixed clock in the past, or a run slower than real time: the game's own time stands.
        {"behind", real - TimeSpan::FromDays(2), real - TimeSpan::FromDays(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<ManualClock>(c.simulated, TimeSpan::FromHours(9));
        HeadlessBackend backend(clock);
        backend.ClampToRealTime(real);
        EXPECT_EQ(Clock::UtcNow(), c.expected) << "the backend's clock is the one the game reads";
        EXPECT_EQ(clock->LocalOffset(), TimeSpan::FromHours(9)) << "the zone stays";
    }
}

} // namespace
} // namespace engine

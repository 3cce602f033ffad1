/*
 * Pins the replaceable clock behind Clock::Now and Clock::UtcNow, and its two implementations.
 * Clock::Set installs a clock and hands back the one it replaced; a null argument brings the
 * system clock back. ManualClock moves only when told to and relates local time to UTC by a fixed
 * offset, while SystemClock follows the machine, so it is compared within a wide bound.
 */
#include "engine/time/Clock.h"

#include "engine/time/ManualClock.h"
#include "engine/time/SystemClock.h"
#include "support/RuntimeFixture.h"
#include "support/ScopedTimeZone.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Puts the system clock back whatever a test set.
using ClockTest = testing_support::RuntimeFixture;

} // namespace

TEST_F(ClockTest, DefaultsToTheSystemClockAndCanBeReplaced) {
    EXPECT_NE(dynamic_cast<SystemClock*>(Clock::Current().get()), nullptr);

    auto manual =
        std::make_shared<ManualClock>(DateTime(2030, 5, 6, 7, 8, 9, DateTimeKind::Utc), TimeSpan::FromHours(2));
    // The test keeps its own pointer to the manual clock, so it can go on advancing the clock
    // after installing it.
    const std::shared_ptr<IClock> previous = Clock::Set(manual);
    EXPECT_NE(dynamic_cast<SystemClock*>(previous.get()), nullptr);
    EXPECT_EQ(Clock::UtcNow(), DateTime(2030, 5, 6, 7, 8, 9));
    EXPECT_EQ(Clock::Now(), DateTime(2030, 5, 6, 9, 8, 9));

    manual->Advance(TimeSpan::FromDays(3));
    EXPECT_EQ(Clock::UtcNow(), DateTime(2030, 5, 9, 7, 8, 9));

    // Null does not leave the program without a clock: it returns the manual clock and installs a
    // system clock.
    EXPECT_EQ(Clock::Set(nullptr), manual);
    EXPECT_NE(dynamic_cast<SystemClock*>(Clock::Current().get()), nullptr);
}

TEST_F(ClockTest, ManualClockKeepsUtcAndLocalApartByItsOffset) {
    ManualClock clock(DateTime(2026, 3, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::FromHours(9));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(clock.Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(clock.Now(), DateTime(2026, 3, 1, 9, 0, 0));

    // Setting the local time moves UTC with it and leaves the offset alone: 01:30 less nine hours
    // is 16:30 on the day before.
    clock.SetLocalNow(DateTime(2026, 3, 2, 1, 30, 0));
    EXPECT_EQ(clock.Now(), DateTime(2026, 3, 2, 1, 30, 0));
    EXPECT_EQ(clock.UtcNow(), DateTime(2026, 3, 1, 16, 30, 0));

    // Changing the offset keeps the UTC moment and moves the local reading: 16:30 less five hours
    // is 11:30.
    clock.SetLocalOffset(TimeSpan::FromHours(-5));
    EXPECT_EQ(clock.UtcNow(), DateTime(2026, 3, 1, 16, 30, 0));
    EXPECT_EQ(clock.Now(), DateTime(2026, 3, 1, 11, 30, 0));

    // The value is taken as UTC as it stands, in spite of its Local kind, and no offset is
    // applied. Two hours later UTC is in the new year, while local time, five hours behind, is
    // still at 20:00 on 31 December.
    clock.SetUtcNow(DateTime(2026, 12, 31, 23, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    clock.Advance(TimeSpan::FromHours(2));
    EXPECT_EQ(clock.UtcNow(), DateTime(2027, 1, 1, 1, 0, 0));
    EXPECT_EQ(clock.Now(), DateTime(2026, 12, 31, 20, 0, 0));
}

// A headless frame loop advances the clock by frame time; sixty frames make a second to within a few ticks.
TEST_F(ClockTest, ManualClockAdvancesByFrames) {
    ManualClock clock(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::Zero());
    for (int frame = 0; frame < 60; ++frame) {
        // A sixtieth of a second is 166,666.67 ticks, so each step is off by less than one tick,
        // and sixty steps by less than sixty.
        clock.Advance(TimeSpan::FromSeconds(1.0 / 60.0));
    }
    const TimeSpan elapsed = clock.UtcNow() - DateTime(2026, 1, 1);
    EXPECT_LE((elapsed - TimeSpan::FromSeconds(1)).Duration().Ticks(), 60);
}

TEST_F(ClockTest, ManualClockDefaultsToTheProcessZone) {
    // POSIX zone strings count westwards, so "KST-9" is nine hours ahead of UTC. It has to be set
    // before the clock is built, whose default offset comes from the process zone.
    testing_support::ScopedTimeZone zone("KST-9");
    ManualClock clock;
    EXPECT_EQ(clock.LocalOffset(), TimeSpan::FromHours(9));
    ManualClock fromLocal(DateTime(2026, 1, 1, 9, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(fromLocal.UtcNow(), DateTime(2026, 1, 1));
    // A start time of unspecified kind is read as local, just like the one above.
    ManualClock fromUnspecified(DateTime(2026, 1, 1, 9, 0, 0));
    EXPECT_EQ(fromUnspecified.UtcNow(), DateTime(2026, 1, 1));
}

TEST_F(ClockTest, SystemClockReadsTheMachineTime) {
    testing_support::ScopedTimeZone zone("KST-9");
    SystemClock clock;
    const auto secondsSinceEpoch =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const DateTime utc = clock.UtcNow();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    // Two reads of the same machine clock: a generous bound, no timing involved.
    EXPECT_LE(std::abs((utc - DateTime::UnixEpoch()).TotalSeconds() - static_cast<double>(secondsSinceEpoch)), 60.0);
    const DateTime local = clock.Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // The two readings are taken a moment apart, so their difference is nine hours only
    // approximately.
    EXPECT_LE(std::abs((local - utc - TimeSpan::FromHours(9)).TotalSeconds()), 60.0);
}

} // namespace engine

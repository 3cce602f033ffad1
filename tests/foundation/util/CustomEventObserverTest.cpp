#include "foundation/util/CustomEventObserver.h"

#include "engine/time/TimeSpan.h"
#include "foundation/util/ContinuousEventState.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

class CustomEventObserverTest : public testing_support::EngineFixture {
protected:
    void Wait(double seconds) { WallClock().Advance(engine::TimeSpan::FromSeconds(seconds)); }
};

TEST_F(CustomEventObserverTest, ContinuousEventsGetBurstCounters) {
    for (CustomObservingEvent type :
         {CustomObservingEvent::ContinuousUpgradeProduct, CustomObservingEvent::ContinuousUpgradeShop}) {
        CustomEventState& state = CustomEventObserver::GetState(type);
        EXPECT_NE(dynamic_cast<ContinuousEventState*>(&state), nullptr) << engine::EnumToName(type);
        EXPECT_EQ(state.EventType(), type);
        EXPECT_EQ(&CustomEventObserver::GetState(type), &state) << "one counter per event";
        EXPECT_EQ(&CustomEventObserver::CreateState(type), &state) << "a holder's counter is never replaced";
    }
}

// The coin ad button shows itself after a quick run of level-ups: the counter counts the events that follow a
// burst's first, each within 10 s of the one before.
TEST_F(CustomEventObserverTest, ABurstCountsOnlyWhileEventsComeWithinTenSeconds) {
    std::vector<int> heard;
    CustomEventObserver::GetState(CustomObservingEvent::ContinuousUpgradeProduct).OnChangeValue().Add([&](int value) {
        heard.push_back(value);
    });
    struct Step {
        double waitSeconds;
        int expected;
    };
    const std::vector<Step> steps{
        {0, 0},                    // the first ever starts a burst
        {2, 1},   {2, 2}, {15, 0}, // a pause restarts it
        {9.9, 1},                  // just inside the window
        {10, 0},                   // exactly 10 s is a pause
        {0, 1},
    };
    for (const Step& step : steps) {
        Wait(step.waitSeconds);
        CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeProduct);
    }
    std::vector<int> expected;
    for (const Step& step : steps) {
        expected.push_back(step.expected);
    }
    EXPECT_EQ(heard, expected);
}

TEST_F(CustomEventObserverTest, ResetZeroesAndStampsTheTime) {
    auto& state =
        static_cast<ContinuousEventState&>(CustomEventObserver::GetState(CustomObservingEvent::ContinuousUpgradeShop));
    CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeShop);
    Wait(1);
    CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeShop);
    ASSERT_EQ(state.value, 1);
    Wait(1);
    state.Reset();
    EXPECT_EQ(state.value, 0);
    EXPECT_EQ(state.lastChangedDate, engine::Clock::Now());
    Wait(1);
    CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeShop);
    EXPECT_EQ(state.value, 1) << "the reset stamped the time, so the burst goes on from 0";
}

TEST_F(CustomEventObserverTest, ABurstDoesNotRunOnWhenTheClockIsSetBack) {
    CustomEventState& state = CustomEventObserver::GetState(CustomObservingEvent::ContinuousUpgradeProduct);
    CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeProduct);
    Wait(-3600);
    CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeProduct);
    EXPECT_EQ(state.value, 0);
}

TEST_F(CustomEventObserverTest, PlainCountersStepThroughSetValue) {
    CustomEventState plain(CustomObservingEvent::ContinuousUpgradeShop);
    std::vector<int> heard;
    plain.OnChangeValue().Add([&](int value) { heard.push_back(value); });
    plain.IncreaseValue();
    plain.IncreaseValue();
    plain.DecreaseValue();
    plain.Reset();
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 1, 0}));
}

// A counter is an int that nothing else bounds: one step past either end was signed overflow (undefined; in
// practice a count that jumps to the far end of the range and shows the coin ad button for ever, or never).
TEST_F(CustomEventObserverTest, CountersStopAtTheEndsOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    CustomEventState plain(CustomObservingEvent::ContinuousUpgradeShop);
    std::vector<int> heard;
    plain.OnChangeValue().Add([&](int value) { heard.push_back(value); });
    plain.SetValue(kMax);
    plain.IncreaseValue();
    plain.SetValue(kMin);
    plain.DecreaseValue();
    EXPECT_EQ(heard, (std::vector<int>{kMax, kMax, kMin, kMin}));

    CustomEventState& burst = CustomEventObserver::GetState(CustomObservingEvent::ContinuousUpgradeProduct);
    CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeProduct);
    burst.value = kMax;
    Wait(1);
    CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeProduct);
    EXPECT_EQ(burst.value, kMax);
}

// The coin ad button removes its two handlers when it is destroyed, which may happen from inside one of them.
TEST_F(CustomEventObserverTest, AHandlerMayRemoveHandlersWhileBeingCalled) {
    CustomEventState& state = CustomEventObserver::GetState(CustomObservingEvent::ContinuousUpgradeShop);
    std::vector<int> calls;
    engine::EventHandle second = 0;
    const engine::EventHandle first = state.OnChangeValue().Add([&](int) {
        calls.push_back(1);
        state.OnChangeValue().Remove(second);
    });
    second = state.OnChangeValue().Add([&](int) { calls.push_back(2); });
    CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeShop);
    state.OnChangeValue().Remove(first);
    CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeShop);
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(CustomEventObserverTest, TheRuntimeResetStartsTheCountersAfresh) {
    CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeProduct);
    Wait(1);
    CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeProduct);
    ASSERT_EQ(CustomEventObserver::GetState(CustomObservingEvent::ContinuousUpgradeProduct).value, 1);
    ASSERT_TRUE(RestartEngine());
    EXPECT_EQ(CustomEventObserver::GetState(CustomObservingEvent::ContinuousUpgradeProduct).value, 0);
}

} // namespace

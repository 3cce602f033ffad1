/*
 * Drives Observer, a static bus that keeps one number per ObserveType channel, passes changes to
 * that channel's listeners and answers trigger questions through IsActive. Some channels are
 * judged by the number set with SetValue or IncreaseValue, others by source callbacks that report
 * the running stage, available tutorials, owned uniforms and equipment. The fixture installs those
 * four sources before each test. Because the bus is static, its values, listeners and sources are
 * shared state, and the tests tell apart three ways of clearing it: OnChangeStage, Reset and an
 * engine restart.
 */
#include "foundation/util/Observer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/CultureInfo.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Dataset::EquipmentGrade;

// The sources are lambdas over this fixture, so they read the members at the moment IsActive asks
// and must not be called once the fixture is gone.
class ObserverTest : public testing_support::EngineFixture {
protected:
    // An engine restart drops the sources, so they are installed after the base has set up. A test
    // that calls RestartEngine itself loses all four.
    void SetUp() override {
        EngineFixture::SetUp();
        Observer::SetRunningStageKeySource([this] { return stageKey; });
        Observer::SetAvailableTutorialKeysSource([this] { return availableTutorials; });
        Observer::SetOwnedUniformCountSource([this] { return uniforms; });
        Observer::SetOwnedEquipmentSource([this] { return equipment; });
    }

    // An empty optional means that no stage is running.
    std::optional<std::string> stageKey = "STAGE001002";
    // Tutorials still open. A key that is not in this list counts as completed.
    std::vector<std::string> availableTutorials{"TUTO0002", "TUTO0003"};
    int uniforms = 3;
    // Pairs of grade and upgrade count. The Common piece at 0 shows that a count of zero can be
    // matched like any other.
    std::vector<Observer::EquipmentProgress> equipment{{EquipmentGrade::Rare, 2}, {EquipmentGrade::Common, 0}};
};

// One stored value or source serves several questions here, one that holds next to one that just
// fails, so a loosened comparison shows up.
TEST_F(ObserverTest, IsActiveAnswersEachChannelFromItsOwnFacts) {
    Observer::SetValue(ObserveType::ReceiveProductCount, 30);
    Observer::SetValue(ObserveType::LevelUpProductCount, 4);
    Observer::SetValue(ObserveType::StageCompleteRate, 0.5f);
    Observer::SetValue(ObserveType::UpgradeStore, 2);
    Observer::IncreaseValue(ObserveType::WatchAds);
    struct Case {
        ObserveType type;
        std::vector<std::string> values;
        bool active;
    };
    // Stored numbers are met when they reach the trigger: 0.5 meets "0.5" but not "0.75", and 4
    // misses "4.5" because the fraction is kept. Equipment is stricter, as the Rare piece at 2
    // does not satisfy "Rare", "1": the count has to be equal. Empty texts are removed before
    // positions are read, so "", "Common", "0" still yields grade and count.
    const std::vector<Case> cases{
        {ObserveType::ReceiveProductCount, {"", "30"}, true}, // the empty text is dropped, 30 >= 30
        {ObserveType::ReceiveProductCount, {"31"}, false},
        {ObserveType::LevelUpProductCount, {"4"}, true},
        {ObserveType::LevelUpProductCount, {"4.5"}, false},
        {ObserveType::StageCompleteRate, {"0.5"}, true},
        {ObserveType::StageCompleteRate, {"0.75"}, false},
        {ObserveType::UpgradeStore, {"1", "ignored"}, true},
        {ObserveType::WatchAds, {"1"}, true},
        {ObserveType::WatchAds, {"2"}, false},
        {ObserveType::StageEnter, {"STAGE001002", "STAGE001003"}, true},
        {ObserveType::StageEnter, {"STAGE001003"}, false},
        {ObserveType::StageComplete, {"", "STAGE001002"}, true},
        {ObserveType::TutorialComplete, {"TUTO0001"}, true}, // no longer available: done
        {ObserveType::TutorialComplete, {"TUTO0002"}, false},
        {ObserveType::UniformCount, {"3"}, true},
        {ObserveType::UniformCount, {"4"}, false},
        {ObserveType::UpgradeEquipment, {"Rare", "2"}, true},
        {ObserveType::UpgradeEquipment, {"", "Common", "0"}, true},
        {ObserveType::UpgradeEquipment, {"Rare", "1"}, false}, // grade and count must meet on one piece
        {ObserveType::UpgradeEquipment, {"Epic", "2"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Observer::IsActive(c.type, c.values), c.active)
            << engine::EnumToName(c.type) << " with " << ::testing::PrintToString(c.values);
    }
}

// A trigger row with its number missing or mistyped is content's fault; it must cost that trigger only, with a
// line that names the channel, never the session (it used to throw from the number parse).
TEST_F(ObserverTest, IsActiveWithoutAUsableNumberIsFalseAndSaysSo) {
    // The value is far above any sensible trigger. Had a missing or bad number been read as 0,
    // 1000 >= 0 would be true, so a false answer proves that the parse failure itself decides.
    Observer::SetValue(ObserveType::ReceiveProductCount, 1000);
    struct Case {
        ObserveType type;
        std::vector<std::string> values;
        const char* logged;
    };
    // An empty list and a list of empty texts give the same message, since empty texts are dropped
    // first. UniformCount complains about a whole number, unlike the channels that accept
    // fractions.
    const std::vector<Case> cases{
        {ObserveType::ReceiveProductCount, {}, "ReceiveProductCount) has no trigger value"},
        {ObserveType::ReceiveProductCount, {"", ""}, "ReceiveProductCount) has no trigger value"},
        {ObserveType::ReceiveProductCount, {"thirty"}, "'thirty' is not a number"},
        {ObserveType::WatchAds, {"1x"}, "'1x' is not a number"},
        {ObserveType::UniformCount, {}, "UniformCount) has no trigger value"},
        {ObserveType::UniformCount, {"two"}, "'two' is not a whole number"},
        {ObserveType::UpgradeEquipment, {"Rare"}, "needs a grade and an upgrade count"},
        {ObserveType::TutorialComplete, {""}, "names no tutorial"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps an error logged by an earlier case from satisfying a
        // later one.
        engine::LogCapture capture;
        EXPECT_FALSE(Observer::IsActive(c.type, c.values)) << ::testing::PrintToString(c.values);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.logged))
            << engine::EnumToName(c.type) << " with " << ::testing::PrintToString(c.values);
    }
}

// In German the comma is the decimal sign, so "0,5" is 0.5 and the stored 0.5 meets it, while
// "0,75" stays out of reach. Taken as a grouping comma, "0,5" would be 5 and the first check would
// fail.
TEST_F(ObserverTest, IsActiveReadsNumbersInTheCurrentCulture) {
    engine::CultureInfo::SetCurrent(*engine::CultureInfo::Get("de-DE"));
    Observer::SetValue(ObserveType::StageCompleteRate, 0.5f);
    EXPECT_TRUE(Observer::IsActive(ObserveType::StageCompleteRate, {"0,5"}));
    EXPECT_FALSE(Observer::IsActive(ObserveType::StageCompleteRate, {"0,75"}));
}

// A source that was never installed differs from one that reports nothing. With an empty tutorial
// list TUTO0001 would count as done, and with zero uniforms "0" would be met, yet both answers
// must be false here.
TEST_F(ObserverTest, IsActiveWithoutTheFactsIsFalse) {
    ASSERT_TRUE(RestartEngine()); // no stage, tutorial, uniform or equipment source
    engine::LogCapture capture;
    EXPECT_FALSE(Observer::IsActive(ObserveType::StageEnter, {"STAGE001002"}));
    EXPECT_FALSE(Observer::IsActive(ObserveType::TutorialComplete, {"TUTO0001"}));
    EXPECT_FALSE(Observer::IsActive(ObserveType::UniformCount, {"0"}));
    EXPECT_FALSE(Observer::IsActive(ObserveType::UpgradeEquipment, {"Rare", "2"}));
    // One error for each of the four questions above.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 4u);

    // Between stages the stage manager reports none: quietly false.
    Observer::SetRunningStageKeySource([] { return std::optional<std::string>(); });
    EXPECT_FALSE(Observer::IsActive(ObserveType::StageComplete, {"STAGE001002"}));
}

// Listeners receive the new total, not the step: two increases give 1 and 2, then SetValue gives
// 10. InvokeEvent passes 0 instead of the stored 10, so a listener to a plain event must not take
// its argument for the channel's value.
TEST_F(ObserverTest, SetIncreaseAndInvokeCallListenersWithTheirValues) {
    std::vector<float> heard;
    Observer::AddListener(ObserveType::ReceiveProductCount, [&](float value) { heard.push_back(value); });
    Observer::IncreaseValue(ObserveType::ReceiveProductCount);
    Observer::IncreaseValue(ObserveType::ReceiveProductCount);
    Observer::SetValue(ObserveType::ReceiveProductCount, 10);
    Observer::InvokeEvent(ObserveType::ReceiveProductCount);
    EXPECT_EQ(heard, (std::vector<float>{1, 2, 10, 0}));
    EXPECT_EQ(Observer::GetValue(ObserveType::ReceiveProductCount), 10) << "InvokeEvent leaves the value";
    EXPECT_EQ(Observer::GetValue(ObserveType::StageComplete), 0) << "an untouched channel starts at 0";
}

TEST_F(ObserverTest, OnChangeStageZeroesThePerStageChannelsSilently) {
    const std::vector<ObserveType> perStage{ObserveType::ReceiveProductCount, ObserveType::LevelUpProductCount,
                                            ObserveType::StageCompleteRate, ObserveType::UpgradeStore};
    const std::vector<ObserveType> kept{ObserveType::WatchAds, ObserveType::UpgradeEquipment};
    int calls = 0;
    for (ObserveType type : perStage) {
        // The value is set before the listener is added. The other way round, SetValue would raise
        // the counter and the later check for zero calls could not hold.
        Observer::SetValue(type, 5);
        Observer::AddListener(type, [&](float) { ++calls; });
    }
    for (ObserveType type : kept) {
        Observer::SetValue(type, 5);
    }
    Observer::OnChangeStage();
    for (ObserveType type : perStage) {
        EXPECT_EQ(Observer::GetValue(type), 0) << engine::EnumToName(type);
    }
    for (ObserveType type : kept) {
        EXPECT_EQ(Observer::GetValue(type), 5) << engine::EnumToName(type) << " runs until Reset";
    }
    EXPECT_EQ(calls, 0);

    // The listeners are still there for the new stage.
    Observer::IncreaseValue(ObserveType::ReceiveProductCount);
    // One call, although four listeners share this counter: only the increased channel is
    // notified.
    EXPECT_EQ(calls, 1);
}

// The listener hears the first increase only. The second still counts, but from 0 and with nobody
// listening, which leaves both the calls and the value at 1.
TEST_F(ObserverTest, ResetDropsValuesAndListeners) {
    int calls = 0;
    Observer::AddListener(ObserveType::WatchAds, [&](float) { ++calls; });
    Observer::IncreaseValue(ObserveType::WatchAds);
    Observer::Reset();
    Observer::IncreaseValue(ObserveType::WatchAds);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Observer::GetValue(ObserveType::WatchAds), 1) << "counting starts again from 0";
}

// The event service rebuilds its triggers, Reset included, from inside a trigger's listener; the tutorial adds
// listeners from inside one. Neither may touch a freed list (ASan) or call a listener the reset dropped.
TEST_F(ObserverTest, ListenersMayResetOrAddWhileBeingCalled) {
    // The first listener resets the bus while its own channel is being called and then registers a
    // replacement. The listener queued behind it must not run in that round, nor may the
    // replacement, which is first heard on the next InvokeEvent.
    std::vector<std::string> calls;
    Observer::AddListener(ObserveType::StageEnter, [&](float) {
        calls.push_back("rebuild");
        Observer::Reset();
        Observer::AddListener(ObserveType::StageEnter, [&](float) { calls.push_back("new"); });
    });
    Observer::AddListener(ObserveType::StageEnter, [&](float) { calls.push_back("dropped"); });
    Observer::InvokeEvent(ObserveType::StageEnter);
    EXPECT_EQ(calls, (std::vector<std::string>{"rebuild"}));
    Observer::InvokeEvent(ObserveType::StageEnter);
    EXPECT_EQ(calls, (std::vector<std::string>{"rebuild", "new"}));

    // This part grows the bus during a call, both the list being walked and, through UniformCount,
    // the set of channels. References held across a listener call would have to survive both.
    calls.clear();
    Observer::AddListener(ObserveType::WatchAds, [&](float) {
        calls.push_back("first");
        Observer::AddListener(ObserveType::WatchAds, [&](float) { calls.push_back("added"); });
        Observer::IncreaseValue(ObserveType::UniformCount); // another channel made mid-call
    });
    Observer::IncreaseValue(ObserveType::WatchAds);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "an added listener waits for the next call";
    // The second round calls the two listeners present at its start. "first" registers yet another
    // "added" during it, which would be heard only in a third round.
    Observer::IncreaseValue(ObserveType::WatchAds);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

// A listener can be tied to a GameObject that owns it. DestroyImmediate removes the owner before
// the second event, so the count stays at the 1 from the first event and no explicit removal is
// needed.
TEST_F(ObserverTest, AListenerWhoseOwnerDiedIsSkipped) {
    int calls = 0;
    engine::GameObject* screen = engine::GameObject::Create("TutorialUI");
    Observer::AddListener(ObserveType::TutorialComplete, screen, [&](float) { ++calls; });
    Observer::InvokeEvent(ObserveType::TutorialComplete);
    engine::GameObject::DestroyImmediate(screen);
    Observer::InvokeEvent(ObserveType::TutorialComplete);
    EXPECT_EQ(calls, 1);
}

// The question "0" would be met by any count, so the false answer and the log line show that the
// uniform source itself is gone, not just reporting zero.
TEST_F(ObserverTest, TheRuntimeResetClearsTheBusAndItsSources) {
    Observer::SetValue(ObserveType::UpgradeStore, 3);
    ASSERT_TRUE(RestartEngine());
    EXPECT_EQ(Observer::GetValue(ObserveType::UpgradeStore), 0);
    engine::LogCapture capture;
    EXPECT_FALSE(Observer::IsActive(ObserveType::UniformCount, {"0"}));
    EXPECT_TRUE(capture.Contains("nothing reports it yet"));
}

} // namespace

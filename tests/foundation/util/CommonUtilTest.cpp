/*
 * Exercises delayed callbacks, vibration, world-to-element coordinates and the analytics calls
 * with their attribution mirror. Delays are started first and then driven by stepping the
 * fixture's frames, so nothing fires until a test lets time pass. What reaches the SDKs is read
 * back from their call log and sent lines. Tutorial events pass through two stages, which are
 * tested apart: a mapping from event to user property, and the lookup of the running stage that
 * feeds it.
 */
#include "foundation/util/CommonUtil.h"

#include "engine/core/Cancellation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/GameFixture.h"
#include "sdk/Analytics.h"
#include "sdk/Attribution.h"
#include "sdk/CallLog.h"
#include "sdk/NetworkReachability.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using Utils::CommonUtil;

class CommonUtilTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        sdk::Analytics::SetAnalyticsCollectionEnabled(true);
    }

    // The loopback entry stays in the list in both states, so being offline means that no other
    // interface is up, not that the list is empty. The flag is captured by value because the
    // source is called after this function has returned.
    static void SetOnline(bool online) {
        sdk::NetworkReachability::SetInterfaceSource([online] {
            std::vector<sdk::NetworkInterfaceInfo> list{{"lo", true, true, true, true}};
            if (online) {
                list.push_back({"wlan0", true, true, false, true});
            }
            return list;
        });
    }

    // The transform serves as a ready-made component to own a delay; it goes away with its game
    // object.
    static engine::Component* MakeOwner() { return engine::GameObject::Create("owner")->GetTransform(); }
};

TEST(CommonUtilDelay, MillisecondsAreTruncatedFloatProductsHeldInRange) {
    struct Case {
        float seconds;
        int milliseconds;
    };
    // The product is taken in float and then cut towards zero: -0.0015 s gives -1, not -2. 0.7f
    // lies slightly below 0.7, yet times 1000 it rounds to exactly 700 in float, where a double
    // product would be cut to 699. NaN and values beyond int have no defined conversion in C++, so
    // they become 0 and the int limits.
    const Case cases[] = {
        {0.0015f, 1},
        {0.0009f, 0},
        {0.7f, 700},
        {1.0f, 1000},
        {0.0f, 0},
        {-0.5f, -500},
        {-0.0015f, -1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e10f, std::numeric_limits<int>::max()},
        {-1e10f, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommonUtil::DelayMilliseconds(c.seconds), c.milliseconds) << c.seconds;
    }
}

TEST_F(CommonUtilTest, DelayOf1Point5MillisecondsWaitsOneMillisecond) {
    engine::CancellationSource source;
    int shortCalls = 0;
    int longCalls = 0;
    CommonUtil::DelayCallback(0.0015f, source, [&] { ++shortCalls; });
    // 2.5 ms is cut to 2 ms, so this call is due after the second step below but not after the
    // first.
    CommonUtil::DelayCallback(0.0025f, source, [&] { ++longCalls; });
    EXPECT_EQ(shortCalls, 0) << "never inside the call";
    // 1.2 ms is past 1 ms but short of a rounded 2 ms or an untruncated 1.5 ms.
    Step(1, 0.0012);
    EXPECT_EQ(shortCalls, 1);
    EXPECT_EQ(longCalls, 0);
    // The total is now 2.4 ms: past the truncated 2 ms, but short of an untruncated 2.5 ms.
    Step(1, 0.0012);
    EXPECT_EQ(longCalls, 1);
    // More frames show that a delay fires once and does not repeat.
    Step(5);
    EXPECT_EQ(shortCalls, 1);
}

TEST_F(CommonUtilTest, DelayRunsInScaledTimeAndTimeScaleZeroHoldsIt) {
    engine::CancellationSource source;
    int calls = 0;
    engine::Time::SetTimeScale(0);
    CommonUtil::DelayCallback(0.1f, source, [&] { ++calls; });
    // Two seconds of frames at scale 0 add no game time, so a 0.1 s delay must still be waiting.
    StepSeconds(2);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(0.5f);
    StepSeconds(0.15); // 0.075 s of game time
    EXPECT_EQ(calls, 0);
    // Adds 0.05 s of game time to the 0.075 s so far; 0.125 s is past the 0.1 s delay.
    StepSeconds(0.1);
    EXPECT_EQ(calls, 1);
    // The scale is a static setting and not part of this test's own objects, so it is put back by
    // hand.
    engine::Time::SetTimeScale(1);
}

TEST_F(CommonUtilTest, DestroyedOwnerOrCancelledSourceEndsTheCallSilently) {
    engine::Component* before = MakeOwner();
    engine::Component* during = MakeOwner();
    engine::Component* survivor = MakeOwner();
    engine::CancellationSource source;
    int calls = 0;
    int survived = 0;
    engine::LogCapture capture;
    // Four delays of equal length differ only in how they end: owner destroyed before the first
    // frame, owner destroyed while waiting, source cancelled, and left alone.
    CommonUtil::DelayCallback(0.1f, before, [&] { ++calls; });
    CommonUtil::DelayCallback(0.1f, during, [&] { ++calls; });
    CommonUtil::DelayCallback(0.1f, source, [&] { ++calls; });
    CommonUtil::DelayCallback(0.1f, survivor, [&] { ++survived; });
    engine::GameObject::Destroy(before->GetGameObject());
    // Lets the waits begin, so that the next destruction and the cancel hit delays already under
    // way.
    Step(2);
    engine::GameObject::Destroy(during->GetGameObject());
    source.Cancel();
    StepSeconds(0.5);
    EXPECT_EQ(calls, 0);
    // The survivor proves that the delay really elapsed; without it, zero calls could just mean
    // that too little time had passed.
    EXPECT_EQ(survived, 1);
    // Losing the owner or cancelling is a normal end, so it must not show up as an error.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

TEST_F(CommonUtilTest, ACallbackThatThrowsIsLoggedByTheTaskRunner) {
    engine::CancellationSource source;
    engine::LogCapture capture;
    // Even a delay of 0 runs from a later frame, so the exception surfaces inside the stepping and
    // not at this call. It has to be caught there, or it would end the frame loop.
    CommonUtil::DelayCallback(0, source, [] { throw std::runtime_error("popup gone"); });
    EXPECT_NO_THROW(Step(2));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "popup gone"));
}

TEST_F(CommonUtilTest, MissingOwnerOrCallbackIsLoggedAndDropped) {
    engine::LogCapture capture;
    int calls = 0;
    // The cast gives the null pointer the owner's type, so the call reaches the overload that
    // takes a component.
    CommonUtil::DelayCallback(0, static_cast<const engine::Component*>(nullptr), [&] { ++calls; });
    CommonUtil::DelayCallback(0, MakeOwner(), nullptr);
    CommonUtil::YieldCallback(nullptr);
    Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no owner"));
    // The two errors match the two null callbacks; the missing owner is reported as a warning.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
}

TEST_F(CommonUtilTest, YieldCallbackRunsInTheNextFrame) {
    int calls = 0;
    CommonUtil::YieldCallback([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    // Later frames must not run the callback again.
    Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(CommonUtilTest, VibrateHonoursTheSetting) {
    struct Case {
        const char* name;
        int stored; // -1: missing
        bool pops;
    };
    // A missing setting counts as on, so a player who has never touched it still gets vibration.
    const Case cases[] = {{"missing", -1, true}, {"on", 1, true}, {"off", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the pop recorded for an earlier case would still be found in the "off"
        // case.
        sdk::CallLog::Clear();
        if (c.stored < 0) {
            // Deleting the key is what makes the setting missing; storing false would test the
            // "off" case instead.
            SaveManager::DeleteKey(Const::Save::IsOnVibration);
        } else {
            SaveManager::SetBool(Const::Save::IsOnVibration, c.stored == 1);
        }
        CommonUtil::Vibrate();
        EXPECT_EQ(sdk::CallLog::Has("Haptics", "Pop"), c.pops);
    }
}

TEST_F(CommonUtilTest, WorldToScreenPositionInAnElementsUnits) {
    engine::GameObject* eye = engine::GameObject::Create("camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    // Moves the camera back so that the points at z = 0 lie in front of it.
    eye->GetTransform()->SetPosition({0, 0, -10});
    auto* element = static_cast<engine::RectTransform*>(
        engine::GameObject::CreateWith<engine::RectTransform>("element")->GetTransform());
    // Half the screen's pixel size in both directions, so a result left in pixels would come out
    // twice too large.
    element->SetSizeDelta({540, 960});
    // The expected values rest on this screen size, so the test stops here if the fixture's screen
    // differs.
    ASSERT_EQ(camera->PixelWidth(), 1080);
    ASSERT_EQ(camera->PixelHeight(), 1920);

    struct Case {
        engine::Vector3 world;
        engine::Vector2 local;
    };
    // The screen is 1080 x 1920 pixels and 5 x 1080/1920 = 2.8125 world units either side of the centre.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0}},
        {{2.8125f, 5, 0}, {270, 480}},
        {{-2.8125f, -5, 0}, {-270, -480}},
    };
    // Results are measured from the element's centre. The world point (2.8125, 5) is the screen's
    // top right corner and so lands at half the element's size, (270, 480).
    for (const Case& c : cases) {
        engine::Vector2 local = CommonUtil::GetWorldToScreenPosition(camera, c.world, element);
        EXPECT_NEAR(local.x, c.local.x, 1e-3) << c.world.x;
        EXPECT_NEAR(local.y, c.local.y, 1e-3) << c.world.y;
    }
    engine::LogCapture capture;
    // Without a camera the call logs an error and returns zero.
    engine::Vector2 none = CommonUtil::GetWorldToScreenPosition(nullptr, {1, 1, 0}, element);
    EXPECT_EQ(none.x, 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "needs a camera"));
}

TEST_F(CommonUtilTest, AnalyticsGoOutOnlyWhileOnlineAndAreMirroredToAttribution) {
    SetOnline(false);
    CommonUtil::AnalyticsLogEvent("td_ShowAds", "Reward", "coin");
    CommonUtil::AnalyticsUserProperty("td_Stage", "3");
    // The milestone table below maps this key to a user property, so the call has something to
    // send if the online check lets it through.
    CommonUtil::AnalyticsTutorialEvent("TutorialComplete", "TUTO0003");
    EXPECT_TRUE(sdk::Analytics::SentLines().empty());
    EXPECT_TRUE(sdk::Attribution::SentLines().empty());

    // Nothing was queued: coming online sends only what is asked from then on.
    SetOnline(true);
    CommonUtil::AnalyticsLogEvent("td_ShowAds", "Reward", "coin");
    CommonUtil::AnalyticsUserProperty("td_Stage", "3");
    // An empty value is still sent, and it becomes an empty key in the attribution mirror.
    CommonUtil::AnalyticsUserProperty("td_tutorial1", "");
    const auto& analytics = sdk::Analytics::SentLines();
    // Stops the test before the lines are indexed. Three calls give three lines here and three
    // more on the attribution side.
    ASSERT_EQ(analytics.size(), 3u);
    // Both sides are parsed, so the order of keys and the spacing in the sent text do not matter.
    EXPECT_EQ(nlohmann::json::parse(analytics[0]),
              nlohmann::json::parse(R"({"kind":"event","name":"td_ShowAds","parameters":{"Reward":"coin"}})"));
    EXPECT_EQ(nlohmann::json::parse(analytics[1]),
              nlohmann::json::parse(R"({"kind":"userProperty","name":"td_Stage","value":"3"})"));
    const auto& attribution = sdk::Attribution::SentLines();
    ASSERT_EQ(attribution.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(attribution[0]),
              nlohmann::json::parse(R"({"kind":"event","name":"td_ShowAds","values":{"Reward":"coin"}})"));
    // A user property's mirror maps its value to the local time.
    EXPECT_EQ(nlohmann::json::parse(attribution[1]),
              nlohmann::json::parse(R"({"kind":"event","name":"td_Stage","values":{"3":"2026-06-15 10:00:00"}})"));
    EXPECT_EQ(nlohmann::json::parse(attribution[2]),
              nlohmann::json::parse(R"({"kind":"event","name":"td_tutorial1","values":{"":"2026-06-15 10:00:00"}})"));

    // A forced-offline setting wins over an interface that is up.
    sdk::NetworkReachability::SetForcedOffline(true);
    // The count stays at 3, so the forced setting drops the event even though wlan0 is still
    // listed as up.
    CommonUtil::AnalyticsLogEvent("td_ShowAds", "Reward", "gem");
    EXPECT_EQ(sdk::Analytics::SentLines().size(), 3u);
}

TEST_F(CommonUtilTest, TutorialMilestonesAsATable) {
    struct Case {
        const char* type;
        const char* stage;
        const char* key;
        int value;
        const char* property; // empty: none
    };
    // The rows without a property are near misses: most differ from a milestone in a single field,
    // such as level 3 instead of 2 or the other stage. Tutorial completions match even with an
    // empty stage, so the stage plays no part in those rows.
    const Case cases[] = {
        {"ProductUnlock", "STAGE001001", "milk", 0, "td_tutorial1"},
        {"ProductUnlock", "STAGE001002", "coffee", 1, "td_tutorial9"},
        {"ProductLevelUp", "STAGE001001", "milk", 2, "td_tutorial2"},
        {"ProductLevelUp", "STAGE001001", "milk", 10, "td_tutorial4"},
        {"ProductLevelUp", "STAGE001001", "milk", 20, "td_tutorial5"},
        {"ShopUpgrade", "STAGE001001", "AddNewEmployee", 0, "td_tutorial3"},
        {"TutorialComplete", "STAGE004002", "TUTO0003", 0, "td_tutorial6"},
        {"TutorialComplete", "", "TUTO0004", 0, "td_tutorial7"},
        {"TutorialComplete", "", "TUTO0005", 0, "td_tutorial8"},
        {"TutorialComplete", "", "TUTO0006", 0, "td_tutorial10"},
        {"TutorialComplete", "", "TUTO0007", 0, "td_tutorial11"},
        {"TutorialComplete", "", "TUTO0008", 0, "td_tutorial12"},
        {"TutorialComplete", "", "TUTO0100", 0, "td_tutorial13"},
        {"ProductLevelUp", "STAGE001001", "milk", 3, ""},
        {"ProductLevelUp", "STAGE001002", "milk", 2, ""},
        {"ProductUnlock", "STAGE001001", "coffee", 0, ""},
        {"ProductUnlock", "STAGE001002", "milk", 0, ""},
        {"ShopUpgrade", "STAGE001002", "AddNewEmployee", 0, ""},
        {"TutorialComplete", "", "TUTO0001", 0, ""},
        {"Unknown", "STAGE001001", "milk", 2, ""},
    };
    for (const Case& c : cases) {
        // The mapping takes the stage as an argument, so it can be checked without a saved game, a
        // stage table or a connection.
        EXPECT_EQ(CommonUtil::TutorialUserProperty(c.type, c.stage, c.key, c.value), c.property)
            << c.type << " " << c.stage << " " << c.key << " " << c.value;
    }
}

TEST_F(CommonUtilTest, TutorialEventsReadTheRunningStageThroughTheSeam) {
    SetOnline(true);
    // No saved stage and no table: no running stage, so stage milestones stay quiet.
    CommonUtil::AnalyticsTutorialEvent("ProductUnlock", "milk");
    EXPECT_TRUE(sdk::Analytics::SentLines().empty());

    Dataset::StageInfoGameData first;
    first.key = "STAGE001001";
    // With nothing saved, the table's first stage is taken as the running one.
    Dataset::StageInfoGameData::LoadData(std::vector{first});
    EXPECT_EQ(CommonUtil::RunningStageKey(), "STAGE001001") << "a fresh install plays the first stage";
    CommonUtil::AnalyticsTutorialEvent("ProductUnlock", "milk");
    ASSERT_EQ(sdk::Analytics::SentLines().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(sdk::Analytics::SentLines()[0])["name"], "td_tutorial1");

    // The saved key is used as it stands: the coffee unlock gives td_tutorial9, which the table
    // above lists for STAGE001002, and not for a stage after it.
    SaveManager::SetString(Const::Save::LastCompletedStageKey, "STAGE001002");
    CommonUtil::AnalyticsTutorialEvent("ProductUnlock", "coffee");
    ASSERT_EQ(sdk::Analytics::SentLines().size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(sdk::Analytics::SentLines()[1])["name"], "td_tutorial9");

    // A provider takes precedence over the save, which still holds STAGE001002. Level 2 of milk is
    // a milestone in STAGE001001 only, so td_tutorial2 shows that the provider was asked.
    CommonUtil::SetRunningStageKeyProvider([] { return std::string("STAGE001001"); });
    // Level 3 is no milestone, so nothing may be sent and the count stays at 2.
    CommonUtil::AnalyticsTutorialEvent("ProductLevelUp", "milk", 3);
    EXPECT_EQ(sdk::Analytics::SentLines().size(), 2u);
    CommonUtil::AnalyticsTutorialEvent("ProductLevelUp", "milk", 2);
    ASSERT_EQ(sdk::Analytics::SentLines().size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(sdk::Analytics::SentLines()[2])["name"], "td_tutorial2");
    // The table is static and would outlive the test. The quiet first step above needs it to be
    // empty.
    Dataset::StageInfoGameData::Unload();
}

} // namespace

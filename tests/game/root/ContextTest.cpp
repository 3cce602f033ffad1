/*
 * Checks the game's root context by what it leaves in the save store and the engine. A test first
 * prepares saves, content or device settings, because the context reads them as it starts, and
 * then loads the main scene through Enter. After that it moves the wall clock, steps frames or
 * raises pause and quit, and reads the saved keys back. Saves and the clock are the state shared
 * between test and context, so the order in which they are set decides the result.
 */
#include "game/root/Context.h"

#include "engine/assets/Resources.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/GameFixture.h"
#include "game/services/ItemService.h"
#include "sdk/Haptics.h"
#include "ui/framework/ScreenDoubles.h"
#include "ui/framework/UIManager.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using Core::Context;
using engine::DateTime;

class ContextTest : public testing_support::GameFixture {
protected:
    // Saves and content that the context takes up at its start must be in place before this call.
    // The scene owns the context, so the pointer is no longer valid once a restart has been
    // stepped through.
    Context* Enter() {
        LoadMain();
        Context* context = Context::Instance();
        EXPECT_NE(context, nullptr);
        return context;
    }
    // Stands in for the moment the player left; the day checks compare it with the wall clock, so
    // tests set both.
    void SetLastLogout(const DateTime& when) { SaveManager::SetDateTime(Const::Save::LastLoggedoutDate, when); }
};

TEST_F(ContextTest, CreationLoadsTablesAndTakesTheDeviceLanguageOnFirstLaunchOnly) {
    // A second language in a content copy, so taking the device's language is visible.
    UseContentCopyWith({{"Localization/German.json", R"({"Greeting": "Hallo"})"}});
    SetDeviceLanguage("German");
    // The language is set to English while the device says German, so finding German afterwards
    // can come only from the context's start.
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage("English"));

    Context* context = Enter();
    EXPECT_TRUE(context->HasTables());
    // The default is true, so false is read back only if the launch really stored it.
    EXPECT_FALSE(SaveManager::GetBool(Const::Save::FirstLaunch, true));
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "German");
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_TRUE(sdk::Haptics::IsInitialized());
    EXPECT_TRUE(context->IsInitialized()) << "the stage manager of the main scene ran the first-entry step";
    EXPECT_FALSE(context->IsAdsFree());

    // A later launch keeps the language the player has.
    context->Restart();
    // The restart needs frames to take effect; the old context has to be gone for the next load to
    // count as a new launch.
    Step(2);
    // The device still says German, so a launch that took the device language again would undo
    // this and fail the check below.
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage("English"));
    LoadMain();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
}

TEST_F(ContextTest, AdsFreeIsReadFromItsKeyAndKeptForGood) {
    Context* context = Enter();
    context->ApplyAdsFree();
    EXPECT_TRUE(context->IsAdsFree());
    // Read with a default of false, so the flag must have reached the store and not just the
    // context.
    EXPECT_TRUE(SaveManager::GetBool(Const::AdsFreePackageKey, false));
}

TEST_F(ContextTest, IsNextDayAndContinuousFlag) {
    struct Case {
        const char* name;
        DateTime last;
        DateTime now;
        bool nextDay;
        bool continuous;
    };
    // The rows show that calendar dates count, not hours: 23:50 to 00:10 is 20 minutes yet a new
    // day, and one day apart is continuous. From 13 to 15 June is a new day but breaks the run. 15
    // May to 15 June guards against comparing the day number alone, and a clock set back counts as
    // neither.
    const std::vector<Case> cases{
        {"yesterday 23:50, now 00:10", DateTime(2026, 6, 14, 23, 50, 0), DateTime(2026, 6, 15, 0, 10, 0), true, true},
        {"two days ago", DateTime(2026, 6, 13, 12, 0, 0), DateTime(2026, 6, 15, 12, 0, 0), true, false},
        {"exactly 24 hours", DateTime(2026, 6, 14, 9, 0, 0), DateTime(2026, 6, 15, 9, 0, 0), true, true},
        {"earlier today", DateTime(2026, 6, 15, 8, 0, 0), DateTime(2026, 6, 15, 9, 0, 0), false, false},
        {"clock set back", DateTime(2026, 6, 15, 12, 0, 0), DateTime(2026, 6, 15, 9, 0, 0), false, false},
        {"same day of month, a month later", DateTime(2026, 5, 15, 9, 0, 0), DateTime(2026, 6, 15, 9, 0, 0), true,
         false},
    };
    Context* context = Enter();
    for (const Case& c : cases) {
        // The clock is set before the key is asked for, because the key depends on the current
        // day.
        WallClock().SetLocalNow(c.now);
        SetLastLogout(c.last);
        // The rows share one current day and so one key. The flag is written once per day, so
        // without this the first row's value would answer for the rest.
        SaveManager::DeleteKey(Const::Save::Event::GetIsContinuousKey());
        EXPECT_EQ(context->IsNextDay(), c.nextDay) << c.name;
        context->CalcContinuous();
        // The default is the opposite of the expected value, so a flag that was never written
        // fails the check, even where false is expected.
        EXPECT_EQ(SaveManager::GetBool(Const::Save::Event::GetIsContinuousKey(), !c.continuous), c.continuous)
            << c.name;
    }
}

TEST_F(ContextTest, ContinuousFlagIsWrittenOncePerDay) {
    Context* context = Enter();
    WallClock().SetLocalNow(DateTime(2026, 6, 15, 0, 10, 0));
    SetLastLogout(DateTime(2026, 6, 14, 23, 50, 0));
    context->CalcContinuous();
    // Three days away would give false if the flag were worked out again, so the true found below
    // must come from the first call.
    SetLastLogout(DateTime(2026, 6, 12, 23, 50, 0));
    context->CalcContinuous();
    EXPECT_TRUE(SaveManager::GetBool(Const::Save::Event::GetIsContinuousKey(), false)) << "the first value stays";
}

TEST_F(ContextTest, LastPlayableStageMovesThePlayerOnlyWhenTheConstantChanged) {
    struct Case {
        const char* name;
        bool completed;
        const char* saved;
        const char* expected;
        bool upgradesKept;
    };
    // The shipped constant names STAGE002007 as the last playable stage.
    const std::vector<Case> cases{
        {"not completed", false, "STAGE001007", "STAGE001007", true},
        {"still on the last playable stage", true, "STAGE002007", "STAGE002007", true},
        {"the constant moved past the saved stage", true, "STAGE001007", "STAGE002001", false},
        {"a stage in the middle", true, "STAGE001003", "STAGE001004", false},
        {"a stage the table lacks still moves by its digits", true, "STAGE009003", "STAGE009004", false},
        {"a key of another form stays", true, "BONUS", "BONUS", true},
    };
    Context* context = Enter();
    for (const Case& c : cases) {
        SaveManager::SetBool(Const::Save::IsCompletedLastPlayableStage, c.completed);
        SaveManager::SetString(Const::Save::LastCompletedStageKey, c.saved);
        // Written anew for each row, because a row that moves the player removes it and the next
        // row must start with it present.
        SaveManager::SetString(Const::Save::InGame::UpgradeIndexList, "{\"datas\":[0,1]}");
        context->CheckLastPlayableStage();
        EXPECT_EQ(SaveManager::GetString(Const::Save::LastCompletedStageKey), c.expected) << c.name;
        EXPECT_EQ(SaveManager::HasKey(Const::Save::InGame::UpgradeIndexList), c.upgradesKept) << c.name;
        if (!c.upgradesKept) {
            // The flag has to be cleared with the move, or the next check would move the player
            // another stage on. The default of true makes a missing key fail.
            EXPECT_FALSE(SaveManager::GetBool(Const::Save::IsCompletedLastPlayableStage, true)) << c.name;
        }
    }
}

TEST_F(ContextTest, LogoutStampsOnPauseOnlyAfterFirstEntryAndAlwaysOnQuit) {
    // The context alone, without the stage manager that would run the first-entry step at once.
    UseContentCopyWith({{"Scenes/Main.json", R"({"roots": ["Prefabs/Scenes/Context"]})"}});
    Context* context = Enter();
    engine::Application::Pause(true);
    EXPECT_FALSE(SaveManager::HasKey(Const::Save::LastLoggedoutDate)) << "not initialised yet";
    engine::Application::Pause(false);

    // Called by hand because this scene has no stage manager to do it; from here on a pause is
    // allowed to stamp.
    context->FirstEnterMain();
    EXPECT_TRUE(context->IsInitialized());
    WallClock().SetLocalNow(DateTime(2026, 6, 15, 11, 0, 0));
    engine::Application::Pause(true);
    EXPECT_EQ(SaveManager::GetDateTime(Const::Save::LastLoggedoutDate), DateTime(2026, 6, 15, 11, 0, 0));
    // The clock moves on while paused, so a stamp of 12:30 can only come from the resume and not
    // from the pause at 11:00.
    WallClock().SetLocalNow(DateTime(2026, 6, 15, 12, 30, 0));
    engine::Application::Pause(false);
    EXPECT_EQ(SaveManager::GetDateTime(Const::Save::LastLoggedoutDate), DateTime(2026, 6, 15, 12, 30, 0))
        << "resume stamps too";
}

TEST_F(ContextTest, QuitStampsEvenBeforeFirstEntry) {
    Enter();
    engine::Application::Quit();
    // The test never moves the clock, so the stamp has to equal the fixture's start time.
    EXPECT_EQ(SaveManager::GetDateTime(Const::Save::LastLoggedoutDate), StartTime());
}

TEST_F(ContextTest, QueuedPopupsOpenOneAfterAnother) {
    Context* context = Enter();
    UI::UIManager* manager = UI::UIManager::Instance();
    ASSERT_NE(manager, nullptr) << "the main scene holds the screen manager";
    std::vector<std::string> shown;
    // The function runs when its turn comes, not when it is queued, so the record shows the order
    // of opening. It captures locals by reference, which is sound because the queue is emptied
    // before the test ends.
    context->EnqueuePopup([&]() -> UI::UI* {
        shown.push_back("attendance");
        return manager->Show<ScreenDoubles::PlainScreen>();
    });
    context->EnqueuePopup([&]() -> UI::UI* {
        // Recorded before the attempt to open, so a screen that fails still leaves its mark in the
        // list.
        shown.push_back("broken");
        return manager->Show<ScreenDoubles::MissingScreen>();
    });
    context->EnqueuePopup([&]() -> UI::UI* {
        shown.push_back("offline");
        return manager->Show<ScreenDoubles::BlockerScreen>();
    });
    context->ShowNextQueue();
    // One entry proves that the second popup waits for the first to close.
    EXPECT_EQ(shown, std::vector<std::string>{"attendance"});
    auto* first = manager->GetActive<ScreenDoubles::PlainScreen>();
    ASSERT_NE(first, nullptr);
    // This one close tries the broken popup, gets no screen, and goes straight on to the third, so
    // two names are added.
    first->Hide();
    EXPECT_EQ(shown, (std::vector<std::string>{"attendance", "broken", "offline"}))
        << "a popup that cannot open does not hold the rest";
    auto* second = manager->GetActive<ScreenDoubles::BlockerScreen>();
    ASSERT_NE(second, nullptr);
    // Showing the first again and closing it must not start the queue a second time.
    manager->Show<ScreenDoubles::PlainScreen>()->Hide();
    second->Hide();
    // Neither the repeated close of the first screen nor the close of the last one may run an
    // opener again.
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(context->QueuedPopupCount(), 0u);
}

TEST_F(ContextTest, RestartClosesTheScreensWithoutOpeningTheQueuedPopups) {
    Context* context = Enter();
    UI::UIManager* manager = UI::UIManager::Instance();
    ASSERT_NE(manager, nullptr);
    int opened = 0;
    // Two popups are queued so that one is open and one still waits at the restart; a close that
    // advanced the queue would raise the count to 2.
    for (int i = 0; i < 2; ++i) {
        context->EnqueuePopup([&]() -> UI::UI* {
            ++opened;
            return manager->Show<ScreenDoubles::PlainScreen>();
        });
    }
    context->ShowNextQueue();
    // A reference is used so the test can ask later whether the screen was destroyed.
    engine::Ref<ScreenDoubles::PlainScreen> open(manager->GetActive<ScreenDoubles::PlainScreen>());
    ASSERT_TRUE(open);
    int closed = 0;
    open->AddOnClosed([&] { ++closed; });
    // The open screen must block world touches now, or the last check of this test would prove
    // nothing.
    ASSERT_FALSE(manager->CanRayTouch());

    context->Restart();
    Step(2);
    EXPECT_EQ(closed, 1) << "the restart raises the close of an open screen";
    EXPECT_EQ(opened, 1) << "the queue of the old game is dropped, not shown";
    EXPECT_FALSE(open);
    EXPECT_TRUE(manager->Screens().empty());
    EXPECT_TRUE(manager->CanRayTouch()) << "world touches are not left blocked by a screen that is gone";
}

TEST_F(ContextTest, MidnightTimerWritesTheNewDaysFlag) {
    Context* context = Enter();
    SetLastLogout(StartTime());
    context->FirstEnterMain();
    // The fixture's day starts at 10:00, so 14 hours are left: 50,400,000 milliseconds.
    EXPECT_EQ(Context::MillisecondsToNextMidnight(), 14 * 3600 * 1000);
    const std::string todayKey = Const::Save::Event::GetIsContinuousKey();
    // Hour-long frames: the timer counts scaled frame time, the wall clock follows it.
    Step(13, 3600.0);
    // Thirteen hour-long frames bring the clock to 23:00, still the same day and the same key.
    EXPECT_EQ(Const::Save::Event::GetIsContinuousKey(), todayKey);
    // Two more hours reach 01:00, past midnight, so the timer is due within these frames.
    Step(2, 3600.0);
    const std::string tomorrowKey = Const::Save::Event::GetIsContinuousKey();
    // The test needs the day to have changed; with equal keys the next check could pass on today's
    // flag.
    ASSERT_NE(tomorrowKey, todayKey);
    EXPECT_TRUE(SaveManager::HasKey(tomorrowKey)) << "the timer ran the day's check at midnight";
}

TEST_F(ContextTest, MidnightTimerEndsWithItsContext) {
    Context* context = Enter();
    SetLastLogout(StartTime());
    context->FirstEnterMain();
    const std::string todayKey = Const::Save::Event::GetIsContinuousKey();
    engine::GameObject::Destroy(context->GetGameObject());
    // Destruction is carried out by the frame, so the context is gone only after this step.
    Step();
    ASSERT_EQ(Context::Instance(), nullptr);
    // A timer outliving its context would run the day's check on freed memory at midnight (ASan shows it).
    Step(15, 3600.0);
    const std::string tomorrowKey = Const::Save::Event::GetIsContinuousKey();
    ASSERT_NE(tomorrowKey, todayKey);
    EXPECT_FALSE(SaveManager::HasKey(tomorrowKey)) << "a destroyed context's timer ran the day's check";
    // Only the stage's spawn loop waits on: the stage outlives the context here.
    EXPECT_EQ(engine::TaskScheduler::PendingCount(), 1u);
}

TEST_F(ContextTest, RestartDropsTheContextAndReloadsTheStartUpScene) {
    Context* context = Enter();
    // Turns false once the context is destroyed, which is how the test sees the restart take
    // effect.
    engine::Ref<Context> alive(context);
    context->Restart();
    Step(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Splash");
    // Objects kept across scene loads live in this scene, so a context that slipped through the
    // restart would be found here.
    engine::Scene* survivors = engine::SceneManager::GetSceneByName("DontDestroyOnLoad");
    ASSERT_NE(survivors, nullptr);
    for (engine::GameObject* root : survivors->GetRootGameObjects()) {
        EXPECT_EQ(root->GetComponentInChildren<Context>(true), nullptr) << root->Name() << " kept a context";
        EXPECT_NE(root->Name(), "Main") << "nothing of the main scene outlives the restart";
    }
}

TEST_F(ContextTest, InitialisesTheInventoryAndTicksItsBuffsEveryFrameInScaledTime) {
    // Both values are stored before the scene loads, because the inventory picks up its saved
    // amounts and timers at the context's start.
    SaveManager::SetString(Const::Save::Currencies, R"({"datas":[{"key":"gem","amount":15}]})");
    SaveManager::SetFloat("coinBoosterCoolTime", 2.0f);
    Context* context = Enter();

    std::vector<std::string> currencies;
    for (const auto& [key, state] : ItemService::CurrencyByKey()) {
        currencies.push_back(key);
    }
    // The comparison covers order as well as content, and the saved list named gem alone, so the
    // other two come from the table.
    EXPECT_EQ(currencies, (std::vector<std::string>{"coin", "gem", "eventStar"})) << "the shipped currency table";
    EXPECT_EQ(ItemService::GetCurrencyState("gem")->Amount(), 15);
    EXPECT_EQ(ItemService::CoolTimeChecker().GetValue(CoolTimeType::coinBooster), 2.0f);

    Step(30);
    // Thirty frames at 60 a second are 0.5 s, taking the timer from 2.0 to 1.5, and the result is
    // already in the store.
    EXPECT_NEAR(SaveManager::GetFloat("coinBoosterCoolTime"), 1.5f, 1e-4f);
    engine::Time::SetTimeScale(0.0f);
    // Frames still run at scale 0, so an unchanged value shows that the timer follows scaled time
    // and not the number of frames.
    Step(30);
    EXPECT_NEAR(SaveManager::GetFloat("coinBoosterCoolTime"), 1.5f, 1e-4f) << "a stopped game runs no buff down";
    engine::Time::SetTimeScale(1.0f);

    // The next main-scene entry picks the timer up where it stood.
    context->Restart();
    Step(2);
    // Read again after the restart, because the two frames may have taken a little off; the 0.05
    // allowed is three frames' worth. The new context must then start from exactly this value.
    const float left = SaveManager::GetFloat("coinBoosterCoolTime");
    EXPECT_NEAR(left, 1.5f, 0.05f);
    Enter();
    EXPECT_EQ(ItemService::CoolTimeChecker().GetValue(CoolTimeType::coinBooster), left);
}

TEST_F(ContextTest, WithoutTablesNoBuffRunsDownAndNothingIsStored) {
    // One unreadable table is enough to leave the context without tables.
    UseContentCopyWith({{"Tables/json/productInfo.json", "not a table"}});
    SaveManager::SetFloat("coinBoosterCoolTime", 5.0f);
    Context* context = Enter();
    ASSERT_FALSE(context->HasTables());
    Step(30);
    // With working tables the 30 frames would have taken 0.5 s off; the value stays at 5 because
    // the buffs are not ticked.
    EXPECT_EQ(SaveManager::GetFloat("coinBoosterCoolTime"), 5.0f);
    EXPECT_FALSE(SaveManager::HasKey(Const::Save::Currencies));
}

TEST_F(ContextTest, SecondContextDestroysItself) {
    Context* first = Enter();
    engine::GameObject* copy = engine::GameObject::Create("Context copy");
    copy->AddComponent<Context>();
    // The second context gives way by destroying itself, which takes a frame to complete.
    Step();
    EXPECT_EQ(Context::Instance(), first);
    // The whole object has to go, not just the component on it.
    EXPECT_EQ(engine::GameObject::Find("Context copy"), nullptr);
}

} // namespace

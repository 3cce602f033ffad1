/*
 * Runs the splash scene from its load to the activation of Main, checking the fade, the jingle and
 * the hold it puts on the progress bar, the start of the platform services, and the language rule.
 * Saved options, dependency status and device language are set before StartSplash(), because the
 * start-up reads them as its frames are stepped. Time passes through the fixture's stepping calls,
 * and a recording mixer stands in for the audio device to count plays.
 */
#include "game/root/Splash.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixerLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/GameFixture.h"
#include "game/root/Context.h"
#include "game/root/PlatformSettings.h"
#include "sdk/Analytics.h"
#include "sdk/PlatformServices.h"
#include "sdk/PushMessaging.h"
#include "sdk/SocialSdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class SplashTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Installed after the base set-up, so nothing that set-up puts in place can replace it.
        engine::AudioDevice::SetCurrent(&mixer);
    }
    // A member, so each test counts plays from zero. The audio device holds its address, which
    // stays valid through TearDown() because gtest destroys the fixture object afterwards.
    engine::AudioMixerLog mixer;

    // Loads the scene without stepping a frame. The null check is an EXPECT because gtest's ASSERT
    // macros need a function returning void, so a caller can still receive null.
    Splash* StartSplash() {
        engine::SceneManager::LoadScene(Splash::kSceneName);
        Splash* splash = engine::SceneManager::FindObjectOfType<Splash>();
        EXPECT_NE(splash, nullptr);
        return splash;
    }
    bool MainActive() const { return engine::SceneManager::GetActiveScene()->Name() == "Main"; }
};

TEST_F(SplashTest, FadesInThenHoldsTheBarUntilTheJingleHasPlayed) {
    Splash* splash = StartSplash();
    auto* group = splash->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(splash->progressSlider);
    ASSERT_TRUE(splash->loadingRateText);
    EXPECT_FALSE(splash->progressSlider->GetGameObject()->ActiveSelf()) << "the bar waits for the fade";

    ASSERT_TRUE(StepUntil([&] { return group->Alpha() >= 1; }));
    EXPECT_NEAR(engine::Time::ScaledTime(), 0.5, 0.05) << "a 0.5 s fade";
    // MinValue would mean that no jingle had started, and the hold measured below would have no
    // starting point.
    ASSERT_NE(splash->JingleStartDate(), engine::DateTime::MinValue());

    // The load reports 0.9 within a few frames; the bar holds there until 3.5 s after the jingle started.
    StepSeconds(1.0);
    ASSERT_FALSE(MainActive());
    EXPECT_FLOAT_EQ(splash->progressSlider->Value(), 0.9f);
    EXPECT_EQ(splash->loadingRateText->GetText(), "Loading 90%");

    // Copied before stepping on, since the splash component may be gone once Main is active.
    engine::DateTime jingle = splash->JingleStartDate();
    ASSERT_TRUE(StepUntil([&] { return MainActive(); }, 400));
    double held = (engine::Clock::Now() - jingle).TotalSeconds();
    // With a hold of 3.5 s, Main must become active from 3.5 s up to but not including 3.6 s after
    // the jingle began; the extra 0.1 s leaves room for the frames around the switch.
    EXPECT_GE(held, Splash::kJingleHoldSeconds);
    EXPECT_LT(held, Splash::kJingleHoldSeconds + 0.1);
    EXPECT_NE(Core::Context::Instance(), nullptr) << "the main scene's context exists once it activates";
}

TEST_F(SplashTest, WithoutSoundThereIsNoJingleAndNoHold) {
    SaveManager::SetBool(Const::Save::IsOnBGM, false);
    Splash* splash = StartSplash();
    ASSERT_TRUE(StepUntil([&] { return MainActive(); }, 120)) << "activates soon after the 0.5 s fade";
    // The 0.5 s fade leaves a quarter second for loading, far less than the 3.5 s hold, so a hold
    // applied by mistake fails here.
    EXPECT_LT(engine::Time::ScaledTime(), 0.75);
    EXPECT_EQ(mixer.CountPlays("Jingle"), 0);
    (void)splash;
}

TEST_F(SplashTest, JinglePlaysWhenSoundAndMusicAreOn) {
    StartSplash();
    StepSeconds(0.2);
    EXPECT_EQ(mixer.CountPlays("Jingle"), 1);
}

TEST_F(SplashTest, ProgressTextRoundsHalvesToEven) {
    Splash* splash = StartSplash();
    struct Case {
        float rate;
        const char* text;
    };
    // The first three rates are exact in binary, so they give true halves: 12.5 goes to 12, 62.5
    // to 62 and 87.5 to 88. Rounding halves up would give 13 and 63 instead. The last two are not
    // halves and check ordinary values.
    for (const Case& c : std::vector<Case>{{0.125f, "Loading 12%"},
                                           {0.625f, "Loading 62%"},
                                           {0.875f, "Loading 88%"},
                                           {0.4f, "Loading 40%"},
                                           {1.0f, "Loading 100%"}}) {
        // Called directly with no frame stepped before the checks, so the start-up cannot move the
        // bar in between.
        splash->SetProgressSlider(c.rate);
        EXPECT_EQ(splash->loadingRateText->GetText(), c.text) << c.rate;
        EXPECT_FLOAT_EQ(splash->progressSlider->Value(), c.rate);
    }
}

TEST_F(SplashTest, PlatformServicesCountTheLaunchAndSendTheSceneEvent) {
    StartSplash();
    StepSeconds(0.2);
    EXPECT_EQ(SaveManager::GetInt(Const::Save::LaunchCount), 1);
    EXPECT_TRUE(sdk::SocialSdk::IsInitialized());
    ASSERT_FALSE(sdk::Analytics::SentLines().empty());
    EXPECT_NE(sdk::Analytics::SentLines().back().find("\"Scene\":\"Splash\""), std::string::npos);

    // Capture starts after the start-up, so the lines examined come from the two deliveries below.
    engine::LogCapture capture;
    sdk::PushMessaging::DeliverToken("secret-token");
    sdk::PushMessaging::DeliverMessage({"server-7", "hello"});
    EXPECT_TRUE(capture.Contains("Received Registration Token: "));
    EXPECT_FALSE(capture.Contains("secret-token")) << "the token is never logged";
    EXPECT_TRUE(capture.Contains("Received a new message from: server-7"));
}

TEST_F(SplashTest, FailedDependencyCheckSkipsServicesButNotStartUp) {
    sdk::PlatformServices::SetStatus(sdk::DependencyStatus::UnavailableMissing);
    engine::LogCapture capture;
    StartSplash();
    ASSERT_TRUE(StepUntil([&] { return MainActive(); }, 400));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "UnavailableMissing"));
    EXPECT_FALSE(SaveManager::HasKey(Const::Save::LaunchCount)) << "no launch count without the services";
    // With no listener on the token event, the services were skipped before they subscribed, not
    // merely left uncounted.
    EXPECT_EQ(sdk::PushMessaging::TokenReceived().Count(), 0u);
}

TEST_F(SplashTest, SplashDestroyedAfterAFailedDependencyCheckIsNeverTouchedAgain) {
    // The probe that once read a freed Splash: the start-up coroutine awaited the dependency check, which takes
    // no token, and came back into the destroyed component. Under ASan a fault here is a heap-use-after-free.
    UseContentCopyWith({{"Settings/Platform.json",
                         R"({"dependencyStatus": "UnavailableMissing", "socialGraphHost": "graph.social.example",
                             "installedPackages": []})"}});
    // Applied before the scene loads, so the failing status from the copied file is in force when
    // the check starts.
    Core::PlatformSettings::Load().Apply();
    engine::LogCapture capture;
    Splash* splash = StartSplash();
    ASSERT_NE(splash, nullptr);
    engine::GameObject::Destroy(splash->GetGameObject());
    Step(); // the check starts in this frame; the destroy lands at its end
    ASSERT_EQ(engine::SceneManager::FindObjectOfType<Splash>(), nullptr);
    // Well past the 400 steps within which the test above expects Main despite a failed check, so
    // a start-up that was still alive would have shown itself.
    Step(600);
    EXPECT_FALSE(MainActive()) << "a destroyed splash loads nothing";
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, "UnavailableMissing"))
        << "the step after the check ran although its owner was gone";
    EXPECT_FALSE(SaveManager::HasKey(Const::Save::LaunchCount));
    // The start-up coroutine has to be finished off, not left waiting in the scheduler.
    EXPECT_EQ(engine::TaskScheduler::PendingCount(), 0u);
}

TEST_F(SplashTest, KoreanIsDroppedOnANonKoreanDevice) {
    // Korean texts in a content copy, so the rule is tested whatever languages ship.
    UseContentCopyWith({{"Localization/Korean.json", R"({"Greeting": "annyeong"})"}});
    SetDeviceLanguage("English");
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage("Korean"));
    StartSplash();
    StepSeconds(0.2);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");

    SetDeviceLanguage("Korean");
    // The first half switched the language to English, so Korean is chosen again before the second
    // start, this time with a Korean device.
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage("Korean"));
    StartSplash();
    StepSeconds(0.2);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Korean") << "kept on a Korean device";
}

} // namespace

#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixerLog.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualClock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/CurrencyInfoGameData.h"
#include "foundation/data/TableContainer.h"
#include "foundation/framework/QVMisc.h"
#include "foundation/framework/QVNative.h"
#include "foundation/framework/QVSingleton.h"
#include "game/GameFixture.h"
#include "game/root/Context.h"
#include "sdk/Analytics.h"
#include "sdk/CallLog.h"
#include "sdk/Haptics.h"
#include "sdk/NativeBridge.h"
#include "sdk/PlatformServices.h"
#include "sdk/PushMessaging.h"
#include "sdk/SocialSdk.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// One test leaves every kind of process-wide state dirty; the next, in the same binary, must find every default.
// A forgotten reset shows here as one test's leftovers steering the next (or one run's steering the next run).
namespace {

namespace fs = std::filesystem;

// Placed in a scene and never asked for through Instance(), as a manager in a scene file is.
class PlacedManager : public QVSingleton<PlacedManager> {
public:
    static std::string FullTypeName() { return "Tests.PlacedManager"; }
};

// Outlives the tests, so a device left installed is a wrong answer rather than a dangling pointer.
engine::AudioMixerLog& LeftoverMixer() {
    static engine::AudioMixerLog mixer;
    return mixer;
}

// What the dirty test leaves behind for the next one to look for.
struct Leftovers {
    // Set as the last step of LeaveEverythingDirty(), so false means that it has not run in this
    // process or that an ASSERT stopped it early.
    bool dirtied = false;
    // The dirty run's data folder, kept so the next run can prove that it got a different one.
    std::string dataDir;
    // This and the next three counters are raised by listeners left registered on purpose. They
    // are zeroed once the dirtying is done, so a later non-zero value comes from a listener that
    // outlived the reset.
    int hookCalls = 0;
    int resolutionCalls = 0;
    int sceneLoads = 0;
    int tokens = 0;
    // Keeps a handle on a task that cannot finish by itself, so the next test can ask whether the
    // reset ended it.
    engine::Task<> waiting;
};

// Static storage carries the record between tests, since gtest builds a new fixture object for
// each one. The leftover listeners reach it through this function instead of capturing the
// fixture, so one that survives still writes to valid memory.
Leftovers& Left() {
    static Leftovers leftovers;
    return leftovers;
}

engine::Task<> WaitForever() {
    // The condition is constantly false, so the task can end by cancellation but not by its wait
    // being met.
    co_await engine::Tasks::WaitUntil([] { return false; });
}

// Counts newline characters, so a last line without one is not counted, and a file that cannot be
// opened gives 0. The stream-buffer iterators matter: istream_iterator<char> would skip
// whitespace, newlines included.
int LinesIn(const fs::path& file) {
    std::ifstream in(file);
    return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

class RuntimeResetTest : public testing_support::GameFixture {
protected:
    // A failing ASSERT returns from this function alone and leaves dirtied false; the calling test
    // carries on.
    void LeaveEverythingDirty() {
        // A fresh record keeps a repeated run in the same process from inheriting older counts or
        // the dirtied mark.
        Left() = Leftovers{};
        Left().dataDir = DataDir();

        // Engine: time, clock, culture, random, device, audio, content, texts, screen, layers, input.
        Step(3);
        engine::Time::SetTimeScale(3);
        engine::Clock::Set(std::make_shared<engine::ManualClock>(engine::DateTime(1999, 1, 2, 3, 4, 5),
                                                                 engine::TimeSpan::FromHours(9)));
        engine::CultureInfo::SetCurrent(*engine::CultureInfo::Get("de-DE"));
        engine::Random::InitState(1);
        // Drawing a value moves the generator on from its seed, so the state left behind is both
        // reseeded and used.
        engine::Random::Value();
        SetDeviceLanguage("Korean");
        engine::AudioDevice::SetCurrent(&LeftoverMixer());
        engine::Resources::SetContentRoot(fs::path(TINDLEBY_TEST_FIXTURES) / "localization");
        // Chosen after the content root has moved to the localization fixtures, so Korean does not
        // have to be among the shipped languages.
        ASSERT_TRUE(engine::Localization::SetCurrentLanguage("Korean"));
        engine::Screen::SetResolution(640, 480);
        engine::Screen::resolutionChanged.Add([] { ++Left().resolutionCalls; });
        ASSERT_GE(engine::SortingLayers::Add("Leftover"), 0);
        ASSERT_TRUE(engine::LayerMask::SetLayerName(12, "Leftover"));
        engine::Input::SetTouchSupported(true);
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, {10, 10});
        engine::Input::InjectBackKey();

        // The frame loop's registries: hooks, scenes, canvases, event systems, tasks, a destroy not yet done.
        engine::Engine::AddHook(engine::FrameHook::Input, [] { ++Left().hookCalls; });
        engine::SceneManager::RegisterScene("Leftover", [](engine::Scene&) {});
        engine::SceneManager::sceneLoaded.Add([](engine::Scene*) { ++Left().sceneLoads; });
        engine::GameObject::CreateWith<engine::RectTransform>("Canvas")->AddComponent<engine::Canvas>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        Left().waiting = WaitForever();
        engine::GameObject::Destroy(engine::GameObject::Create("Doomed"));
        engine::Application::Pause(true);
        engine::Application::SetTargetFrameRate(30);
        engine::Application::SetIsEditor(false);

        // The player's store and the analytics log of this data folder.
        engine::PlayerPrefs::SetInt("Leftover.saved", 1);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        // One value is saved and this one is not, so the next test covers both a reused store file
        // and values that linger in memory.
        engine::PlayerPrefs::SetInt("Leftover.unsaved", 2);
        // Collection is off by default, as ExpectEveryDefault() checks, so it is switched on
        // before the event is logged.
        sdk::Analytics::SetAnalyticsCollectionEnabled(true);
        sdk::Analytics::LogEvent("Leftover");

        // The platform stand-ins.
        sdk::PlatformServices::SetStatus(sdk::DependencyStatus::UnavailableMissing);
        sdk::NativeBridge::SetInstalledPackages({"com.example.leftover"});
        sdk::Haptics::Initialize();
        sdk::SocialSdk::Init({});
        sdk::PushMessaging::TokenReceived().Add([](const std::string&) { ++Left().tokens; });
        QVMisc::SetGraphHost("leftover.example");

        // The game: tables and the context that loads them, managers made on demand and placed, and a quit those
        // managers heard.
        engine::Resources::SetContentRoot(TINDLEBY_CONTENT_DIR);
        // Relies on the shipped content root restored just above; the localization fixtures set
        // earlier are there for the language step.
        LoadMain();
        ASSERT_NE(Core::Context::Instance(), nullptr);
        ASSERT_TRUE(Table::TableContainer::IsInitialized());
        ASSERT_NE(QVNative::Instance(), nullptr);
        engine::GameObject::Create("Placed")->AddComponent<PlacedManager>();
        // Quitting comes after the uses of the managers, because from here on QVNative::Instance()
        // gives null instead of making one.
        engine::Application::Quit();
        ASSERT_EQ(QVNative::Instance(), nullptr) << "managers are gone once the game quits";

        // Only what the listeners hear from now on counts.
        Left().hookCalls = Left().resolutionCalls = Left().sceneLoads = Left().tokens = 0;
        // Must stay last: an ASSERT that fails above returns before this line, and
        // NextTestFindsEveryDefault then does not take the state for a complete mess.
        Left().dirtied = true;
    }

    // Plain values are read before anything is stepped or loaded, because the later part advances
    // frames, resizes the screen, loads a scene and logs an event, which would itself disturb the
    // defaults.
    void ExpectEveryDefault() {
        // Fatal and first: with a shared folder, the store and analytics checks below would find
        // the dirty run's files.
        ASSERT_NE(DataDir(), Left().dataDir) << "each test has its own data folder";

        EXPECT_EQ(engine::Time::FrameCount(), 0);
        EXPECT_EQ(engine::Time::ScaledTime(), 0);
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(engine::Clock::Current(), backend->SharedClock()) << "the fixture's clock, not a leftover";
        EXPECT_EQ(engine::CultureInfo::Current().name, "");
        // The state is captured, the generator is seeded again with kSeed, and the two are
        // compared. They match if nothing has drawn a number since the fixture seeded it; a
        // generator still carrying the dirty run's seed and draw would differ.
        const engine::Random::State seeded = engine::Random::GetState();
        engine::Random::InitState(kSeed);
        EXPECT_EQ(seeded, engine::Random::GetState()) << "the fixture's seed, untouched";
        EXPECT_EQ(engine::Device::SystemLanguage(), engine::Device::FromHost().systemLanguage);
        // Compares addresses, so it tells whether the same mixer object is still installed,
        // whatever it has recorded.
        EXPECT_NE(&engine::AudioDevice::Current(), &LeftoverMixer());
        EXPECT_EQ(engine::Resources::ContentRoot(), fs::path(TINDLEBY_CONTENT_DIR));
        EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
        // The language name alone could be right while the texts are still those of the fixture
        // folder, so one shipped text is looked up too.
        EXPECT_EQ(engine::Localization::Translate("Currency_coin_Name"), "Coins") << "the shipped texts are loaded";
        EXPECT_EQ(engine::Screen::Width(), engine::Screen::kDefaultWidth);
        EXPECT_EQ(engine::Screen::Height(), engine::Screen::kDefaultHeight);
        EXPECT_EQ(engine::Screen::SafeArea().Size(),
                  engine::Vector2(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight));
        EXPECT_FALSE(engine::SortingLayers::Exists("Leftover"));
        EXPECT_EQ(engine::LayerMask::NameToLayer("Leftover"), -1);
        EXPECT_FALSE(engine::Input::TouchSupported());
        EXPECT_TRUE(engine::Canvas::ActiveCanvases().empty());
        EXPECT_EQ(engine::EventSystem::Current(), nullptr);
        // The wait condition cannot come true, so completion here can come from cancellation
        // alone.
        EXPECT_TRUE(Left().waiting.IsCompleted()) << "the waiting task was cancelled, not left in the queue";
        EXPECT_EQ(engine::TaskScheduler::PendingCount(), 0u);
        EXPECT_EQ(engine::GameObject::Find("Doomed"), nullptr);
        EXPECT_FALSE(engine::Application::IsPaused());
        EXPECT_FALSE(engine::Application::IsQuitting());
        EXPECT_EQ(engine::Application::TargetFrameRate(), -1);
        EXPECT_TRUE(engine::Application::IsEditor());
        EXPECT_EQ(engine::Application::PersistentDataPath(), DataDir());
        EXPECT_FALSE(engine::SceneManager::IsRegistered("Leftover"));

        // Nothing left over hears this test's frames, size changes, scene loads or tokens.
        Step();
        // Checked after a step, so that a touch or back key still queued from the dirty run has
        // had a frame in which to show up.
        EXPECT_EQ(engine::Input::TouchCount(), 0);
        EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
        EXPECT_EQ(Left().hookCalls, 0);
        engine::Screen::SetResolution(800, 600);
        EXPECT_EQ(Left().resolutionCalls, 0);
        // A new scene is registered and loaded because a leftover sceneLoaded listener stays
        // silent until some scene loads.
        engine::SceneManager::RegisterScene("Fresh", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Fresh");
        EXPECT_EQ(Left().sceneLoads, 0);
        sdk::PushMessaging::DeliverToken("fresh");
        EXPECT_EQ(Left().tokens, 0);

        EXPECT_TRUE(engine::PlayerPrefs::IsOpen());
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("Leftover.saved"));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("Leftover.unsaved"));
        EXPECT_FALSE(sdk::Analytics::IsCollectionEnabled());
        EXPECT_TRUE(sdk::Analytics::SentLines().empty());
        sdk::Analytics::SetAnalyticsCollectionEnabled(true);
        sdk::Analytics::LogEvent("Fresh");
        // Exactly one line is expected, from the event just logged. Zero would mean that the log
        // still goes to another folder, and more would mean that older lines came along.
        EXPECT_EQ(LinesIn(fs::path(DataDir()) / "analytics.log"), 1) << "the log goes to this run's data folder";

        engine::Task<sdk::DependencyStatus> check = sdk::PlatformServices::CheckAndFixDependenciesAsync();
        // The check finishes over frames and not inside the call, so the loop is stepped before
        // the result is read. The dirty run had set UnavailableMissing, so Available shows that
        // the status was reset.
        Step(2);
        ASSERT_TRUE(check.IsCompletedSuccessfully());
        EXPECT_EQ(check.Result(), sdk::DependencyStatus::Available);
        EXPECT_TRUE(sdk::NativeBridge::InstalledPackages().empty());
        EXPECT_FALSE(sdk::Haptics::IsInitialized());
        EXPECT_FALSE(sdk::SocialSdk::IsInitialized());
        // The whole log is compared, so it fails both when the call above is missing and when an
        // entry from the dirty run remains.
        EXPECT_EQ(sdk::CallLog::Calls(), std::vector<std::string>{"PlatformServices.CheckAndFixDependenciesAsync"});
        EXPECT_EQ(QVMisc::GetFacebookPictureURL("1", FBPictureType::Normal),
                  "http://graph.social.example/1/picture?type=Normal");

        EXPECT_FALSE(Table::TableContainer::IsInitialized());
        EXPECT_FALSE(Dataset::CurrencyInfoGameData::IsLoaded());
        // Asking for the context does not create one, so Instance() can be used for this check.
        EXPECT_EQ(Core::Context::Instance(), nullptr);
        // IsNull() is used because QVNative::Instance() makes the manager on demand and would hide
        // the answer.
        EXPECT_TRUE(QVNative::IsNull());
        // This type was not asked for through Instance() before the quit, so the line covers a
        // singleton that learned of the quit merely by being placed in a scene.
        EXPECT_NE(PlacedManager::Instance(), nullptr) << "a quit heard in an earlier run must not keep it away";
    }
};

// Reads a sample of the dirty values back, so the next test cannot pass merely because nothing was
// dirtied in the first place.
TEST_F(RuntimeResetTest, DirtiesEveryKindOfState) {
    LeaveEverythingDirty();
    EXPECT_EQ(engine::Time::TimeScale(), 3);
    EXPECT_EQ(engine::CultureInfo::Current().name, "de-DE");
    EXPECT_EQ(engine::Screen::Width(), 640);
    EXPECT_TRUE(engine::Application::IsQuitting());
    EXPECT_TRUE(Table::TableContainer::IsInitialized());
    EXPECT_FALSE(sdk::CallLog::Calls().empty());
}

// Runs after the one above in the same binary. Run on its own (as ctest does, one process per test), it makes the
// mess itself and goes through a tear-down and set-up of the fixture first.
TEST_F(RuntimeResetTest, NextTestFindsEveryDefault) {
    if (!Left().dirtied) {
        LeaveEverythingDirty();
        // gtest has already called SetUp() for this test and will call TearDown() after it, so
        // this extra tear-down and set-up keeps the calls paired.
        TearDown();
        SetUp();
    }
    ExpectEveryDefault();
}

// A static whose reset is forgotten is caught here by name: adding a static means adding its registration beside
// it and its name to this list.
TEST_F(RuntimeResetTest, EverySdkAndGameStaticRegistersItsReset) {
    // Managers and tables register on first use.
    ASSERT_NE(QVNative::Instance(), nullptr);
    // Null is the expected answer as no scene holds a context here; the call is made because it
    // counts as the first use that registers the reset.
    EXPECT_EQ(Core::Context::Instance(), nullptr);
    // An empty table is enough, since the load itself triggers the registration and no rows are
    // needed.
    Dataset::CurrencyInfoGameData::LoadData(std::vector<Dataset::CurrencyInfoGameData>{});

    // The SDK stand-ins, then the foundation, then the game and the stage.
    const std::vector<std::string> expected{"Analytics",
                                            "Attribution",
                                            "CallLog",
                                            "Haptics",
                                            "HttpClient",
                                            "NativeBridge",
                                            "NetworkReachability",
                                            "PlatformServices",
                                            "PushMessaging",
                                            "SocialSdk",
                                            "TableContainer",
                                            "Table Dataset::CurrencyInfoGameData",
                                            "QVMisc",
                                            "QVSingleton QVNative",
                                            "Observer",
                                            "CustomEventObserver",
                                            "CoordinateUtil running stage",
                                            "ResourceLoader cache",
                                            "CommonUtil",
                                            "SingletonBehaviour Core::Context",
                                            "NetworkHelper",
                                            "UserService",
                                            "ItemService",
                                            "EquipmentService",
                                            "UniformService",
                                            "WorldTouchGate"};
    const std::vector<std::string> registered = engine::Runtime::RegisteredNames();
    for (const std::string& name : expected) {
        // Looks for each expected name anywhere in the registry. The order is not compared, and a
        // registered name absent from the list does not fail the test.
        EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end())
            << name << " has no registered reset";
    }
    // Start callbacks are listed apart from resets, so a name found above says nothing about this
    // list.
    const std::vector<std::string> starts = engine::Runtime::RegisteredStarts();
    EXPECT_NE(std::find(starts.begin(), starts.end(), "Analytics"), starts.end()) << "the log folder comes at start";
}

} // namespace

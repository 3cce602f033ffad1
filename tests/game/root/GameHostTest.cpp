#include "game/root/GameHost.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/Format.h"
#include "engine/time/DateTime.h"
#include "engine/time/ManualClock.h"
#include "engine/time/SystemClock.h"
#include "engine/time/Time.h"
#include "foundation/data/TableContainer.h"
#include "foundation/save/Const.h"
#include "foundation/save/PlayerPrefsUtil.h"
#include "game/root/Context.h"
#include "support/ContentCopy.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::TimeSpan;

Core::CommandLine Options(const std::string& dataDir, double seconds, std::vector<std::string> more = {}) {
    // Headless even on a machine with a display: these runs must not open windows.
    std::vector<std::string> args{"--headless", "--seconds", std::to_string(seconds), "--data-dir", dataDir};
    args.insert(args.end(), more.begin(), more.end());
    std::string error;
    auto line = Core::CommandLine::Parse(args, error);
    EXPECT_TRUE(line.has_value()) << error;
    return line.value_or(Core::CommandLine{});
}

std::string Text(const DateTime& date) {
    return engine::Format::ToString(date, "yyyy-MM-dd HH:mm:ss", engine::CultureInfo::Invariant());
}

// The logout time a finished run left in the folder's store.
std::optional<DateTime> StampedLogout(const std::string& dataDir) {
    if (!engine::PlayerPrefs::Open(dataDir)) {
        return std::nullopt;
    }
    std::optional<DateTime> stamp;
    if (engine::PlayerPrefs::HasKey(Const::Save::LastLoggedoutDate)) {
        stamp = Utils::PlayerPrefsUtil::GetDateTime(Const::Save::LastLoggedoutDate);
    }
    engine::PlayerPrefs::Close();
    return stamp;
}

int LinesIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

int LaunchCountIn(const std::string& dataDir) {
    EXPECT_TRUE(engine::PlayerPrefs::Open(dataDir));
    const int count = engine::PlayerPrefs::GetInt(Const::Save::LaunchCount);
    engine::PlayerPrefs::Close();
    return count;
}

// Two runs of the whole game on one data folder, as two launches of the program: what the first run stored is
// there for the second.
TEST(GameHostTest, TwoLaunchesKeepThePlayersState) {
    testing_support::TempDir data("tindleby-host");
    std::vector<std::string> firstStatus;
    {
        Core::GameHost host(Options(data.String(), 5));
        host.onStatus = [&](const std::string& text) { firstStatus.push_back(text); };
        ASSERT_TRUE(host.Start());
        host.Run();
        host.Stop();
        EXPECT_EQ(host.Failure(), "") << "a full run on the shipped content did its job";
    }
    auto saw = [&](const std::string& text) {
        return std::any_of(firstStatus.begin(), firstStatus.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(saw("scene Splash active"));
    EXPECT_TRUE(saw("logo fade done"));
    EXPECT_TRUE(saw("scene Main active"));
    EXPECT_TRUE(saw("tables loaded: currencyInfo"));

    {
        Core::GameHost host(Options(data.String(), 5));
        ASSERT_TRUE(host.Start());
        host.Run();
        host.Stop();
    }
    ASSERT_TRUE(engine::PlayerPrefs::Open(data.String()));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Const::Save::LaunchCount), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Const::Save::FirstLaunch, 1), 0);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(Const::Save::LastLoggedoutDate)) << "quit stamps the logout time";
    engine::PlayerPrefs::Close();
}

// Two runs in one process on two data folders: the second starts from nothing the first left behind, not its
// culture, device language, time scale, data folder, analytics log, tables or managers.
TEST(GameHostTest, TwoRunsInOneProcessShareNothing) {
    testing_support::TempDir first("tindleby-host");
    testing_support::TempDir second("tindleby-host");
    {
        Core::GameHost host(Options(first.String(), 5, {"--time-scale", "2"}));
        ASSERT_TRUE(host.Start());
        engine::CultureInfo::SetCurrent(*engine::CultureInfo::Get("de-DE"));
        engine::DeviceInfo korean = engine::Device::FromHost();
        korean.systemLanguage = "Korean";
        engine::Device::Override(korean);
        host.Run();
        ASSERT_NE(Core::Context::Instance(), nullptr) << "the first run reached the main scene";
        host.Stop();
    }
    const int firstLog = LinesIn(first.Path() / "analytics.log");
    EXPECT_GT(firstLog, 0);
    {
        Core::GameHost host(Options(second.String(), 5));
        ASSERT_TRUE(host.Start());
        EXPECT_EQ(engine::CultureInfo::Current().name, "");
        EXPECT_EQ(engine::Device::SystemLanguage(), engine::Device::FromHost().systemLanguage);
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(engine::Application::PersistentDataPath(), second.String());
        EXPECT_EQ(Core::Context::Instance(), nullptr);
        EXPECT_FALSE(Table::TableContainer::IsInitialized());
        host.Run();
        EXPECT_TRUE(Table::TableContainer::IsInitialized()) << "the second run loads its own tables";
        host.Stop();
    }
    EXPECT_EQ(LinesIn(first.Path() / "analytics.log"), firstLog) << "the second run writes only to its own folder";
    EXPECT_GT(LinesIn(second.Path() / "analytics.log"), 0);
    EXPECT_EQ(LaunchCountIn(first.String()), 1);
    EXPECT_EQ(LaunchCountIn(second.String()), 1);
}

TEST(GameHostTest, OptionsAreParsedAndBadOnesRefused) {
    std::string error;
    auto line = Core::CommandLine::Parse({"--headless", "--time-scale", "2", "--content", "/c"}, error);
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->timeScale, 2);
    EXPECT_EQ(line->contentDir, "/c");
    EXPECT_DOUBLE_EQ(line->seconds, 10);

    // "inf" is the documented way to run until stopped.
    line = Core::CommandLine::Parse({"--seconds", "inf"}, error);
    ASSERT_TRUE(line);
    EXPECT_TRUE(std::isinf(line->seconds));
    EXPECT_NE(Core::CommandLine::Usage().find("inf runs until stopped"), std::string::npos);

    // NaN compares false with everything: "--seconds nan" ended the run before its first frame, and
    // "--time-scale nan" made every delta NaN.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--seconds"},
                                                                                     {"--seconds", "x"},
                                                                                     {"--seconds", "nan"},
                                                                                     {"--seconds", "-nan"},
                                                                                     {"--seconds", "-inf"},
                                                                                     {"--seconds", "-1"},
                                                                                     {"--time-scale", "-1"},
                                                                                     {"--time-scale", "nan"},
                                                                                     {"--time-scale", "inf"},
                                                                                     {"--time-scale", "1e39"},
                                                                                     {"--what"}}) {
        error.clear();
        EXPECT_FALSE(Core::CommandLine::Parse(bad, error)) << bad.back();
        EXPECT_FALSE(error.empty()) << bad.back();
    }
}

// A run that cannot do its job must say what is missing, so a script or a player does not take it for a good one.
TEST(GameHostTest, RunThatCannotDoItsJobSaysWhatIsMissing) {
    struct Case {
        const char* name;
        std::function<void(const testing_support::ContentCopy& content)> breakContent;
        // The content folder given, when not the copy.
        const char* contentDir;
        std::function<void(const fs::path& dataDir)> breakData;
        bool starts;
        const char* failure;
    };
    const Case cases[] = {
        {"missing content folder",
         {},
         "/nonexistent/tindleby-content",
         {},
         false,
         "the content folder /nonexistent/tindleby-content is missing"},
        {"missing start-up scene",
         [](const auto& content) { content.Remove("Scenes/Splash.json"); },
         nullptr,
         {},
         false,
         "the scene Splash is missing or broken"},
        {"broken main scene",
         [](const auto& content) { content.Write("Scenes/Main.json", "{\"roots\": [1"); },
         nullptr,
         {},
         true,
         "the scene Main is missing or broken"},
        {"main scene naming a missing template",
         [](const auto& content) { content.Write("Scenes/Main.json", R"({"roots": ["Prefabs/Scenes/Nothing"]})"); },
         nullptr,
         {},
         true,
         "the scene Main is missing or broken"},
        {"table that fails to load",
         [](const auto& content) { content.Write("Tables/json/stageInfo.json", "[{"); },
         nullptr,
         {},
         true,
         "the game data did not load: table \"stageInfo\""},
        {"saved stage whose layout is broken",
         [](const auto& content) { content.Write("Tables/stage/STAGE001001.json", "{\"structureDatas\": ["); },
         nullptr,
         {},
         true,
         "the saved stage 'STAGE001001' cannot be built"},
        {"store that cannot be opened",
         {},
         nullptr,
         [](const fs::path& dataDir) { fs::create_directories(dataDir / "prefs.db"); },
         false,
         "the player's data cannot be used: cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ContentCopy content;
        testing_support::TempDir data("tindleby-host");
        if (c.breakContent) {
            c.breakContent(content);
        }
        if (c.breakData) {
            c.breakData(data.Path());
        }
        std::string contentDir = c.contentDir != nullptr ? c.contentDir : content.String();
        Core::GameHost host(Options(data.String(), 5, {"--content", contentDir}));
        bool started = host.Start();
        EXPECT_EQ(started, c.starts) << host.Failure();
        if (started) {
            host.Run();
        }
        host.Stop();
        EXPECT_NE(host.Failure().find(c.failure), std::string::npos) << host.Failure();
    }
}

// The quit path is the same however a run ends: a stop request (a quit signal) must stamp the logout time and
// save, as the end of --seconds does.
TEST(GameHostTest, StopRequestEndsTheRunThroughTheQuitPath) {
    testing_support::TempDir data("tindleby-host");
    Core::GameHost host(Options(data.String(), 600));
    host.stopRequested = [] { return Core::Context::Instance() != nullptr; };
    ASSERT_TRUE(host.Start());
    host.Run();
    double ranFor = engine::Time::UnscaledTime();
    host.Stop();
    EXPECT_LT(ranFor, 60) << "the request ended the run long before its seconds";
    EXPECT_TRUE(StampedLogout(data.String()).has_value()) << "the quit hooks ran and the store was saved";
    EXPECT_EQ(host.Failure(), "");
}

// A headless run steps faster than real time; its logout stamp must not land in the player's future (the next
// launch would see no time away, and the day change would wait for it).
TEST(GameHostTest, LogoutStampIsNeverAheadOfTheRealClock) {
    struct Case {
        const char* name;
        TimeSpan startFromReal;
        bool stampsRealTime;
    };
    const Case cases[] = {
        {"clock a day ahead", TimeSpan::FromDays(1), true},
        // A clock behind the real one is the game's own time and stays.
        {"clock two days behind", -TimeSpan::FromDays(2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data("tindleby-host");
        const DateTime start = engine::SystemClock().Now() + c.startFromReal;
        auto clock = std::make_shared<engine::ManualClock>(start);
        {
            Core::GameHost host(Options(data.String(), 4), clock);
            ASSERT_TRUE(host.Start());
            host.Run();
            host.Stop();
        }
        const DateTime realAfter = engine::SystemClock().Now();
        std::optional<DateTime> stamp = StampedLogout(data.String());
        ASSERT_TRUE(stamp.has_value());
        if (c.stampsRealTime) {
            // The stamp keeps whole seconds.
            EXPECT_GE(*stamp, start - c.startFromReal - TimeSpan::FromSeconds(1)) << Text(*stamp);
            EXPECT_LE(*stamp, realAfter) << Text(*stamp);
        } else {
            EXPECT_GE(*stamp, start + TimeSpan::FromSeconds(3)) << Text(*stamp);
            EXPECT_LE(*stamp, start + TimeSpan::FromSeconds(5)) << Text(*stamp);
        }
    }
}

// At a time scale of 60 every frame is a game-second: printing each would write millions of lines in a long run.
TEST(GameHostTest, StatusLineAtMostOncePerGameSecondAndTenTimesPerRealSecond) {
    struct Case {
        const char* name;
        const char* timeScale;
        size_t fewest;
        size_t most;
    };
    // 600 frames of 1/60 s; the fake real clock gives each frame 4 ms, so the run lasts 2.4 real seconds.
    const Case cases[] = {
        {"time scale 1: one per game-second", "1", 10, 10},
        {"time scale 0.5: one per game-second", "0.5", 5, 5},
        {"time scale 60: ten per real second", "60", 20, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data("tindleby-host");
        Core::GameHost host(Options(data.String(), 10, {"--time-scale", c.timeScale}));
        host.realSeconds = [] { return static_cast<double>(engine::Time::FrameCount()) * 0.004; };
        struct Printed {
            double gameSeconds;
            double realSeconds;
        };
        std::vector<Printed> printed;
        host.onStatus = [&](const std::string& text) {
            if (text.find("] frame ") != std::string::npos) {
                printed.push_back({engine::Time::ScaledTime(), host.realSeconds()});
            }
        };
        ASSERT_TRUE(host.Start());
        host.Run();
        host.Stop();
        EXPECT_GE(printed.size(), c.fewest);
        EXPECT_LE(printed.size(), c.most);
        for (size_t i = 1; i < printed.size(); ++i) {
            EXPECT_GE(printed[i].gameSeconds - printed[i - 1].gameSeconds, 1 - 1e-6) << "line " << i;
            EXPECT_GE(printed[i].realSeconds - printed[i - 1].realSeconds, 0.1 - 1e-6) << "line " << i;
        }
    }
}

} // namespace

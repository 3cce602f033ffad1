#include "game/root/GameHost.h"

#include "engine/store/PlayerPrefs.h"
#include "foundation/save/Const.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

Core::CommandLine Options(const std::string& dataDir, double seconds) {
    std::string error;
    auto line = Core::CommandLine::Parse({"--seconds", std::to_string(seconds), "--data-dir", dataDir}, error);
    EXPECT_TRUE(line.has_value()) << error;
    return *line;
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
        host.RunHeadless();
        host.Stop();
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
        host.RunHeadless();
        host.Stop();
    }
    ASSERT_TRUE(engine::PlayerPrefs::Open(data.String()));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Const::Save::LaunchCount), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Const::Save::FirstLaunch, 1), 0);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(Const::Save::LastLoggedoutDate)) << "quit stamps the logout time";
    engine::PlayerPrefs::Close();
}

TEST(GameHostTest, OptionsAreParsedAndBadOnesRefused) {
    std::string error;
    auto line = Core::CommandLine::Parse({"--headless", "--time-scale", "2", "--content", "/c"}, error);
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->timeScale, 2);
    EXPECT_EQ(line->contentDir, "/c");
    EXPECT_DOUBLE_EQ(line->seconds, 10);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--seconds"}, {"--seconds", "x"}, {"--time-scale", "-1"}, {"--what"}}) {
        EXPECT_FALSE(Core::CommandLine::Parse(bad, error)) << bad.front();
        EXPECT_FALSE(error.empty());
    }
}

} // namespace

/*
 * Sends attribution events, then checks the log file in the data folder against the in-memory list
 * of sent lines. The log is read back from disk, so the test covers what was really written, and
 * an engine restart must empty the list.
 */
#include "sdk/Attribution.h"

#include "support/EngineFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using AttributionTest = testing_support::EngineFixture;

// A file that cannot be opened gives an empty list, so the caller's size check fails instead of a
// read.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(AttributionTest, EventsAppendOneJsonLineEachToTheDataFolder) {
    sdk::Attribution::SendEvent("td_ShowAds", {{"Reward", "coin"}});
    sdk::Attribution::SendEvent("td_tutorial1", {{"", "2026-06-15 10:00:00"}});
    const std::vector<std::string> lines = ReadLines(DataDir() + "/attribution.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines, sdk::Attribution::SentLines());
    // Comparing parsed JSON keeps key order and spacing out of the test.
    EXPECT_EQ(nlohmann::json::parse(lines[0]),
              nlohmann::json::parse(R"({"kind":"event","name":"td_ShowAds","values":{"Reward":"coin"}})"));
    // An empty value name must survive as an empty JSON key.
    EXPECT_EQ(nlohmann::json::parse(lines[1])["values"], nlohmann::json::parse(R"({"":"2026-06-15 10:00:00"})"));

    // Text that is not UTF-8 is written, replaced, rather than taking the game down.
    EXPECT_NO_THROW(sdk::Attribution::SendEvent("bad\xff", {}));
    EXPECT_EQ(ReadLines(DataDir() + "/attribution.log").size(), 3u);

    ASSERT_TRUE(RestartEngine());
    EXPECT_TRUE(sdk::Attribution::SentLines().empty());
}

} // namespace

#include "engine/core/Runtime.h"

#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "support/RuntimeFixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using RuntimeTest = testing_support::RuntimeFixture;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Registrations stay for the life of the process, so these only append to a journal the test reads.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

TEST_F(RuntimeTest, ResetsRunEngineThenSdkThenGameWhateverTheRegistrationOrder) {
    Runtime::RegisterReset(
        "RuntimeTest.game", [] { Journal().push_back("game"); }, Runtime::Phase::Game);
    Runtime::RegisterReset(
        "RuntimeTest.sdk", [] { Journal().push_back("sdk"); }, Runtime::Phase::Sdk);
    Runtime::RegisterReset(
        "RuntimeTest.engine", [] { Journal().push_back("engine"); }, Runtime::Phase::Engine);
    // A second registration under a taken name is ignored, so a static registered from two places resets once.
    Runtime::RegisterReset(
        "RuntimeTest.engine", [] { Journal().push_back("engine again"); }, Runtime::Phase::Engine);

    Journal().clear();
    Runtime::Reset();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"engine", "sdk", "game"}));
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "engine"), 1);
}

TEST_F(RuntimeTest, StartsGetTheRunsFoldersAfterEveryReset) {
    static std::string seenDataDir;
    static bool resetBeforeStart = false;
    static bool resetDone = false;
    Runtime::RegisterReset(
        "RuntimeTest.order", [] { resetDone = true; }, Runtime::Phase::Game);
    Runtime::RegisterStart(
        "RuntimeTest.start",
        [](const EngineOptions& options) {
            seenDataDir = options.dataDir;
            resetBeforeStart = resetDone;
        },
        Runtime::Phase::Engine);
    EXPECT_TRUE(Contains(Runtime::RegisteredStarts(), "RuntimeTest.start"));

    testing_support::TempDir data("tindleby-runtime");
    resetDone = false;
    ASSERT_TRUE(Engine::Initialize({data.String(), ""}));
    EXPECT_EQ(seenDataDir, data.String());
    EXPECT_TRUE(resetBeforeStart) << "a game-phase reset still runs before an engine-phase start";
    EXPECT_TRUE(PlayerPrefs::IsOpen()) << "starts find the store open";
}

// A run that cannot keep the player's data must say so rather than run with nowhere to save.
TEST_F(RuntimeTest, AStartWithoutAUsableDataFolderFailsAndLeavesTheEngineDown) {
    testing_support::TempDir scratch("tindleby-runtime");
    const std::string file = (scratch.Path() / "a-file").string();
    std::ofstream(file) << "not a folder";
    for (const std::string& dataDir : {std::string(), file + "/data"}) {
        SCOPED_TRACE(dataDir);
        EXPECT_FALSE(Engine::Initialize({dataDir, ""}));
        EXPECT_FALSE(Engine::IsInitialized());
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        EXPECT_EQ(Application::PersistentDataPath(), "");
    }
}

// A static whose reset is forgotten carries one test's (or one run's) state into the next. Adding a static means
// adding its name here and its registration beside it.
TEST_F(RuntimeTest, EveryEngineStaticRegistersItsReset) {
    const std::vector<std::string> engineStatics{
        "Engine",    "Time",          "Clock",      "CultureInfo",  "Random",       "SystemRandom",
        "Device",    "AudioDevice",   "Resources",  "Localization", "Screen",       "SortingLayers",
        "LayerMask", "Input",         "Canvas",     "EventSystem",  "LayoutGroup",  "LayoutRebuilder",
        "Animator",  "TaskScheduler", "GameObject", "Lifecycle",    "SceneManager", "PlayerPrefs",
    };
    const std::vector<std::string> registered = Runtime::RegisteredNames();
    for (const std::string& name : engineStatics) {
        EXPECT_TRUE(Contains(registered, name)) << name << " has no registered reset";
    }
    for (const char* name : {"Input", "Localization"}) {
        EXPECT_TRUE(Contains(Runtime::RegisteredStarts(), name)) << name << " has no registered start";
    }
}

} // namespace
} // namespace engine

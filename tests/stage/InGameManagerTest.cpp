/*
 * Loads the main scene and drives InGameManager through it, comparing what the manager reports
 * with what it leaves in the save. The first stage entry happens while the scene loads, so a case
 * that needs a saved balance, a saved stage or altered layout files prepares them before calling
 * Enter. Callbacks added after Enter hear only later moves. A stage change touches the running
 * key, the balance, the shop upgrades, the map and the camera together, and the cases check that
 * these move as one or stay as one when the new stage is refused.
 */
#include "stage/InGameManager.h"

#include "engine/assets/JsonUtility.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/resources/AudioName.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/Observer.h"
#include "foundation/util/RectArea.h"
#include "game/GameFixture.h"
#include "game/audio/AudioManager.h"
#include "game/root/Context.h"
#include "sdk/Analytics.h"
#include "sdk/NetworkReachability.h"
#include "stage/Stage.h"
#include "stage/StageUpgradeManager.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/input/CamController.h"
#include "stage/map/LayoutFixture.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/StructureLinks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using Dataset::ShopUpgradeType;

// The balance is saved as short text with a letter for the magnitude: "1.23a" stands for 1230 and
// "4.56b" for 4.56e6.
constexpr const char* kCoinKey = Const::Save::InGame::CoinAmount;
// Despite its name, this key holds the stage that was entered: after a move from STAGE001001 it
// reads STAGE001002. It is absent while a fresh install is still on its first stage.
constexpr const char* kStageKey = Const::Save::LastCompletedStageKey;
// An array of indices into the running stage's own upgrade table, so the same numbers mean nothing
// for another stage.
constexpr const char* kUpgradesKey = Const::Save::InGame::UpgradeIndexList;

// Shared helpers for the cases. They read the stage through the manager and accept that no stage
// may be running, which is a state some cases set up on purpose.
class InGameManagerTest : public testing_support::GameFixture {
protected:
    // The first stage entry is finished when this returns. A missing manager is reported with
    // EXPECT because the ASSERT macros need a void function, so the caller can still receive null.
    InGameManager* Enter() {
        LoadMain();
        InGameManager* manager = InGameManager::Instance();
        EXPECT_NE(manager, nullptr);
        return manager;
    }
    // Returns "none" when no stage is running, so that a failed entry shows as a text mismatch
    // instead of a null dereference.
    static std::string RunningKey(const InGameManager& manager) {
        return manager.StageData() != nullptr ? manager.StageData()->key : std::string("none");
    }
    // Null when no stage is running. The pointer belongs to the current stage and must not be used
    // after a stage change and the frame that follows it.
    static StageMap* Map(const InGameManager& manager) {
        return manager.GetStage() != nullptr ? manager.GetStage()->Map() : nullptr;
    }
    // The small test layout as the text of a layout file. Without stations it describes a stage
    // that has no products at all, which is what the completion rate case needs.
    static std::string SmallLayoutText(bool withStation = true) {
        StageMapData data = stage_testing::SmallLayout();
        if (!withStation) {
            // Both station kinds have to go; the remaining records keep their order.
            std::erase_if(data.structureDatas, [](const EditorStructureData& r) {
                return r.type == ObjectType::UpgradeStation || r.type == ObjectType::CraftingStation;
            });
        }
        return engine::JsonUtility::ToJson(data);
    }
};

// The save is empty here, so the balance of 1 comes from the entry itself and is written at once.
// The two path checks differ by one cell, which pins down that the desk blocks its own cell but
// not the queue cell in front of it.
TEST_F(InGameManagerTest, AFreshInstallStartsTheFirstStageWithOneCoin) {
    InGameManager* manager = Enter();
    EXPECT_EQ(RunningKey(*manager), "STAGE001001");
    EXPECT_EQ(manager->CoinAmount(), 1);
    EXPECT_EQ(SaveManager::GetString(kCoinKey), "1");
    ASSERT_NE(Map(*manager), nullptr);
    EXPECT_TRUE(Core::Context::Instance()->IsInitialized()) << "the first-entry step runs after the stage is built";
    EXPECT_TRUE(manager->HasPath({0, 0}, {3, 4})) << "from the enter point to the queue head";
    EXPECT_FALSE(manager->HasPath({0, 0}, {3, 5})) << "the desk itself is blocked";
}

// 1.23 times 1000 gives 1230, which formats back to the same text, so loading and saving again
// changes nothing.
TEST_F(InGameManagerTest, TheSavedBalanceComesBackAtTheFirstEntry) {
    SaveManager::SetString(kCoinKey, "1.23a");
    InGameManager* manager = Enter();
    EXPECT_DOUBLE_EQ(manager->CoinAmount(), 1230);
    EXPECT_EQ(SaveManager::GetString(kCoinKey), "1.23a");
}

// A step after the entry's balance of 1 is saved (here a progress listener) fails: the save must still hold the
// player's balance, not the 1 of the entry.
TEST_F(InGameManagerTest, TheSavedBalanceSurvivesALaterStepOfTheEntryThatFails) {
    SaveManager::SetString(kCoinKey, "4.56b");
    // The listener has to be added before Enter, because StageEnter is raised while the scene
    // loads. Its exception ends up in the log and does not escape from the load.
    Observer::AddListener(ObserveType::StageEnter, [](float) { throw std::runtime_error("a broken listener"); });
    engine::LogCapture capture;
    InGameManager* manager = Enter();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "a broken listener"));
    EXPECT_EQ(SaveManager::GetString(kCoinKey), "4.56b");
    EXPECT_DOUBLE_EQ(manager->CoinAmount(), 4.56e6);
}

// One step of a coin sequence. The steps run in order on the same manager, so each balance builds
// on the row before it and the rows cannot be reordered freely.
struct CoinStep {
    const char* what;
    std::function<void(InGameManager&)> run;
    double balance;
    const char* saved;
    const char* logged; // nullptr: nothing at warning or above
};

// The entry leaves 1 coin, so earning 1233 gives 1234. The save keeps three digits and reads
// "1.23a", while the live balance stays exact: paying 234 then leaves exactly 1000, saved as "1a".
// Refused calls leave both the balance and its text alone.
TEST_F(InGameManagerTest, CoinsAreEarnedPaidAndSavedAtOnce) {
    InGameManager* manager = Enter();
    int changes = 0;
    manager->OnChangedCoin().Add([&] { ++changes; });
    const std::vector<CoinStep> steps{
        {"earn", [](InGameManager& m) { m.IncreaseCoin(1233); }, 1234, "1.23a", nullptr},
        {"pay what the balance holds", [](InGameManager& m) { m.PayCoin(234); }, 1000, "1a", nullptr},
        {"pay more than the balance holds", [](InGameManager& m) { m.PayCoin(1000.5); }, 1000, "1a",
         "Please Check CanPay"},
        {"a negative income is refused", [](InGameManager& m) { m.IncreaseCoin(-600); }, 1000, "1a",
         "IncreaseCoin refuses"},
        {"a NaN income is refused", [](InGameManager& m) { m.IncreaseCoin(std::nan("")); }, 1000, "1a",
         "IncreaseCoin refuses"},
        {"a negative price is refused", [](InGameManager& m) { m.PayCoin(-5); }, 1000, "1a", "PayCoin refuses"},
        {"pay it all", [](InGameManager& m) { m.PayCoin(1000); }, 0, "0", nullptr},
    };
    int expectedChanges = 0;
    for (const CoinStep& step : steps) {
        SCOPED_TRACE(step.what);
        const double before = manager->CoinAmount();
        // A new capture for each step, so that a message logged by an earlier step cannot satisfy
        // this one.
        engine::LogCapture capture;
        step.run(*manager);
        EXPECT_DOUBLE_EQ(manager->CoinAmount(), step.balance);
        EXPECT_EQ(SaveManager::GetString(kCoinKey), step.saved);
        if (step.logged != nullptr) {
            EXPECT_TRUE(capture.Contains(step.logged));
        } else {
            EXPECT_EQ(capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error), 0u);
        }
        // A refused step leaves the balance equal to the value read before it and adds nothing.
        // Over the whole table only the income and the two accepted payments count, which makes
        // three callbacks.
        expectedChanges += manager->CoinAmount() != before ? 1 : 0;
        EXPECT_EQ(changes, expectedChanges) << "the callback fires on every change, and only then";
    }
    // The balance is 0 by now, so a price equal to the balance can be paid and anything above it
    // cannot.
    EXPECT_TRUE(manager->CanPayCoin(0));
    EXPECT_FALSE(manager->CanPayCoin(0.5));
}

// The old balance is 501 and must not be carried over. The upgrades are written straight into the
// save, so their key disappearing shows that the move clears the saved list and not just the one
// in memory.
TEST_F(InGameManagerTest, ChangeNextStageStartsTheNextStageWithOneCoinAndSavesItsKey) {
    InGameManager* manager = Enter();
    manager->IncreaseCoin(500);
    SaveManager::SetArray(kUpgradesKey, std::vector<int>{0, 2});
    int heard = 0;
    manager->OnChangeNextStage().Add([&] { ++heard; });
    // Added after the first entry, so the count of 1 below is the entry of the second stage alone.
    int entries = 0;
    manager->OnInitStage().Add([&] { ++entries; });
    // Kept only to compare addresses, never to be read through. The old map lives until the end of
    // the frame, so the new one cannot have been given the same address before the comparison.
    const StageMap* oldMap = Map(*manager);

    ASSERT_TRUE(manager->ChangeNextStage());
    EXPECT_EQ(RunningKey(*manager), "STAGE001002");
    EXPECT_EQ(SaveManager::GetString(kStageKey), "STAGE001002");
    EXPECT_EQ(manager->CoinAmount(), 1);
    EXPECT_EQ(SaveManager::GetString(kCoinKey), "1");
    EXPECT_FALSE(SaveManager::HasKey(kUpgradesKey)) << "a new stage starts without shop upgrades";
    EXPECT_TRUE(manager->Upgrader().UpgradeIndexList().empty());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(entries, 1);
    EXPECT_NE(Map(*manager), oldMap);

    // Destruction is deferred to the end of the frame, so the children can only be counted after
    // one step.
    Step();
    // The new map and the new pool.
    EXPECT_EQ(manager->GetStage()->GetTransform()->ChildCount(), 2)
        << "the old map and pool are gone at the end of the frame";
}

// A stage key that ChangeStage must refuse, with a fragment of the error that has to name the
// reason.
struct BrokenStage {
    const char* what;
    std::string key;
    const char* logged;
};

// One broken file must never move the player: no saved key, balance or upgrade changes, the old map stays.
TEST_F(InGameManagerTest, AStageThatCannotBeBuiltLeavesThePlayerWhereTheyWere) {
    // Edits the serialized text to put in a number that is no kind of structure. The search text
    // is eight characters long and has no space after the colon, so it depends on the compact
    // output of ToJson. If it were not found, replace would throw and the case would fail instead
    // of testing an intact file.
    std::string unknownKind = SmallLayoutText();
    unknownKind.replace(unknownKind.find("\"type\":8"), 8, "\"type\":42");
    StageMapData orphan = stage_testing::SmallLayout();
    // Renames a parent rather than removing it: the chair that refers to its old key is then left
    // without a parent.
    orphan.structureDatas[1].customKey = "99";
    StageMapData noQueue = stage_testing::SmallLayout();
    // Takes out the record the cash desk needs as its queue cell, while the desk itself stays.
    std::erase_if(noQueue.structureDatas, [](const EditorStructureData& r) { return r.customKey == "5"; });
    // The first stage is not replaced, so Enter still succeeds and there is a good stage to fall
    // back on. The first file is cut off in the middle of an array.
    UseContentCopyWith({
        {"Tables/stage/STAGE001002.json", "{\"structureDatas\": ["},
        {"Tables/stage/STAGE001003.json", unknownKind},
        {"Tables/stage/STAGE001004.json", engine::JsonUtility::ToJson(orphan)},
        {"Tables/stage/STAGE001005.json", engine::JsonUtility::ToJson(noQueue)},
    });
    // Has to follow UseContentCopyWith, so that the content root is the copy when the file is
    // removed.
    std::filesystem::remove(engine::Resources::ContentRoot() / "Tables/stage/STAGE001006.json");

    InGameManager* manager = Enter();
    // One coin from the entry plus 41 makes 42. A balance other than 1 is needed, because a wrong
    // reset to the starting coin would otherwise go unnoticed.
    manager->IncreaseCoin(41);
    SaveManager::SetArray(kUpgradesKey, std::vector<int>{1});
    int heard = 0;
    manager->OnChangeNextStage().Add([&] { ++heard; });
    const StageMap* map = Map(*manager);
    // The first four break the layout file itself, the fifth has no file and the last has no row
    // in the stage table. Each has its own message, so a failure can be told apart from the
    // others.
    const std::vector<BrokenStage> cases{
        {"a file that is not JSON", "STAGE001002", "Stage layout STAGE001002: the file is not a readable layout"},
        {"a record of an unknown kind", "STAGE001003", "42 is not a value of ObjectType"},
        {"a child naming a missing parent", "STAGE001004", "missing parent structure / childType : CustomerChair"},
        {"a cash desk without a queue cell", "STAGE001005", "has no queue cell"},
        {"a stage row without a layout", "STAGE001006", "there is no layout file Tables/stage/STAGE001006"},
        {"a key without a stage row", "STAGE009001", "'STAGE009001' is not a stage of the stage table"},
    };
    // All the cases use the same manager without entering again, so damage left by one refused
    // stage would also show in the next.
    for (const BrokenStage& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture capture;
        EXPECT_FALSE(manager->ChangeStage(c.key));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.logged));
        EXPECT_EQ(RunningKey(*manager), "STAGE001001");
        EXPECT_FALSE(SaveManager::HasKey(kStageKey)) << "the new key is saved only once the stage can be entered";
        EXPECT_EQ(manager->CoinAmount(), 42);
        EXPECT_EQ(SaveManager::GetString(kCoinKey), "42");
        EXPECT_EQ(Map(*manager), map);
    }

    // The next stage is the broken STAGE001002: refused before anyone hears of the move.
    engine::LogCapture capture;
    // ChangeNextStage also clears upgrades and tells its listeners, so the new stage has to be
    // accepted before either happens. The upgrade list {1} and the count of 0 show that nothing
    // was done early.
    EXPECT_FALSE(manager->ChangeNextStage());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "the next stage 'STAGE001002' cannot be entered"));
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(SaveManager::GetArray<int>(kUpgradesKey), std::vector<int>{1}) << "the stage's upgrades stay";
    EXPECT_EQ(RunningKey(*manager), "STAGE001001");
    // Six refused changes and one refused move must leave no partly built map or extra pool under
    // the stage.
    EXPECT_EQ(manager->GetStage()->GetTransform()->ChildCount(), 2) << "the map and the pool";
}

// There is no fallback to the first stage: the manager stays without a stage, yet it still loads
// the balance, where "5a" is 5000. Keeping the saved key means the player's progress is not
// overwritten by a broken layout.
TEST_F(InGameManagerTest, ASavedStageThatCannotBeBuiltIsLeftInTheSaveWithTheBalance) {
    UseContentCopyWith({{"Tables/stage/STAGE001004.json", "not a layout"}});
    SaveManager::SetString(kStageKey, "STAGE001004");
    SaveManager::SetString(kCoinKey, "5a");
    InGameManager* manager = Enter();
    EXPECT_EQ(manager->StageData(), nullptr);
    EXPECT_DOUBLE_EQ(manager->CoinAmount(), 5000);
    EXPECT_EQ(SaveManager::GetString(kStageKey), "STAGE001004");
    EXPECT_EQ(SaveManager::GetString(kCoinKey), "5a");
    EXPECT_TRUE(Core::Context::Instance()->IsInitialized()) << "the day's first-entry step still runs";
}

// StageComplete is tied to finishing a stage, not to changing one: the direct ChangeStage to
// STAGE002007 must leave the count at 1, and so must the refused completion after it.
TEST_F(InGameManagerTest, CompleteStageMovesOnAndRaisesStageCompleteOnlyWhenItMoved) {
    InGameManager* manager = Enter();
    int completed = 0;
    Observer::AddListener(ObserveType::StageComplete, [&](float) { ++completed; });
    ASSERT_TRUE(manager->CompleteStage());
    EXPECT_EQ(RunningKey(*manager), "STAGE001002");
    EXPECT_EQ(completed, 1);

    // After the last stage of the tables there is no next row: the player stays and nothing is announced.
    ASSERT_TRUE(manager->ChangeStage("STAGE002007"));
    EXPECT_FALSE(manager->CompleteStage());
    EXPECT_EQ(RunningKey(*manager), "STAGE002007");
    EXPECT_EQ(SaveManager::GetString(kStageKey), "STAGE002007");
    EXPECT_EQ(completed, 1);
}

// Collects the stage events among everything analytics has sent. Parsing runs with exceptions
// turned off, so a line that is not JSON gives a discarded value, fails the object test and is
// skipped. An entry without a name counts as having an empty one.
std::vector<nlohmann::json> StageEvents() {
    std::vector<nlohmann::json> events;
    for (const std::string& line : sdk::Analytics::SentLines()) {
        nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_object() && entry.value("name", "") == Const::Analytics::Stage) {
            events.push_back(entry);
        }
    }
    return events;
}

TEST_F(InGameManagerTest, ACompletedStageIsLoggedOnlineOnlyAndTheMoveHappensEitherWay) {
    InGameManager* manager = Enter();
    sdk::Analytics::SetAnalyticsCollectionEnabled(true); // the start-up scene turns it on; this test skips it
    // Replaces the machine's real network interfaces with one that counts as online, so the result
    // does not depend on where the test runs.
    sdk::NetworkReachability::SetInterfaceSource([] {
        return std::vector<sdk::NetworkInterfaceInfo>{{"eth0", true, true, false, true}};
    });
    ASSERT_TRUE(manager->CompleteStage());
    std::vector<nlohmann::json> events = StageEvents();
    ASSERT_EQ(events.size(), 1u);
    const std::string complete = events[0]["parameters"].value("Complete", "");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The event has to carry STAGE001001, the stage that was finished, although STAGE001002 is
    // already running when it is read.
    EXPECT_EQ(complete.rfind("STAGE001001_2026-06-15 ", 0), 0u) << complete << ": the completed stage and the time";

    // An empty interface list means offline. The event count must stay at 1 while the stage goes
    // from STAGE001002 to STAGE001003.
    sdk::NetworkReachability::SetInterfaceSource([] { return std::vector<sdk::NetworkInterfaceInfo>{}; });
    Step();
    ASSERT_TRUE(manager->CompleteStage());
    EXPECT_EQ(RunningKey(*manager), "STAGE001003") << "offline the stage still moves on";
    EXPECT_EQ(StageEvents().size(), 1u) << "nothing is logged offline";
}

// The chapter's music plays from the first entry on; another chapter's stage pauses it, and coming back picks it
// up where it was rather than from its first bar.
TEST_F(InGameManagerTest, EveryStageEntryPlaysItsChaptersMusic) {
    // Installs a recording audio device for the length of the case. The destructor body runs
    // before the mixer member is destroyed, so the device is unset while the mixer still exists.
    // It must be created before Enter, or the music started by the first entry would not be
    // counted.
    struct Recorder {
        Recorder() { engine::AudioDevice::SetCurrent(&mixer); }
        ~Recorder() { engine::AudioDevice::SetCurrent(nullptr); }
        engine::AudioMixerLog mixer;
    } recorder;
    const engine::AudioMixerLog& mixer = recorder.mixer;
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    // Used here to get hold of the chapter's source. Asking for it again must not start the music
    // over, which the play count at the end confirms.
    engine::AudioSource* first = audio->LoadBGM(AudioName::BGM_Chapter1, true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(first->loop);
    // Moves the music past its beginning. Without this the paused position would be near 0 and
    // could not be told from a restart.
    StepSeconds(1);

    ASSERT_TRUE(manager->ChangeStage("STAGE002001"));
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(audio->LoadBGM(AudioName::BGM_Chapter2, true)->IsPlaying());
    // Read after the pause, and no frame runs before the comparison further down, so the two times
    // have to agree almost exactly.
    const float pausedAt = first->Time();

    ASSERT_TRUE(manager->ChangeStage("STAGE001002"));
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_NEAR(first->Time(), pausedAt, 1e-4);
    EXPECT_EQ(mixer.CountPlays("BGM_Chapter1"), 1) << "the first chapter's music started over";
    EXPECT_EQ(mixer.CountPlays("BGM_Chapter2"), 1);
}

// Structures play sounds through a function that the stage fills in, so the case calls that
// function directly and checks what reaches the mixer.
TEST_F(InGameManagerTest, StructureSoundsPlayOnTheEffectChannel) {
    struct Recorder {
        Recorder() { engine::AudioDevice::SetCurrent(&mixer); }
        ~Recorder() { engine::AudioDevice::SetCurrent(nullptr); }
        engine::AudioMixerLog mixer;
    } recorder;
    const engine::AudioMixerLog& mixer = recorder.mixer;
    ASSERT_NE(Enter(), nullptr);
    ASSERT_TRUE(StructureLinks::playSound) << "the stage fills in the structures' sound";
    StructureLinks::playSound(AudioName::UnlockBox);
    ASSERT_EQ(mixer.CountPlays("UnlockBox"), 1);
    EXPECT_TRUE(mixer.Plays().back().oneShot);
    EXPECT_FALSE(mixer.Plays().back().mute);
    // Muting does not drop the sound: the second one is still recorded as a play, only with its
    // mute flag set.
    AudioManager::Instance()->SetMuteSFX(true);
    StructureLinks::playSound(AudioName::Product_Upgrade);
    ASSERT_EQ(mixer.CountPlays("Product_Upgrade"), 1);
    EXPECT_TRUE(mixer.Plays().back().mute) << "effects switched off";
}

// The controller holds a pointer to an area that belongs to the map. After a stage change it has
// to be given the new map's area, since the old map is destroyed at the end of the frame. The last
// check rules out that both sides matched merely by being null.
TEST_F(InGameManagerTest, EveryStageEntryGivesTheCameraItsClampArea) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager->GetCamController(), nullptr) << "the main camera carries the controller";
    EXPECT_EQ(manager->GetCamController()->ClampArea(), Map(*manager)->ClampArea());
    ASSERT_TRUE(manager->ChangeNextStage());
    EXPECT_EQ(manager->GetCamController()->ClampArea(), Map(*manager)->ClampArea()) << "the new stage's area";
    EXPECT_NE(Map(*manager)->ClampArea(), nullptr);
}

// The window's camera keys reach the running stage through the engine's input, as the window feeds them.
TEST_F(InGameManagerTest, CameraKeysAndTheWheelMoveTheStageCameraInsideItsArea) {
    InGameManager* manager = Enter();
    CamController* controller = manager->GetCamController();
    ASSERT_NE(controller, nullptr);
    engine::Camera* camera = controller->Cam();
    ASSERT_NE(camera, nullptr);
    const Utils::RectArea* area = Map(*manager)->ClampArea();
    ASSERT_NE(area, nullptr);
    // The size that the stage entry gave the camera. It is the base from which both zoom limits
    // are judged below.
    const float framing = camera->orthographicSize;
    EXPECT_FLOAT_EQ(controller->BaseZoom(), framing);

    // Checks that the view stays within the area and the zoom within its limits. orthographicSize
    // is half the height of the view, and multiplied by the aspect it is half the width, so the
    // camera's centre must keep that distance from each edge. The small tolerance absorbs float
    // rounding.
    const auto inside = [&] {
        const engine::Vector3 at = camera->GetTransform()->Position();
        const float halfWidth = std::min(area->Width(), camera->orthographicSize * camera->Aspect());
        const float halfHeight = std::min(area->Height(), camera->orthographicSize);
        EXPECT_GE(at.x, area->MinX() + halfWidth - 1e-4f);
        EXPECT_LE(at.x, area->MaxX() - halfWidth + 1e-4f);
        EXPECT_GE(at.y, area->MinY() + halfHeight - 1e-4f);
        EXPECT_LE(at.y, area->MaxY() - halfHeight + 1e-4f);
        EXPECT_GE(camera->orthographicSize, controller->MinZoom() - 1e-4f);
        EXPECT_LE(camera->orthographicSize, controller->MaxZoom() + 1e-4f);
    };

    // In all the way, then far to the right: the camera ends on the area's right edge.
    engine::Input::InjectScroll({0, 50});
    Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, framing / 2);
    // The key counts as held until its release, so 300 frames give the camera time to reach the
    // edge and push against it. With the right edge at 10 and half a view of 4, the centre would
    // stop at 6.
    engine::Input::InjectKeyDown(engine::KeyCode::D);
    Step(300);
    engine::Input::InjectKeyUp(engine::KeyCode::D);
    Step();
    inside();
    const float halfWidth = camera->orthographicSize * camera->Aspect();
    EXPECT_NEAR(camera->GetTransform()->Position().x, area->MaxX() - halfWidth, 1e-4);

    // Out all the way with the key: the whole area in view, the camera pulled back to its centre.
    engine::Input::InjectKeyDown(engine::KeyCode::Minus);
    Step(300);
    engine::Input::InjectKeyUp(engine::KeyCode::Minus);
    Step();
    inside();
    EXPECT_NEAR(camera->orthographicSize, controller->MaxZoom(), 1e-4);
    EXPECT_GT(controller->MaxZoom(), framing) << "the first stage's area is wider than its framing shows";

    // The next stage frames the camera afresh from its layout, and zooming starts from there.
    const float zoomedOut = camera->orthographicSize;
    ASSERT_TRUE(manager->ChangeNextStage());
    EXPECT_LT(camera->orthographicSize, zoomedOut);
    EXPECT_FLOAT_EQ(controller->BaseZoom(), camera->orthographicSize);
}

// The saved levels add up to 15 + 30 = 45, out of 60 for two products. They are written before
// Enter because the stations take them up on entry. In the second stage the same division would be
// 0 by 0, so the rate must be a plain 0 and not NaN.
TEST_F(InGameManagerTest, CompletionRateAndLevelsOverTheStations) {
    SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey("STAGE001001", "coffee"), 15);
    SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey("STAGE001001", "croissant"), 30);
    UseContentCopyWith({{"Tables/stage/STAGE001002.json", SmallLayoutText(false)}});
    InGameManager* manager = Enter();
    EXPECT_EQ(manager->GetTotalLevelUpCount(), 45);
    EXPECT_FLOAT_EQ(manager->GetCompleteRate(), 0.75f) << "45 levels of 2 x 30";
    EXPECT_EQ(manager->GetStage()->GetAvailableProductKeys(), (std::vector<std::string>{"coffee", "croissant"}));

    ASSERT_TRUE(manager->ChangeStage("STAGE001002"));
    EXPECT_EQ(manager->GetTotalLevelUpCount(), 0);
    const float rate = manager->GetCompleteRate();
    EXPECT_FALSE(std::isnan(rate));
    EXPECT_EQ(rate, 0) << "a stage without stations is not complete";
    EXPECT_EQ(manager->GetStage()->AvailableProductCount(), 0);
}

// A key, the upgrade types to look it up under, and whether it should count as locked.
struct LockCase {
    std::string key;
    std::vector<ShopUpgradeType> types;
    bool locked;
};

// No upgrade has been bought, so a key is locked when an upgrade row of one of the given types
// names it. The type matters as much as the key: employee_01 is locked under AddNewEmployee but
// not under AddNewTable. table_01 and employee_main are not locked, so a new stage has a table and
// an employee to start with.
TEST_F(InGameManagerTest, TablesAndEmployeesNamedByUpgradeRowsStartHidden) {
    InGameManager* manager = Enter();
    const std::vector<LockCase> cases{
        {"employee_main", {ShopUpgradeType::AddNewEmployee}, false},
        {"employee_01", {ShopUpgradeType::AddNewEmployee}, true},
        {"employee_01", {ShopUpgradeType::AddNewTable}, false},
        {"table_02", {ShopUpgradeType::AddNewTable, ShopUpgradeType::AddNewCustomer}, true},
        {"table_01", {ShopUpgradeType::AddNewTable, ShopUpgradeType::AddNewCustomer}, false},
        {"coffee", {ShopUpgradeType::IncreaseProductPrice}, true},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(manager->IsUpgradeLocked(c.key, c.types), c.locked);
    }
    EXPECT_TRUE(manager->IsUpgradeLocked("employee_01", ShopUpgradeType::AddNewEmployee));
    // The map has to agree with the lock answers: only table_01 and employee_main are available at
    // the start.
    for (const CustomerTable* table : Map(*manager)->CustomerTables()) {
        EXPECT_EQ(table->IsAvailable(), table->Key() == "table_01") << table->Key();
    }
    for (const EmployeeBase* employee : Map(*manager)->Employees()) {
        EXPECT_EQ(employee->IsAvailable(), employee->Key() == "employee_main") << employee->Key();
    }
}

// 40 lies past the end of the table and -1 before its start, so both are dropped. The remaining 1
// and 0 keep their saved order, and the cleaned list is written back so that the next entry finds
// no bad index.
TEST_F(InGameManagerTest, SavedUpgradeIndicesOfAnotherTableAreDropped) {
    SaveManager::SetArray(kUpgradesKey, std::vector<int>{1, 40, -1, 0});
    engine::LogCapture capture;
    InGameManager* manager = Enter();
    EXPECT_EQ(manager->Upgrader().UpgradeIndexList(), (std::vector<int>{1, 0}));
    EXPECT_EQ(SaveManager::GetArray<int>(kUpgradesKey), (std::vector<int>{1, 0}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Saved stage upgrade 40 is not an upgrade of STAGE001001"));
}

} // namespace

/*
 * Runs a stage from entry to completion: it builds the map, starts the stage's systems, holds the
 * coin balance and moves on to the next stage. Entry has two halves. Prepare checks and loads
 * without touching the running stage, then Build and InitStage replace it, so a stage that cannot
 * be loaded leaves the current one and the save as they were. Income, payments and the starting
 * coin go through SetBalance, which clamps, notifies and stores. OnAwake has to create the job
 * controller, upgrader and stat manager before the first Build.
 */
#include "stage/InGameManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/text/CultureInfo.h"
#include "engine/time/Clock.h"
#include "foundation/data/ChapterInfoGameData.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/resources/AudioName.h"
#include "foundation/save/Const.h"
#include "foundation/save/PlayerPrefsUtil.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/CommonUtil.h"
#include "foundation/util/DataUtil.h"
#include "foundation/util/Observer.h"
#include "foundation/util/StringUtil.h"
#include "game/audio/AudioManager.h"
#include "game/root/Context.h"
#include "game/server/NetworkHelper.h"
#include "game/services/EquipmentService.h"
#include "game/services/UniformService.h"
#include "game/services/UserService.h"
#include "stage/Stage.h"
#include "stage/StageUpgradeManager.h"
#include "stage/StatManager.h"
#include "stage/effects/EffectManager.h"
#include "stage/input/CamController.h"
#include "stage/jobs/JobController.h"
#include "stage/map/StageLayout.h"
#include "stage/map/StageMap.h"
#include "stage/map/StageMapData.h"
#include "stage/pathfinding/PathFinder.h"
#include "stage/structures/StructureLinks.h"
#include "stage/structures/UpgradeStation.h"
#include "ui/framework/ScreenHooks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

// The fallback when the save names no stage. An empty table gives an empty key, which Prepare
// refuses.
std::string FirstStageKey() {
    const auto& stages = Dataset::StageInfoGameData::All();
    return stages.empty() ? std::string() : stages.front().key;
}

} // namespace

InGameManager::InGameManager() = default;

Stage* InGameManager::GetStage() const {
    return stage.Get();
}

CamController* InGameManager::GetCamController() const {
    return camController.Get();
}
InGameManager::~InGameManager() = default;

const engine::FieldList<InGameManager>& InGameManager::Fields() {
    static const engine::FieldList<InGameManager> none;
    return none;
}

void InGameManager::OnAwake() {
    // A scene without a main camera leaves the controller unset, and ApplyClampArea then does
    // nothing.
    if (engine::Camera* camera = engine::Camera::Main()) {
        camController = camera->GetComponent<CamController>();
    }
    stage = engine::SceneManager::FindObjectOfType<Stage>();
    // The structures' sounds go to the effect channel; a scene without the audio manager stays silent.
    StructureLinks::playSound = [](AudioName sound) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySound(sound, false);
        }
    };
    // These three come before InitFirstEnter below, because Build and InitStage use them without a
    // null check.
    jobController = std::make_unique<JobController>();
    upgrader = std::make_unique<StageUpgradeManager>(*this);
    statManager = std::make_unique<StatManager>(*this);
    // Both callbacks look the manager up on each call and capture nothing, so they hold no pointer
    // to this object and can still be called after it is gone.
    Observer::SetRunningStageKeySource([]() -> std::optional<std::string> {
        const InGameManager* manager = InGameManager::Instance();
        if (manager == nullptr || manager->StageData() == nullptr) {
            return std::nullopt;
        }
        return manager->StageData()->key;
    });
    // Until a stage runs, the key the save names: the analytics of the first-entry step still get a stage.
    Utils::CommonUtil::SetRunningStageKeyProvider([]() -> std::string {
        const InGameManager* manager = InGameManager::Instance();
        if (manager != nullptr && manager->StageData() != nullptr) {
            return manager->StageData()->key;
        }
        return SaveManager::GetString(Const::Save::LastCompletedStageKey, FirstStageKey());
    });

    Core::Context* context = Core::Context::Instance();
    if (context == nullptr) {
        // Outside the main scene (a template built on its own): the stage comes with the root context.
        engine::Log::Info("InGameManager: no root context, so no stage is built");
        return;
    }
    if (!context->HasTables()) {
        // The context logged the tables; a stage built on missing rows would save over the player's progress.
        engine::Log::Error("InGameManager: no game data, so no stage is built");
        return;
    }
    if (!InitFirstEnter()) {
        context->ReportStartFault(fmt::format("the saved stage '{}' cannot be built (see the log above); the save is "
                                              "left as it is",
                                              SaveManager::GetString(Const::Save::LastCompletedStageKey, FirstStageKey())));
    }
    // Runs after a failed build too, once the fault has been reported.
    context->FirstEnterMain();
    // The main HUD is shown and bound here once it exists.
}

// Restores the player's last session: reads the balance and stage key from the save and builds
// that stage. False means the build was refused and nothing was stored.
bool InGameManager::InitFirstEnter() {
    const std::string savedCoins = SaveManager::GetString(Const::Save::InGame::CoinAmount, "1");
    const double amount = Utils::DataUtil::ToCoinValue(savedCoins, engine::CultureInfo::Invariant());
    const std::string stageKey = SaveManager::GetString(Const::Save::LastCompletedStageKey, FirstStageKey());
    // Has to be set before CreateStage, since InitStage picks it up deep inside that call. With
    // 500 saved, the entry sets 1 coin and then 500. Without it the player would be left with 1.
    pendingCoinRestore = amount;
    if (!CreateStage(stageKey)) {
        // Nothing was written: the saved stage and balance wait for the content to be mended.
        pendingCoinRestore.reset();
        // Assigned directly, not through SetBalance, so the balance can be read but nothing is
        // written and no listener is called.
        coinAmount = amount;
        engine::Log::Error("InGameManager: the saved stage '{}' cannot be built; the save is left as it is", stageKey);
        return false;
    }
    return true;
}

// Holds the checks that can refuse a stage, so callers can give up before they destroy or save
// anything. An empty result means the stage cannot be entered.
std::optional<InGameManager::PreparedStage> InGameManager::Prepare(const std::string& stageKey) const {
    if (!stage) {
        engine::Log::Error("InGameManager: the scene has no Stage to build '{}' in", stageKey);
        return std::nullopt;
    }
    if (stageKey.empty() || !Dataset::StageInfoGameData::HasValue(stageKey)) {
        engine::Log::Error("InGameManager: '{}' is not a stage of the stage table", stageKey);
        return std::nullopt;
    }
    PreparedStage prepared;
    prepared.row = Dataset::StageInfoGameData::Get(stageKey);
    std::optional<StageMapData> mapData = StageLayout::Load(stageKey, prepared.row);
    if (!mapData) {
        return std::nullopt;
    }
    prepared.mapData = std::make_unique<StageMapData>(std::move(*mapData));
    return prepared;
}

// Unlike ChangeStage, this neither saves the key nor clears the old map objects; InitFirstEnter
// uses it for the first entry.
bool InGameManager::CreateStage(const std::string& stageKey) {
    std::optional<PreparedStage> prepared = Prepare(stageKey);
    if (!prepared) {
        return false;
    }
    return Build(std::move(*prepared));
}

void InGameManager::Update() {
    if (jobController) {
        jobController->Update();
    }
}

// Expects a stage that passed Prepare, so it has no failure path. The row is set and the map
// created before InitStage, which reads both.
bool InGameManager::Build(PreparedStage prepared) {
    // The equipment and uniform services' change listeners belonged to the old stage's characters.
    EquipmentService::OnChangedEquipment().Clear();
    UniformService::ResetChangedActions();
    stageData = prepared.row;
    jobController->Init();
    stage->CreateMap(*prepared.mapData);
    InitStage();
    return true;
}

// Brings a freshly created map to its starting state, then announces it. The order matters: map,
// stage and stats are initialised first, the balance is settled next, and the listeners and
// observers are called last, so they find a complete stage.
void InGameManager::InitStage() {
    onChairExitCustomer.Clear();
    upgrader->Init();
    StageMap* map = stage ? stage->Map() : nullptr;
    if (map != nullptr) {
        map->Init();
    }
    if (stage) {
        stage->Init();
    }
    statManager->Init();
    ApplyClampArea();

    // Every entry starts at 1 coin. The first entry's saved balance comes back at once, before anything below
    // can fail and leave "1" in the save.
    // The entry's "1" is written unflushed when a restore follows, so a process killed between the two writes
    // still finds the saved balance in the store, never the entry's 1.
    coinAmount = 0;
    const bool restoring = pendingCoinRestore.has_value();
    // When a restore follows, onChangedCoin fires twice: once for the 1 coin and once for the
    // saved balance.
    SetBalance(1, !restoring);
    if (restoring) {
        const double saved = *pendingCoinRestore;
        // Cleared so that the restore happens once; later stage entries keep their 1 coin.
        pendingCoinRestore.reset();
        SetBalance(saved);
    }

    // By now coinAmount is final for this entry, so listeners read the restored balance and not
    // the temporary 1.
    onInitStage.Invoke();
    onLevelUp.Invoke();
    // A new stage starts with the popups of the last one closed and none of its earn icons still in the air.
    UI::HideAllScreens();
    if (EffectManager* effects = EffectManager::Instance()) {
        effects->StopEarnEffects();
    }
    // TutorialManager.ResetTutorial runs here once the tutorial exists.
    Observer::OnChangeStage();
    Observer::InvokeEvent(ObserveType::StageEnter);
    if (AudioManager* audio = AudioManager::Instance()) {
        // Without a stage row or a chapter, no new music is started.
        if (const Dataset::ChapterInfoGameData* chapter =
                stageData != nullptr ? stageData->GetChapterInfo() : nullptr) {
            audio->PlayBGM(chapter->bgmName, true, false);
        }
    }
}

void InGameManager::ApplyClampArea() {
    StageMap* map = stage ? stage->Map() : nullptr;
    if (CamController* controller = camController.Get(); controller != nullptr && map != nullptr) {
        controller->SetClampArea(map->ClampArea());
    }
}

// Moves to a given stage, whichever one is running. When Prepare refuses it, the current stage
// simply goes on. No restore is pending here, so the new stage starts with 1 coin.
bool InGameManager::ChangeStage(const std::string& stageKey) {
    std::optional<PreparedStage> prepared = Prepare(stageKey);
    if (!prepared) {
        engine::Log::Error("InGameManager: stays on {}", stageData != nullptr ? stageData->key : std::string("-"));
        return false;
    }
    SaveManager::SetString(Const::Save::LastCompletedStageKey, stageKey);
    engine::Transform* holder = stage->GetTransform();
    // Counts down so that the remaining indices stay valid even if destroying a child removes it
    // from the holder at once.
    for (int i = holder->ChildCount() - 1; i >= 0; --i) {
        engine::GameObject::Destroy(holder->GetChild(i)->GetGameObject());
    }
    return Build(std::move(*prepared));
}

// Works like ChangeStage, but takes the target from the running stage's row and tells the
// onChangeNextStage listeners first.
bool InGameManager::ChangeNextStage() {
    if (stageData == nullptr) {
        engine::Log::Error("InGameManager: no stage is running, so there is no next stage");
        return false;
    }
    // If this key is empty or not in the stage table, Prepare refuses it and the current stage
    // stays.
    const std::string next = stageData->GetNextStageKey();
    // Checked before anyone hears of the move: the listeners drop the stage's upgrades.
    std::optional<PreparedStage> prepared = Prepare(next);
    if (!prepared) {
        engine::Log::Error("InGameManager: the next stage '{}' cannot be entered; stays on {}", next, stageData->key);
        return false;
    }
    // Called while stageData and the map still belong to the stage being left.
    onChangeNextStage.Invoke();
    SaveManager::SetString(Const::Save::LastCompletedStageKey, next);
    engine::Transform* holder = stage->GetTransform();
    for (int i = holder->ChildCount() - 1; i >= 0; --i) {
        engine::GameObject::Destroy(holder->GetChild(i)->GetGameObject());
    }
    return Build(std::move(*prepared));
}

// Reports the finished stage, then moves to the next. Reporting comes first because the move
// replaces stageData, and the log entry needs the finished stage's key. Being offline skips the
// reports but not the move.
bool InGameManager::CompleteStage() {
    if (stageData != nullptr && NetworkHelper::IsConnectedNetwork()) {
        if (!UserService::IsGuest()) {
            UserService::SendLastCompletedStageAPI();
        }
        Utils::CommonUtil::AnalyticsLogEvent(Const::Analytics::Stage, "Complete",
                                             stageData->key + "_" +
                                                 Utils::StringUtil::ToDateTimeString(engine::Clock::Now()));
    }
    if (!ChangeNextStage()) {
        return false;
    }
    // Sent after the new stage is built, so observers get StageComplete after that stage's
    // StageEnter, and StageData() is already the new row.
    Observer::InvokeEvent(ObserveType::StageComplete);
    return true;
}

void InGameManager::IncreaseCoin(double value) {
    // Written as a negated comparison so that NaN is refused as well; value < 0 would let it
    // through.
    if (!(value >= 0)) {
        engine::Log::Error("IncreaseCoin refuses {}: income is never negative", value);
        return;
    }
    SetBalance(coinAmount + value);
}

void InGameManager::PayCoin(double value) {
    if (!(value >= 0)) {
        engine::Log::Error("PayCoin refuses {}: a price is never negative", value);
        return;
    }
    // Paying the exact balance is allowed: a price of 100 with 100 coins leaves 0. A higher price
    // changes nothing and is only logged, so a caller that must know has to compare beforehand.
    if (value <= coinAmount) {
        DecreaseCoin(value);
        return;
    }
    engine::Log::Warning("Please Check CanPay");
}

// Makes no check of its own; PayCoin has already made sure that the value lies between 0 and the
// balance.
void InGameManager::DecreaseCoin(double value) {
    SetBalance(coinAmount - value);
}

// Listeners are called after the new amount is set but before it is stored. Passing false for
// flush writes through PlayerPrefsUtil instead of SaveManager, for a value that another write
// replaces at once.
void InGameManager::SetBalance(double value, bool flush) {
    coinAmount = Utils::DataUtil::ClampCoin(value);
    onChangedCoin.Invoke();
    // The invariant culture matches the one InitFirstEnter parses with, so the text reads back the
    // same whatever the system's number format.
    const std::string text = Utils::DataUtil::ToCoinString(coinAmount, engine::CultureInfo::Invariant());
    if (flush) {
        SaveManager::SetString(Const::Save::InGame::CoinAmount, text);
    } else {
        Utils::PlayerPrefsUtil::SetString(Const::Save::InGame::CoinAmount, text);
    }
}

// Adds up the levels of the map's upgrade stations, so levels 3, 5 and 0 give 8. Without a map the
// sum is 0.
int InGameManager::GetTotalLevelUpCount() const {
    const StageMap* map = stage ? stage->Map() : nullptr;
    if (map == nullptr) {
        return 0;
    }
    int total = 0;
    for (const UpgradeStation* station : map->UpgradeStations()) {
        total += station->Level();
    }
    return total;
}

float InGameManager::GetCompleteRate() const {
    const StageMap* map = stage ? stage->Map() : nullptr;
    if (map == nullptr || stageData == nullptr) {
        return 0;
    }
    const auto stations = map->UpgradeStations();
    // With a target level of 10 and two stations at levels 12 and 4, the target is 20, the
    // stations count 10 + 4 = 14, and the rate is 0.7.
    const float target = static_cast<float>(stageData->completeUpgradeValue) * static_cast<float>(stations.size());
    // Covers a map without stations and a target level of zero or less, so the division below
    // never has a zero divisor.
    if (!(target > 0)) {
        return 0;
    }
    // Each station counts up to the target level: a level above it (an older save, a lowered target) neither
    // lifts the rate past 1 nor makes up for a station below it.
    int reached = 0;
    for (const UpgradeStation* station : stations) {
        reached += std::min(station->Level(), stageData->completeUpgradeValue);
    }
    return static_cast<float>(reached) / target;
}

bool InGameManager::IsUpgradeLocked(const std::string& key, Dataset::ShopUpgradeType type) const {
    // Treats the single type as a span of one element. It points at the parameter, which outlives
    // the call.
    return IsUpgradeLocked(key, std::span<const Dataset::ShopUpgradeType>(&type, 1));
}

// True when the running stage's row lists an upgrade with this customKey and one of the given
// types. Both must match in the same entry. Without a stage, or with no types given, the answer is
// false.
bool InGameManager::IsUpgradeLocked(const std::string& key, std::span<const Dataset::ShopUpgradeType> types) const {
    if (stageData == nullptr) {
        return false;
    }
    return std::any_of(stageData->upgradeDatas.begin(), stageData->upgradeDatas.end(), [&](const auto& upgrade) {
        return upgrade.customKey == key && std::find(types.begin(), types.end(), upgrade.type) != types.end();
    });
}

// Asks the current map's path finder; without a map, no two cells are connected.
bool InGameManager::HasPath(engine::Vector2Int from, engine::Vector2Int to) const {
    StageMap* map = stage ? stage->Map() : nullptr;
    return map != nullptr && map->GetPathFinder().HasPath(from, to);
}

#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/data/ShopUpgradeType.h"
#include "foundation/util/SingletonBehaviour.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

class CamController;
class CustomerChair;
class JobController;
class Stage;
class StageUpgradeManager;
class StatManager;
struct StageMapData;

namespace Dataset {
struct StageInfoGameData;
}

// The main scene's manager of the played stage: builds a stage from its layout, initialises it in a fixed order,
// moves on when the player completes one, and keeps the coin balance ("CoinAmount", saved at every change).
//
// A stage is entered only once its row and layout are known to be sound: a missing or broken layout is logged and
// the player stays on the stage they are on, with nothing saved or dropped. The saved balance is restored at the
// first entry right after the entry's balance of 1 is saved, before any later step that could fail.
class InGameManager : public Utils::SingletonBehaviour<InGameManager> {
public:
    InGameManager();
    ~InGameManager() override;

    std::string_view TypeName() const override { return "InGameManager"; }
    static const engine::FieldList<InGameManager>& Fields();
    // The manager dies with the main scene.
    bool IsDontDestroy() const override { return false; }

    double CoinAmount() const { return coinAmount; }
    void SetCoinAmount(double value) { coinAmount = value; }
    // Adds, then OnChangedCoin, then saves. A negative or NaN amount is refused with a log line.
    void IncreaseCoin(double value);
    bool CanPayCoin(double value) const { return value <= coinAmount; }
    // Takes the amount when the balance holds it; otherwise "Please Check CanPay" and nothing changes. A negative
    // or NaN amount is refused.
    void PayCoin(double value);

    // False, with the player left where they were, when the key has no row or no sound layout.
    bool CreateStage(const std::string& stageKey);
    void InitStage();
    bool ChangeStage(const std::string& stageKey);
    bool ChangeNextStage();
    // The chapter screen collects a completed stage: online, the server and analytics hear of it; then on to the
    // next stage. False when that cannot be entered.
    bool CompleteStage();

    int GetTotalLevelUpCount() const;
    // Levels over the target levels of all stations, each station counted up to its target, so never above 1; 0
    // for a stage without stations.
    float GetCompleteRate() const;
    // Some upgrade row of the running stage has the type and names the key, bought or not.
    bool IsUpgradeLocked(const std::string& key, Dataset::ShopUpgradeType type) const;
    bool IsUpgradeLocked(const std::string& key, std::span<const Dataset::ShopUpgradeType> types) const;
    bool HasPath(engine::Vector2Int from, engine::Vector2Int to) const;

    CamController* GetCamController() const;
    Stage* GetStage() const;
    const Dataset::StageInfoGameData* StageData() const { return stageData; }
    StageUpgradeManager& Upgrader() { return *upgrader; }
    JobController& GetJobController() { return *jobController; }
    StatManager& GetStatManager() { return *statManager; }

    engine::Event<>& OnLevelUp() { return onLevelUp; }
    engine::Event<>& OnChangedCoin() { return onChangedCoin; }
    engine::Event<>& OnInitStage() { return onInitStage; }
    engine::Event<>& OnChangeNextStage() { return onChangeNextStage; }
    engine::Event<CustomerChair*>& OnChairExitCustomer() { return onChairExitCustomer; }

protected:
    void OnAwake() override;
    // Every frame the job getters that wait (a free crafting station, a customer standing still) are retried.
    void Update() override;

private:
    struct PreparedStage {
        const Dataset::StageInfoGameData* row = nullptr;
        std::unique_ptr<StageMapData> mapData;
    };

    // The row and the checked layout of a key, or none after the log lines.
    std::optional<PreparedStage> Prepare(const std::string& stageKey) const;
    bool Build(PreparedStage prepared);
    // False when the saved stage cannot be built; nothing was written then.
    bool InitFirstEnter();
    void DecreaseCoin(double value);
    // Sets the balance, fires OnChangedCoin and saves its coin text.
    void SetBalance(double value, bool flush = true);
    void ApplyClampArea();

    engine::Event<> onLevelUp;
    engine::Event<> onChangedCoin;
    engine::Event<> onInitStage;
    engine::Event<> onChangeNextStage;
    engine::Event<CustomerChair*> onChairExitCustomer;

    engine::Ref<CamController> camController;
    double coinAmount = 0;
    engine::Ref<Stage> stage;
    const Dataset::StageInfoGameData* stageData = nullptr;
    std::unique_ptr<StageUpgradeManager> upgrader;
    std::unique_ptr<JobController> jobController;
    std::unique_ptr<StatManager> statManager;
    // The saved balance, until the first entry restores it.
    std::optional<double> pendingCoinRestore;
};

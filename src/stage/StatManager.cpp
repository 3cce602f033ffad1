#include "stage/StatManager.h"

#include "foundation/data/StageInfoGameData.h"
#include "stage/InGameManager.h"
#include "stage/StageUpgradeManager.h"

StatManager::StatManager(InGameManager& owner) : manager(owner) {}

void StatManager::Init() {
    CalcStageUpgrades();
}

void StatManager::CalcStageUpgrades() {
    allProductStatData.Reset();
    for (auto& [key, data] : statDataByProductKey) {
        data.Reset();
    }
    upgradeMovementSpeed = 0;
    const Dataset::StageInfoGameData* stage = manager.StageData();
    if (stage == nullptr) {
        return;
    }
    for (const int index : manager.Upgrader().UpgradeIndexList()) {
        if (index >= 0 && static_cast<std::size_t>(index) < stage->upgradeDatas.size()) {
            ApplyUpgrade(stage->upgradeDatas[static_cast<std::size_t>(index)]);
        }
    }
}

void StatManager::ApplyUpgrade(const Dataset::StageUpgradeData& upgradeData) {
    const float value = upgradeData.values.empty() ? 0.0f : upgradeData.values.front();
    switch (upgradeData.type) {
        case Dataset::ShopUpgradeType::IncreaseEmployeeSpeed:
            upgradeMovementSpeed += value;
            break;
        case Dataset::ShopUpgradeType::IncreaseProductPrice:
            statDataByProductKey[upgradeData.customKey].IncreasePrice *= value;
            break;
        case Dataset::ShopUpgradeType::IncreaseAllProductPrice:
            allProductStatData.IncreasePrice *= value;
            break;
        case Dataset::ShopUpgradeType::DecreaseProductionTime:
            statDataByProductKey[upgradeData.customKey].DecreaseTime *= value;
            break;
        case Dataset::ShopUpgradeType::AddNewEmployee:
        case Dataset::ShopUpgradeType::AddNewTable:
        case Dataset::ShopUpgradeType::AddNewCustomer:
            break; // these show structures
    }
}

StatManager::ProductStatData StatManager::GetProductStatData(const std::string& productKey) const {
    const auto found = statDataByProductKey.find(productKey);
    return found != statDataByProductKey.end() ? found->second : ProductStatData{};
}

double StatManager::GetTotalPrice(const std::string& productKey, double price, const EmployeeBase* employee) const {
    (void)employee;
    return GetPriceWithoutEmployee(productKey, price);
}

double StatManager::GetPriceWithoutEmployee(const std::string& productKey, double price) const {
    // The multipliers in single precision, the last factor in double: the price is a double.
    const float increase = GetProductStatData(productKey).IncreasePrice * allProductStatData.IncreasePrice;
    return static_cast<double>(increase) * price;
}

float StatManager::GetTotalRequireTime(const std::string& productKey, float requireTime,
                                       const EmployeeBase* employee) const {
    (void)employee;
    return GetRequireTimeWithoutEmployee(productKey, requireTime);
}

float StatManager::GetRequireTimeWithoutEmployee(const std::string& productKey, float requireTime) const {
    return GetProductStatData(productKey).DecreaseTime * allProductStatData.DecreaseTime * requireTime;
}

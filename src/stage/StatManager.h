#pragma once

#include <map>
#include <string>

class EmployeeBase;
class InGameManager;

namespace Dataset {
struct StageUpgradeData;
}

// What the bought stage upgrades do to the running stage's products and walking speed. Created once with the
// stage manager and rebuilt at every stage start. Equipment, uniforms and the price and time formulas come with
// the stat formulas.
class StatManager {
public:
    // Multipliers of one product, or of every product.
    struct ProductStatData {
        float IncreasePrice = 1;
        float DecreaseTime = 1;
        void Reset() {
            IncreasePrice = 1;
            DecreaseTime = 1;
        }
    };

    explicit StatManager(InGameManager& manager);

    // At every stage start.
    void Init();
    // The product records and the upgrade share of the walking speed, rebuilt from the bought upgrades.
    void CalcStageUpgrades();
    void ApplyUpgrade(const Dataset::StageUpgradeData& upgradeData);

    const ProductStatData& AllProductStatData() const { return allProductStatData; }
    // (1, 1) for a product no upgrade touched.
    ProductStatData GetProductStatData(const std::string& productKey) const;
    float UpgradeMovementSpeed() const { return upgradeMovementSpeed; }

    // A product's price and make time through the product records: the product's own times every product's. The
    // employee's, equipment's and uniforms' shares and the two chance rolls come with the stat formulas; until then
    // the employee changes nothing.
    double GetTotalPrice(const std::string& productKey, double price, const EmployeeBase* employee) const;
    double GetPriceWithoutEmployee(const std::string& productKey, double price) const;
    float GetTotalRequireTime(const std::string& productKey, float requireTime, const EmployeeBase* employee) const;
    float GetRequireTimeWithoutEmployee(const std::string& productKey, float requireTime) const;

private:
    InGameManager& manager;
    ProductStatData allProductStatData;
    std::map<std::string, ProductStatData> statDataByProductKey;
    float upgradeMovementSpeed = 0;
};

#pragma once

#include "foundation/util/JobType.h"
#include "stage/EmployeeStatData.h"
#include "stage/ProductStatData.h"

#include <map>
#include <string>
#include <string_view>

class EmployeeBase;
class InGameManager;

namespace Dataset {
struct StageUpgradeData;
}

// Turns everything that boosts the shop into the numbers the running stage pays and waits by: the price of a
// product, the time to make it and how fast employees walk. The bought stage upgrades feed per-product multipliers;
// the worn equipment feeds per-group employee bonuses and the stage-upgrade discount; the owned uniforms feed one
// price rate. Created once with the stage manager; Init rebuilds everything at every stage start.
//
// Prices multiply in float up to the last factor, which multiplies the double base price, as the game always has.
class StatManager {
public:
    explicit StatManager(InGameManager& manager);

    // CalcStageUpgrades, CalcEquipments, CalcUniforms.
    void Init();
    // The product records and the upgrade share of the walking speed, rebuilt from the stage's bought upgrades.
    void CalcStageUpgrades();
    // The employee records and the discount, rebuilt from the worn equipment; the upgrade share of the walking
    // speed is kept. The equipment service's changes call it.
    void CalcEquipments();
    // The owned uniforms' price rate; adding a uniform calls it.
    void CalcUniforms();
    // One bought stage upgrade of a stat kind; the unlocking kinds do nothing here. An upgrade without a value is
    // logged and changes nothing.
    void ApplyUpgrade(const Dataset::StageUpgradeData& upgradeData);

    // P(IncreasePrice) x (E(IncreaseProductPrice) + 1 + uniforms) x (E(IncreaseTotalProductPrice) + 1) x price.
    // Without an employee only the all-employee price rate counts.
    double GetPrice(const std::string& productKey, double price, const EmployeeBase* employee) const;
    double GetPriceWithoutEmployee(const std::string& productKey, double price) const;
    // GetPrice, doubled by a perfect make: E(PerfectMakePercentage) > 0 and at least one random draw in [0, 1].
    double GetTotalPrice(const std::string& productKey, double price, const EmployeeBase* employee) const;
    // What a made product pays: GetTotalPrice, x2 ads-free or while the coin booster runs, x2 while double earnings
    // run, x5 while five-fold earnings run (all three: x20).
    double GetPaidPrice(const std::string& productKey, double price, const EmployeeBase* employee) const;
    // The earnings buffs alone on a price, in that order.
    static double ApplyEarnBuffs(double price);

    // P(DecreaseTime) x requireTime / (E(IncreaseMakeSpeed) + 1); without an employee, no division.
    float GetRequireTime(const std::string& productKey, float requireTime, const EmployeeBase* employee) const;
    float GetRequireTimeWithoutEmployee(const std::string& productKey, float requireTime) const;
    // 0 by an immediate make (E(ImmediatelyMakePercentage) > 0 and at least one random draw), else GetRequireTime.
    float GetTotalRequireTime(const std::string& productKey, float requireTime, const EmployeeBase* employee) const;

    // Cells per second: b + b x E(IncreaseMovementSpeed), b the constant EMPLOYEE_MOVEMENT_SPEED_BASE.
    float GetEmployeeMovementSpeed(const EmployeeBase* employee) const;
    // The row's price less the equipment's discount.
    double GetStageUpgradePrice(const Dataset::StageUpgradeData& upgradeData) const;
    // allEmployeeStatData.IncreaseProductPrice + the uniforms' rate: the promotion forecast's rate.
    float GetTotalPriceIncreaseRate() const;

    // E of an employee: the all-employee record, plus its job's record, plus the main record for the main
    // character (layout key "employee_main") or for everyone while shared character stats run. An employee of
    // several jobs gets the sum of those jobs' records.
    EmployeeStatData GetEmployeeStatData(const EmployeeBase& employee) const;
    EmployeeStatData GetEmployeeStatData(std::string_view employeeKey, JobType professionalJobType) const;

    const ProductStatData& AllProductStatData() const { return allProductStatData; }
    // (1, 1) for a product nothing touched.
    ProductStatData GetProductStatData(const std::string& productKey) const;
    const EmployeeStatData& AllEmployeeStatData() const { return allEmployeeStatData; }
    const EmployeeStatData& MainEmployeeStatData() const { return mainEmployeeStatData; }
    // The record of one single job (None: the generalists); zeros for a combination, which has none.
    EmployeeStatData GetJobEmployeeStatData(JobType jobType) const;
    float StageUpgradeDiscount() const { return stageUpgradeDiscount; }
    float UniformIncreasePriceRate() const { return uniformIncreasePriceRate; }

private:
    // P of a product: its record times the all-products record.
    ProductStatData ProductTotal(const std::string& productKey) const;
    void RefreshMovementSpeed();

    InGameManager& manager;
    ProductStatData allProductStatData;
    std::map<std::string, ProductStatData> statDataByProductKey;
    float stageUpgradeDiscount = 0;
    float uniformIncreasePriceRate = 0;
    EmployeeStatData allEmployeeStatData;
    EmployeeStatData mainEmployeeStatData;
    std::map<JobType, EmployeeStatData> employeeStatDataByJob;
    // The two shares of allEmployeeStatData.IncreaseMovementSpeed, kept apart so that rebuilding one never counts
    // the other twice.
    float upgradeMovementSpeed = 0;
    float equipmentMovementSpeed = 0;
};

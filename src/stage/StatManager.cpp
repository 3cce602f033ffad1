/*
 * Combines bonuses from stage upgrades, equipment and uniforms into the prices, making times and
 * speeds the stage uses. Init rebuilds each source separately, and each can be rebuilt again on
 * its own when it changes. Product bonuses are factors that multiply, while employee bonuses are
 * fractions that add up and get 1 added when used. The getters merge the stored records at the
 * moment of the call, so timed buffs take effect without a rebuild. Those that involve a chance
 * roll can give a different answer on each call.
 */
#include "stage/StatManager.h"

#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/data/AbilityType.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/StageUpgradeData.h"
#include "foundation/save/Const.h"
#include "game/root/Context.h"
#include "game/services/EquipmentService.h"
#include "game/services/ItemService.h"
#include "game/services/UniformService.h"
#include "stage/InGameManager.h"
#include "stage/StageUpgradeManager.h"
#include "stage/characters/EmployeeBase.h"

#include <cmath>
#include <type_traits>

namespace {

// The largest discount there is: at 1 or more a stage upgrade would be free, or pay the player.
const float kMaxStageUpgradeDiscount = std::nextafter(1.0f, 0.0f);

// A chance roll as the game has always made it: a positive chance wins against a draw in [0, 1] at or below it,
// so 0 never wins and 1 always does.
bool Roll(float chance) {
    // A chance of 0 or less, or NaN, ends at the first test and takes no random draw.
    return chance > 0 && chance >= engine::Random::Value();
}

// JobType values can be combined as bits; a combination matches none of the cases and falls
// through to false. A new single job must be added here, or it would be treated as a combination.
bool IsSingleJob(JobType jobType) {
    switch (jobType) {
        case JobType::None:
        case JobType::CashDesk:
        case JobType::Serve:
        case JobType::Make:
            return true;
    }
    return false;
}

} // namespace

StatManager::StatManager(InGameManager& owner) : manager(owner) {
    // Makes a record for each job up front, so the rebuilds reset existing entries and lookups
    // find them.
    for (const auto& entry : engine::EnumEntries<JobType>()) {
        employeeStatDataByJob[entry.value] = EmployeeStatData{};
    }
}

void StatManager::Init() {
    CalcStageUpgrades();
    CalcEquipments();
    CalcUniforms();
}

// Starts from reset records and replays the whole purchase list, so upgrades already applied one
// by one are not counted a second time.
void StatManager::CalcStageUpgrades() {
    allProductStatData.Reset();
    for (auto& [key, data] : statDataByProductKey) {
        data.Reset();
    }
    upgradeMovementSpeed = 0;
    // Done before the early return, so the speed bonus of the last stage is gone even when no
    // stage row is set.
    RefreshMovementSpeed();
    const Dataset::StageInfoGameData* stage = manager.StageData();
    if (stage == nullptr) {
        return;
    }
    for (const int index : manager.Upgrader().UpgradeIndexList()) {
        // The upgrade manager dropped indices the row lacks when it read them; a later change to the list is
        // checked again rather than read past the row.
        if (index >= 0 && static_cast<std::size_t>(index) < stage->upgradeDatas.size()) {
            ApplyUpgrade(stage->upgradeDatas[static_cast<std::size_t>(index)]);
        } else {
            engine::Log::Error("StatManager: upgrade {} is not an upgrade of {}; it is left out", index, stage->key);
        }
    }
}

// Used both for a fresh purchase and for the replay in CalcStageUpgrades, so it adds to what is
// there and resets nothing. Only the first entry of the values list is read.
void StatManager::ApplyUpgrade(const Dataset::StageUpgradeData& upgradeData) {
    const bool isStat = upgradeData.type == Dataset::ShopUpgradeType::IncreaseEmployeeSpeed ||
                        upgradeData.type == Dataset::ShopUpgradeType::IncreaseProductPrice ||
                        upgradeData.type == Dataset::ShopUpgradeType::IncreaseAllProductPrice ||
                        upgradeData.type == Dataset::ShopUpgradeType::DecreaseProductionTime;
    if (!isStat) {
        return; // the unlocking kinds show structures
    }
    if (upgradeData.values.empty()) {
        engine::Log::Error("StatManager: the {} upgrade of '{}' has no value; it changes nothing",
                           engine::EnumToName(upgradeData.type), upgradeData.customKey);
        return;
    }
    const float value = upgradeData.values.front();
    switch (upgradeData.type) {
        case Dataset::ShopUpgradeType::IncreaseEmployeeSpeed:
            // Kept in its own field because CalcEquipments resets the shared employee record that
            // holds the combined speed.
            upgradeMovementSpeed += value;
            RefreshMovementSpeed();
            break;
        case Dataset::ShopUpgradeType::IncreaseProductPrice:
            // Factors stack by multiplying: upgrades of 1.5 and 2 on the same product make its
            // price 3 times as high, not 3.5. The customKey is the product's key for this kind.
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
            break;
    }
}

// Rebuilds the equipment bonuses from nothing by sorting each grouped ability into the record of
// those it applies to: all employees, the main one, or one job. The JobType::None record takes the
// abilities meant for employees without a special job. The discount is summed locally and stored
// only once it is in range.
void StatManager::CalcEquipments() {
    stageUpgradeDiscount = 0;
    mainEmployeeStatData.Reset();
    for (auto& [job, data] : employeeStatDataByJob) {
        data.Reset();
    }
    // This also wipes the speed that stage upgrades gave; RefreshMovementSpeed puts it back after
    // the loop.
    allEmployeeStatData.Reset();
    equipmentMovementSpeed = 0;

    using Ability = Dataset::AbilityType;
    EmployeeStatData& all = allEmployeeStatData;
    EmployeeStatData& main = mainEmployeeStatData;
    EmployeeStatData& generalist = employeeStatDataByJob[JobType::None];
    EmployeeStatData& maker = employeeStatDataByJob[JobType::Make];
    EmployeeStatData& server = employeeStatDataByJob[JobType::Serve];
    float discount = 0;
    for (const Dataset::EquipmentAbilityData& ability : EquipmentService::GetGroupedAbilityDataList()) {
        const float v = ability.value;
        switch (ability.abilityType) {
            case Ability::PERFECT_COOK_CHANCE_ALL:
                all.PerfectMakePercentage += v;
                break;
            case Ability::PERFECT_COOK_CHANCE_MAIN:
                main.PerfectMakePercentage += v;
                break;
            case Ability::PERFECT_COOK_CHANCE_EMPLOYEE:
                generalist.PerfectMakePercentage += v;
                break;
            case Ability::PERFECT_COOK_CHANCE_MAKE:
                maker.PerfectMakePercentage += v;
                break;
            case Ability::IMMEDIATELY_COOK_CHANCE_ALL:
                all.ImmediatelyMakePercentage += v;
                break;
            case Ability::IMMEDIATELY_COOK_CHANCE_MAIN:
                main.ImmediatelyMakePercentage += v;
                break;
            case Ability::IMMEDIATELY_COOK_CHANCE_EMPLOYEE:
                generalist.ImmediatelyMakePercentage += v;
                break;
            case Ability::IMMEDIATELY_COOK_CHANCE_MAKE:
                maker.ImmediatelyMakePercentage += v;
                break;
            case Ability::INCREASE_MOVEMENT_SPEED_ALL:
                // Goes to the separate field rather than into the shared record, where
                // RefreshMovementSpeed would overwrite it.
                equipmentMovementSpeed += v;
                break;
            case Ability::INCREASE_MOVEMENT_SPEED_MAIN:
                main.IncreaseMovementSpeed += v;
                break;
            case Ability::INCREASE_MOVEMENT_SPEED_EMPLOYEE:
                generalist.IncreaseMovementSpeed += v;
                break;
            case Ability::INCREASE_MOVEMENT_SPEED_MAKE:
                maker.IncreaseMovementSpeed += v;
                break;
            case Ability::INCREASE_MOVEMENT_SPEED_SERVE:
                server.IncreaseMovementSpeed += v;
                break;
            case Ability::INCREASE_MAKE_SPEED_ALL:
                all.IncreaseMakeSpeed += v;
                break;
            case Ability::INCREASE_MAKE_SPEED_MAIN:
                main.IncreaseMakeSpeed += v;
                break;
            case Ability::INCREASE_MAKE_SPEED_EMPLOYEE:
                generalist.IncreaseMakeSpeed += v;
                break;
            case Ability::INCREASE_MAKE_SPEED_MAKE:
                maker.IncreaseMakeSpeed += v;
                break;
            case Ability::INCREASE_PAYMENT:
                all.IncreaseTotalProductPrice += v;
                break;
            case Ability::DECREASE_UPGRADE_PRICE_PRODUCT:
                discount += v;
                break;
            // Tips and payment percentages play no part in the formulas; the customer kinds are customers' own.
            case Ability::NONE:
            case Ability::INCREASE_TIP_CHANCE:
            case Ability::INCREASE_PAYMENT_PERCENT:
            case Ability::CUSTOMER_MAX_ORDER_COUNT:
            case Ability::CUSTOMER_INCREASE_PRICE_RATE:
            case Ability::CUSTOMER_INCREASE_ORDER_COUNT_RATE:
            case Ability::CUSTOMER_INCREASE_MOVEMENT_SPEED_RATE:
                break;
        }
    }
    all.IncreaseProductPrice += EquipmentService::GetTotalIncreaseRate();
    RefreshMovementSpeed();

    // Equipment values come from tables; a sum at or past 1 would make every stage upgrade free.
    if (std::isnan(discount) || discount < 0) {
        engine::Log::Warning("StatManager: a stage-upgrade discount of {} is none", discount);
        discount = 0;
    } else if (discount > kMaxStageUpgradeDiscount) {
        engine::Log::Warning("StatManager: a stage-upgrade discount of {} is held below 1", discount);
        // A sum of 1.3 ends just below 1, so the factor 1 - discount stays above zero and a stage
        // upgrade keeps a tiny price.
        discount = kMaxStageUpgradeDiscount;
    }
    stageUpgradeDiscount = discount;
}

void StatManager::CalcUniforms() {
    // Held apart from the equipment rate, so a change of uniforms can be taken in without running
    // CalcEquipments; the price formulas add the two.
    uniformIncreasePriceRate = UniformService::GetTotalIncreaseRate();
}

void StatManager::RefreshMovementSpeed() {
    // Assigns the sum instead of adding to it, so it may run any number of times. It must follow
    // each change to either part: 0.2 from upgrades and 0.1 from equipment give 0.3.
    allEmployeeStatData.IncreaseMovementSpeed = upgradeMovementSpeed + equipmentMovementSpeed;
}

// A product that no upgrade has named gets a default record, and the lookup does not add an entry
// for it.
ProductStatData StatManager::GetProductStatData(const std::string& productKey) const {
    const auto found = statDataByProductKey.find(productKey);
    return found != statDataByProductKey.end() ? found->second : ProductStatData{};
}

// Multiplies the product's own factors with those for all products: 1.5 for one product and 2 for
// all give a price factor of 3.
ProductStatData StatManager::ProductTotal(const std::string& productKey) const {
    const ProductStatData product = GetProductStatData(productKey);
    return {product.IncreasePrice * allProductStatData.IncreasePrice,
            product.DecreaseTime * allProductStatData.DecreaseTime};
}

EmployeeStatData StatManager::GetJobEmployeeStatData(JobType jobType) const {
    const auto found = employeeStatDataByJob.find(jobType);
    return found != employeeStatDataByJob.end() ? found->second : EmployeeStatData{};
}

// Adds up the records that apply to one employee: the shared one, those of its jobs, and the main
// employee's where due. An employee trained for both Make and Serve, with speed bonuses of 0.1 and
// 0.2 on those jobs, gets 0.3 on top of the shared bonus.
EmployeeStatData StatManager::GetEmployeeStatData(std::string_view employeeKey, JobType professionalJobType) const {
    EmployeeStatData total = allEmployeeStatData;
    if (IsSingleJob(professionalJobType)) {
        total += GetJobEmployeeStatData(professionalJobType);
    } else {
        // No record exists for a combination: such an employee does each of its jobs, so each job's bonus is its.
        using U = std::underlying_type_t<JobType>;
        for (const auto& entry : engine::EnumEntries<JobType>()) {
            const U bit = static_cast<U>(entry.value);
            // The zero test skips None, whose bits would match any combination and hand out the
            // bonus of employees without a special job.
            if (bit != 0 && (static_cast<U>(professionalJobType) & bit) == bit) {
                total += GetJobEmployeeStatData(entry.value);
            }
        }
    }
    // While the shareCharacterStat buff runs, the other employees get the main employee's record
    // too. It is checked on each call, so the bonus ends with the buff.
    if (employeeKey == Const::MainEmployeeKey ||
        ItemService::CoolTimeChecker().IsActive(CoolTimeType::shareCharacterStat)) {
        total += mainEmployeeStatData;
    }
    return total;
}

EmployeeStatData StatManager::GetEmployeeStatData(const EmployeeBase& employee) const {
    return GetEmployeeStatData(employee.Key(), employee.ProfessionalJobType());
}

// Product factor times one plus the equipment and uniform rates, times one plus the payment bonus.
// With a factor of 2, rates of 0.5 and 0.25 and a payment bonus of 0.1, a price of 100 becomes 100
// * 2 * 1.75 * 1.1 = 385. Without an employee the payment bonus is left out, which gives 350.
double StatManager::GetPrice(const std::string& productKey, double price, const EmployeeBase* employee) const {
    const float increasePrice = ProductTotal(productKey).IncreasePrice;
    if (employee == nullptr) {
        const float rate = increasePrice * (allEmployeeStatData.IncreaseProductPrice + 1 + uniformIncreasePriceRate);
        return static_cast<double>(rate) * price;
    }
    const EmployeeStatData stat = GetEmployeeStatData(*employee);
    const float rate = increasePrice * (stat.IncreaseProductPrice + 1 + uniformIncreasePriceRate) *
                       (stat.IncreaseTotalProductPrice + 1);
    // Only the rate is worked out in float; the price itself stays in double, so large amounts
    // keep their precision.
    return static_cast<double>(rate) * price;
}

double StatManager::GetPriceWithoutEmployee(const std::string& productKey, double price) const {
    return GetPrice(productKey, price, nullptr);
}

// Rolls for a perfect product, which doubles the price. Each call rolls anew, so a sale should ask
// once and keep the result.
double StatManager::GetTotalPrice(const std::string& productKey, double price, const EmployeeBase* employee) const {
    const double paid = GetPrice(productKey, price, employee);
    const float chance = employee != nullptr ? GetEmployeeStatData(*employee).PerfectMakePercentage
                                             : allEmployeeStatData.PerfectMakePercentage;
    return Roll(chance) ? 2 * paid : paid;
}

// Buffs multiply one another, but being ad-free and having the coinBooster share a single
// doubling. With all of them active a price of 10 becomes 10 * 2 * 2 * 5 = 200.
double StatManager::ApplyEarnBuffs(double price) {
    const CoolTimeChecker& buffs = ItemService::CoolTimeChecker();
    const Core::Context* context = Core::Context::Instance();
    if ((context != nullptr && context->IsAdsFree()) || buffs.IsActive(CoolTimeType::coinBooster)) {
        price *= 2;
    }
    if (buffs.IsActive(CoolTimeType::earnCoinDouble)) {
        price *= 2;
    }
    if (buffs.IsActive(CoolTimeType::earnCoinFiveRate)) {
        price *= 5;
    }
    return price;
}

double StatManager::GetPaidPrice(const std::string& productKey, double price, const EmployeeBase* employee) const {
    // The buffs come after the perfect roll, so they multiply its doubling too: 100 becomes 200,
    // then 400 with the coinBooster.
    return ApplyEarnBuffs(GetTotalPrice(productKey, price, employee));
}

// Product upgrades scale the time and the employee's make speed divides it. A base of 10 with a
// factor of 0.5 and a speed bonus of 0.25 gives 5 / 1.25 = 4.
float StatManager::GetRequireTime(const std::string& productKey, float requireTime,
                                  const EmployeeBase* employee) const {
    const float time = ProductTotal(productKey).DecreaseTime * requireTime;
    if (employee == nullptr) {
        return time;
    }
    const float speed = GetEmployeeStatData(*employee).IncreaseMakeSpeed + 1;
    // Written as a negated comparison so that a NaN speed is refused as well.
    if (!(speed > 0)) {
        // A make speed at or below -100 % would divide by zero or turn time negative.
        engine::Log::Error("StatManager: a make speed of {} is refused; {} is made at the base speed", speed,
                           productKey);
        return time;
    }
    return time / speed;
}

float StatManager::GetRequireTimeWithoutEmployee(const std::string& productKey, float requireTime) const {
    return GetRequireTime(productKey, requireTime, nullptr);
}

// A won roll makes the product at once, so callers must accept a time of 0. As with GetTotalPrice,
// each call rolls again.
float StatManager::GetTotalRequireTime(const std::string& productKey, float requireTime,
                                       const EmployeeBase* employee) const {
    const float chance = employee != nullptr ? GetEmployeeStatData(*employee).ImmediatelyMakePercentage
                                             : allEmployeeStatData.ImmediatelyMakePercentage;
    return Roll(chance) ? 0.0f : GetRequireTime(productKey, requireTime, employee);
}

float StatManager::GetEmployeeMovementSpeed(const EmployeeBase* employee) const {
    const float base = Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::EmployeeMovementSpeedBase);
    const float increase = employee != nullptr ? GetEmployeeStatData(*employee).IncreaseMovementSpeed
                                               : allEmployeeStatData.IncreaseMovementSpeed;
    // The increase is a fraction of the base: a base of 2 with 0.5 gives 3.
    return base + base * increase;
}

double StatManager::GetStageUpgradePrice(const Dataset::StageUpgradeData& upgradeData) const {
    // A discount of 0.25 turns a price of 400 into 300; CalcEquipments keeps the discount from 0
    // to just below 1, so the factor stays positive.
    return upgradeData.Price() * (1 - stageUpgradeDiscount);
}

// The same sum that GetPrice adds to 1 when there is no employee: 0.5 from equipment and 0.25 from
// uniforms give 0.75. Product upgrades and the payment bonus are not part of it.
float StatManager::GetTotalPriceIncreaseRate() const {
    return allEmployeeStatData.IncreaseProductPrice + uniformIncreasePriceRate;
}

/*
 * Checks the price, make-time, walking-speed, chance and discount formulas of the running stage's
 * StatManager against hand-computed numbers. Bonuses reach the stats from upgrades, worn
 * equipment, owned uniforms and running buffs, and the fixture swaps the shipped equipment, grade
 * and uniform tables for rows of its own so that each bonus is known. Most tests loop over a table
 * of cases, and the order inside a case matters: Clear comes first because it wipes every bonus a
 * case sets up, apart from ads-free, and the bonuses follow before anything is asked. The answers
 * depend on the employee passed in, whose key and job list decide which ability groups count.
 */
#include "stage/StatManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/EquipmentInfoGameData.h"
#include "foundation/data/GradeGroupInfoGameData.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/StageUpgradeData.h"
#include "foundation/data/UniformInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/GameFixture.h"
#include "game/root/Context.h"
#include "game/services/EquipmentService.h"
#include "game/services/ItemService.h"
#include "game/services/UniformService.h"
#include "stage/InGameManager.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/map/EditorStructureData.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Ability = Dataset::AbilityType;
using Dataset::EquipmentGrade;
using Dataset::EquipmentPart;
using Dataset::ShopUpgradeType;

// One worn piece: its part, its earnings bonus in percent and its abilities.
struct Piece {
    EquipmentPart part = EquipmentPart::Head;
    // In percent, so 10 adds 0.1 to the price rate, whereas the ability values below are
    // fractions: 0.5 means half as much again.
    float priceRatePercent = 0;
    std::vector<std::pair<Ability, float>> abilities;
};

// Who the formulas are asked for: no one, or an employee with a layout key and a job list ("" for any job).
struct Who {
    const char* key = nullptr;
    // Several jobs are separated by commas, as in "Serve, Make".
    const char* jobs = "";
};
constexpr Who kNobody{};
constexpr Who kGeneralist{"employee_01", ""};
// The main character has no job list either, so it counts as a generalist too and collects both
// groups' bonuses.
constexpr Who kMain{"employee_main", ""};
constexpr Who kMaker{"employee_02", "Make"};
constexpr Who kServer{"employee_03", "Serve"};
// Has a job, so it is no generalist, yet none of the Make or Serve bonuses reach it. That leaves
// the bonuses for all employees, and the main character's while stats are shared.
constexpr Who kCashier{"employee_04", "CashDesk"};

// The default price serves the tests that never ask what the upgrade costs.
Dataset::StageUpgradeData Upgrade(ShopUpgradeType type, const char* customKey, std::vector<float> values,
                                  const char* price = "1") {
    Dataset::StageUpgradeData upgrade;
    upgrade.type = type;
    upgrade.customKey = customKey;
    upgrade.values = std::move(values);
    upgrade.priceText = price;
    return upgrade;
}

// The running first stage of the shipped content, with equipment, grade and uniform rows of the test's own, so
// every bonus is one the case states. The stage is built from a fresh data folder: no upgrades, pieces or buffs.
class StatManagerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LoadMain();
        manager = InGameManager::Instance();
        ASSERT_NE(manager, nullptr);
        stats = &manager->GetStatManager();
        speedBase = Dataset::ConstInfoGameData::GetValue("EMPLOYEE_MOVEMENT_SPEED_BASE");
        // With a base of 0 every walking speed would be 0 whatever the bonus, and the speed checks
        // would pass without testing anything.
        ASSERT_GT(speedBase, 0);
        // Employees made by the tests hang under a group of their own, not in the stage's map. The
        // speed-upgrade test keeps using one of them across several InitStage calls.
        employeeGroup = engine::GameObject::Create("Test employees")->GetTransform();
    }

    // Clears the worn pieces, the uniforms past the default, the buffs and the bought upgrades, then Init.
    void Clear() {
        // The saved keys go first, because Initialize reads the services' contents back from the
        // save.
        SaveManager::DeleteKey(Const::Save::Equipments);
        SaveManager::DeleteKey(Const::Save::Uniforms);
        EquipmentService::Initialize();
        // Puts the chef uniform back to a rate of 0, since an earlier case may have loaded it with
        // a bonus.
        Dataset::UniformInfoGameData::LoadData({UniformRow("uniform_basic", 0), UniformRow("uniform_chef", 0)});
        UniformService::Initialize();
        // Walks the whole enum, so a buff type added later is switched off here without a change
        // to this test.
        for (const auto& entry : engine::EnumEntries<CoolTimeType>()) {
            ItemService::CoolTimeChecker().SetValue(entry.value, 0);
        }
        // Must come last, because it rebuilds the stats from the services reset above. It also
        // drops upgrades that a case gave straight to ApplyUpgrade, which is why one case's
        // multipliers do not leak into the next.
        stats->Init();
    }

    static Dataset::UniformInfoGameData UniformRow(const char* key, float rate) {
        Dataset::UniformInfoGameData row;
        row.key = key;
        row.conceptName = key;
        // A fraction, 0.2 for 20 %, unlike the percentages of the worn pieces.
        row.increasePriceRate = rate;
        return row;
    }

    // Each piece gets an equipment row of its own and a grade whose one step gives its bonus; all are worn, and
    // nothing else is.
    void Wear(const std::vector<Piece>& pieces) {
        // Starting from an empty save lets a test call Wear again to change the equipment without
        // Clear, which would also remove its upgrades and uniforms.
        SaveManager::DeleteKey(Const::Save::Equipments);
        EquipmentService::Initialize();
        std::vector<Dataset::EquipmentInfoGameData> rows;
        std::vector<Dataset::GradeGroupInfoGameData> grades;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            Dataset::EquipmentInfoGameData row;
            row.key = "piece" + std::to_string(i);
            row.partType = pieces[i].part;
            for (const auto& [type, value] : pieces[i].abilities) {
                Dataset::EquipmentAbilityData ability;
                // Abilities are tied to the Common grade while the second piece is added at the
                // next grade up. They still count there: two discounts of 0.1 and 0.15 are
                // expected to add up.
                ability.gradeType = EquipmentGrade::Common;
                ability.abilityType = type;
                ability.value = value;
                row.abilityDatas.push_back(ability);
            }
            rows.push_back(row);
            Dataset::GradeGroupInfoGameData grade;
            // The position in the list doubles as the grade, so each piece has a grade row, and
            // thus a bonus, to itself. With rates 10 and 15, grade 0 gives 10 % and grade 1 gives
            // 15 %. A case can therefore have no more pieces than there are grades.
            grade.key = static_cast<EquipmentGrade>(i);
            Dataset::GradeInfo step;
            step.key = "step" + std::to_string(i);
            step.maxLevel = 10;
            step.baseIncreaseValue = pieces[i].priceRatePercent;
            // Zero upgrade values leave the base value as the whole bonus.
            step.upgradeValues = {0, 0};
            grade.gradeInfos.push_back(step);
            grades.push_back(grade);
        }
        // Both tables must be loaded before the pieces are added, since Add is given only a key
        // and a grade to find them by.
        Dataset::EquipmentInfoGameData::LoadData(rows);
        Dataset::GradeGroupInfoGameData::LoadData(grades);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            auto piece = EquipmentService::Add("piece" + std::to_string(i), static_cast<EquipmentGrade>(i), 0);
            ASSERT_NE(piece, nullptr);
            piece->isEquipped = true;
        }
        // Saving and initializing again makes the stats work from equipment read back from the
        // save, as after a real start. CalcEquipments then has to be called for the stats to take
        // up the new set.
        EquipmentService::Save();
        EquipmentService::Initialize();
        stats->CalcEquipments();
    }

    void OwnChefUniform(float rate) {
        // The default uniform keeps a rate of 0, so the whole uniform bonus is the chef's.
        Dataset::UniformInfoGameData::LoadData({UniformRow("uniform_basic", 0), UniformRow("uniform_chef", rate)});
        UniformService::Initialize();
        ASSERT_TRUE(UniformService::Add("uniform_chef"));
        stats->CalcUniforms();
    }

    // An employee built from a layout record as the map builds them; null for kNobody.
    EmployeeBase* Employee(Who who) {
        if (who.key == nullptr) {
            return nullptr;
        }
        EditorStructureData record;
        record.type = ObjectType::Employee;
        record.key = who.key;
        record.customKey = who.jobs;
        EmployeeBase* employee = EmployeeBase::Create(record, employeeGroup);
        EXPECT_NE(employee, nullptr) << who.key;
        return employee;
    }

    InGameManager* manager = nullptr;
    StatManager* stats = nullptr;
    float speedBase = 0;
    engine::Transform* employeeGroup = nullptr;
};

// Pins the neutral state on which the other tests build: with nothing worn, owned or bought, no
// job or key may change a number.
TEST_F(StatManagerTest, APlayerWithoutBonusesPaysWaitsAndWalksAtTheBase) {
    Clear();
    for (Who who : {kNobody, kGeneralist, kMain, kMaker, kServer, kCashier}) {
        SCOPED_TRACE(who.key != nullptr ? who.key : "no employee");
        EmployeeBase* employee = Employee(who);
        EXPECT_DOUBLE_EQ(stats->GetPrice("coffee", 123.0, employee), 123.0);
        EXPECT_DOUBLE_EQ(stats->GetTotalPrice("coffee", 123.0, employee), 123.0) << "no chance, no perfect make";
        EXPECT_FLOAT_EQ(stats->GetRequireTime("coffee", 7.5f, employee), 7.5f);
        EXPECT_FLOAT_EQ(stats->GetTotalRequireTime("coffee", 7.5f, employee), 7.5f);
        EXPECT_FLOAT_EQ(stats->GetEmployeeMovementSpeed(employee), speedBase);
    }
    EXPECT_FLOAT_EQ(stats->GetTotalPriceIncreaseRate(), 0);
    // Prices are text with a letter suffix for thousands: "1a" reads as 1000.
    EXPECT_DOUBLE_EQ(stats->GetStageUpgradePrice(Upgrade(ShopUpgradeType::AddNewTable, "t", {}, "1a")), 1000);
}

struct PriceCase {
    const char* what;
    std::vector<Dataset::StageUpgradeData> upgrades;
    std::vector<Piece> worn;
    // 0 means that no chef uniform is owned at all.
    float uniformRate;
    Who who;
    // While this buff runs, other employees also get the main character's bonuses.
    bool shareStats;
    double price; // GetPrice of "coffee" at base 100 for the employee
    // Differs from the price above where a bonus needs an employee to count, as INCREASE_PAYMENT
    // does.
    double priceWithoutEmployee;
};

// Hand-computed: P(IncreasePrice) x (E(IncreaseProductPrice) + 1 + uniforms) x (E(IncreaseTotalProductPrice) + 1)
// x 100 with an employee, P x (all-employee rate + 1 + uniforms) x 100 without.
TEST_F(StatManagerTest, PricesFollowTheUpgradesEquipmentAndUniforms) {
    const auto price = [](const char* key, float v) {
        return Upgrade(ShopUpgradeType::IncreaseProductPrice, key, {v});
    };
    const auto all = [](float v) { return Upgrade(ShopUpgradeType::IncreaseAllProductPrice, "", {v}); };
    // Rates inside one bracket add, and the brackets multiply. Pieces of 10 % and 15 % give 1 +
    // 0.1 + 0.15 = 1.25, not 1.1 x 1.15. In "everything together" the employee price is 2 x (0.1 +
    // 1 + 0.2) x (0.5 + 1) x 100 = 390; without an employee the payment bracket drops out, leaving
    // 2 x 1.3 x 100 = 260.
    const std::vector<PriceCase> cases{
        {"one product upgrade", {price("coffee", 1.5f)}, {}, 0, kGeneralist, false, 150, 150},
        {"two product upgrades multiply",
         {price("coffee", 1.5f), price("coffee", 1.5f)},
         {},
         0,
         kGeneralist,
         false,
         225,
         225},
        {"another product's upgrade does not count", {price("croissant", 3)}, {}, 0, kGeneralist, false, 100, 100},
        {"all products times one product", {all(2), price("coffee", 1.5f)}, {}, 0, kMaker, false, 300, 300},
        {"a worn piece's 10 %", {}, {{EquipmentPart::Head, 10, {}}}, 0, kGeneralist, false, 110, 110},
        {"two pieces' rates add",
         {},
         {{EquipmentPart::Head, 10, {}}, {EquipmentPart::Tool, 15, {}}},
         0,
         kServer,
         false,
         125,
         125},
        {"uniforms add to the rate", {}, {{EquipmentPart::Head, 10, {}}}, 0.2f, kGeneralist, false, 130, 130},
        {"payment multiplies with an employee only",
         {},
         {{EquipmentPart::Body, 0, {{Ability::INCREASE_PAYMENT, 0.5f}}}},
         0,
         kCashier,
         false,
         150,
         100},
        {"everything together",
         {all(2)},
         {{EquipmentPart::Head, 10, {{Ability::INCREASE_PAYMENT, 0.5f}}}},
         0.2f,
         kMain,
         false,
         390,
         260},
        {"other abilities leave the price",
         {},
         {{EquipmentPart::Head,
           0,
           {{Ability::INCREASE_TIP_CHANCE, 0.5f},
            {Ability::INCREASE_PAYMENT_PERCENT, 0.5f},
            {Ability::CUSTOMER_INCREASE_PRICE_RATE, 0.5f}}}},
         0,
         kMain,
         true,
         100,
         100},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        for (const Dataset::StageUpgradeData& upgrade : c.upgrades) {
            stats->ApplyUpgrade(upgrade);
        }
        // Called even for an empty list, so that the shipped equipment table is replaced in every
        // case.
        Wear(c.worn);
        if (c.uniformRate > 0) {
            OwnChefUniform(c.uniformRate);
        }
        // A remaining time above 0 switches the buff on and 0 switches it off; the 60 itself has
        // no further meaning here.
        ItemService::CoolTimeChecker().SetValue(CoolTimeType::shareCharacterStat, c.shareStats ? 60.0f : 0.0f);
        // The tolerance absorbs the rounding of the float multipliers, which a base of 100 keeps
        // far below 1e-4.
        EXPECT_NEAR(stats->GetPrice("coffee", 100, Employee(c.who)), c.price, 1e-4);
        EXPECT_NEAR(stats->GetPriceWithoutEmployee("coffee", 100), c.priceWithoutEmployee, 1e-4);
    }
}

// The multipliers are floats; only the base price is a double. A changed order of arithmetic would move large
// prices by many coins.
TEST_F(StatManagerTest, ThePriceFactorIsASinglePrecisionRateOnTheDoublePrice) {
    Clear();
    stats->ApplyUpgrade(Upgrade(ShopUpgradeType::IncreaseProductPrice, "coffee", {1.1f}));
    const double base = 1e12;
    // Exact equality is intended. As a float, 1.1 is about 1.1000000238, so at a base of 1e12 the
    // result lies some 23,842 above what a double rate would give, and the next check proves that
    // the two can be told apart.
    EXPECT_EQ(stats->GetPriceWithoutEmployee("coffee", base), static_cast<double>(1.1f) * base);
    EXPECT_NE(stats->GetPriceWithoutEmployee("coffee", base), 1.1 * base);
}

struct TimeCase {
    const char* what;
    std::vector<Dataset::StageUpgradeData> upgrades;
    std::vector<std::pair<Ability, float>> abilities;
    Who who;
    // Opens the main character's make speed to other employees, as one case shows with a maker.
    bool shareStats;
    float time; // GetRequireTime of "croissant" at base 10 for the employee
    float timeWithoutEmployee;
};

// Hand-computed: P(DecreaseTime) x 10 / (E(IncreaseMakeSpeed) + 1); without an employee, no division.
TEST_F(StatManagerTest, MakeTimesFollowTheUpgradesAndTheMakeSpeeds) {
    const auto faster = [](const char* key, float v) {
        return Upgrade(ShopUpgradeType::DecreaseProductionTime, key, {v});
    };
    // Speeds add up before they divide. Upgrade 0.8 with speed 0.25 gives 0.8 x 10 / 1.25 = 6.4.
    // The main generalist's two bonuses of 0.5 give 10 / (1 + 0.5 + 0.5) = 5, where dividing by
    // 1.5 twice would give about 4.44. Most ability groups appear in a pair of cases, one employee
    // who gets the bonus and one who does not.
    const std::vector<TimeCase> cases{
        {"a time upgrade", {faster("croissant", 0.8f)}, {}, kGeneralist, false, 8, 8},
        {"two time upgrades multiply",
         {faster("croissant", 0.5f), faster("croissant", 0.5f)},
         {},
         kMaker,
         false,
         2.5f,
         2.5f},
        {"another product's upgrade does not count", {faster("coffee", 0.5f)}, {}, kMaker, false, 10, 10},
        {"all employees make faster",
         {faster("croissant", 0.8f)},
         {{Ability::INCREASE_MAKE_SPEED_ALL, 0.25f}},
         kServer,
         false,
         6.4f,
         8},
        {"a maker gets the Make speed", {}, {{Ability::INCREASE_MAKE_SPEED_MAKE, 0.25f}}, kMaker, false, 8, 10},
        {"a server does not", {}, {{Ability::INCREASE_MAKE_SPEED_MAKE, 0.25f}}, kServer, false, 10, 10},
        {"a generalist does not", {}, {{Ability::INCREASE_MAKE_SPEED_MAKE, 0.25f}}, kGeneralist, false, 10, 10},
        {"a generalist gets the employee speed",
         {},
         {{Ability::INCREASE_MAKE_SPEED_EMPLOYEE, 1}},
         kGeneralist,
         false,
         5,
         10},
        {"a maker does not", {}, {{Ability::INCREASE_MAKE_SPEED_EMPLOYEE, 1}}, kMaker, false, 10, 10},
        {"the main character gets the main speed", {}, {{Ability::INCREASE_MAKE_SPEED_MAIN, 1}}, kMain, false, 5, 10},
        {"another employee does not", {}, {{Ability::INCREASE_MAKE_SPEED_MAIN, 1}}, kMaker, false, 10, 10},
        {"unless the stats are shared", {}, {{Ability::INCREASE_MAKE_SPEED_MAIN, 1}}, kMaker, true, 5, 10},
        {"the main generalist gets both",
         {},
         {{Ability::INCREASE_MAKE_SPEED_MAIN, 0.5f}, {Ability::INCREASE_MAKE_SPEED_EMPLOYEE, 0.5f}},
         kMain,
         false,
         5,
         10},
        {"a cashier has no record of its own",
         {},
         {{Ability::INCREASE_MAKE_SPEED_MAKE, 1}, {Ability::INCREASE_MAKE_SPEED_EMPLOYEE, 1}},
         kCashier,
         false,
         10,
         10},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        for (const Dataset::StageUpgradeData& upgrade : c.upgrades) {
            stats->ApplyUpgrade(upgrade);
        }
        // A single piece with no price bonus carries all the abilities, so nothing but the
        // abilities under test differs between cases.
        Wear({{EquipmentPart::Tool, 0, c.abilities}});
        ItemService::CoolTimeChecker().SetValue(CoolTimeType::shareCharacterStat, c.shareStats ? 60.0f : 0.0f);
        EXPECT_FLOAT_EQ(stats->GetRequireTime("croissant", 10, Employee(c.who)), c.time);
        EXPECT_FLOAT_EQ(stats->GetRequireTimeWithoutEmployee("croissant", 10), c.timeWithoutEmployee);
    }
}

struct SpeedCase {
    const char* what;
    std::vector<std::pair<Ability, float>> abilities;
    Who who;
    bool shareStats;
    float rate; // the walking speed is base x (1 + rate)
};

TEST_F(StatManagerTest, WalkingSpeedsFollowTheEmployeesGroups) {
    // An employee collects the bonus of each group it belongs to, and these add. The server in
    // "every group" gets 0.1 + 0.2 = 0.3 and not the 0.4 for makers, while someone who both serves
    // and makes gets 0.5 + 0.3 = 0.8. Having any job takes an employee out of the generalists'
    // group.
    const std::vector<SpeedCase> cases{
        {"all employees", {{Ability::INCREASE_MOVEMENT_SPEED_ALL, 0.1f}}, kCashier, false, 0.1f},
        {"a server gets the Serve speed", {{Ability::INCREASE_MOVEMENT_SPEED_SERVE, 0.5f}}, kServer, false, 0.5f},
        {"a maker does not", {{Ability::INCREASE_MOVEMENT_SPEED_SERVE, 0.5f}}, kMaker, false, 0},
        {"a maker gets the Make speed", {{Ability::INCREASE_MOVEMENT_SPEED_MAKE, 0.3f}}, kMaker, false, 0.3f},
        {"a generalist gets the employee speed",
         {{Ability::INCREASE_MOVEMENT_SPEED_EMPLOYEE, 0.4f}},
         kGeneralist,
         false,
         0.4f},
        {"a server does not", {{Ability::INCREASE_MOVEMENT_SPEED_EMPLOYEE, 0.4f}}, kServer, false, 0},
        {"the main character", {{Ability::INCREASE_MOVEMENT_SPEED_MAIN, 0.5f}}, kMain, false, 0.5f},
        {"another employee while stats are shared",
         {{Ability::INCREASE_MOVEMENT_SPEED_MAIN, 0.5f}},
         kServer,
         true,
         0.5f},
        {"every group a server is in",
         {{Ability::INCREASE_MOVEMENT_SPEED_ALL, 0.1f},
          {Ability::INCREASE_MOVEMENT_SPEED_SERVE, 0.2f},
          {Ability::INCREASE_MOVEMENT_SPEED_MAKE, 0.4f}},
         kServer,
         false,
         0.3f},
        {"an employee of two jobs gets both jobs' bonuses",
         {{Ability::INCREASE_MOVEMENT_SPEED_SERVE, 0.5f}, {Ability::INCREASE_MOVEMENT_SPEED_MAKE, 0.3f}},
         {"employee_05", "Serve, Make"},
         false,
         0.8f},
        {"and none of the generalists'",
         {{Ability::INCREASE_MOVEMENT_SPEED_EMPLOYEE, 0.5f}},
         {"employee_06", "CashDesk, Serve"},
         false,
         0},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        Wear({{EquipmentPart::Body, 0, c.abilities}});
        ItemService::CoolTimeChecker().SetValue(CoolTimeType::shareCharacterStat, c.shareStats ? 60.0f : 0.0f);
        EXPECT_FLOAT_EQ(stats->GetEmployeeMovementSpeed(Employee(c.who)), speedBase + speedBase * c.rate);
    }
}

// The speed upgrade and the equipment feed one number from two sides: rebuilding either side must keep the other,
// and re-entering the stage must count the bought upgrade once.
TEST_F(StatManagerTest, TheSpeedUpgradeCountsOnceAcrossEquipmentChangesAndStageRestarts) {
    const Dataset::StageInfoGameData* row = manager->StageData();
    ASSERT_NE(row, nullptr);
    // These checks tie the indices used below to the shipped row, so a reordered upgrade list
    // fails here with a clear cause and not in the arithmetic further down.
    ASSERT_GT(row->upgradeDatas.size(), 5u);
    ASSERT_EQ(row->upgradeDatas[2].type, ShopUpgradeType::IncreaseEmployeeSpeed);
    ASSERT_FLOAT_EQ(row->upgradeDatas[2].values.at(0), 0.2f);
    // Bought: the speed upgrade (index 2), coffee x1.5 (3) and all products x1.2 (5).
    SaveManager::SetArray(Const::Save::InGame::UpgradeIndexList, std::vector<int>{2, 3, 5});
    // The saved list takes effect only when the stage is initialized, so this call has to follow
    // the save.
    manager->InitStage();
    EmployeeBase* employee = Employee(kGeneralist);
    EXPECT_FLOAT_EQ(stats->GetEmployeeMovementSpeed(employee), speedBase * 1.2f);

    // Wearing nothing still rebuilds the equipment side of the speed, which must not wipe the
    // upgrade's 0.2.
    Wear({});
    EXPECT_FLOAT_EQ(stats->GetEmployeeMovementSpeed(employee), speedBase * 1.2f) << "an equipment change keeps it";
    Wear({{EquipmentPart::Head, 0, {{Ability::INCREASE_MOVEMENT_SPEED_ALL, 0.1f}}}});
    // Upgrade and equipment add to one rate, 1 + 0.2 + 0.1 = 1.3; multiplying them would give
    // 1.32.
    EXPECT_FLOAT_EQ(stats->GetEmployeeMovementSpeed(employee), speedBase * 1.3f);

    // Two restarts in a row: if entry added to the old rate, the speed would climb with each of
    // them.
    manager->InitStage();
    manager->InitStage();
    EXPECT_FLOAT_EQ(stats->GetEmployeeMovementSpeed(employee), speedBase * 1.3f) << "restarts count it once";
    // Coffee has both price upgrades, 1.5 x 1.2 x 100 = 180, and croissant only the one for all
    // products.
    EXPECT_NEAR(stats->GetPrice("coffee", 100, employee), 180, 1e-4);
    EXPECT_NEAR(stats->GetPrice("croissant", 100, employee), 120, 1e-4);
    // Rebuilds the upgrade side alone, the mirror image of the equipment change above.
    stats->CalcStageUpgrades();
    EXPECT_FLOAT_EQ(stats->GetEmployeeMovementSpeed(employee), speedBase * 1.3f) << "so do upgrade rebuilds";
}

TEST_F(StatManagerTest, UnlockingUpgradesAndUpgradesWithoutAValueChangeNoStat) {
    Clear();
    engine::LogCapture capture;
    stats->ApplyUpgrade(Upgrade(ShopUpgradeType::AddNewEmployee, "employee_01", {}));
    // The value 5 is there to be ignored: read as a stat, it would show in the price or speed
    // checks at the end.
    stats->ApplyUpgrade(Upgrade(ShopUpgradeType::AddNewTable, "table_02", {5}));
    stats->ApplyUpgrade(Upgrade(ShopUpgradeType::AddNewCustomer, "table_03", {5}));
    // Has to be counted before the next upgrade, which logs an error into the same capture.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u) << "the unlocking kinds need no value";
    // Reading a missing value as 0 would make every price of the product 0.
    stats->ApplyUpgrade(Upgrade(ShopUpgradeType::IncreaseProductPrice, "coffee", {}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "the IncreaseProductPrice upgrade of 'coffee' has no value"));
    EXPECT_DOUBLE_EQ(stats->GetPriceWithoutEmployee("coffee", 100), 100);
    EXPECT_FLOAT_EQ(stats->GetEmployeeMovementSpeed(nullptr), speedBase);
}

// Perfect make: doubled when the chance is above 0 and at least the draw. The all-zero draw pins the "above 0".
TEST_F(StatManagerTest, APerfectMakeDoublesThePriceByItsChance) {
    struct Case {
        const char* what;
        std::vector<std::pair<Ability, float>> abilities;
        Who who;
        // Pins the draw to 0 before each price; otherwise the random sequence runs on freely.
        bool drawZero;
        bool doubled;
    };
    // Cases without a pinned draw use a chance of 1 or none that applies to the employee, so their
    // outcome is the same for any draw.
    const std::vector<Case> cases{
        {"no chance never doubles, even against a draw of 0", {}, kGeneralist, true, false},
        {"any chance wins against a draw of 0", {{Ability::PERFECT_COOK_CHANCE_ALL, 0.01f}}, kGeneralist, true, true},
        {"a chance of 1 always doubles", {{Ability::PERFECT_COOK_CHANCE_MAKE, 1}}, kMaker, false, true},
        {"another job's chance is not the employee's", {{Ability::PERFECT_COOK_CHANCE_MAKE, 1}}, kServer, false, false},
        {"the generalists' chance", {{Ability::PERFECT_COOK_CHANCE_EMPLOYEE, 1}}, kGeneralist, false, true},
        {"the main character's chance", {{Ability::PERFECT_COOK_CHANCE_MAIN, 1}}, kMain, false, true},
        {"not another's", {{Ability::PERFECT_COOK_CHANCE_MAIN, 1}}, kCashier, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        stats->ApplyUpgrade(Upgrade(ShopUpgradeType::IncreaseProductPrice, "coffee", {1.5f}));
        Wear({{EquipmentPart::Head, 0, c.abilities}});
        EmployeeBase* employee = Employee(c.who);
        // Repeating makes a result that came about by luck unlikely to pass.
        for (int i = 0; i < 20; ++i) {
            if (c.drawZero) {
                // A state whose next draw is exactly 0.
                engine::Random::SetState({0, 1, 0, 0});
                // Reading the value uses up the draw, so the state is set again below to hand the
                // same 0 to the price call.
                ASSERT_EQ(engine::Random::Value(), 0.0f);
                engine::Random::SetState({0, 1, 0, 0});
            }
            // The upgrade alone gives 1.5 x 100 = 150, and a perfect make doubles that after the
            // upgrade, not the base price.
            EXPECT_DOUBLE_EQ(stats->GetTotalPrice("coffee", 100, employee), c.doubled ? 300 : 150);
        }
    }
}

// A chance of 0.1 doubles the draws at or below 0.1: the same draws, taken before, say which.
TEST_F(StatManagerTest, ChancesWinExactlyTheDrawsAtOrBelowThem) {
    Clear();
    Wear({{EquipmentPart::Head,
           0,
           {{Ability::PERFECT_COOK_CHANCE_ALL, 0.1f}, {Ability::IMMEDIATELY_COOK_CHANCE_ALL, 0.25f}}}});
    // Created before the random state is recorded, so any draws its creation might take cannot
    // shift the sequence.
    EmployeeBase* employee = Employee(kMaker);
    constexpr int kDraws = 2000;
    // The draws are recorded, then the generator is rewound so the formula meets the same ones.
    // This works only while each call takes exactly one draw; a second draw in GetTotalPrice would
    // put the two sequences out of step and fail the comparison by index.
    const engine::Random::State start = engine::Random::GetState();
    std::vector<float> draws;
    for (int i = 0; i < kDraws; ++i) {
        draws.push_back(engine::Random::Value());
    }
    engine::Random::SetState(start);
    int doubled = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double paid = stats->GetTotalPrice("coffee", 100, employee);
        EXPECT_DOUBLE_EQ(paid, draws[static_cast<std::size_t>(i)] <= 0.1f ? 200 : 100) << "draw " << i;
        doubled += paid == 200 ? 1 : 0;
    }
    // Keeps the loop from passing with hardly any win or with far too many: about 200 doubled
    // prices are expected from 2000 draws, and more than 100 but fewer than 400 are accepted.
    EXPECT_GT(doubled, kDraws / 20) << "about one in ten";
    EXPECT_LT(doubled, kDraws / 5);

    // Rewound again, so the immediate-make chance is measured on the very same draws against its
    // own limit of 0.25.
    engine::Random::SetState(start);
    int immediate = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float time = stats->GetTotalRequireTime("coffee", 4, employee);
        EXPECT_FLOAT_EQ(time, draws[static_cast<std::size_t>(i)] <= 0.25f ? 0.0f : 4.0f) << "draw " << i;
        immediate += time == 0 ? 1 : 0;
    }
    // About 500 of the 2000 are expected, and between 250 and 1000 are accepted.
    EXPECT_GT(immediate, kDraws / 8) << "about one in four";
    EXPECT_LT(immediate, kDraws / 2);
}

TEST_F(StatManagerTest, AnImmediateMakeTakesNoTimeByItsChance) {
    struct Case {
        const char* what;
        std::vector<std::pair<Ability, float>> abilities;
        Who who;
        bool drawZero;
        float time;
    };
    // The first case adds a make speed so that a lost chance is seen to leave the shortened time,
    // 6 / (1 + 1) = 3, and not the base time. A won chance gives 0 whatever the speed.
    const std::vector<Case> cases{
        {"no chance is never immediate, even against a draw of 0",
         {{Ability::INCREASE_MAKE_SPEED_ALL, 1}},
         kGeneralist,
         true,
         3},
        {"any chance wins against a draw of 0", {{Ability::IMMEDIATELY_COOK_CHANCE_ALL, 0.01f}}, kGeneralist, true, 0},
        {"a chance of 1", {{Ability::IMMEDIATELY_COOK_CHANCE_MAKE, 1}}, kMaker, false, 0},
        {"another job's chance", {{Ability::IMMEDIATELY_COOK_CHANCE_MAKE, 1}}, kCashier, false, 6},
        {"the generalists' chance", {{Ability::IMMEDIATELY_COOK_CHANCE_EMPLOYEE, 1}}, kGeneralist, false, 0},
        {"the main character's chance", {{Ability::IMMEDIATELY_COOK_CHANCE_MAIN, 1}}, kMain, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        Wear({{EquipmentPart::Body, 0, c.abilities}});
        EmployeeBase* employee = Employee(c.who);
        for (int i = 0; i < 20; ++i) {
            if (c.drawZero) {
                // The perfect-make test verifies that this state draws 0, so it is set here
                // without reading a value first.
                engine::Random::SetState({0, 1, 0, 0});
            }
            EXPECT_FLOAT_EQ(stats->GetTotalRequireTime("coffee", 6, employee), c.time);
        }
    }
}

// What a made product pays: the buffs stack as x2 (ads-free or booster, not both), x2 and x5.
TEST_F(StatManagerTest, TheEarningsBuffsMultiplyThePaidPrice) {
    // The multiplier covers the buffs alone; the price upgrade that each case also applies is
    // worked into the expected values below.
    struct Case {
        const char* what;
        bool adsFree;
        std::vector<CoolTimeType> buffs;
        double multiplier;
    };
    // Ads-free and the booster share one doubling, so "everything" comes to 2 x 2 x 5 = 20 and not
    // 40.
    const std::vector<Case> cases{
        {"no buff", false, {}, 1},
        {"the coin booster", false, {CoolTimeType::coinBooster}, 2},
        {"double earnings", false, {CoolTimeType::earnCoinDouble}, 2},
        {"five-fold earnings", false, {CoolTimeType::earnCoinFiveRate}, 5},
        {"double and five-fold", false, {CoolTimeType::earnCoinDouble, CoolTimeType::earnCoinFiveRate}, 10},
        {"the booster beside double earnings", false, {CoolTimeType::coinBooster, CoolTimeType::earnCoinDouble}, 4},
        {"shared stats are no earnings buff", false, {CoolTimeType::shareCharacterStat}, 1},
        {"ads-free", true, {}, 2},
        {"ads-free does not stack with the booster", true, {CoolTimeType::coinBooster}, 2},
        {"everything",
         true,
         {CoolTimeType::coinBooster, CoolTimeType::earnCoinDouble, CoolTimeType::earnCoinFiveRate},
         20},
    };
    // Ads-free is for good once bought, so those cases come last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        if (c.adsFree) {
            Core::Context::Instance()->ApplyAdsFree();
        }
        // Clear does not undo ads-free, so a case without it placed after one with it would stop
        // here and not fail on a puzzling price.
        ASSERT_EQ(Core::Context::Instance()->IsAdsFree(), c.adsFree);
        for (CoolTimeType buff : c.buffs) {
            ItemService::CoolTimeChecker().SetValue(buff, 30);
        }
        stats->ApplyUpgrade(Upgrade(ShopUpgradeType::IncreaseProductPrice, "coffee", {1.5f}));
        EXPECT_DOUBLE_EQ(StatManager::ApplyEarnBuffs(40), 40 * c.multiplier);
        // The upgrade and the buffs multiply: 40 x 1.5 = 60, then up to 60 x 20 = 1200 with
        // everything on. The maker wears nothing, so no perfect make can double the result.
        EXPECT_DOUBLE_EQ(stats->GetPaidPrice("coffee", 40, Employee(kMaker)), 60 * c.multiplier);
        EXPECT_DOUBLE_EQ(stats->GetPriceWithoutEmployee("coffee", 40), 60) << "the shown price has no buffs";
        // A buff that ran out counts no more.
        for (CoolTimeType buff : c.buffs) {
            ItemService::CoolTimeChecker().SetValue(buff, 0);
        }
        // With the timed buffs at 0, the doubling from ads-free is what remains, since it has no
        // time to run out.
        EXPECT_DOUBLE_EQ(StatManager::ApplyEarnBuffs(40), c.adsFree ? 80 : 40);
    }
}

struct DiscountCase {
    const char* what;
    std::vector<Piece> worn;
    // -1 stands for a held discount, where no exact price is stated and only the narrow range
    // above 0 is checked.
    double price; // of an upgrade of price "1a"
    // Null means that no warning at all may appear, so a valid discount must also be a silent one.
    const char* logged;
};

TEST_F(StatManagerTest, TheStageUpgradeDiscountIsHeldInZeroToOne) {
    const auto discount = [](EquipmentPart part, float v) {
        return Piece{part, 0, {{Ability::DECREASE_UPGRADE_PRICE_PRODUCT, v}}};
    };
    // Discounts of several pieces add before the limit applies. 0.5 + 0.499 = 0.999 is still
    // allowed and leaves 1000 x 0.001 = 1, while 0.5 + 0.5 already reaches the limit.
    const std::vector<DiscountCase> cases{
        {"no discount", {}, 1000, nullptr},
        {"a quarter off", {discount(EquipmentPart::Head, 0.25f)}, 750, nullptr},
        {"two pieces' discounts add",
         {discount(EquipmentPart::Head, 0.1f), discount(EquipmentPart::Tool, 0.15f)},
         750,
         nullptr},
        // Past 1 the upgrade would pay the player; at 1 it would be free.
        {"a discount of exactly 1 is held below 1",
         {discount(EquipmentPart::Head, 0.5f), discount(EquipmentPart::Body, 0.5f)},
         -1,
         "is held below 1"},
        {"a discount past 1 is held below 1",
         {discount(EquipmentPart::Head, 0.6f), discount(EquipmentPart::Body, 0.6f)},
         -1,
         "is held below 1"},
        {"just under 1 is kept",
         {discount(EquipmentPart::Head, 0.5f), discount(EquipmentPart::Body, 0.499f)},
         1,
         nullptr},
        {"a negative discount is none", {discount(EquipmentPart::Head, -0.5f)}, 1000, "is none"},
    };
    const Dataset::StageUpgradeData upgrade = Upgrade(ShopUpgradeType::AddNewTable, "table_02", {}, "1a");
    for (const DiscountCase& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        // Starts before Wear, so a warning is caught whether it comes from the equipment
        // calculation or from the price query.
        engine::LogCapture capture;
        Wear(c.worn);
        const double paid = stats->GetStageUpgradePrice(upgrade);
        EXPECT_GE(stats->StageUpgradeDiscount(), 0);
        // Strictly below 1, so some price is left to pay in every case, including those whose
        // discounts sum to 1.2.
        EXPECT_LT(stats->StageUpgradeDiscount(), 1);
        if (c.price >= 0) {
            EXPECT_NEAR(paid, c.price, 1e-3);
        } else {
            // The upgrade still costs something, but less than a millionth of its 1000.
            EXPECT_GT(paid, 0);
            EXPECT_LT(paid, 0.001);
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, c.logged));
        } else {
            EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
        }
    }
}

TEST_F(StatManagerTest, ThePromotionRateIsTheEquipmentAndUniformRate) {
    Clear();
    // The payment ability is worn to show that it stays out of this rate; it belongs to the
    // separate bracket that only an employee's price uses.
    Wear({{EquipmentPart::Head, 10, {{Ability::INCREASE_PAYMENT, 0.5f}}}, {EquipmentPart::Body, 5, {}}});
    OwnChefUniform(0.2f);
    EXPECT_FLOAT_EQ(stats->GetTotalPriceIncreaseRate(), 0.35f) << "0.1 + 0.05 of the pieces, 0.2 of the uniform";
    EXPECT_FLOAT_EQ(stats->UniformIncreasePriceRate(), 0.2f);
    // Init rebuilds everything from the services: nothing is counted twice.
    stats->Init();
    EXPECT_FLOAT_EQ(stats->GetTotalPriceIncreaseRate(), 0.35f);
}

// A make speed of -100 % would divide by zero: the time stays the base time, with an error line.
TEST_F(StatManagerTest, AMakeSpeedThatWouldStopMakingIsRefused) {
    Clear();
    // The ability adds to 1 before the division, so -1 makes the divisor exactly 0.
    Wear({{EquipmentPart::Head, 0, {{Ability::INCREASE_MAKE_SPEED_ALL, -1}}}});
    // Starts after Wear, so the error has to come from asking for the time and not from putting
    // the piece on.
    engine::LogCapture capture;
    EXPECT_FLOAT_EQ(stats->GetRequireTime("coffee", 5, Employee(kMaker)), 5);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "a make speed of 0 is refused"));
}

} // namespace

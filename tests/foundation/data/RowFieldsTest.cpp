/*
 * Checks the row classes at two levels. The first test walks the static field list of a row type
 * and compares the names with a pinned list, so it needs no content on disk. The second one sends
 * JSON through engine::ReadFields with the resolver's options into fresh rows and then asks those
 * rows for their id and translated texts. That path needs the content root and the localization
 * set up beforehand, which the fixture does before the test body runs.
 */
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "foundation/data/AbilityInfoGameData.h"
#include "foundation/data/ChapterInfoGameData.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/CurrencyInfoGameData.h"
#include "foundation/data/EquipmentInfoGameData.h"
#include "foundation/data/GradeGroupInfoGameData.h"
#include "foundation/data/ItemInfoGameData.h"
#include "foundation/data/OrvelContractResolver.h"
#include "foundation/data/ProductInfoGameData.h"
#include "foundation/data/ShopManagementItemInfoGameData.h"
#include "foundation/data/ShopUpgradeInfoGameData.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/UniformInfoGameData.h"
#include "support/RuntimeFixture.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The key, name and description fields every row shares. A renamed member or JSON key would load every table of
// the shipped content without a fault and leave those members empty, so the names are pinned here.
namespace Dataset {
namespace {

using Names = std::vector<std::string>;

// Field names in declaration order; a read-only (derived) field is marked with a leading "=".
template <class Row> Names FieldNames() {
    Names names;
    for (const auto& field : Row::Fields().Entries()) {
        // The mark is part of the compared text, so a field that changes from stored to derived,
        // or back, fails the test even when its name stays the same.
        names.push_back((field.readOnly ? "=" : "") + field.name);
    }
    return names;
}

// The whole vectors are compared, so a field that is added, dropped, renamed or moved fails here.
// Whoever changes a row's Fields() has to change the matching list as well.
TEST(RowFieldsTest, EveryRowKeepsItsFieldNamesInOrder) {
    struct Case {
        const char* row;
        // Holds one instantiation of FieldNames per row type, which lets unrelated row classes
        // share one case table.
        std::function<Names()> names;
        Names expected;
    };
    // In these lists the derived fields stand after the stored ones, for example "=name" after
    // "descriptionKey" for CurrencyInfoGameData.
    const std::vector<Case> cases{
        {"CurrencyInfoGameData",
         FieldNames<CurrencyInfoGameData>,
         {"key", "nameKey", "descriptionKey", "=name", "=description"}},
        {"ShopManagementItemInfoGameData", FieldNames<ShopManagementItemInfoGameData>, {"key", "time"}},
        {"ItemInfoGameData",
         FieldNames<ItemInfoGameData>,
         {"key", "nameKey", "descriptionKey", "type", "=name", "=description"}},
        {"ProductInfoGameData", FieldNames<ProductInfoGameData>, {"key", "nameKey", "=name"}},
        {"ChapterInfoGameData",
         FieldNames<ChapterInfoGameData>,
         {"key", "nameKey", "bgmName", "dotColorCode", "=name"}},
        {"StageInfoGameData",
         FieldNames<StageInfoGameData>,
         {"key", "nameKey", "completeUpgradeValue", "customerKeys", "productOrderCountWeights", "reviewerNameKey",
          "reviewerTextKey", "upgradeDatas", "rewardDatas", "productDatas", "=name", "=reviewerName", "=reviewerText"}},
        {"ShopUpgradeInfoGameData",
         FieldNames<ShopUpgradeInfoGameData>,
         {"key", "nameKey", "descriptionKey", "=name", "=description"}},
        {"ConstInfoGameData", FieldNames<ConstInfoGameData>, {"key", "value", "text"}},
        {"AbilityInfoGameData", FieldNames<AbilityInfoGameData>, {"key", "descriptionKey", "=description"}},
        {"SpecialCustomerInfoGameData",
         FieldNames<SpecialCustomerInfoGameData>,
         {"key", "nameKey", "lockedTextKey", "unlockedTextKey", "characterKey", "abilityType", "abilityValue", "=name",
          "=lockedText", "=unlockedText"}},
        {"GradeGroupInfoGameData", FieldNames<GradeGroupInfoGameData>, {"key", "nameKey", "gradeInfos", "=name"}},
        {"GradeInfo",
         FieldNames<GradeInfo>,
         {"key", "maxLevel", "baseIncreaseValue", "baseLevelUpPrice", "upgradeValues", "upgradeType",
          "upgradeRequireCount"}},
        {"EquipmentInfoGameData",
         FieldNames<EquipmentInfoGameData>,
         {"key", "nameKey", "descriptionKey", "partType", "concept", "abilityDatas", "=name", "=description"}},
        {"EquipmentAbilityData", FieldNames<EquipmentAbilityData>, {"gradeType", "abilityType", "value"}},
        {"UniformInfoGameData",
         FieldNames<UniformInfoGameData>,
         {"key", "nameKey", "lockedTextKey", "unlockedTextKey", "concept", "increasePriceRate", "acquireType",
          "acquireKey", "=name", "=lockedText", "=unlockedText"}},
        {"RewardData", FieldNames<RewardData>, {"key", "amount", "type"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.names(), c.expected) << c.row;
    }
}

// Gives the tests a readable table folder and working translations, plus Read to turn JSON into a
// single row without loading a table.
class RowFieldsReadTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The content root is set before Localization initialises, so that texts it takes from the
        // content come from the fixture folder, where "Product_coffee_Name" stands for "Coffee".
        engine::Resources::SetContentRoot(std::filesystem::path(TINDLEBY_TEST_FIXTURES) / "tables");
        engine::Localization::Initialize();
    }

    // Reads one row as the table loader does.
    template <class Row> static Row Read(const nlohmann::json& json) {
        // Value-initialised, so a member whose key is absent from the JSON keeps its default
        // instead of an undefined value.
        Row row{};
        std::string error;
        // An ASSERT cannot be used here because it returns void from the function. After a failed
        // read the row is still returned, and the comparison in the caller will probably fail too.
        EXPECT_TRUE(engine::ReadFields(json, row, Table::OrvelContractResolver::Options(), &error)) << error;
        return row;
    }
};

// One small JSON object is read into row types with different fields. It carries a descriptionKey
// that ProductInfoGameData does not have and lacks the bgmName that ChapterInfoGameData has, so
// the read must accept both surplus and missing keys.
TEST_F(RowFieldsReadTest, SharedFieldsBindTheirJsonKeysAndTranslate) {
    const nlohmann::json text{{"key", "coin"}, {"nameKey", "Product_coffee_Name"}, {"descriptionKey", "Ability_Plain"}};
    // Flattens a row into a list of strings. As the lambda is generic, a requires test on a member
    // the row type lacks is simply false, and that part is left out of the list.
    auto all = [](const auto& row) {
        // GetKey gives the id as text whatever type the key member has, so string and enumeration
        // keys can be compared alike.
        std::vector<std::string> out{row.GetKey()};
        if constexpr (requires { row.nameKey; }) {
            out.insert(out.end(), {row.nameKey, row.name()});
        }
        if constexpr (requires { row.descriptionKey; }) {
            out.insert(out.end(), {row.descriptionKey, row.description()});
        }
        return out;
    };
    // Expected result for rows with a name but no description: the id, the name key as read, and
    // its translation.
    const std::vector<std::string> named{"coin", "Product_coffee_Name", "Coffee"};
    const std::vector<std::string> both{"coin", "Product_coffee_Name", "Coffee", "Ability_Plain",
                                        "Customers smile more."};
    struct Case {
        const char* row;
        std::function<std::vector<std::string>()>
            read; // key, then nameKey and name, then descriptionKey and description
        std::vector<std::string> expected;
    };
    // The lambdas hold text and all by reference. They run in the loop below, while both are still
    // alive.
    const std::vector<Case> cases{
        {"CurrencyInfoGameData", [&] { return all(Read<CurrencyInfoGameData>(text)); }, both},
        {"ItemInfoGameData", [&] { return all(Read<ItemInfoGameData>(text)); }, both},
        {"ProductInfoGameData", [&] { return all(Read<ProductInfoGameData>(text)); }, named},
        {"ChapterInfoGameData", [&] { return all(Read<ChapterInfoGameData>(text)); }, named},
        {"StageInfoGameData", [&] { return all(Read<StageInfoGameData>(text)); }, named},
        {"SpecialCustomerInfoGameData", [&] { return all(Read<SpecialCustomerInfoGameData>(text)); }, named},
        {"EquipmentInfoGameData", [&] { return all(Read<EquipmentInfoGameData>(text)); }, both},
        {"UniformInfoGameData", [&] { return all(Read<UniformInfoGameData>(text)); }, named},
        {"ConstInfoGameData", [&] { return all(Read<ConstInfoGameData>(text)); }, {"coin"}},
        {"ShopManagementItemInfoGameData", [&] { return all(Read<ShopManagementItemInfoGameData>(text)); }, {"coin"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.read(), c.expected) << c.row;
    }

    // Keys that are enumerations read a member name and give it back as the row id.
    nlohmann::json upgrade = text;
    // Changes a copy, because "coin" is no member of the enumeration and the shared text must stay
    // as it is for the other reads.
    upgrade["key"] = "AddNewEmployee";
    EXPECT_EQ(all(Read<ShopUpgradeInfoGameData>(upgrade)),
              (std::vector<std::string>{"AddNewEmployee", "Product_coffee_Name", "Coffee", "Ability_Plain",
                                        "Customers smile more."}));
    nlohmann::json ability = text;
    ability["key"] = "INCREASE_PAYMENT";
    EXPECT_EQ(all(Read<AbilityInfoGameData>(ability)),
              (std::vector<std::string>{"INCREASE_PAYMENT", "Ability_Plain", "Customers smile more."}));
    nlohmann::json grade = text;
    grade["key"] = "Rare";
    EXPECT_EQ(all(Read<GradeGroupInfoGameData>(grade)),
              (std::vector<std::string>{"Rare", "Product_coffee_Name", "Coffee"}));

    // A new row starts with empty texts and the enumeration's first member as its id.
    const CurrencyInfoGameData fresh;
    EXPECT_EQ((std::vector<std::string>{fresh.key, fresh.nameKey, fresh.descriptionKey}),
              (std::vector<std::string>{"", "", ""}));
    // No row has been loaded by this test, so GetKey has to name the enumeration value from the
    // row alone.
    EXPECT_EQ(AbilityInfoGameData{}.GetKey(), "NONE");
    EXPECT_EQ(ShopUpgradeInfoGameData{}.GetKey(), "IncreaseEmployeeSpeed");
    EXPECT_EQ(GradeGroupInfoGameData{}.GetKey(), "Common");
}

} // namespace
} // namespace Dataset

/*
 * Checks texts made from localised templates: product names, ability descriptions and shop upgrade
 * descriptions. The fixture points the content root at the test tables, starts localisation and
 * loads a single product. A row's key then selects a template, and the amount, with the product's
 * name where one is needed, goes into its placeholders. Rates are stored as fractions and shown as
 * percentages, with numbers written in the style of the current culture.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/Localization.h"
#include "foundation/data/AbilityInfoGameData.h"
#include "foundation/data/ProductInfoGameData.h"
#include "foundation/data/ShopUpgradeInfoGameData.h"
#include "foundation/data/StageUpgradeData.h"
#include "support/RuntimeFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Localised names and the descriptions that fill in an upgrade's or an ability's amount.
namespace Dataset {
namespace {

class DescriptionTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Set before Initialize, so that whatever it reads through Resources comes from the
        // fixtures.
        engine::Resources::SetContentRoot(std::filesystem::path(TINDLEBY_TEST_FIXTURES) / "tables");
        engine::Localization::Initialize();
        ProductInfoGameData product;
        product.key = "coffee";
        product.nameKey = "Product_coffee_Name";
        // Coffee is the only product loaded; the tests use tea as the one that is missing.
        ProductInfoGameData::LoadData({product});
    }

    // Only the description key is filled in, since the amount is passed to GetDescription
    // separately.
    static AbilityInfoGameData Ability(const char* descriptionKey) {
        AbilityInfoGameData row;
        row.descriptionKey = descriptionKey;
        return row;
    }
    static ShopUpgradeInfoGameData Upgrade(ShopUpgradeType type, const char* descriptionKey) {
        ShopUpgradeInfoGameData row;
        row.key = type;
        row.descriptionKey = descriptionKey;
        return row;
    }
};

TEST_F(DescriptionTest, NamesAreTheTextsOfTheirKeys) {
    EXPECT_EQ(ProductInfoGameData::Get("coffee")->name(), "Coffee");
    ProductInfoGameData unnamed;
    unnamed.nameKey = "Product_tea_Name";
    engine::LogCapture capture;
    // A key without a text is shown as it stands and logs one warning, so a gap in the texts stays
    // visible on screen.
    EXPECT_EQ(unnamed.name(), "Product_tea_Name");
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(DescriptionTest, AbilityDescriptions) {
    struct Case {
        const char* key;
        float value;
        const char* text;
    };
    // The template decides how the value is shown: 0.125 becomes 12.5% for speed, while a payment
    // of 0.5 stays 0.5. Trailing zeros are dropped, so 3.0 prints as 3, and a template without a
    // placeholder ignores the value.
    for (const Case& c : std::vector<Case>{{"Ability_Speed", 0.15f, "Speed +15%"},
                                           {"Ability_Speed", 0.125f, "Speed +12.5%"},
                                           {"Ability_Payment", 0.5f, "Every payment +0.5 coins"},
                                           {"Ability_Payment", 3.0f, "Every payment +3 coins"},
                                           {"Ability_Plain", 0.15f, "Customers smile more."}}) {
        EXPECT_EQ(Ability(c.key).GetDescription(c.value), c.text) << c.key << " " << c.value;
    }
    // The culture is shared state, so it changes only after the table above, which expects decimal
    // points. German writes 12,5; the template's words stay the same because only the number
    // formatting follows the culture.
    engine::CultureInfo::SetCurrent(*engine::CultureInfo::Get("de-DE"));
    EXPECT_EQ(Ability("Ability_Speed").GetDescription(0.125f), "Speed +12,5%");
}

TEST_F(DescriptionTest, ShopUpgradeDescriptions) {
    struct Case {
        const char* name;
        ShopUpgradeType type;
        const char* key;
        StageUpgradeData upgrade;
        const char* text;
    };
    // Each upgrade holds a kind, a target id and a list of rates. With coffee and 0.1 the text
    // names Coffee and 10%; the unknown tea appears as its bare key. When the kind takes no
    // amount, or the list of rates is empty, the placeholder is left in the text and nothing
    // throws.
    const std::vector<Case> cases{
        {"product price",
         ShopUpgradeType::IncreaseProductPrice,
         "ShopUpgrade_Product",
         {ShopUpgradeType::IncreaseProductPrice, "coffee", {0.1f}, "1a"},
         "Coffee sells at 10% of its price."},
        {"make time",
         ShopUpgradeType::DecreaseProductionTime,
         "ShopUpgrade_Time",
         {ShopUpgradeType::DecreaseProductionTime, "coffee", {0.8f}, "1a"},
         "Coffee is made in 80% of the time."},
        {"every price",
         ShopUpgradeType::IncreaseAllProductPrice,
         "ShopUpgrade_All",
         {ShopUpgradeType::IncreaseAllProductPrice, "", {1.2f}, "1a"},
         "Every product sells at 120% of its price."},
        {"other kinds stay unfilled",
         ShopUpgradeType::AddNewEmployee,
         "ShopUpgrade_Placeholder",
         {ShopUpgradeType::AddNewEmployee, "employee_01", {}, "1a"},
         "Hire {0}."},
        {"no placeholder",
         ShopUpgradeType::IncreaseProductPrice,
         "ShopUpgrade_Plain",
         {ShopUpgradeType::IncreaseProductPrice, "coffee", {0.1f}, "1a"},
         "Hire one more employee."},
        {"an unknown product shows its key",
         ShopUpgradeType::IncreaseProductPrice,
         "ShopUpgrade_Product",
         {ShopUpgradeType::IncreaseProductPrice, "tea", {1.5f}, "1a"},
         "tea sells at 150% of its price."},
        {"no rate stays unfilled",
         ShopUpgradeType::IncreaseAllProductPrice,
         "ShopUpgrade_All",
         {ShopUpgradeType::IncreaseAllProductPrice, "", {}, "1a"},
         "Every product sells at {0} of its price."},
    };
    for (const Case& c : cases) {
        // The row supplies the kind and the template, the upgrade supplies the target and the
        // rates.
        EXPECT_EQ(Upgrade(c.type, c.key).GetDescription(c.upgrade), c.text) << c.name;
    }
}

} // namespace
} // namespace Dataset

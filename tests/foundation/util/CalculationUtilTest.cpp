/*
 * Pins the arithmetic of the stage economy with hand-worked figures: rounding, product prices,
 * revenue over time, the promotion forecast, grade bonuses and colour tiers. Two helpers build the
 * input, one a product row and the other the constants table that the promotion and colour tests
 * must load before they call the code. Tables of cases then run through a loop that names the
 * failing case. Degenerate input is checked twice over, by the value returned and by the messages
 * a log capture collects meanwhile.
 */
#include "foundation/util/CalculationUtil.h"

#include "engine/core/Log.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/GradeInfo.h"
#include "foundation/data/StageProductData.h"
#include "foundation/util/DataUtil.h"
#include "support/RuntimeFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace Utils {
namespace {

// Prices are passed as coin texts, so a case can use a unit suffix such as "1.5a". u0 drives the
// growth of the selling price and u1 that of the level-up price. The fixed key "coffee" is the one
// the error messages are matched against.
Dataset::StageProductData Product(const char* basePrice, const char* baseLevelUpPrice, float u0, float u1) {
    Dataset::StageProductData product;
    product.key = "coffee";
    product.basePrice = basePrice;
    product.baseLevelUpPrice = baseLevelUpPrice;
    product.upgradeValues = {u0, u1};
    product.baseRequireTime = 3.0f;
    return product;
}

// Both constants are loaded together, so a test that depends on one still has to give a value for
// the other.
void LoadConstants(float upgradeStationAddGrade, float promotionTime) {
    std::vector<Dataset::ConstInfoGameData> rows(2);
    rows[0].key = "UPGRADE_STATION_ADD_GRADE";
    rows[0].value = upgradeStationAddGrade;
    rows[1].key = "PROMOTION_TIME";
    rows[1].value = promotionTime;
    Dataset::ConstInfoGameData::LoadData(rows);
}

using CalculationUtilTest = testing_support::RuntimeFixture;

TEST_F(CalculationUtilTest, RoundHalfToEven) {
    struct Case {
        double in;
        double out;
    };
    // Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5001 still
    // goes up to 3. 1e300 fits no integer type, so rounding by way of an integer cast would break
    // that case.
    for (const Case& c : std::vector<Case>{
             {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {0.5, 0}, {1e300, 1e300}}) {
        EXPECT_EQ(CalculationUtil::RoundHalfToEven(c.in), c.out) << c.in;
    }
}

TEST_F(CalculationUtilTest, ProductPrice) {
    struct Case {
        const char* name;
        const char* basePrice;
        float u0;
        int level;
        double price;
    };
    // Growth is u0 to the power level - 1, so level 3 at 1.5 multiplies by 2.25. A factor of 1.0
    // switches growth off and leaves the doubling at levels 50 and 100 on its own. 1.5 and 1.25
    // are exact in binary, which makes products such as 12.5 true ties.
    const std::vector<Case> cases{
        {"level 1 is the base, a half rounding to even", "2.5", 1.5f, 1, 2},
        {"level 1 half rounding up to even", "3.5", 1.5f, 1, 4},
        {"growth per level", "20", 1.5f, 3, 45},            // 20 x 2.25
        {"growth rounds ties to even", "10", 1.25f, 2, 12}, // 12.5
        {"level 49 has no doubling", "10", 1.0f, 49, 10},
        {"level 50 doubles", "10", 1.0f, 50, 20},
        {"level 99 doubles once", "10", 1.0f, 99, 20},
        {"level 100 doubles twice", "10", 1.0f, 100, 40},
        {"coin texts with units", "1.5a", 1.0f, 1, 1500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalculationUtil::GetProductPrice(Product(c.basePrice, "1", c.u0, 1.0f), c.level), c.price) << c.name;
    }
}

TEST_F(CalculationUtilTest, ProductLevelUpPrice) {
    struct Case {
        const char* name;
        const char* baseLevelUpPrice;
        float u1;
        int level;
        double price;
    };
    // The price is (base + level - 1) x u1^(level - 1), rounded half to even. At level 5 with u1 =
    // 1 that is 10 + 4 = 14. At level 50 it is 10 + 49 = 59, where a doubling like the selling
    // price's would show at once.
    const std::vector<Case> cases{
        {"level 1 is the base", "48", 1.5f, 1, 48},
        {"each level adds one coin before the growth", "10", 1.0f, 5, 14},
        {"growth", "10", 1.5f, 2, 16.0},                      // (10 + 1) x 1.5 = 16.5, a tie to even
        {"growth with a tie rounding up", "12", 1.5f, 2, 20}, // 13 x 1.5 = 19.5
        {"no doubling at level 50", "10", 1.0f, 50, 59},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalculationUtil::GetProductLevelUpPrice(Product("1", c.baseLevelUpPrice, 1.0f, c.u1), c.level),
                  c.price)
            << c.name;
    }
}

TEST_F(CalculationUtilTest, PricesSaturateAndMissingFactorsKeepTheBase) {
    // A factor of 10 raised to the power 499 is far beyond the range of a double, so the result
    // has to be held at the maximum coin value instead of becoming infinite.
    EXPECT_EQ(CalculationUtil::GetProductPrice(Product("1cx", "1", 10.0f, 10.0f), 500), DataUtil::MaxCoinValue());
    EXPECT_EQ(CalculationUtil::GetProductLevelUpPrice(Product("1", "1cx", 10.0f, 10.0f), 500),
              DataUtil::MaxCoinValue());

    Dataset::StageProductData bare = Product("20", "48", 1.0f, 1.0f);
    // Without factors the growth counts as 1. The selling price stays at 20, while the level-up
    // price still gains its coin per level: 48 + 9 = 57.
    bare.upgradeValues.clear();
    engine::LogCapture capture;
    EXPECT_EQ(CalculationUtil::GetProductPrice(bare, 10), 20);
    EXPECT_EQ(CalculationUtil::GetProductLevelUpPrice(bare, 10), 57);
    // The index in the message tells the two prices apart: the selling price reads entry 0, the
    // level-up price entry 1.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "coffee has no upgradeValues[0]"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "coffee has no upgradeValues[1]"));
}

TEST_F(CalculationUtilTest, RevenueSumsShareTheStationsOverTheProducts) {
    // 10 coins every 2 s on 2 crafting stations, 30 coins every 3 s on 1, three products on offer.
    const StageRevenue stage{{{10.0, 2.0f, 2}, {30.0, 3.0f, 1}}, 3};
    struct Case {
        const char* name;
        double amount;
        double expected;
    };
    // In a minute the first station type earns 10 x 30 x 2 = 600 and the second 30 x 20 = 600;
    // shared over three products that is 400. The other rows scale this rate, so 90 s gives 1.5 x
    // 400 = 600. A negative offline time counts as zero and must not take coins away.
    const std::vector<Case> cases{
        {"one minute", CalculationUtil::GetStationSum(stage, 60.0f), (10.0 * 30 * 2 + 30.0 * 20) / 3},
        {"coin advertisement, 5 minutes", CalculationUtil::GetCoinAdsRevenueAmount(stage), 5 * 400.0},
        {"immediate-earn item, 4 hours", CalculationUtil::GetItemImmediateEarnCoinAmount(stage), 240 * 400.0},
        {"offline, 90 s", CalculationUtil::GetOfflineRevenueAmount(stage, 90.0), 600.0},
        {"offline, clock set back", CalculationUtil::GetOfflineRevenueAmount(stage, -3600.0), 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.amount, c.expected) << c.name;
    }
}

TEST_F(CalculationUtilTest, RevenueOfADegenerateStageIsZeroNotInfinite) {
    engine::LogCapture capture;
    // No products on offer would mean a division by zero, so the sum is 0 and a warning is logged.
    EXPECT_EQ(CalculationUtil::GetStationSum(StageRevenue{{{10.0, 2.0f, 1}}, 0}, 60.0f), 0.0);
    // A station without a make time is left out; the others still count.
    EXPECT_DOUBLE_EQ(CalculationUtil::GetStationSum(StageRevenue{{{10.0, 0.0f, 1}, {10.0, 2.0f, 1}}, 1}, 60.0f), 300.0);
    // One warning for the stage without products and one for the station without a make time.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);
}

TEST_F(CalculationUtilTest, PromotionForecastUsesThePromotionTime) {
    LoadConstants(10.0f, 120.0f);
    // 10 coins x 30 a minute x 2 stations x 2 minutes x (1 + 0.5).
    EXPECT_DOUBLE_EQ(CalculationUtil::GetPromotionExpectPrice({10.0, 2.0f, 2}, 0.5f), 1800.0);
    // A make time of zero gives no crafts per minute to work out, so the forecast is 0.
    EXPECT_EQ(CalculationUtil::GetPromotionExpectPrice({10.0, 0.0f, 2}, 0.5f), 0.0);
}

// (baseIncreaseValue + upgradeValues[0] x (level - 1)) x 0.01: a piece's earnings bonus is a fraction.
TEST_F(CalculationUtilTest, GradePriceIncreaseRate) {
    struct Case {
        float base;
        std::vector<float> upgradeValues;
        int level;
        float rate;
    };
    // At level 3 the second row gives (5 + 1.5 x 2) x 0.01 = 0.08. The extra entry of 10 must have
    // no influence, as only the first upgrade value counts.
    const std::vector<Case> cases{
        {5, {1.5f, 10}, 1, 0.05f},
        {5, {1.5f, 10}, 3, 0.08f},
        {0, {2}, 11, 0.2f},
        {12.5f, {0.5f}, 2, 0.13f},
    };
    for (const Case& c : cases) {
        Dataset::GradeInfo step;
        step.key = "Rare_0";
        step.baseIncreaseValue = c.base;
        step.upgradeValues = c.upgradeValues;
        EXPECT_FLOAT_EQ(CalculationUtil::GetGradePriceIncreaseRate(step, c.level), c.rate)
            << c.base << " at level " << c.level;
    }

    // A step without a per-level bonus keeps its level-1 bonus instead of reading past the array.
    Dataset::GradeInfo bare;
    bare.key = "Common_0";
    bare.baseIncreaseValue = 4;
    engine::LogCapture capture;
    EXPECT_FLOAT_EQ(CalculationUtil::GetGradePriceIncreaseRate(bare, 7), 0.04f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Grade step Common_0 has no upgradeValues[0]"));
}

TEST_F(CalculationUtilTest, GradeColorIndex) {
    LoadConstants(10.0f, 120.0f);
    // Index n starts at level n x 10 with colour 1 and moves up one colour per 50 levels after
    // that; below its start it has colour 0. Index 4 therefore changes from 0 to 1 between levels
    // 39 and 40, and index 0 reaches colour 3 at level 100.
    struct Case {
        int level;
        int index;
        int colour;
    };
    // Grade step 10, five colours: blocks of 50 levels.
    for (const Case& c : std::vector<Case>{
             {0, 0, 1}, {0, 1, 0}, {10, 1, 1}, {9, 1, 0}, {55, 0, 2}, {39, 4, 0}, {40, 4, 1}, {100, 0, 3}}) {
        EXPECT_EQ(CalculationUtil::GetGradeColorIndex(c.level, c.index, 5), c.colour)
            << "level " << c.level << ", index " << c.index;
    }
}

TEST_F(CalculationUtilTest, GradeColorIndexWithoutColoursIsZero) {
    // A grade step of 0 makes the block of levels empty, as does a colour count of 0 below; either
    // would end in a division by zero.
    LoadConstants(0.0f, 120.0f);
    engine::LogCapture capture;
    EXPECT_EQ(CalculationUtil::GetGradeColorIndex(10, 1, 5), 0);
    // Restores a usable step, so the second call depends on the colour count alone.
    LoadConstants(10.0f, 120.0f);
    EXPECT_EQ(CalculationUtil::GetGradeColorIndex(10, 1, 0), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);
}

} // namespace
} // namespace Utils

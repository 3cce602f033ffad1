/*
 * Computes the game's prices, bonuses and earnings from table rows and a StageRevenue. The price
 * and earnings formulas end in DataUtil::ClampCoin, so a huge power saturates. The advertisement,
 * immediate-earn and offline amounts all scale GetStationSum, so a change there moves all three.
 * Missing table values and zero divisors are logged and replaced by a neutral result.
 */
#include "foundation/util/CalculationUtil.h"

#include "engine/core/Log.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/data/GradeInfo.h"
#include "foundation/data/StageProductData.h"
#include "foundation/util/DataUtil.h"

#include <cmath>

namespace Utils {
namespace {

// A missing growth factor keeps the base value instead of reading past the array.
double GrowthFactor(const Dataset::StageProductData& product, std::size_t index) {
    if (index >= product.upgradeValues.size()) {
        engine::Log::Error("Product {} has no upgradeValues[{}]; its prices stay at their base.", product.key, index);
        return 1.0;
    }
    return static_cast<double>(product.upgradeValues[index]);
}

} // namespace

// std::round sends a half away from zero, so ties are halved, rounded and doubled: 5.5 becomes
// 2.75, then 3, then 6.
double CalculationUtil::RoundHalfToEven(double x) {
    if (std::fabs(x - std::trunc(x)) == 0.5) {
        return 2.0 * std::round(x / 2.0);
    }
    return std::round(x);
}

double CalculationUtil::GetProductPrice(const Dataset::StageProductData& product, int level) {
    // The doubling step is a float division floored in float, as the game has always computed it.
    const float doublings = std::floor(static_cast<float>(level) / 50.0f);
    // The exponent is level - 1, so level 1 costs the base price. Rounding comes before the
    // doubling, so at level 50 the rounded price is doubled, and at level 100 it is multiplied by
    // four.
    const double base = RoundHalfToEven(product.BasePrice() * std::pow(GrowthFactor(product, 0), level - 1));
    return DataUtil::ClampCoin(std::pow(2.0, static_cast<double>(doublings)) * base);
}

double CalculationUtil::GetProductLevelUpPrice(const Dataset::StageProductData& product, int level) {
    // The base grows by 1 per level before the factor applies: base 10, factor 1.1, level 3 gives
    // 12 x 1.21 = 14.52, rounded to 15.
    const double price =
        RoundHalfToEven((product.BaseLevelUpPrice() + (level - 1)) * std::pow(GrowthFactor(product, 1), level - 1));
    return DataUtil::ClampCoin(price);
}

float CalculationUtil::GetGradePriceIncreaseRate(const Dataset::GradeInfo& gradeInfo, int level) {
    float perLevel = 0.0f;
    if (!gradeInfo.upgradeValues.empty()) {
        perLevel = gradeInfo.upgradeValues[0];
    } else {
        engine::Log::Error("Grade step {} has no upgradeValues[0]; its bonus stays at the level-1 value.",
                           gradeInfo.key);
    }
    // Base 5 with 2 per level at level 4 gives (5 + 6) x 0.01 = 0.11.
    return (gradeInfo.baseIncreaseValue + perLevel * static_cast<float>(level - 1)) * 0.01f;
}

float CalculationUtil::GetProductRequireTime(const Dataset::StageProductData& product) {
    return product.baseRequireTime;
}

double CalculationUtil::GetStationSum(const StageRevenue& stage, float seconds) {
    if (stage.availableProductCount <= 0) {
        engine::Log::Warning("Revenue asked of a stage without orderable products; it earns nothing.");
        return 0.0;
    }
    double sum = 0.0;
    for (const StageRevenue::Station& station : stage.unlockedStations) {
        // Written as a negated comparison so that a NaN make time is left out too, along with zero
        // and negative ones.
        if (!(station.requireTime > 0.0f)) {
            engine::Log::Warning("A station with make time {} s has no production rate; it is left out.",
                                 station.requireTime);
            continue;
        }
        const float units = seconds / station.requireTime;
        // Price 100, make time 10 s, 2 crafting stations and 4 orderable products over 300 s: 100
        // x 30 x 2 / 4 = 1500.
        sum +=
            (station.price * static_cast<double>(units)) * station.craftingStationCount / stage.availableProductCount;
    }
    return DataUtil::ClampCoin(sum);
}

double CalculationUtil::GetCoinAdsRevenueAmount(const StageRevenue& stage) {
    return GetStationSum(stage, 300.0f);
}

double CalculationUtil::GetItemImmediateEarnCoinAmount(const StageRevenue& stage) {
    return GetStationSum(stage, 14400.0f);
}

double CalculationUtil::GetOfflineRevenueAmount(const StageRevenue& stage, double offlineSeconds) {
    // The negated test also turns a NaN duration into 0.
    if (!(offlineSeconds > 0.0)) {
        return 0.0;
    }
    // The one-minute sum is already clamped before it is scaled, and the product is clamped again.
    return DataUtil::ClampCoin(GetStationSum(stage, 60.0f) * offlineSeconds / 60.0);
}

double CalculationUtil::GetPromotionExpectPrice(const StageRevenue::Station& station, float totalPriceIncreaseRate) {
    if (!(station.requireTime > 0.0f)) {
        engine::Log::Warning("A station with make time {} s has no production rate; its promotion earns nothing.",
                             station.requireTime);
        return 0.0;
    }
    const float perMinute = 60.0f / station.requireTime;
    const float minutes = Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::PromotionTime) / 60.0f;
    const float rate = totalPriceIncreaseRate + 1.0f;
    return DataUtil::ClampCoin(station.price * static_cast<double>(perMinute) * station.craftingStationCount *
                               static_cast<double>(minutes) * static_cast<double>(rate));
}

int CalculationUtil::GetGradeColorIndex(int level, int index, int maxIndex) {
    const int grade =
        static_cast<int>(Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::UpgradeStationAddGrade));
    const int block = grade * maxIndex;
    if (block <= 0) {
        engine::Log::Warning("GetGradeColorIndex: a colour block of {} levels (grade step {}, {} colours).", block,
                             grade, maxIndex);
        return 0;
    }
    // With a grade step of 25, 4 colours and index 1, a block is 100 levels. Level 130 is 1.3
    // blocks against a threshold of 1.25, giving tier 2; level 120 stays at tier 1.
    const double blocks = static_cast<double>(level) / block;
    const int completed = static_cast<int>(std::floor(blocks));
    const double threshold = static_cast<double>(grade * index + completed * block) / block;
    return blocks >= threshold ? completed + 1 : completed;
}

} // namespace Utils

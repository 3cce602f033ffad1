#pragma once

#include "foundation/util/StageRevenue.h"

namespace Dataset {
struct GradeInfo;
struct StageProductData;
} // namespace Dataset

namespace Utils {

// The economy formulas. Every result is a finite amount: an overflow saturates at DataUtil::MaxCoinValue().
class CalculationUtil {
public:
    // 2^floor(level / 50) x even(BasePrice x u0^(level - 1)), even() rounding ties to even.
    static double GetProductPrice(const Dataset::StageProductData& product, int level);
    // even((BaseLevelUpPrice + (level - 1)) x u1^(level - 1)).
    static double GetProductLevelUpPrice(const Dataset::StageProductData& product, int level);
    static float GetProductRequireTime(const Dataset::StageProductData& product);

    // S(K): what the unlocked stations earn in K seconds at base speed, shared out over the orderable products.
    // 0, with a warning, for a stage without orderable products; stations without a make time count nothing.
    static double GetStationSum(const StageRevenue& stage, float seconds);
    // Five minutes of sales: the coin advertisement's reward.
    static double GetCoinAdsRevenueAmount(const StageRevenue& stage);
    // Four hours of sales: the immediate-earn item.
    static double GetItemImmediateEarnCoinAmount(const StageRevenue& stage);
    // A clock set back gives a negative offline time, which pays nothing rather than taking coins.
    static double GetOfflineRevenueAmount(const StageRevenue& stage, double offlineSeconds);
    // What one station sells during a promotion of "PROMOTION_TIME" seconds, with the stat manager's total price
    // increase rate.
    static double GetPromotionExpectPrice(const StageRevenue::Station& station, float totalPriceIncreaseRate);

    // The colour tier of a station level: how often, along blocks of UPGRADE_STATION_ADD_GRADE x maxIndex levels,
    // the level has reached the point UPGRADE_STATION_ADD_GRADE x index within its block.
    static int GetGradeColorIndex(int level, int index, int maxIndex);

    // The earnings bonus of a piece of equipment at a level of its grade step, as a fraction:
    // (baseIncreaseValue + upgradeValues[0] x (level - 1)) x 0.01, in float. A step without upgradeValues[0]
    // keeps its level-1 bonus at every level.
    static float GetGradePriceIncreaseRate(const Dataset::GradeInfo& gradeInfo, int level);

    // x to the nearest integer, an exact half to the even neighbour (2.5 gives 2, 3.5 gives 4).
    static double RoundHalfToEven(double x);
};

} // namespace Utils

/*
 * Holds key texts as compile-time views of string literals, plus two builders for keys whose last
 * part is known only at run time. A caller passes either kind to ConstInfoGameData::GetValue or
 * GetText. The lookup compares text exactly, so a literal must match the table's key character for
 * character. The two constants ending in Prefix are not keys by themselves: they feed the builders
 * and stay out of FixedKeys. A new fixed key needs a constant, an entry in FixedKeys and a larger
 * array size; with too small a size the list does not compile, with too large a one it ends in
 * empty views.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Dataset {

// Keys of the constants table that the game reads, so a typo is a compile error rather than a missing row.
// Values are floats unless marked text.
struct ConstInfoKey {
    // GetValue gives 0 both for a stored 0 and for a missing row; only the error line tells them
    // apart.
    static constexpr std::string_view AdsCoinRevenueShowButtonDuration = "ADS_COIN_REVENUE_SHOW_BUTTON_DURATION";
    static constexpr std::string_view AdsCoinRevenueShowFirstEnter = "ADS_COIN_REVENUE_SHOW_FIRST_ENTER";
    static constexpr std::string_view AdsCoinRevenueShowInterval = "ADS_COIN_REVENUE_SHOW_INTERVAL";
    // Counts come out of GetValue as float like any other value, so a caller that needs a whole
    // number has to convert.
    static constexpr std::string_view AdsCoinRevenueShowProductUpgradeCount =
        "ADS_COIN_REVENUE_SHOW_PRODUCT_UPGRADE_COUNT";
    static constexpr std::string_view AdsCoinRevenueShowShopUpgradeCount = "ADS_COIN_REVENUE_SHOW_SHOP_UPGRADE_COUNT";
    static constexpr std::string_view BgmVolume = "BGM_VOLUME";
    static constexpr std::string_view CoinBoosterAdditionalSeconds = "COIN_BOOSTER_ADDITIONAL_SECONDS";
    static constexpr std::string_view CoinBoosterMaxSeconds = "COIN_BOOSTER_MAX_SECONDS";
    static constexpr std::string_view CustomerEatTimeBase = "CUSTOMER_EAT_TIME_BASE";
    static constexpr std::string_view CustomerMovementSpeedBase = "CUSTOMER_MOVEMENT_SPEED_BASE";
    static constexpr std::string_view CustomerOrderTimeBase = "CUSTOMER_ORDER_TIME_BASE";
    static constexpr std::string_view CustomerSpawnDelayBase = "CUSTOMER_SPAWN_DELAY_BASE";
    // CASHDESK is one word in the key although the constant's name has a capital D, the same
    // spelling as in EmployeeJobTypeNames.
    static constexpr std::string_view CustomerSpawnDelayCashDesk = "CUSTOMER_SPAWN_DELAY_CASHDESK";
    static constexpr std::string_view CustomerSpawnDelayTable = "CUSTOMER_SPAWN_DELAY_TABLE";
    static constexpr std::string_view CustomerSpecialSpawnWeight = "CUSTOMER_SPECIAL_SPAWN_WEIGHT";
    // This key and the next begin with EmployeeCharacterNumberPrefix, but MAIN and ALL are not in
    // EmployeeJobTypeNames. They are therefore fixed keys, listed in FixedKeys, and a loop over
    // the job type names does not reach them.
    static constexpr std::string_view EmployeeCharacterNumberMain = "EMPLOYEE_CHARACTER_NUMBER_MAIN";
    static constexpr std::string_view EmployeeCharacterNumberAll = "EMPLOYEE_CHARACTER_NUMBER_ALL";
    // The trailing underscore is part of the prefix, since the builder adds no separator of its
    // own.
    static constexpr std::string_view EmployeeCharacterNumberPrefix = "EMPLOYEE_CHARACTER_NUMBER_";
    static constexpr std::string_view EmployeeMovementSpeedBase = "EMPLOYEE_MOVEMENT_SPEED_BASE";
    // Read it with GetText. GetValue would find the row and return its float member, with no error
    // line to show the mix-up.
    static constexpr std::string_view LastPlayableStageKey = "LAST_PLAYABLE_STAGE_KEY"; // text
    static constexpr std::string_view MaxDisplayMainPackageCount = "MAX_DISPLAY_MAIN_PACKAGE_COUNT";
    static constexpr std::string_view OfflineRevenueMaxTime = "OFFLINE_REVENUE_MAX_TIME";
    static constexpr std::string_view OfflineRevenueMinTime = "OFFLINE_REVENUE_MIN_TIME";
    static constexpr std::string_view PathFinderDiagonalWeight = "PATH_FINDER_DIAGONAL_WEIGHT";
    // Ends in an underscore for the same reason as the employee prefix: the number follows
    // directly.
    static constexpr std::string_view ProductOrderAdditionalCountRatePrefix = "PRODUCT_ORDER_ADDITIONAL_COUNT_RATE_";
    static constexpr std::string_view PromotionTime = "PROMOTION_TIME";
    static constexpr std::string_view PromotionWaitTime = "PROMOTION_WAIT_TIME";
    static constexpr std::string_view PromotionWeight = "PROMOTION_WEIGHT";
    static constexpr std::string_view SfxVolume = "SFX_VOLUME";
    static constexpr std::string_view StoreGachaAdsMaxCount = "STORE_GACHA_ADS_MAX_COUNT";
    static constexpr std::string_view StoreGachaTicketMaxAmount = "STORE_GACHA_TICKET_MAX_AMOUNT";
    static constexpr std::string_view UpgradeEarnEvent = "UPGRADE_EARN_EVENT";
    static constexpr std::string_view UpgradeEarnGem = "UPGRADE_EARN_GEM";
    static constexpr std::string_view UpgradeStationAddGrade = "UPGRADE_STATION_ADD_GRADE";
    static constexpr std::string_view WanderingStoreEquipmentUpgradeAbleWeight =
        "WANDERING_STORE_EQUIPMENT_UPGRADE_ABLE_WEIGHT";
    static constexpr std::string_view WanderingStoreRefreshButtonDisableTime =
        "WANDERING_STORE_REFRESH_BUTTON_DISABLE_TIME";
    // Differs from the next key only by BUTTON_; they are two separate rows, and mixing them up
    // still compiles.
    static constexpr std::string_view WanderingStoreRefreshButtonInterval = "WANDERING_STORE_REFRESH_BUTTON_INTERVAL";
    static constexpr std::string_view WanderingStoreRefreshInterval = "WANDERING_STORE_REFRESH_INTERVAL";

    // The single job type names an employee's look is keyed by, upper-cased as the keys write them.
    static constexpr std::array<std::string_view, 4> EmployeeJobTypeNames{"NONE", "CASHDESK", "SERVE", "MAKE"};

    // "EMPLOYEE_CHARACTER_NUMBER_" + an upper-cased single job type name ("SERVE").
    static std::string EmployeeCharacterNumber(std::string_view upperJobTypeName) {
        // The name is appended as given, not upper-cased here: "MAKE" gives
        // "EMPLOYEE_CHARACTER_NUMBER_MAKE", while "Make" would give a different key. Both views
        // are turned into strings first because the result must own its text.
        return std::string(EmployeeCharacterNumberPrefix) + std::string(upperJobTypeName);
    }

    // "PRODUCT_ORDER_ADDITIONAL_COUNT_RATE_{n}", n from 1 to the length of a stage's order-count weights - 1.
    static std::string ProductOrderAdditionalCountRate(int n) {
        // The number is written in plain decimal without padding, so 2 gives
        // "PRODUCT_ORDER_ADDITIONAL_COUNT_RATE_2". The range of n is not checked: a value outside
        // it still gives a key, and the lookup then reports that key as missing.
        return std::string(ProductOrderAdditionalCountRatePrefix) + std::to_string(n);
    }

    // Every fixed key above, for checking a constants table; the built keys depend on the stages and job types.
    static constexpr std::array<std::string_view, 36> FixedKeys{
        AdsCoinRevenueShowButtonDuration,
        AdsCoinRevenueShowFirstEnter,
        AdsCoinRevenueShowInterval,
        AdsCoinRevenueShowProductUpgradeCount,
        AdsCoinRevenueShowShopUpgradeCount,
        BgmVolume,
        CoinBoosterAdditionalSeconds,
        CoinBoosterMaxSeconds,
        CustomerEatTimeBase,
        CustomerMovementSpeedBase,
        CustomerOrderTimeBase,
        CustomerSpawnDelayBase,
        CustomerSpawnDelayCashDesk,
        CustomerSpawnDelayTable,
        CustomerSpecialSpawnWeight,
        EmployeeCharacterNumberMain,
        EmployeeCharacterNumberAll,
        EmployeeMovementSpeedBase,
        LastPlayableStageKey,
        MaxDisplayMainPackageCount,
        OfflineRevenueMaxTime,
        OfflineRevenueMinTime,
        PathFinderDiagonalWeight,
        PromotionTime,
        PromotionWaitTime,
        PromotionWeight,
        SfxVolume,
        StoreGachaAdsMaxCount,
        StoreGachaTicketMaxAmount,
        UpgradeEarnEvent,
        UpgradeEarnGem,
        UpgradeStationAddGrade,
        WanderingStoreEquipmentUpgradeAbleWeight,
        WanderingStoreRefreshButtonDisableTime,
        WanderingStoreRefreshButtonInterval,
        WanderingStoreRefreshInterval,
    };
};

} // namespace Dataset

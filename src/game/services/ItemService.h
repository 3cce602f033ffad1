#pragma once

#include "foundation/data/RewardData.h"
#include "foundation/util/OrderedMap.h"
#include "game/services/CoolTimeChecker.h"
#include "game/services/CurrencyState.h"
#include "game/services/ItemState.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The player's currencies (a balance per row of the currency table), counted items (any item key) and buff timers.
// Every grant of the game goes through AddRewards, which hands each reward to the service that owns its kind.
// Each currency or item change stores its whole collection, "Currencies" or "Items", at once.
//
// States are shared: a screen may keep one across frames, and a later Initialize replaces the maps without
// pulling a state from under it.
class ItemService {
public:
    // Insertion-ordered: currency-table order, and items in order of first use, as they are stored and listed.
    using CurrencyMap = Utils::OrderedMap<std::string, std::shared_ptr<CurrencyState>>;
    using ItemMap = Utils::OrderedMap<std::string, std::shared_ptr<ItemState>>;

    ItemService() = delete;

    // Loads the currencies, the items and the buff timers from the store; runs on every main-scene entry.
    static void Initialize();
    // Ticks the buff timers; the root context calls it every frame.
    static void Update();

    // Grants every reward in order, after checking them all: one reward that names nothing (an unknown currency,
    // customer, uniform or equipment key, a grade without that merge step, a negative amount) grants nothing at
    // all and answers false, so a bad table row can neither half-grant nor take. Rewards of an unknown type are
    // logged and passed over, the others granted.
    static bool AddRewards(std::span<const Dataset::RewardData> rewards);
    // Whether AddRewards would take the reward; logs why not.
    static bool CanAddReward(const Dataset::RewardData& reward);

    // False for a currency that is not in the table and for a negative amount.
    static bool CanPayCurrency(std::string_view currencyKey, std::int32_t amount);
    // Takes the amount when CanPayCurrency; otherwise logs "Please Check CanPay" and changes nothing.
    static bool PayCurrency(std::string_view currencyKey, std::int32_t amount);
    // Null for a key that is not in the currency table.
    static std::shared_ptr<CurrencyState> GetCurrencyState(std::string_view currencyKey);

    // The record of the key, made with 0 (and not stored) on first use. Null, with an error line, for an empty key.
    static std::shared_ptr<ItemState> GetItemState(std::string_view itemKey);
    static bool CanUseItem(std::string_view itemKey, std::int32_t amount);
    // Lowers the count when CanUseItem; otherwise logs "Please Check CanUse" and changes nothing, so a count
    // never goes below 0.
    static bool UseItem(std::string_view itemKey, std::int32_t amount);

    static const CurrencyMap& CurrencyByKey();
    static const ItemMap& ItemByKey();
    static ::CoolTimeChecker& CoolTimeChecker();

    // Store the whole collection; the states call these after each change.
    static void SaveCurrencies();
    static void SaveItems();

    // Back to the empty state of first use (process reset: tests, a new run). Stored values are untouched.
    static void Reset();

    // amount + delta, held at the int32 bounds: balances saturate rather than wrap into a negative amount.
    static std::int32_t SaturatingAdd(std::int32_t amount, std::int64_t delta);
};

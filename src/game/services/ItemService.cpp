/*
 * Holds currency balances and item counts in one process-wide state, and turns reward records into
 * changes to it or to the equipment, user and uniform services. AddRewards takes two passes:
 * CheckReward judges the whole batch, then Grant applies it, so their two switches must cover the
 * same reward types. Spending likewise asks a Can method first and then lowers the shared record.
 * Initialize rebuilds both maps from the store and writes the merged result back. Most methods
 * reach the state through Service::Loaded(), while Initialize and Reset use Current() so that they
 * don't trigger a load themselves.
 */
#include "game/services/ItemService.h"

#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "foundation/data/CurrencyInfoGameData.h"
#include "foundation/data/EquipmentGrade.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "foundation/data/UniformInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/services/EquipmentService.h"
#include "game/services/ServiceState.h"
#include "game/services/UniformService.h"
#include "game/services/UserService.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using Dataset::RewardData;
using Dataset::RewardType;

// The stored form of one currency or item: {"key": ..., "amount": ...}.
struct StoredAmount {
    std::string key;
    std::int32_t amount = 0;

    static const engine::FieldList<StoredAmount>& Fields() {
        static const auto list =
            engine::FieldList<StoredAmount>().Add("key", &StoredAmount::key).Add("amount", &StoredAmount::amount);
        return list;
    }
};

// One instance lives for the whole process. The name and meaning of loaded are fixed by
// ServiceState, which calls Initialize for as long as it is false.
struct State {
    bool loaded = false;
    ItemService::CurrencyMap currencies;
    // Stored balances of currencies the table no longer has: written back with the others, so a content fault
    // loses no one's balance.
    std::vector<StoredAmount> currenciesWithoutRow;
    ItemService::ItemMap items;
    CoolTimeChecker coolTimeChecker;
};

using Service = ServiceState<State, &ItemService::Initialize>;

// The variable exists for its initializer, which registers the reset during static initialization,
// before anything has to use the service.
[[maybe_unused]] const bool registered = engine::Runtime::RegisterReset("ItemService", [] { ItemService::Reset(); });

// Refuse blocks the whole batch, while PassOver lets the other rewards through and leaves the
// logging to Grant.
enum class Check { Grant, PassOver, Refuse };

// Zero is accepted, so a reward of 0 passes the check and is granted without changing the balance.
bool HasNoNegativeAmount(const RewardData& reward) {
    if (reward.amount < 0) {
        engine::Log::Error("AddRewards: '{}' has the negative amount {}; a reward never takes", reward.key,
                           reward.amount);
        return false;
    }
    return true;
}

// Decides without granting anything, which lets AddRewards look at a whole batch before the first
// change. Each condition that could make Grant do nothing for a currency, item or equipment reward
// has to be caught here, because Grant reports no failure to its caller. A new reward type needs a
// case in both functions; without one here it ends as PassOver.
Check CheckReward(const RewardData& reward) {
    switch (reward.type) {
        case RewardType::Currency:
            if (!HasNoNegativeAmount(reward)) {
                return Check::Refuse;
            }
            if (ItemService::CurrencyByKey().find(reward.key) == ItemService::CurrencyByKey().end()) {
                engine::Log::Error("AddRewards: no currency '{}' in the currency table", reward.key);
                return Check::Refuse;
            }
            return Check::Grant;
        case RewardType::Item:
            // Any item key counts, with or without a row in the item table.
            if (!HasNoNegativeAmount(reward)) {
                return Check::Refuse;
            }
            if (reward.key.empty()) {
                engine::Log::Error("AddRewards: an item reward without a key");
                return Check::Refuse;
            }
            return Check::Grant;
        case RewardType::Equipment: {
            // The key carries the grade and merge count as well: "K_Rare_2" is checked as key "K",
            // grade Rare, merge count 2. The reward's amount is not read for equipment, so one
            // record gives one piece.
            const std::optional<EquipmentService::RewardKey> piece = EquipmentService::ParseRewardKey(reward.key);
            return piece && EquipmentService::CanAdd(piece->key, piece->grade, piece->upgradeCount) ? Check::Grant
                                                                                                    : Check::Refuse;
        }
        case RewardType::Customer:
            if (!Dataset::SpecialCustomerInfoGameData::HasValue(reward.key)) {
                engine::Log::Error("AddRewards: no special customer '{}' in the special-customer table", reward.key);
                return Check::Refuse;
            }
            // The owned customers are stored joined with "_"; the account service refuses a key that holds one.
            if (reward.key.find('_') != std::string::npos) {
                engine::Log::Error("AddRewards: special customer '{}' holds the separator '_'", reward.key);
                return Check::Refuse;
            }
            // One owned already is no fault of the reward: the account service logs it and keeps the one it has.
            return Check::Grant;
        case RewardType::Uniform:
            // Owning the uniform already is not checked, so a repeat does not block the batch;
            // UniformService::Add logs it and leaves the list as it was.
            if (!Dataset::UniformInfoGameData::HasValue(reward.key)) {
                engine::Log::Error("AddRewards: no uniform '{}' in the uniform table", reward.key);
                return Check::Refuse;
            }
            return Check::Grant;
    }
    return Check::PassOver;
}

// Expects a reward that CheckReward did not refuse. The null and empty tests only guard the
// dereference, and results of the other services are dropped, so a uniform owned already still
// leaves AddRewards answering true.
void Grant(const RewardData& reward) {
    switch (reward.type) {
        case RewardType::Currency:
            if (std::shared_ptr<CurrencyState> currency = ItemService::GetCurrencyState(reward.key)) {
                currency->IncreaseAmount(reward.amount);
            }
            return;
        case RewardType::Item:
            if (std::shared_ptr<ItemState> item = ItemService::GetItemState(reward.key)) {
                item->IncreaseAmount(reward.amount);
            }
            return;
        case RewardType::Equipment:
            if (const std::optional<EquipmentService::RewardKey> piece = EquipmentService::ParseRewardKey(reward.key)) {
                EquipmentService::Add(piece->key, piece->grade, piece->upgradeCount);
            }
            return;
        case RewardType::Customer:
            UserService::UnlockCustomer(reward.key);
            return;
        case RewardType::Uniform:
            UniformService::Add(reward.key);
            return;
    }
    // Every case above returns, so only a type without a case gets here, which is what CheckReward
    // answers with PassOver.
    engine::Log::Error("Please Add Type {} ItemService/AddRewards", static_cast<int>(reward.type));
}

// Serves both maps and keeps their iteration order, so the stored array lists the entries in the
// order the maps hold them.
template <class Map> std::vector<StoredAmount> StoredForm(const Map& map) {
    std::vector<StoredAmount> stored;
    stored.reserve(map.size());
    for (const auto& [key, state] : map) {
        stored.push_back({key, state->Amount()});
    }
    return stored;
}

} // namespace

// The bounds are 64-bit, so subtracting an int32 amount from them cannot overflow. With amount
// 2147483640 and delta 10 the room left is 7, and 10 > 7 gives 2147483647. With amount 5 and delta
// -20 neither test holds and the result is -15.
std::int32_t ItemService::SaturatingAdd(std::int32_t amount, std::int64_t delta) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // Compared before adding, so no delta at all can overflow the sum.
    if (delta > highest - amount) {
        return static_cast<std::int32_t>(highest);
    }
    if (delta < lowest - amount) {
        return static_cast<std::int32_t>(lowest);
    }
    return static_cast<std::int32_t>(amount + delta);
}

// Currencies start from the table, one record at 0 per row, and the stored amounts are added on
// top, so a row new to the table appears with 0. The flag is set first because GetItemState and
// the two Save calls below go through Loaded(), which would otherwise enter Initialize again.
void ItemService::Initialize() {
    State& state = Service::Current();
    state.loaded = true;

    state.currencies.clear();
    state.currenciesWithoutRow.clear();
    for (const Dataset::CurrencyInfoGameData& row : Dataset::CurrencyInfoGameData::All()) {
        state.currencies.emplace(row.key, std::make_shared<CurrencyState>(row.key, 0));
    }
    if (std::optional<std::vector<StoredAmount>> stored =
            SaveManager::GetArray<StoredAmount>(Const::Save::Currencies)) {
        for (const StoredAmount& entry : *stored) {
            const auto it = state.currencies.find(entry.key);
            if (it != state.currencies.end()) {
                // Added rather than assigned, so a key stored twice with 5 and 7 ends as one
                // balance of 12. The field is written directly because IncreaseAmount would store
                // the collection halfway through the loop, before the remaining entries are
                // merged.
                it->second->amount = SaturatingAdd(it->second->amount, entry.amount);
                continue;
            }
            engine::Log::Warning("ItemService: stored currency '{}' is not in the currency table; it is kept",
                                 entry.key);
            auto kept = std::find_if(state.currenciesWithoutRow.begin(), state.currenciesWithoutRow.end(),
                                     [&](const StoredAmount& other) { return other.key == entry.key; });
            if (kept == state.currenciesWithoutRow.end()) {
                state.currenciesWithoutRow.push_back(entry);
            } else {
                kept->amount = SaturatingAdd(kept->amount, entry.amount);
            }
        }
        // Writes the merged form back: repeated keys folded into one entry, table currencies first
        // and those without a row after them. With nothing stored yet this is skipped, so a first
        // run writes no currencies here.
        SaveCurrencies();
    }

    state.items.clear();
    if (std::optional<std::vector<StoredAmount>> stored = SaveManager::GetArray<StoredAmount>(Const::Save::Items)) {
        for (const StoredAmount& entry : *stored) {
            // Makes the record on the first entry of a key and finds it again on a repeat. An
            // entry with an empty key gets null, is skipped, and is gone from the store after
            // SaveItems.
            if (std::shared_ptr<ItemState> item = GetItemState(entry.key)) {
                item->amount = SaturatingAdd(item->amount, entry.amount);
            }
        }
        SaveItems();
    }

    state.coolTimeChecker.Init();
}

void ItemService::Update() {
    Service::Loaded().coolTimeChecker.Update();
}

// Stricter than AddRewards for a type without a case: PassOver answers false here, while
// AddRewards still returns true for a batch that holds one.
bool ItemService::CanAddReward(const Dataset::RewardData& reward) {
    Service::Loaded();
    return CheckReward(reward) == Check::Grant;
}

// True means that no reward was refused, not that each one changed something; an empty span also
// answers true. The second loop must not start before the first has finished, or a bad last record
// would leave the earlier ones granted.
bool ItemService::AddRewards(std::span<const Dataset::RewardData> rewards) {
    Service::Loaded();
    bool acceptable = true;
    for (const RewardData& reward : rewards) {
        // Every record is checked, so the log names each bad one.
        if (CheckReward(reward) == Check::Refuse) {
            acceptable = false;
        }
    }
    if (!acceptable) {
        engine::Log::Error("AddRewards: nothing of these {} rewards is granted", rewards.size());
        return false;
    }
    for (const RewardData& reward : rewards) {
        Grant(reward);
    }
    return true;
}

// Only looks up and never adds, unlike GetItemState, because the table alone decides which
// currencies exist.
std::shared_ptr<CurrencyState> ItemService::GetCurrencyState(std::string_view currencyKey) {
    const CurrencyMap& currencies = Service::Loaded().currencies;
    const auto it = currencies.find(std::string(currencyKey));
    return it != currencies.end() ? it->second : nullptr;
}

bool ItemService::CanPayCurrency(std::string_view currencyKey, std::int32_t amount) {
    const std::shared_ptr<CurrencyState> currency = GetCurrencyState(currencyKey);
    if (currency == nullptr) {
        engine::Log::Error("ItemService: no currency '{}' in the currency table", currencyKey);
        return false;
    }
    // An amount of 0 can be paid from a balance of 0. The sign test matters because a negative
    // amount would pass the comparison and then raise the balance when decreased.
    return amount >= 0 && currency->Amount() >= amount;
}

bool ItemService::PayCurrency(std::string_view currencyKey, std::int32_t amount) {
    if (!CanPayCurrency(currencyKey, amount)) {
        engine::Log::Error("Please Check CanPay: {} of '{}'", amount, currencyKey);
        return false;
    }
    // The lookup cannot give null here, since CanPayCurrency has just found the same key.
    GetCurrencyState(currencyKey)->DecreaseAmount(amount);
    return true;
}

// The returned record is the one in the map, so a change through it is seen by every other holder.
// Asking for an unknown key adds a record at 0, which the next SaveItems writes along with the
// rest.
std::shared_ptr<ItemState> ItemService::GetItemState(std::string_view itemKey) {
    if (itemKey.empty()) {
        engine::Log::Error("ItemService: an item without a key");
        return nullptr;
    }
    ItemMap& items = Service::Loaded().items;
    const std::string key(itemKey);
    const auto it = items.find(key);
    if (it != items.end()) {
        return it->second;
    }
    return items.emplace(key, std::make_shared<ItemState>(key, 0)).first->second;
}

// Goes through GetItemState, so even this question creates the record of a key not seen before.
bool ItemService::CanUseItem(std::string_view itemKey, std::int32_t amount) {
    const std::shared_ptr<ItemState> item = GetItemState(itemKey);
    return item != nullptr && amount >= 0 && item->Amount() >= amount;
}

bool ItemService::UseItem(std::string_view itemKey, std::int32_t amount) {
    if (!CanUseItem(itemKey, amount)) {
        engine::Log::Error("Please Check CanUse: {} of '{}'", amount, itemKey);
        return false;
    }
    // Using 0 succeeds without touching the record, so no store is triggered for it.
    if (amount > 0) {
        GetItemState(itemKey)->DecreaseAmount(amount);
    }
    return true;
}

const ItemService::CurrencyMap& ItemService::CurrencyByKey() {
    return Service::Loaded().currencies;
}

const ItemService::ItemMap& ItemService::ItemByKey() {
    return Service::Loaded().items;
}

CoolTimeChecker& ItemService::CoolTimeChecker() {
    return Service::Loaded().coolTimeChecker;
}

void ItemService::SaveCurrencies() {
    const State& state = Service::Loaded();
    std::vector<StoredAmount> stored = StoredForm(state.currencies);
    // Without this the kept balances would vanish from the store at the first currency change, as
    // SetArray is given the full list.
    stored.insert(stored.end(), state.currenciesWithoutRow.begin(), state.currenciesWithoutRow.end());
    SaveManager::SetArray(Const::Save::Currencies, stored);
}

void ItemService::SaveItems() {
    SaveManager::SetArray(Const::Save::Items, StoredForm(Service::Loaded().items));
}

// Clearing the flag makes the next access through Loaded() read the store again. Records still
// held by others stay alive, but are no longer the ones in the maps.
void ItemService::Reset() {
    State& state = Service::Current();
    state.loaded = false;
    state.currencies.clear();
    state.currenciesWithoutRow.clear();
    state.items.clear();
    state.coolTimeChecker.Reset();
}

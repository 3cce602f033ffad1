#pragma once

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Utils {

// Every weighted random choice of the game: gacha pools, the product a customer orders and how many, the
// wandering store's offers and discounts. One uniform draw r in [0, 1] per pick (none for a single entry);
// entries are walked by ascending weight, ties in their given order, and the first whose running share of the
// total reaches r is chosen, so the order of the list never changes the odds.
//
// Two points where a plain walk goes wrong are closed: an entry of weight 0 is never chosen by a draw (a draw of
// exactly 0 would otherwise pick it), and a draw of exactly 1 that float rounding leaves just above the last
// running sum picks the last entry rather than nothing. A pick gives nothing only for an empty list or a list
// without a positive weight. Negative weights count as 0.
class WeightRandom {
public:
    WeightRandom() = delete;

    template <class T> class WeightData {
    public:
        WeightData(T value, std::function<int(const T&)> getter)
            : data(std::move(value)), weightGetter(std::move(getter)) {}

        T data;
        std::function<int(const T&)> weightGetter;

        // Read through the getter every time, so a weight that changes (a station's level) is seen.
        int Weight() const { return weightGetter ? weightGetter(data) : 0; }
    };

    // One wandering-store offer as drawn: the slot's row key, the chosen pool entry's id and the discount rate.
    struct WanderingStoreDraw {
        std::int32_t indexKey = 0;
        std::string poolId;
        float discountRate = 0;
    };

    // The chosen entry's data, or T{} (null for pointers) when nothing can be chosen.
    template <class T> static T GetRandom(const std::vector<WeightData<T>>& entries) {
        if (entries.size() == 1) {
            return entries.front().data;
        }
        return Pick(entries, engine::Random::Value());
    }

    // GetRandom with the draw given, for callers (and tests) that draw themselves.
    template <class T> static T Pick(const std::vector<WeightData<T>>& entries, float r) {
        if (entries.size() == 1) {
            return entries.front().data;
        }
        const std::optional<std::size_t> index = PickIndex(Weights(entries), r);
        return index ? entries[*index].data : T{};
    }

    // A pick over table records by their `weight`: the chosen record, or null.
    template <class Row> static const Row* GetRandomRow(const std::vector<Row>& rows) {
        if (rows.size() == 1) {
            return &rows.front();
        }
        std::vector<int> weights;
        weights.reserve(rows.size());
        for (const Row& row : rows) {
            weights.push_back(static_cast<int>(row.weight));
        }
        const std::optional<std::size_t> index = PickIndex(weights, engine::Random::Value());
        return index ? &rows[*index] : nullptr;
    }

    // A reward pool group's outcome (its `rewardPoolDatas` by `weight`), or null.
    template <class Group> static auto GetRandomRewardPool(const Group& groupInfo) {
        return GetRandomRow(groupInfo.rewardPoolDatas);
    }

    // A custom weight pool's entry (its `poolDatas` by `weight`; the caller reads `value`), or null.
    template <class Pool> static auto GetRandomCustomPool(const Pool& info) { return GetRandomRow(info.poolDatas); }

    // A wandering-store slot's offer: an entry of its `itemPoolDatas` by `weight`, with a discount drawn from the
    // custom weight pool its `discountPoolKey` names (PoolTable::Get looks it up), or none. A slot without a
    // positive weight gives none, and a discount pool that is missing or empty gives no discount, each with a log
    // line, so one bad row costs one offer or its discount rather than the store.
    template <class PoolTable, class Slot>
    static std::optional<WanderingStoreDraw> GetWanderingStoreItemState(const Slot& info) {
        const auto* item = GetRandomRow(info.itemPoolDatas);
        if (item == nullptr) {
            engine::Log::Error("WeightRandom: wandering store slot {} has no offer with a positive weight", info.key);
            return std::nullopt;
        }
        float discountRate = 0;
        if (!item->discountPoolKey.empty()) {
            const auto* pool = PoolTable::Get(item->discountPoolKey);
            const auto* chosen = pool != nullptr ? GetRandomCustomPool(*pool) : nullptr;
            if (chosen != nullptr) {
                discountRate = chosen->value;
            } else {
                engine::Log::Error("WeightRandom: discount pool '{}' of wandering store slot {} gives no rate; the "
                                   "offer has no discount",
                                   item->discountPoolKey, info.key);
            }
        }
        return WanderingStoreDraw{static_cast<std::int32_t>(info.key), item->id, discountRate};
    }

    // The index chosen from these weights by the draw r, or none. Exposed for the picks above.
    static std::optional<std::size_t> PickIndex(const std::vector<int>& weights, float r) {
        std::int64_t total = 0;
        for (int weight : weights) {
            total += std::max(weight, 0);
        }
        if (total <= 0) {
            return std::nullopt;
        }
        std::vector<std::size_t> order(weights.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return weights[a] < weights[b]; });
        float runningSum = 0;
        std::optional<std::size_t> last;
        for (std::size_t index : order) {
            if (weights[index] <= 0) {
                continue;
            }
            runningSum += static_cast<float>(weights[index]) / static_cast<float>(total);
            last = index;
            if (runningSum >= r) {
                return index;
            }
        }
        return last;
    }

private:
    template <class T> static std::vector<int> Weights(const std::vector<WeightData<T>>& entries) {
        std::vector<int> weights;
        weights.reserve(entries.size());
        for (const WeightData<T>& entry : entries) {
            weights.push_back(entry.Weight());
        }
        return weights;
    }
};

} // namespace Utils

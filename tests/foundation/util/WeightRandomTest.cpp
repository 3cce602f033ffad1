/*
 * Pins down the weighted choice at its boundaries and then through the picks built on it. Pick
 * takes the draw r as an argument, so a test can name the exact point between 0 and 1, while
 * GetRandom takes it from engine::Random, whose state the tests save and compare. Entries carry a
 * weight function rather than a number, so a change to a weight shows at the next pick. The last
 * tests use small row types in place of the game tables.
 */
#include "foundation/util/WeightRandom.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/data/StageProductData.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Utils {
namespace {

using Entries = std::vector<WeightRandom::WeightData<std::string>>;

// Each function captures its weight by value, so the entries stay usable after pairs is gone, as
// with the temporaries the tests pass in.
Entries Weighted(const std::vector<std::pair<std::string, int>>& pairs) {
    Entries entries;
    for (const auto& [label, weight] : pairs) {
        entries.emplace_back(label, [weight](const std::string&) { return weight; });
    }
    return entries;
}

class WeightRandomTest : public ::testing::Test {
protected:
    // A fixed seed gives the tests that draw through GetRandom the same numbers on every run.
    void SetUp() override { engine::Random::InitState(7); }
};

TEST_F(WeightRandomTest, DrawsAreWalkedByAscendingWeight) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> weights;
        float r;
        std::string chosen;
    };
    // Weights 1 and 3 total 4, so the lighter entry's share ends at 1/4 = 0.25: r = 0.25 still
    // chooses "one" and 0.2501 moves on to "three". The reversed lists expect the same answers
    // because the walk goes by weight. At r = 0 even a running share of 0 would reach r, so an
    // entry of weight 0 has to be left out explicitly.
    const std::vector<Case> cases{
        {"the first share reaches r exactly", {{"one", 1}, {"three", 3}}, 0.25f, "one"},
        {"just past the first share", {{"one", 1}, {"three", 3}}, 0.2501f, "three"},
        {"sequence order does not decide", {{"three", 3}, {"one", 1}}, 0.25f, "one"},
        {"sequence order does not decide, past", {{"three", 3}, {"one", 1}}, 0.2501f, "three"},
        {"ties keep their sequence order", {{"a", 2}, {"b", 2}}, 0.5f, "a"},
        {"ties, second half", {{"a", 2}, {"b", 2}}, 0.5001f, "b"},
        {"r = 0 takes the lightest", {{"heavy", 9}, {"light", 1}}, 0.0f, "light"},
        {"r = 1 takes the heaviest", {{"heavy", 9}, {"light", 1}}, 1.0f, "heavy"},
        {"a weight-0 entry is never drawn, even at r = 0", {{"off", 0}, {"on", 5}, {"also", 5}}, 0.0f, "on"},
        {"negative weights count as 0", {{"bad", -4}, {"good", 1}, {"fine", 1}}, 0.0f, "good"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeightRandom::Pick(Weighted(c.weights), c.r), c.chosen) << c.name;
    }
}

TEST_F(WeightRandomTest, TheOddsDoNotDependOnTheListOrder) {
    std::vector<std::pair<std::string, int>> weights{{"a", 5}, {"b", 1}, {"c", 3}, {"d", 3}, {"e", 8}};
    const Entries reference = Weighted(weights);
    std::reverse(weights.begin(), weights.end());
    // The reversed list is e, d, c, b, a, and the swap makes it e, b, c, d, a. Equal weights fall
    // back to list order, so without the swap the draws between 1/20 and 7/20, the shares of c and
    // d, would give different answers.
    std::swap(weights[1], weights[3]); // c and d keep their relative order
    const Entries shuffled = Weighted(weights);
    for (int step = 0; step <= 1000; ++step) {
        const float r = static_cast<float>(step) / 1000.0f;
        EXPECT_EQ(WeightRandom::Pick(reference, r), WeightRandom::Pick(shuffled, r)) << "r = " << r;
    }
}

// Twelve equal weights add up, in float, to just under 1: a draw of exactly 1 used to choose nothing, and a
// customer without a product has nothing to order.
TEST_F(WeightRandomTest, ADrawOfOneNeverFallsOffTheEnd) {
    std::vector<std::pair<std::string, int>> weights;
    float sum = 0;
    for (int i = 0; i < 12; ++i) {
        weights.emplace_back("p" + std::to_string(i), 1);
        sum += 1.0f / 12.0f;
    }
    // If the twelve shares rounded to 1 or more, the walk would reach r = 1 by itself and the
    // check below would prove nothing.
    ASSERT_LT(sum, 1.0f) << "the case needs a float sum below 1";
    // All weights are equal, so list order decides and the last entry takes whatever rounding
    // leaves over.
    EXPECT_EQ(WeightRandom::Pick(Weighted(weights), 1.0f), "p11");
}

TEST_F(WeightRandomTest, NothingToChooseGivesTheDefault) {
    EXPECT_EQ(WeightRandom::GetRandom(Entries{}), "");
    // Unlike a single entry given to GetRandom, which is chosen even at weight 0, two entries of
    // weight 0 leave nothing to draw from.
    EXPECT_EQ(WeightRandom::Pick(Weighted({{"a", 0}, {"b", 0}}), 0.5f), "") << "a total of 0";
    std::vector<WeightRandom::WeightData<const int*>> pointers;
    EXPECT_EQ(WeightRandom::GetRandom(pointers), nullptr);
}

TEST_F(WeightRandomTest, ASingleEntryIsChosenWithoutADraw) {
    const engine::Random::State before = engine::Random::GetState();
    EXPECT_EQ(WeightRandom::GetRandom(Weighted({{"only", 0}})), "only");
    EXPECT_EQ(engine::Random::GetState(), before) << "a single entry draws nothing";
}

TEST_F(WeightRandomTest, GetRandomDrawsOnceFromTheEngineSource) {
    const Entries entries = Weighted({{"one", 1}, {"three", 3}});
    for (int i = 0; i < 20; ++i) {
        const engine::Random::State before = engine::Random::GetState();
        const float r = engine::Random::Value();
        const engine::Random::State after = engine::Random::GetState();
        // Rewinding to the state before Value() makes GetRandom see the same r, so its choice can
        // be compared with Pick's. The end state must then match too, which catches an extra or a
        // missing draw.
        engine::Random::SetState(before);
        EXPECT_EQ(WeightRandom::GetRandom(entries), WeightRandom::Pick(entries, r));
        EXPECT_EQ(engine::Random::GetState(), after) << "one draw per pick";
    }
}

TEST_F(WeightRandomTest, TheWeightIsReadAtEveryPick) {
    int level = 0;
    Entries entries;
    entries.emplace_back("low", [](const std::string&) { return 1; });
    // Captured by reference, so the assignment to level below reaches the entry without rebuilding
    // the list. At level 0 only "low" can be drawn; at 3 the shares are 1/4 and 3/4, and r = 1
    // falls to "levelled".
    entries.emplace_back("levelled", [&level](const std::string&) { return level; });
    EXPECT_EQ(WeightRandom::Pick(entries, 1.0f), "low");
    level = 3;
    EXPECT_EQ(entries[1].Weight(), 3);
    EXPECT_EQ(WeightRandom::Pick(entries, 1.0f), "levelled");
}

TEST_F(WeightRandomTest, AStageProductIsWeighedByItsRow) {
    Dataset::StageProductData burger;
    burger.key = "burger";
    burger.weight = 0;
    Dataset::StageProductData cola;
    cola.key = "cola";
    cola.weight = 4;
    std::vector<WeightRandom::WeightData<const Dataset::StageProductData*>> products{burger.ToWeightData(),
                                                                                     cola.ToWeightData()};
    EXPECT_EQ(products[1].data, &cola);
    EXPECT_EQ(products[1].Weight(), 4);
    EXPECT_EQ(WeightRandom::Pick(products, 0.0f), &cola) << "a product of weight 0 is never ordered";
    // The entries were made while this weight was 0, yet the next pick sees 4: they refer to the
    // rows, which must therefore outlive them. Both shares are now 4/8, so r = 0.5 is just reached
    // by the first, burger.
    burger.weight = 4;
    EXPECT_EQ(WeightRandom::Pick(products, 0.5f), &burger) << "ties by list order";
}

// Rows of the tables' shape, standing in for the reward-pool, weight-pool and wandering-store tables.
struct RewardPool {
    std::string key;
    int weight = 0;
};
// The picks work on these local types by member name, so renaming a member here breaks the match
// with WeightRandom.
struct RewardPoolGroup {
    std::vector<RewardPool> rewardPoolDatas;
};
struct WeightedValue {
    float value = 0;
    int weight = 0;
};
struct ValuePool {
    std::string key;
    std::vector<WeightedValue> poolDatas;

    // One map for the whole process: rows set by a test stay until another assignment replaces
    // them.
    static std::map<std::string, ValuePool>& Rows() {
        static std::map<std::string, ValuePool> rows;
        return rows;
    }
    // A hit points into the map and is valid only while that row stays in it; a miss logs an error
    // and gives null.
    static const ValuePool* Get(const std::string& key) {
        auto found = Rows().find(key);
        if (found == Rows().end()) {
            engine::Log::Error("{} is not exist in customWeightPoolInfo table.", key);
            return nullptr;
        }
        return &found->second;
    }
};
struct SlotItem {
    std::string id;
    int weight = 0;
    std::string discountPoolKey;
};
struct Slot {
    int key = 0;
    std::vector<SlotItem> itemPoolDatas;
};

TEST_F(WeightRandomTest, NamedPicksChooseTableRowsByWeight) {
    // Only "rare" has a positive weight, so the result is certain whatever number is drawn.
    RewardPoolGroup group{{{"common", 0}, {"rare", 1}}};
    const RewardPool* pool = WeightRandom::GetRandomRewardPool(group);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->key, "rare");

    ValuePool discounts{"d", {{0.1f, 0}, {0.3f, 2}}};
    const WeightedValue* value = WeightRandom::GetRandomCustomPool(discounts);
    ASSERT_NE(value, nullptr);
    EXPECT_FLOAT_EQ(value->value, 0.3f);

    EXPECT_EQ(WeightRandom::GetRandomRewardPool(RewardPoolGroup{}), nullptr);
}

TEST_F(WeightRandomTest, AWanderingStoreOfferCarriesItsSlotItemAndDiscount) {
    ValuePool::Rows() = {{"half", {"half", {{0.5f, 1}}}}, {"empty", {"empty", {}}}};
    struct Case {
        const char* name;
        std::string discountPoolKey;
        float discount;
        // Null means the log is not checked for this case, not that it must stay empty.
        const char* logged;
    };
    const std::vector<Case> cases{
        {"no pool, no discount", "", 0, nullptr},
        {"a pool gives its rate", "half", 0.5f, nullptr},
        {"a missing pool gives no discount", "gone", 0, "is not exist in customWeightPoolInfo"},
        {"an empty pool gives no discount", "empty", 0, "discount pool 'empty' of wandering store slot 3"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so an error logged by one case cannot satisfy the next.
        engine::LogCapture capture;
        const Slot slot{3, {{"gem", 1, c.discountPoolKey}}};
        const std::optional<WeightRandom::WanderingStoreDraw> draw =
            WeightRandom::GetWanderingStoreItemState<ValuePool>(slot);
        // Stops the test here when there is no offer, since the lines below dereference it.
        ASSERT_TRUE(draw) << c.name;
        EXPECT_EQ(draw->indexKey, 3) << c.name;
        EXPECT_EQ(draw->poolId, "gem") << c.name;
        EXPECT_FLOAT_EQ(draw->discountRate, c.discount) << c.name;
        if (c.logged != nullptr) {
            EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.logged)) << c.name;
        }
    }
}

TEST_F(WeightRandomTest, AWanderingStoreSlotWithoutWeightsGivesNoOffer) {
    engine::LogCapture capture;
    // Both weights are 0, so the whole slot is refused with an error naming its key, where a bad
    // discount pool only costs the discount.
    const Slot slot{4, {{"gem", 0, ""}, {"ticket", 0, ""}}};
    EXPECT_FALSE(WeightRandom::GetWanderingStoreItemState<ValuePool>(slot));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "slot 4 has no offer with a positive weight"));
}

} // namespace
} // namespace Utils

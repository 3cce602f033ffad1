#include "stage/Stage.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/GameFixture.h"
#include "stage/InGameManager.h"
#include "stage/PromotionManager.h"
#include "stage/effects/PoolManager.h"
#include "stage/map/StageMap.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr const char* kStage = "STAGE001001";

class StageTest : public testing_support::GameFixture {
protected:
    // Stage 1 with these stations unlocked at the given levels.
    InGameManager* Enter(const std::map<std::string, int>& levels = {{"coffee", 1}, {"croissant", 1}}) {
        for (const auto& [product, level] : levels) {
            SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey(kStage, product), level);
        }
        LoadMain();
        InGameManager* manager = InGameManager::Instance();
        EXPECT_NE(manager, nullptr);
        return manager;
    }
    static Stage& StageOf(InGameManager& manager) { return *manager.GetStage(); }

    // The shipped stage table with stage 1's order-count weights replaced.
    void UseOrderCountWeights(const std::vector<int>& weights) {
        const std::filesystem::path table = engine::Resources::ContentRoot() / "Tables/json/stageInfo.json";
        nlohmann::json rows = nlohmann::json::parse(std::ifstream(table));
        nlohmann::json& list = rows.is_array() ? rows : rows.begin().value();
        for (nlohmann::json& row : list) {
            if (row.value("key", "") == kStage) {
                row["productOrderCountWeights"] = weights;
            }
        }
        UseContentCopyWith({{"Tables/json/stageInfo.json", rows.dump()}});
    }

    // Shares of the ordered products over many orders.
    static std::map<std::string, double> OrderShares(const Stage& stage, int orders) {
        std::map<std::string, double> shares;
        for (int i = 0; i < orders; ++i) {
            const std::optional<ProductOrderData> order = stage.GetRandomProductOrderData(nullptr);
            if (order) {
                shares[order->Key] += 1.0 / orders;
            }
        }
        return shares;
    }
};

TEST_F(StageTest, TheOrderableProductsAreTheUnlockedStationsInMapOrder) {
    InGameManager* manager = Enter({{"croissant", 3}});
    EXPECT_EQ(StageOf(*manager).GetAvailableProductKeys(), std::vector<std::string>{"croissant"});
    ASSERT_TRUE(manager->ChangeStage(kStage));
    EXPECT_EQ(StageOf(*manager).GetAvailableProductKeys(), std::vector<std::string>{"croissant"})
        << "every entry rebuilds the list rather than adding to it";
    EXPECT_FALSE(StageOf(*manager).IsSelfPickupMode());
}

TEST_F(StageTest, NothingOrderableGivesNoOrder) {
    InGameManager* manager = Enter({});
    EXPECT_EQ(StageOf(*manager).AvailableProductCount(), 0);
    EXPECT_FALSE(StageOf(*manager).GetRandomProductOrderData(nullptr).has_value());
}

// Orders follow the products' weights (coffee 100, croissant 90); with a promotion running, the promotion's draw
// first sends "PROMOTION_WEIGHT" of the orders to its product and the rest are the same weighted picks.
TEST_F(StageTest, OrdersFollowTheWeightsAndARunningPromotion) {
    InGameManager* manager = Enter();
    Stage& stage = StageOf(*manager);
    constexpr int kOrders = 6000;
    const double croissantWeight = 90.0 / 190.0;
    std::map<std::string, double> shares = OrderShares(stage, kOrders);
    EXPECT_NEAR(shares["croissant"], croissantWeight, 0.025);
    EXPECT_NEAR(shares["coffee"], 1 - croissantWeight, 0.025);

    const double promotionWeight = Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::PromotionWeight);
    ASSERT_GT(promotionWeight, 0);
    stage.GetPromotionManager()->SetPromotion("croissant");
    shares = OrderShares(stage, kOrders);
    EXPECT_NEAR(shares["croissant"], promotionWeight + (1 - promotionWeight) * croissantWeight, 0.025);
}

// One promotion key serves every stage, so a restored promotion can name a product this stage does not sell: an
// order for it would wait for a station that is not there, and the customer would never leave.
TEST_F(StageTest, APromotedProductThatIsNotOrderableIsNeverOrdered) {
    SaveManager::SetDateTime(Const::Save::InGame::GetPromotionEndDateKey(kStage), StartTime().AddSeconds(60));
    SaveManager::SetString(Const::Save::InGame::PromotionKey, "burger");
    InGameManager* manager = Enter({{"coffee", 1}});
    Stage& stage = StageOf(*manager);
    ASSERT_TRUE(stage.GetPromotionManager()->IsPromotion("burger")) << "restored at the entry";
    const std::map<std::string, double> shares = OrderShares(stage, 500);
    EXPECT_EQ(shares.size(), 1u);
    EXPECT_DOUBLE_EQ(shares.at("coffee"), 1.0);
}

struct CountCase {
    const char* what;
    std::vector<int> weights;
    int minimum;
    int maximum;
};

class StageOrderCountTest : public StageTest, public ::testing::WithParamInterface<CountCase> {};

// An order for no unit is never served and its customer never leaves: every order asks for at least one.
TEST_P(StageOrderCountTest, AnOrderAsksForAtLeastOneUnit) {
    UseOrderCountWeights(GetParam().weights);
    // At the target level every order count of the row is open.
    InGameManager* manager = Enter({{"coffee", 30}});
    int low = 1000;
    int high = 0;
    for (int i = 0; i < 300; ++i) {
        const std::optional<ProductOrderData> order = StageOf(*manager).GetRandomProductOrderData(nullptr);
        ASSERT_TRUE(order.has_value());
        low = std::min(low, order->Amount);
        high = std::max(high, order->Amount);
    }
    EXPECT_EQ(low, GetParam().minimum);
    EXPECT_EQ(high, GetParam().maximum);
}

INSTANTIATE_TEST_SUITE_P(Weights, StageOrderCountTest,
                         ::testing::Values(CountCase{"NoWeights", {}, 1, 1},
                                           CountCase{"OnlyZeroWeights", {0, 0, 0}, 1, 1},
                                           CountCase{"OneToThreeUnits", {100, 40, 15}, 1, 3}),
                         [](const ::testing::TestParamInfo<CountCase>& param) { return std::string(param.param.what); });

// The loop of an earlier entry must end with it: two loops would spawn twice as often, and the old one would reach
// into the old stage's pool.
TEST_F(StageTest, TheSpawnLoopEndsAtTheNextEntryAndWithTheStage) {
    InGameManager* manager = Enter();
    Stage& stage = StageOf(*manager);
    const engine::Task<> first = stage.SpawnLoop();
    ASSERT_TRUE(first.IsValid());
    StepSeconds(5);
    EXPECT_FALSE(first.IsCompleted()) << "the loop runs for as long as the stage";

    ASSERT_TRUE(manager->ChangeNextStage());
    const engine::Task<> second = stage.SpawnLoop();
    Step();
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_NE(stage.Pool(), nullptr);

    engine::GameObject::Destroy(stage.GetGameObject());
    Step(2);
    EXPECT_TRUE(second.IsCompleted()) << "the loop dies with its stage";
}

} // namespace

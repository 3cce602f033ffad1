#include "stage/CustomerSpawnManager.h"

#include "engine/core/Random.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/resources/PoolType.h"
#include "game/services/UserService.h"
#include "stage/Stage.h"
#include "stage/characters/CustomerBase.h"
#include "stage/characters/SpecialCustomer.h"
#include "stage/effects/PoolFixture.h"
#include "stage/effects/PoolManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The pool's customers are bare customer components of their kind (no model, no tree), so these cases see only
// the choice between kinds and keys.
class CustomerSpawnManagerTest : public stage_testing::PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        StartStage({
            {"Prefabs/Customer/NormalCustomer.json", StandInCustomer("NormalCustomer")},
            {"Prefabs/Customer/SpecialCustomer.json", StandInCustomer("SpecialCustomer")},
        });
        spawner = RunningStage()->GetCustomerSpawnManager();
        ASSERT_NE(spawner, nullptr);
    }
    static std::string StandInCustomer(const std::string& name) {
        return R"({"name": ")" + name + R"(", "components": [{"type": ")" + name + R"("}]})";
    }
    static void Unlock(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            UserService::UnlockCustomer(key);
        }
        ASSERT_EQ(UserService::UnlockedCustomerList().size(), keys.size());
    }
    // The customer goes back to the pool, and a special one off the stage, as a leaving customer does.
    void Leave(CustomerBase* customer) {
        if (auto* special = dynamic_cast<SpecialCustomer*>(customer)) {
            spawner->ReleaseSpecialCustomer(special->GetSpriteNameKey());
        }
        StagePool()->Release(customer);
    }
    static float NormalShare() {
        return Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::CustomerSpecialSpawnWeight);
    }

    CustomerSpawnManager* spawner = nullptr;
};

// One draw r per call: special exactly when w <= r and a collected special customer is not on the stage.
TEST_F(CustomerSpawnManagerTest, TheSpecialDrawComparesTheWeightWithOneDraw) {
    for (const bool collected : {false, true}) {
        SCOPED_TRACE(collected ? "special customers collected" : "none collected");
        if (collected) {
            Unlock({"special001", "special002"});
        }
        int specials = 0;
        for (int i = 0; i < 300; ++i) {
            const engine::Random::State before = engine::Random::GetState();
            const float r = engine::Random::Value();
            engine::Random::SetState(before);
            const bool special = spawner->GetIsSpawnSpecial();
            EXPECT_EQ(special, collected && NormalShare() <= r) << "draw " << r;
            specials += special ? 1 : 0;
        }
        EXPECT_EQ(specials > 0, collected);
    }
}

TEST_F(CustomerSpawnManagerTest, AboutOneCustomerInFiveIsSpecialWhileSomeAreOffTheStage) {
    Unlock({"special001", "special002", "special003"});
    constexpr int kCustomers = 3000;
    int specials = 0;
    for (int i = 0; i < kCustomers; ++i) {
        CustomerBase* customer = spawner->GetCustomer();
        ASSERT_NE(customer, nullptr);
        specials += dynamic_cast<SpecialCustomer*>(customer) != nullptr ? 1 : 0;
        Leave(customer);
    }
    EXPECT_NEAR(static_cast<double>(specials) / kCustomers, 1.0 - NormalShare(), 0.025);
    EXPECT_TRUE(spawner->UsingCustomerKeyList().empty());
}

// A special customer is one character: it is never on the stage twice, and once every collected one is there the
// rest are everyday customers.
TEST_F(CustomerSpawnManagerTest, ASpecialCustomerIsNeverOnTheStageTwice) {
    Unlock({"special001", "special002"});
    SpecialCustomer* first = spawner->GetSpecialCustomer();
    SpecialCustomer* second = spawner->GetSpecialCustomer();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::set<std::string> keys{first->GetSpriteNameKey(), second->GetSpriteNameKey()};
    EXPECT_EQ(keys, (std::set<std::string>{"special001", "special002"}));
    EXPECT_EQ(spawner->GetSpecialCustomer(), nullptr) << "both are on the stage";
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(spawner->GetIsSpawnSpecial());
        CustomerBase* customer = spawner->GetCustomer();
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(dynamic_cast<SpecialCustomer*>(customer), nullptr);
        Leave(customer);
    }

    const std::string back = first->GetSpriteNameKey();
    Leave(first);
    SpecialCustomer* again = spawner->GetSpecialCustomer();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSpriteNameKey(), back) << "the one who left may come again";
    EXPECT_EQ(spawner->UsingCustomerKeyList().size(), 2u);
}

// A special customer that walks out must free its key, or it could never come back to this stage.
TEST_F(CustomerSpawnManagerTest, ASpecialCustomerAtTheExitMayComeAgain) {
    Unlock({"special003"});
    SpecialCustomer* customer = spawner->GetSpecialCustomer();
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(spawner->UsingCustomerKeyList(), std::vector<std::string>{"special003"});
    customer->OnExit();
    EXPECT_TRUE(spawner->UsingCustomerKeyList().empty());
    EXPECT_EQ(StagePool()->AvailableCount(PoolType::SpecialCustomer),
              StagePool()->CreatedCount(PoolType::SpecialCustomer))
        << "back in the pool";
    ASSERT_NE(spawner->GetSpecialCustomer(), nullptr);
}

} // namespace

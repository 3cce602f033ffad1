/*
 * Checks a currency counter that can show either an item balance or the stage's coins. Binding
 * draws the current amount and subscribes to later changes; binding again or disabling the object
 * ends that subscription. The tests change the balance at its source and compare the displayed
 * text, so they cover both the number format and whether the counter is still listening. Coin
 * tests that need a live balance load the main scene first.
 */
#include "ui/popups/CommonCurrencyItem.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/data/TableContainer.h"
#include "foundation/util/DataUtil.h"
#include "game/services/CurrencyState.h"
#include "game/services/ItemService.h"
#include "stage/InGameManager.h"
#include "ui/framework/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

// Item services are initialized after the tables and before a counter is built, so a test can
// fetch the gem state and bind at once.
class CommonCurrencyItemTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(Table::TableContainer::This().Initialize());
        ItemService::Initialize();
        BuildCounter();
    }
    // Returns void because the fatal assertions require it, and hands its result over through the
    // two fields. Calling it again overwrites both pointers without destroying the earlier object.
    void BuildCounter() {
        auto original = engine::Resources::Load<engine::ObjectTemplate>("Prefabs/UI/Common/CommonCurrencyItem");
        ASSERT_NE(original, nullptr);
        counterObject = engine::Instantiate(*original);
        counter = counterObject->GetComponent<UI::CommonCurrencyItem>();
        ASSERT_NE(counter, nullptr);
    }
    std::string Amount() const {
        return counterObject->GetTransform()
            ->Find(":amountText")
            ->GetGameObject()
            ->GetComponent<engine::Text>()
            ->GetText();
    }

    engine::GameObject* counterObject = nullptr;
    UI::CommonCurrencyItem* counter = nullptr;
};

TEST_F(CommonCurrencyItemTest, ShowsTheBalanceWithGroupSeparatorsAndFollowsIt) {
    auto gem = ItemService::GetCurrencyState("gem");
    ASSERT_NE(gem, nullptr);
    // Adding the difference lands on exactly 12345 whatever the starting balance; a start of 45
    // would add 12300.
    gem->IncreaseAmount(12345 - gem->Amount());
    counter->Bind("gem");
    EXPECT_EQ(counter->IconImage()->GetSprite()->name, "gem");
    EXPECT_EQ(Amount(), "12,345");
    gem->IncreaseAmount(1000);
    EXPECT_EQ(Amount(), "13,345");
}

TEST_F(CommonCurrencyItemTest, ListensOnlyBetweenABindAndTheNextDisable) {
    auto gem = ItemService::GetCurrencyState("gem");
    counter->Bind("gem");
    // The second identical bind is deliberate: stacked subscriptions would leave a count of 2
    // below.
    counter->Bind("gem");
    EXPECT_EQ(counter->PendingRemoveActions(), 1u) << "a rebind replaces the subscription";
    const std::string before = Amount();
    counterObject->SetActive(false);
    EXPECT_EQ(counter->PendingRemoveActions(), 0u);
    gem->IncreaseAmount(7);
    EXPECT_EQ(Amount(), before) << "a hidden counter no longer listens";
    counterObject->SetActive(true);
    counter->Bind("gem");
    // The 7 gems added while the counter was hidden show up now, because binding reads the current
    // balance.
    EXPECT_NE(Amount(), before);
    engine::GameObject::Destroy(counterObject);
    // The step comes before the balance change so that the change is announced after the object's
    // teardown.
    Step();
    gem->IncreaseAmount(1); // the destroyed counter's handler is gone; ASan would catch a call into it
}

TEST_F(CommonCurrencyItemTest, CoinCounterHidesItsAddButton) {
    counter->BindCoin();
    EXPECT_EQ(counter->IconImage()->GetSprite()->name, "coin");
    EXPECT_FALSE(counterObject->GetTransform()->Find(":addButton")->GetGameObject()->ActiveSelf());
    // A remove action stands for one live subscription, so zero means that BindCoin subscribed to
    // nothing.
    EXPECT_EQ(counter->PendingRemoveActions(), 0u) << "no stage manager here: nothing to listen to";
}

TEST_F(CommonCurrencyItemTest, CoinCounterFollowsTheStageBalanceInCoinNotation) {
    LoadMain();
    InGameManager* stage = InGameManager::Instance();
    ASSERT_NE(stage, nullptr);
    // Both fields still point at the counter from SetUp until this call replaces them.
    BuildCounter(); // the scene load took the first one away
    counter->BindCoin();
    EXPECT_EQ(Amount(), "1") << "every stage entry starts at one coin";
    stage->IncreaseCoin(1233);
    // 1 + 1233 = 1234 coins, shown in thousands with two decimals and the suffix a.
    EXPECT_EQ(Amount(), "1.23a");
    counter->Bind("gem");
    const std::string gems = Amount();
    stage->IncreaseCoin(1000000);
    EXPECT_EQ(Amount(), gems) << "bound to a currency again, the counter stops following the coins";
    counter->BindCoin();
    // The balance is now 1234 + 1000000 = 1001234, which the counter missed while bound to gems
    // and picks up on binding. The expected text comes from the shared formatter, so this checks
    // the amount and not the notation.
    EXPECT_EQ(Amount(), Utils::DataUtil::ToCoinString(stage->CoinAmount()));
    const std::string before = Amount();
    counterObject->SetActive(false);
    // Large enough to alter the shortened text; a few coins could vanish in the rounding and let
    // the check pass wrongly.
    stage->IncreaseCoin(5000000);
    EXPECT_EQ(Amount(), before) << "hidden, it does not listen";
}

} // namespace

// Customers on the first stage of the shipped content: a whole visit, the order's count and payment, the tree's
// timing, and the seating faults. Customers are taken from the stage's pool as the spawn loop would take them.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "foundation/data/AbilityType.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/CoordinateUtil.h"
#include "foundation/util/Observer.h"
#include "game/GameFixture.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/characters/CharacterRenderer.h"
#include "stage/characters/CustomerBase.h"
#include "stage/characters/CustomerCanvas.h"
#include "stage/characters/CustomerStatManager.h"
#include "stage/characters/SpecialCustomer.h"
#include "stage/effects/PoolManager.h"
#include "stage/jobs/JobController.h"
#include "stage/jobs/ProductState.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CashDesk.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Dataset::AbilityType;

class CustomerVisitTest : public testing_support::GameFixture {
protected:
    // Stage 1 on a fresh install with coffee bought, so customers have something to order. selfPickup turns the
    // layout into a self-pickup one (nobody delivers: the test hands the products over); eatTime replaces the
    // constant.
    InGameManager* Enter(bool selfPickup = false, float eatTime = 0) {
        SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey("STAGE001001", "coffee"), 1);
        std::vector<std::pair<std::string, std::string>> files;
        if (selfPickup) {
            nlohmann::json layout = Read("Tables/stage/STAGE001001.json");
            layout["isSelfPickupMode"] = true;
            files.emplace_back("Tables/stage/STAGE001001.json", layout.dump());
        }
        if (eatTime > 0) {
            nlohmann::json constants = Read("Tables/json/constInfo.json");
            for (nlohmann::json& row : constants) {
                if (row["key"] == "CUSTOMER_EAT_TIME_BASE") {
                    row["value"] = eatTime;
                }
            }
            files.emplace_back("Tables/json/constInfo.json", constants.dump());
        }
        if (!files.empty()) {
            UseContentCopyWith(files);
        }
        LoadMain();
        InGameManager* manager = InGameManager::Instance();
        EXPECT_NE(manager, nullptr);
        if (manager != nullptr && manager->GetStage() != nullptr) {
            // One customer at a time, taken by hand: the spawn loop would send others into the same queue.
            manager->GetStage()->StopSpawning();
        }
        return manager;
    }

    static nlohmann::json Read(const std::string& path) {
        std::ifstream file(std::string(TINDLEBY_CONTENT_DIR) + "/" + path);
        return nlohmann::json::parse(file);
    }

    StageMap& Map() const { return *InGameManager::Instance()->GetStage()->Map(); }
    CashDesk& Desk() const { return *Map().CashDesks().front(); }

    CustomerBase* TakeCustomer() {
        CustomerBase* customer = PoolManager::Current()->GetNormalCustomer(Map().EnterPoint());
        EXPECT_NE(customer, nullptr);
        return customer;
    }

    static bool AnimatorBool(CustomerBase& customer, const char* name) {
        engine::Animator* animator = customer.GetAnimator();
        return animator != nullptr && animator->GetBool(name);
    }

    static const engine::SpriteRenderer* HeadRenderer(CustomerBase& customer) {
        engine::Transform* model = customer.GetTransform()->GetChild(0);
        for (int i = 0; i < model->ChildCount(); ++i) {
            if (model->GetChild(i)->GetGameObject()->Name() == "Head") {
                return model->GetChild(i)->GetGameObject()->GetComponent<engine::SpriteRenderer>();
            }
        }
        return nullptr;
    }

    static int OrderedUnits(const CustomerBase& customer) {
        int units = 0;
        for (const auto& [key, order] : customer.OrderDataByKey()) {
            units += order.Amount;
        }
        return units;
    }
};

// The visit of the overview: queue, order at the head with a chair held, the cashier takes the order, the customer
// sits, its units are made and delivered, each paid at once, and it leaves for the exit and back to the pool. A
// break anywhere leaves a customer in the shop for good.
TEST_F(CustomerVisitTest, AWholeVisitFromTheDoorToPayingAndLeaving) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    PoolManager* pool = PoolManager::Current();
    const int idleBefore = pool->AvailableCount(PoolType::Customer);
    CustomerBase* customer = TakeCustomer();
    ASSERT_NE(customer, nullptr);
    const double balanceBefore = manager->CoinAmount();
    const float receivedBefore = Observer::GetValue(ObserveType::ReceiveProductCount);

    double paid = 0;
    int payments = 0;
    manager->OnChangedCoin().Add([&] {
        ++payments;
        paid = manager->CoinAmount() - balanceBefore;
    });
    Desk().OnStartWait(customer);
    ASSERT_TRUE(StepUntil([&] { return !customer->OrderDataByKey().empty(); }, 1200)) << "never ordered";
    const int ordered = OrderedUnits(*customer);
    EXPECT_GE(ordered, 1);
    EXPECT_EQ(customer->OrderProductCell(), Desk().GetOrderProductCell()) << "orders across the desk first";
    ASSERT_TRUE(StepUntil([&] { return customer->IsOrdered(); }, 1200)) << "the order was never taken";
    EXPECT_TRUE(customer->HasChair());
    EXPECT_TRUE(customer->Canvas()->IsShown(CustomerCanvas::InterfaceType::Order));
    ASSERT_TRUE(StepUntil([&] { return !customer->GetGameObject()->ActiveSelf(); }, 60 * 120))
        << "the customer never left; units still wanted: " << OrderedUnits(*customer);

    EXPECT_TRUE(customer->IsFull());
    EXPECT_FALSE(customer->HasChair());
    EXPECT_EQ(payments, ordered) << "one payment per delivered unit";
    EXPECT_GT(paid, 0);
    EXPECT_DOUBLE_EQ(manager->CoinAmount(), balanceBefore + paid);
    EXPECT_FLOAT_EQ(Observer::GetValue(ObserveType::ReceiveProductCount), receivedBefore + ordered);
    EXPECT_EQ(pool->AvailableCount(PoolType::Customer), idleBefore) << "back in the pool";
    EXPECT_TRUE(Desk().WaitCustomerList().empty());
    for (CustomerTable* table : Map().CustomerTables()) {
        for (CustomerChair* chair : table->ChairList()) {
            EXPECT_TRUE(chair->IsEmpty()) << "a chair left taken";
        }
    }
    EXPECT_FALSE(manager->GetJobController().HasJob());
}

// The bubble counts down as units arrive; a price ability raises each payment; at the last unit the bubble hides
// and, on a desk-and-table stage, the customer walks out with full sprites and no eating wait.
TEST_F(CustomerVisitTest, PaymentAndCountdownPerDeliveredUnit) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    CustomerBase* customer = TakeCustomer();
    ASSERT_NE(customer, nullptr);
    Step();
    Desk().OnStartWait(customer);
    ASSERT_TRUE(StepUntil([&] { return !customer->OrderDataByKey().empty(); }, 1200));
    // Orders straight from the customer: no employee delivers here.
    manager->GetJobController().Init();
    const std::string key = customer->OrderDataByKey().begin()->first;
    const int units = OrderedUnits(*customer);
    engine::Text* count = customer->Canvas()->OrderCountText();
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetText(), std::to_string(units));

    for (int left = units - 1; left >= 0; --left) {
        const double before = manager->CoinAmount();
        const ProductState unit[] = {ProductState(key, 100)};
        customer->ReceiveProducts(unit);
        EXPECT_DOUBLE_EQ(manager->CoinAmount() - before, 100);
        if (left > 0) {
            EXPECT_EQ(count->GetText(), std::to_string(left));
            EXPECT_TRUE(customer->IsWaitingEmployee());
        }
    }
    EXPECT_FALSE(customer->IsWaitingEmployee());
    EXPECT_TRUE(customer->IsFull()) << "desk stage: no eating wait";
    EXPECT_FALSE(customer->Canvas()->IsShown(CustomerCanvas::InterfaceType::Order));
    EXPECT_TRUE(customer->HasPath() || !customer->GetGameObject()->ActiveSelf()) << "on its way out";
}

TEST(CustomerStatManagerTest, PriceAndSpeedAbilities) {
    const CustomerStatManager priced(AbilityType::CUSTOMER_INCREASE_PRICE_RATE, 0.5f);
    EXPECT_DOUBLE_EQ(priced.GetPirce(100), 150);
    EXPECT_DOUBLE_EQ(CustomerStatManager().GetPirce(100), 100);
    const CustomerStatManager other(AbilityType::CUSTOMER_INCREASE_MOVEMENT_SPEED_RATE, 0.5f);
    EXPECT_DOUBLE_EQ(other.GetPirce(100), 100);
}

// An order of no unit is never delivered and its customer never leaves: every count comes out at least one.
TEST_F(CustomerVisitTest, OrderCountsFromTheAbilitiesNeverFallBelowOne) {
    ASSERT_NE(Enter(), nullptr);
    const int optionCount = static_cast<int>(InGameManager::Instance()->StageData()->productOrderCountWeights.size());
    struct Case {
        const char* name;
        AbilityType type;
        float value;
        int drawn;
        int expected;
    };
    const Case cases[] = {
        {"no ability", AbilityType::NONE, 0, 3, 3},
        {"rate 2.7 truncated to 2", AbilityType::CUSTOMER_INCREASE_ORDER_COUNT_RATE, 2.7f, 3, 6},
        {"rate below 1", AbilityType::CUSTOMER_INCREASE_ORDER_COUNT_RATE, 0.5f, 3, 1},
        {"max count", AbilityType::CUSTOMER_MAX_ORDER_COUNT, 0, 1, std::max(optionCount, 1)},
        {"drawn 0", AbilityType::NONE, 0, 0, 1},
        {"price ability leaves the count", AbilityType::CUSTOMER_INCREASE_PRICE_RATE, 0.5f, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CustomerStatManager(c.type, c.value).GetOrderCount(c.drawn), c.expected) << c.name;
    }
}

TEST_F(CustomerVisitTest, MaxOrderCountOnAStageWithoutOrderCountOptionsStillOrdersOne) {
    nlohmann::json stages = Read("Tables/json/stageInfo.json");
    for (nlohmann::json& row : stages) {
        row["productOrderCountWeights"] = nlohmann::json::array();
    }
    UseContentCopyWith({{"Tables/json/stageInfo.json", stages.dump()}});
    SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey("STAGE001001", "coffee"), 1);
    LoadMain();
    ASSERT_NE(InGameManager::Instance(), nullptr);
    EXPECT_EQ(CustomerStatManager(AbilityType::CUSTOMER_MAX_ORDER_COUNT, 0).GetOrderCount(3), 1);
    CustomerBase* customer = TakeCustomer();
    ASSERT_NE(customer, nullptr);
    customer->OrderProduct(customer->Cell());
    EXPECT_EQ(OrderedUnits(*customer), 1);
}

// The walk's end action runs in the frame in which the next state wins, before that state's OnEnter; an end
// action that starts a new walk makes the walk win again on the next frame.
TEST_F(CustomerVisitTest, TreeRunsTheEndOfAWalkBeforeTheNextStateEnters) {
    ASSERT_NE(Enter(), nullptr);
    CustomerBase* customer = TakeCustomer();
    ASSERT_NE(customer, nullptr);
    Step();
    const engine::Vector2Int start = customer->Cell();
    const engine::Vector2Int first = Desk().PathList().back();
    const engine::Vector2Int second = Desk().PathList().front();
    bool moveWasOnAtTheEnd = false;
    bool secondWalkStarted = false;
    customer->Move(first, [&] {
        moveWasOnAtTheEnd = AnimatorBool(*customer, Const::Animation::Move);
        customer->Move(second, [] {});
        secondWalkStarted = customer->IsWalking();
    });
    ASSERT_NE(start, first);
    Step();
    EXPECT_TRUE(AnimatorBool(*customer, Const::Animation::Move)) << "walking from the first frame";
    ASSERT_TRUE(StepUntil([&] { return secondWalkStarted; }, 1200));
    EXPECT_TRUE(moveWasOnAtTheEnd) << "the end action runs before the walk state's exit resets isMove";
    // The arrival frame: the wait state won and entered after the new walk began.
    EXPECT_TRUE(customer->IsWalking());
    EXPECT_FALSE(AnimatorBool(*customer, Const::Animation::Move));
    EXPECT_TRUE(AnimatorBool(*customer, Const::Animation::Idle));
    Step();
    EXPECT_TRUE(AnimatorBool(*customer, Const::Animation::Move)) << "the new walk wins the next frame";
    EXPECT_FALSE(AnimatorBool(*customer, Const::Animation::Idle));
}

// The ordering wait starts in the frame the cashier starts, lasts the order time and ends with EndOrder.
TEST_F(CustomerVisitTest, TheOrderingWaitLastsTheOrderTime) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    CustomerBase* customer = TakeCustomer();
    ASSERT_NE(customer, nullptr);
    Step();
    customer->OrderProduct(customer->Cell());
    manager->GetJobController().Init();
    bool ended = false;
    customer->AddOnEndOrder([&] { ended = true; });
    customer->StartOrder();
    const double started = engine::Time::ScaledTime();
    ASSERT_TRUE(StepUntil([&] { return ended; }, 600));
    const double took = engine::Time::ScaledTime() - started;
    EXPECT_NEAR(took, CustomerBase::GetOrderTime(), 2.5 / 60);
    EXPECT_TRUE(customer->IsOrdered());
    EXPECT_TRUE(customer->IsWaitingEmployee());
}

// Self-pickup: served, the customer eats for the eat time. With 2 s at 60 frames per second the full sprites
// appear on the first frame after the bar has passed 0.7 (about 1.4 s in), and the wait ends when it reaches 1.
TEST_F(CustomerVisitTest, TheEatingWaitShowsFullSpritesPastSeventyPercent) {
    InGameManager* manager = Enter(true, 2.0f);
    ASSERT_NE(manager, nullptr);
    CustomerBase* customer = TakeCustomer();
    ASSERT_NE(customer, nullptr);
    Step();
    customer->OrderProduct(customer->Cell());
    manager->GetJobController().Init();
    customer->EndOrder();
    const std::string key = customer->OrderDataByKey().begin()->first;
    const int units = OrderedUnits(*customer);
    std::vector<ProductState> products(static_cast<size_t>(units), ProductState(key, 10));
    customer->ReceiveProducts(products);
    ASSERT_FALSE(customer->IsFull()) << "self-pickup customers eat first";
    CustomerCanvas& canvas = *customer->Canvas();
    customer->SetDirection(Direction::Front);
    const engine::SpriteRenderer* head = HeadRenderer(*customer);
    ASSERT_NE(head, nullptr);
    const auto isFullLook = [head] {
        return head->sprite != nullptr && head->sprite->name.find("Full") != std::string::npos;
    };
    ASSERT_FALSE(isFullLook());
    const auto rate = [&] {
        return (canvas.ProgressBar()->GetTransform()->LocalPosition().x + canvas.ProgressBarMaxX()) /
               canvas.ProgressBarMaxX();
    };

    int frame = 0;
    int fullFrame = -1;
    float rateBeforeFull = 0;
    float lastRate = 0;
    while (!customer->IsFull() && frame < 400) {
        Step();
        ++frame;
        if (frame == 1) {
            EXPECT_TRUE(canvas.IsShown(CustomerCanvas::InterfaceType::Progress));
            EXPECT_TRUE(AnimatorBool(*customer, Const::Animation::Eat));
        }
        if (fullFrame < 0 && isFullLook()) {
            fullFrame = frame;
            rateBeforeFull = lastRate;
        }
        if (fullFrame < 0) {
            EXPECT_LE(rate(), 0.7f + 1.0f / 120 + 1e-4f) << "frame " << frame;
        }
        lastRate = rate();
    }
    ASSERT_TRUE(customer->IsFull());
    ASSERT_GT(fullFrame, 0);
    EXPECT_GT(rateBeforeFull, 0.7f) << "the frame that sets them saw a rate past 0.7";
    EXPECT_NEAR(fullFrame / 60.0, 1.4, 3.0 / 60);
    EXPECT_NEAR(frame / 60.0, 2.0, 3.0 / 60);
    // The wait ends in the task phase; the tree leaves the eat state at its next evaluation.
    Step();
    EXPECT_FALSE(canvas.IsShown(CustomerCanvas::InterfaceType::Progress)) << "hidden once eating is over";
    EXPECT_FALSE(AnimatorBool(*customer, Const::Animation::Eat));
}

// Two queue heads wait for a chair; a freed chair goes to one of them and is held for it, and the other keeps
// waiting. Nobody is seated twice and no chair holds two customers.
TEST_F(CustomerVisitTest, AFreedChairSeatsOneWaitingCustomerOnce) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    std::vector<CustomerChair*> chairs;
    for (CustomerTable* table : Map().CustomerTables()) {
        if (table->GetGameObject()->ActiveInHierarchy()) {
            for (CustomerChair* chair : table->ChairList()) {
                chair->EnterCustomer();
                chairs.push_back(chair);
            }
        }
    }
    ASSERT_FALSE(chairs.empty());
    CustomerBase* first = TakeCustomer();
    CustomerBase* second = TakeCustomer();
    ASSERT_TRUE(first != nullptr && second != nullptr);
    Step();
    // Both heads of their own desk as far as the chairs go: each waits for the next freed chair.
    Desk().EnterTable(first);
    Desk().EnterTable(second);
    EXPECT_TRUE(first->OrderDataByKey().empty()) << "no order without a chair";
    chairs.front()->ExitCustomer();
    EXPECT_FALSE(chairs.front()->IsEmpty()) << "held for the customer it went to";
    const int ordered = (first->OrderDataByKey().empty() ? 0 : 1) + (second->OrderDataByKey().empty() ? 0 : 1);
    EXPECT_EQ(ordered, 1);
    CustomerBase* seated = first->OrderDataByKey().empty() ? second : first;
    seated->EndOrder();
    EXPECT_EQ(seated->Chair(), chairs.front());
    // A second chair offered to the seated customer is refused; its first chair stays its own.
    ASSERT_GT(chairs.size(), 1u);
    chairs[1]->ExitCustomer();
    seated->SetChair(chairs[1]);
    EXPECT_EQ(seated->Chair(), chairs.front());
}

// A queue head waiting for a chair takes one of a table shown by a bought upgrade at once, not only when someone
// leaves.
TEST_F(CustomerVisitTest, AWaitingHeadIsWokenWhenATableIsUnlocked) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    CustomerTable* locked = nullptr;
    for (CustomerTable* table : Map().CustomerTables()) {
        if (table->GetGameObject()->ActiveSelf()) {
            for (CustomerChair* chair : table->ChairList()) {
                chair->EnterCustomer();
            }
        } else {
            locked = table;
        }
    }
    ASSERT_NE(locked, nullptr) << "stage 1 has a table bought by an upgrade";
    CustomerBase* customer = TakeCustomer();
    ASSERT_NE(customer, nullptr);
    Step();
    Desk().EnterTable(customer);
    ASSERT_TRUE(customer->OrderDataByKey().empty());
    locked->UnlockImmediate();
    EXPECT_FALSE(customer->OrderDataByKey().empty()) << "the head orders with a chair of the new table";
    customer->EndOrder();
    ASSERT_NE(customer->Chair(), nullptr);
    const std::vector<CustomerChair*> lockedChairs = locked->ChairList();
    EXPECT_NE(std::find(lockedChairs.begin(), lockedChairs.end(), customer->Chair()), lockedChairs.end());
}

// A special customer used again with another key walks and pays with the new key's ability and looks like it.
TEST_F(CustomerVisitTest, ASpecialCustomerReInitialisedTakesTheNewKeysAbilityAndLook) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    SpecialCustomer* customer = PoolManager::Current()->GetSpecialCustomer<SpecialCustomer>(Map().EnterPoint());
    ASSERT_NE(customer, nullptr);
    customer->Init("special001");
    Step();
    EXPECT_EQ(customer->Stat().abilityType, AbilityType::CUSTOMER_INCREASE_PRICE_RATE);
    customer->Init("special003");
    EXPECT_EQ(customer->Stat().abilityType, AbilityType::CUSTOMER_INCREASE_MOVEMENT_SPEED_RATE);
    EXPECT_FLOAT_EQ(customer->Stat().GetMovementSpeed(), CustomerStatManager().GetMovementSpeed() * 1.3f);
    ASSERT_NE(customer->GetCharacterRenderer(), nullptr);
    EXPECT_EQ(customer->GetCharacterRenderer()->NameKey(), "Special003");
    customer->Init("special004");
    customer->OrderProduct(customer->Cell());
    manager->GetJobController().Init();
    const std::string key = customer->OrderDataByKey().begin()->first;
    const double before = manager->CoinAmount();
    const ProductState unit[] = {ProductState(key, 100)};
    customer->ReceiveProducts(unit);
    EXPECT_DOUBLE_EQ(manager->CoinAmount() - before, 125);
}

} // namespace

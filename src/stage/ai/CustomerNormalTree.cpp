/*
 * Builds the states that drive a customer and the two timed waits behind ordering and eating. Each
 * frame the root tests the states in the order SetUp lists them, and the first that does not fail
 * wins. Ordering and eating each start a coroutine, then answer Running through a flag in the
 * state while it lasts. The coroutine clears that flag and tells the customer that the wait is
 * over; the tests then read the customer's flags again to find the next state. The waits run
 * beside the tree, so losing a frame to a higher state does not stop them.
 */
#include "stage/ai/CustomerNormalTree.h"

#include "engine/core/Task.h"
#include "engine/time/Time.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/save/Const.h"
#include "foundation/util/ExtensionUtil.h"
#include "stage/ai/RootNode.h"
#include "stage/characters/CustomerBase.h"
#include "stage/characters/CustomerCanvas.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace BT {

namespace {

// The eating look starts once this share of the eating wait has passed.
constexpr float kFullSpritesRate = 0.7f;

// The step that reaches the last cell still answers Running. IsWalking fails on the next frame,
// another state wins, and only then does OnExit run the walk's end action.
class CustomerMove : public BehaviorTreeState {
public:
    explicit CustomerMove(CustomerBase& owner) : customer(owner) {}

    SequenceNode* GetSequenceNode() override {
        return TestThenAct([this] { return customer.IsWalking() ? NodeState::Success : NodeState::Failure; },
                           [this] {
                               customer.UpdateMove(customer.Stat().GetMovementSpeed());
                               return NodeState::Running;
                           });
    }
    void OnEnter() override { customer.SetAnimatorBool(Const::Animation::Move, true); }
    void OnExit() override {
        // The next state has already won this frame, so a walk begun by the end action is picked
        // up on the following frame.
        customer.RunEndMove();
        customer.SetAnimatorBool(Const::Animation::Move, false);
    }

private:
    CustomerBase& customer;
};

class CustomerWait : public BehaviorTreeState {
public:
    explicit CustomerWait(CustomerBase& owner) : customer(owner) {}

    SequenceNode* GetSequenceNode() override {
        return TestThenAct(
            [this] {
                // A customer who has ordered but is not full keeps waiting while the waiting flag
                // stands; once both are true, that flag alone no longer holds the customer here.
                return customer.IsWaitingEmployee() && !(customer.IsOrdered() && customer.IsFull())
                           ? NodeState::Success
                           : NodeState::Failure;
            },
            [] { return NodeState::Running; });
    }
    void OnEnter() override { customer.SetAnimatorBool(Const::Animation::Idle, true); }
    void OnExit() override { customer.SetAnimatorBool(Const::Animation::Idle, false); }

private:
    CustomerBase& customer;
};

// Declared ahead because the states start these coroutines, while the coroutines write the states'
// flags and so need the complete classes.
class CustomerOrder;
class CustomerEat;
engine::Task<> OrderWait(CustomerBase* customer, CustomerOrder* state);
engine::Task<> EatWait(CustomerBase* customer, CustomerEat* state);

class CustomerOrder : public BehaviorTreeState {
public:
    explicit CustomerOrder(CustomerBase& owner) : customer(owner) {}

    SequenceNode* GetSequenceNode() override {
        return TestThenAct(
            [this] {
                if (customer.IsOrdered()) {
                    return NodeState::Failure;
                }
                // Running stops the sequence at the test, so the action cannot start a second
                // wait, yet it still counts as a win for the root.
                return isOrdering ? NodeState::Running : NodeState::Success;
            },
            [this] {
                OrderWait(&customer, this).Forget();
                return NodeState::Success;
            });
    }

    bool isOrdering = false;

private:
    CustomerBase& customer;
};

class CustomerEat : public BehaviorTreeState {
public:
    explicit CustomerEat(CustomerBase& owner) : customer(owner) {}

    SequenceNode* GetSequenceNode() override {
        return TestThenAct(
            [this] {
                // Tested only after the states above have failed, so the customer is not walking,
                // not held waiting and has already ordered.
                if (customer.IsFull()) {
                    return NodeState::Failure;
                }
                return isEating ? NodeState::Running : NodeState::Success;
            },
            [this] {
                EatWait(&customer, this).Forget();
                return NodeState::Success;
            });
    }
    void OnEnter() override {
        if (CustomerCanvas* canvas = customer.Canvas()) {
            canvas->Show(CustomerCanvas::InterfaceType::Progress);
        }
        customer.SetAnimatorBool(Const::Animation::Eat, true);
    }
    void OnExit() override {
        if (CustomerCanvas* canvas = customer.Canvas()) {
            canvas->Hide(CustomerCanvas::InterfaceType::Progress);
        }
        customer.SetAnimatorBool(Const::Animation::Eat, false);
    }

    // Read once, at the first meal: customers are built with the stage's pool, which may come before the tables
    // (a template check builds them without any).
    float BaseEatTime() {
        // The optional tells "not read yet" from a value of 0, so a zero row is also read only
        // once.
        if (!baseEatTime) {
            baseEatTime = Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::CustomerEatTimeBase);
        }
        return *baseEatTime;
    }

    bool isEating = false;

private:
    std::optional<float> baseEatTime;
    CustomerBase& customer;
};

class CustomerIdle : public BehaviorTreeState {
public:
    SequenceNode* GetSequenceNode() override {
        // Running from the test is enough to win the frame, so the root finds a state even when
        // the others fail.
        return TestThenAct([] { return NodeState::Running; }, [] { return NodeState::Running; });
    }
};

// Both waits belong to the customer: they end, unfinished, when its object is destroyed (a stage change).
engine::Task<> OrderWait(CustomerBase* customer, CustomerOrder* state) {
    state->isOrdering = true;
    co_await engine::Tasks::Delay(Utils::ExtensionUtil::GetMilliSecond(CustomerBase::GetOrderTime()));
    // Cleared before EndOrder: if the customer still does not count as ordered afterwards, the
    // next test starts a new wait.
    state->isOrdering = false;
    customer->EndOrder();
}

engine::Task<> EatWait(CustomerBase* customer, CustomerEat* state) {
    state->isEating = true;
    float rate = 0;
    bool fullShown = false;
    const float baseEatTime = state->BaseEatTime();
    while (rate < 1) {
        // Checked before the rate grows, so the look changes one pass after the share is passed.
        // With a 2 s meal and 0.5 s frames the rate goes 0.25, 0.5, 0.75, 1, and the sprites
        // change at the start of the fourth pass. A frame long enough to jump from below the share
        // to 1 skips the change.
        if (rate > kFullSpritesRate && !fullShown) {
            customer->SetFullSprites();
            fullShown = true;
        }
        // A table row of 0 s would never fill the bar: such a wait ends at once.
        rate = baseEatTime > 0 ? rate + engine::Time::DeltaTime() / baseEatTime : 1.0f;
        // The last rate passed on can exceed 1, for example 0.9 plus a step of 0.25.
        if (CustomerCanvas* canvas = customer->Canvas()) {
            canvas->SetProgressRate(rate);
        }
        co_await engine::Tasks::NextFrame();
    }
    state->isEating = false;
    customer->EndEat();
}

} // namespace

// The order is the priority. Idle never fails, so it must stay last; a state listed after it would
// not be reached.
std::unique_ptr<BehaviorTreeNode> CustomerNormalTree::SetUp() {
    std::vector<std::unique_ptr<BehaviorTreeState>> states;
    states.push_back(std::make_unique<CustomerMove>(customer));
    states.push_back(std::make_unique<CustomerWait>(customer));
    states.push_back(std::make_unique<CustomerOrder>(customer));
    states.push_back(std::make_unique<CustomerEat>(customer));
    states.push_back(std::make_unique<CustomerIdle>());
    return std::make_unique<RootNode>(std::move(states));
}

} // namespace BT

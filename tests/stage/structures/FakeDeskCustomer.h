/*
 * A scripted customer for driving desk code without real walking or eating. Calls from the desk
 * are recorded in public members or stored as callbacks, and nothing finishes by itself. The test
 * then plays the customer's side: Arrive ends the walk, EndOrder and EndEat run the stored
 * actions, and Vanish destroys the object in the middle of whatever is going on. Callbacks are
 * taken out of their storage before they run, so one callback may start the next walk or add the
 * next action.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "stage/jobs/ProductState.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/DeskCustomer.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace stage_testing {

using Vector2Int = engine::Vector2Int;

// A customer that does only what the desk tells it and reports it: walks finish when the test says so.
class FakeCustomer : public DeskCustomer {
public:
    FakeCustomer() : object(engine::GameObject::Create("customer")) {}
    // The reference is empty if Vanish or a scene change has already destroyed the object, so it
    // is destroyed here only while it still exists.
    ~FakeCustomer() override {
        if (engine::GameObject* alive = object.Get()) {
            engine::GameObject::DestroyImmediate(alive);
        }
    }
    FakeCustomer(const FakeCustomer&) = delete;
    FakeCustomer& operator=(const FakeCustomer&) = delete;

    engine::Component& Owner() override { return *object->GetTransform(); }
    Vector2Int Cell() const override { return cell; }
    // The cell stays the same until Arrive. A second Move before that replaces both the target and
    // the callback, and the first callback is then never run.
    void Move(Vector2Int moveCell, std::function<void()> onEndMove) override {
        moves.push_back(moveCell);
        target = moveCell;
        pendingArrival = std::move(onEndMove);
    }
    void SetDirection(Direction value) override { facing = value; }
    void OrderProduct(Vector2Int orderCell) override { orders.push_back(orderCell); }
    void AddOnEndOrder(std::function<void()> action) override { onEndOrder.push_back(std::move(action)); }
    void AddOnEndEat(std::function<void()> action) override { onEndEat.push_back(std::move(action)); }
    std::map<std::string, int> WantedUnits() const override { return wanted; }
    // Received units leave the wanted counts; each is recorded as it was paid.
    void ReceiveProducts(std::span<const ProductState> products) override {
        for (const ProductState& product : products) {
            received.push_back(product);
            // With two coffees wanted, the first unit lowers the count to 1 and the second to 0,
            // which removes the key. A product that is not wanted is still recorded as received.
            if (auto found = wanted.find(product.Key); found != wanted.end() && --found->second <= 0) {
                wanted.erase(found);
            }
        }
    }
    // Taking a chair marks it occupied at once. Passing null only forgets the chair and does not
    // call ExitCustomer on it.
    void SetChair(CustomerChair* value) override {
        chair = value;
        if (value != nullptr) {
            value->EnterCustomer();
        }
    }

    // The walk in progress ends.
    void Arrive() {
        cell = target;
        // Moved to a local first, because the action may call Move and store a new arrival.
        // Clearing the member after the call would wipe that new walk.
        std::function<void()> action = std::move(pendingArrival);
        pendingArrival = nullptr;
        if (action) {
            action();
        }
    }
    void EndOrder() { RunOnce(onEndOrder); }
    void EndEat() { RunOnce(onEndEat); }
    void Vanish() { engine::GameObject::DestroyImmediate(object.Get()); }

    std::vector<Vector2Int> moves;
    std::vector<Vector2Int> orders;
    std::optional<Direction> facing;
    CustomerChair* chair = nullptr;
    std::map<std::string, int> wanted;
    std::vector<ProductState> received;

private:
    static void RunOnce(std::vector<std::function<void()>>& actions) {
        // Actions added while these run land in the emptied member list and wait for the next
        // call, so the loop never walks a vector that is growing.
        std::vector<std::function<void()>> run = std::move(actions);
        actions.clear();
        for (auto& action : run) {
            action();
        }
    }

    engine::Ref<engine::GameObject> object;

public:
    Vector2Int cell{-1, -1};

private:
    Vector2Int target{-1, -1};
    std::function<void()> pendingArrival;
    std::vector<std::function<void()>> onEndOrder;
    std::vector<std::function<void()>> onEndEat;
};

} // namespace stage_testing

#pragma once

#include "engine/core/Math.h"
#include "foundation/util/Direction.h"

#include <functional>
#include <map>
#include <span>
#include <string>

namespace engine {
class Component;
}

class CustomerChair;
struct ProductState;

// What a cash desk asks of a customer in its queue: walk, face, order, take a chair, and say when the order has
// been taken and when it has eaten. Customers implement it with their own walking and ordering.
class DeskCustomer {
public:
    virtual ~DeskCustomer() = default;

    // The customer's component: the desk holds it by handle, so a customer that is gone is never called.
    virtual engine::Component& Owner() = 0;
    virtual engine::Vector2Int Cell() const = 0;
    // Walks to the cell; onEndMove (may be empty) runs once it is there.
    virtual void Move(engine::Vector2Int moveCell, std::function<void()> onEndMove) = 0;
    virtual void SetDirection(Direction direction) = 0;
    // Orders at the cell where employees take the order and deliver.
    virtual void OrderProduct(engine::Vector2Int orderCell) = 0;
    // Runs once, when an employee has taken the order.
    virtual void AddOnEndOrder(std::function<void()> action) = 0;
    // Runs once, when the customer has finished.
    virtual void AddOnEndEat(std::function<void()> action) = 0;
    // Sits down: marks the chair taken and walks there.
    virtual void SetChair(CustomerChair* chair) = 0;
    // Product key -> units ordered and not yet received.
    virtual std::map<std::string, int> WantedUnits() const = 0;
    // Units taken for the customer (from a product table on a self-pickup stage); each is paid at its price.
    virtual void ReceiveProducts(std::span<const ProductState> products) = 0;
};

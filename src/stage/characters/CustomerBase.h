#pragma once

#include "engine/core/Math.h"
#include "stage/characters/CharacterBase.h"
#include "stage/characters/ProductOrderData.h"

#include <map>
#include <span>
#include <string>

struct ProductState;

// A customer of the running stage. Here is what the job system reads and calls: the order cell where employees
// take the order and deliver, whether the customer waits for an employee, its orders, and the delivery of made
// products. Ordering, seating, eating, leaving and the customer's stats come with the customers' behaviour.
class CustomerBase : public CharacterBase {
public:
    bool IsOrdered() const { return isOrdered; }
    bool IsFull() const { return isFull; }
    bool IsWaitingEmployee() const { return isWaitingEmployee; }
    engine::Vector2Int OrderProductCell() const { return orderProductCell; }
    const std::map<std::string, ProductOrderData>& OrderDataByKey() const { return orderDataByKey; }

    // The cashier has begun taking the order: the customer's ordering wait may run.
    void StartOrder() { isWaitingEmployee = false; }
    // Delivered units: each lowers its order by one and is paid at its stored price, all in one payment. After
    // the last unit the customer waits for no one and its orders are done. A product the customer did not order
    // is logged and still paid: the coins were earned.
    void ReceiveProducts(std::span<const ProductState> products);

protected:
    bool isOrdered = false;
    bool isFull = false;
    bool isWaitingEmployee = true;
    engine::Vector2Int orderProductCell;
    std::map<std::string, ProductOrderData> orderDataByKey;
};

#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "stage/characters/CharacterBase.h"
#include "stage/characters/CustomerStatManager.h"
#include "stage/characters/ProductOrderData.h"
#include "stage/effects/IPoolObject.h"
#include "stage/structures/DeskCustomer.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class CustomerCanvas;
class CustomerChair;
struct ProductState;

// A customer of the running stage, taken from the stage's pool for one visit: it queues at a desk or sits at a
// chair, orders one product in some count, waits for it, pays for each delivered unit and leaves for the exit,
// where it goes back to the pool. What it does each frame is decided by its behaviour tree.
//
// Its flags along the visit: waiting for an employee after Reset; not waiting while the cashier takes the order
// (the ordering wait runs); waiting and ordered after EndOrder; not waiting after the last unit; full after EndEat.
class CustomerBase : public CharacterBase, public IPoolObject, public DeskCustomer {
public:
    CustomerBase();
    ~CustomerBase() override;

    // The pool's view.
    engine::Component& PoolComponent() override { return *this; }
    PoolType GetPoolType() const override { return PoolType::Customer; }
    // On every take from the pool: a new visit. A walk, its end action and the callbacks of the last visit go.
    void Reset() override;

    // The desk's view.
    engine::Component& Owner() override { return *this; }
    engine::Vector2Int Cell() const override { return CharacterBase::Cell(); }
    void Move(engine::Vector2Int moveCell, std::function<void()> endAction) override {
        CharacterBase::Move(moveCell, std::move(endAction));
    }
    void SetDirection(Direction facing) override { CharacterBase::SetDirection(facing); }
    // Orders once per visit at the cell where employees take the order and deliver: one product in a count drawn
    // by the stage and passed through the customer's ability, shown in the bubble, and a take-order job for the
    // cashier. A second order in the same visit is refused.
    void OrderProduct(engine::Vector2Int orderCell) override;
    void AddOnEndOrder(std::function<void()> action) override;
    void AddOnEndEat(std::function<void()> action) override;
    // Takes the chair and walks there; at the chair the customer faces the chair's way and then either has its
    // products made (ordered at a desk already) or orders at the table's spot and has them made once the order is
    // taken. A customer that has a chair is never seated at a second one: the call is refused with a log line.
    void SetChair(CustomerChair* chair) override;

    // The end of the ordering wait: ordered and waiting for the products; the bubble shows; OnEndOrder runs once.
    void EndOrder();
    // One make job per unit still ordered; nothing on self-pickup stages, where the desk stocks the tables.
    void AddMakeProductJobs();
    // Delivered units: each lowers its order by one; the sum of their prices (raised by the price ability) is paid
    // at once, with the coin text, the received-product counter, effect and sound. After the last unit the
    // customer waits for no one; on desk-and-table stages it leaves at once, full, without an eating wait. A
    // product the customer did not order is logged and still paid: the coins were earned.
    void ReceiveProducts(std::span<const ProductState> products) override;
    std::map<std::string, int> WantedUnits() const override;
    // Full: frees the chair, walks to the exit (and back to the pool there); OnEndEat runs once.
    void EndEat();
    // At the exit: back to the stage's pool.
    virtual void OnExit();

    // The constants-table "CUSTOMER_ORDER_TIME_BASE", in seconds.
    static float GetOrderTime();
    // The cashier has begun taking the order: the customer's ordering wait may run.
    void StartOrder() { isWaitingEmployee = false; }

    bool IsOrdered() const { return isOrdered; }
    bool IsFull() const { return isFull; }
    bool IsWaitingEmployee() const { return isWaitingEmployee; }
    engine::Vector2Int OrderProductCell() const { return orderProductCell; }
    const std::map<std::string, ProductOrderData>& OrderDataByKey() const { return orderDataByKey; }
    bool HasChair() const;
    CustomerChair* Chair() const;
    const CustomerStatManager& Stat() const { return stat; }
    CustomerCanvas* Canvas() const;

protected:
    virtual CustomerStatManager CreateStatManager() const { return {}; }
    std::unique_ptr<BT::BehaviorTree> GetBehaviorTree() override;

    // The base step, the first canvas below the customer.
    void Awake() override;
    // The base step, then the stat.
    void Start() override;

    bool isOrdered = false;
    bool isFull = false;
    bool isWaitingEmployee = true;
    engine::Vector2Int orderProductCell;
    std::map<std::string, ProductOrderData> orderDataByKey;
    CustomerStatManager stat;

private:
    static void RunAll(std::vector<std::function<void()>>& actions);
    // Seated: face the chair; ordered at a desk, the products are made now, else the customer orders here.
    void OnArriveChair(bool wasOrdered);
    bool IsSelfPickupStage() const;

    engine::Ref<CustomerChair> chair;
    engine::Ref<CustomerCanvas> canvas;
    std::vector<std::function<void()>> onEndOrder;
    std::vector<std::function<void()>> onEndEat;
    // Set by OrderProduct, cleared by Reset: one order per visit.
    bool hasOrder = false;
};

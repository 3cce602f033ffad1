#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "stage/structures/CashDesk.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CustomerChair;
class DeskCustomer;
class ProductTable;

// The desk of a self-pickup stage. Employees stock the product tables without orders; a customer orders at the
// queue head, then waits (at the head, or at one of the desk's waiting spots) until everything it ordered lies
// free on the tables and a chair can be held for it. Its units are then reserved, it walks a pick-up tour past
// the tables, pays for each unit as it takes it, sits down and eats. A 500 ms loop retries the waiting customers.
class CashDeskSelfPickup : public CashDesk {
public:
    // Units of one product set aside on one table.
    struct ReserveData {
        std::string Key;
        int Amount = 0;
    };
    // Per table, in the order the tables were first reserved on (map order for the first product).
    using ReserveList = std::vector<std::pair<engine::Ref<ProductTable>, std::vector<ReserveData>>>;

    // A waiting spot, or the temporary record of the ordered customer still at the queue head.
    class WaitingSpotData {
    public:
        WaitingSpotData(CashDeskSelfPickup* desk, engine::Vector2Int spotCell, Direction spotFacing);

        // The customer has been sent from the queue head to this spot.
        bool isPlaceCustomer = false;
        CashDeskSelfPickup* cashDeskSelfPickup = nullptr;
        engine::Ref<CustomerChair> emptyChair;
        std::optional<ReserveList> reserveListByProductTable;
        engine::Vector2Int Cell;
        Direction Facing = Direction::Left;

        // Null once the customer's object is gone.
        DeskCustomer* Customer() const;
        bool HasCustomer() const { return Customer() != nullptr; }

        // Goes on the tour when it can, else is sent to this spot's cell.
        void TryEnter();
        // Reserves the ordered units once they all lie free on the tables, then holds a chair. The reservation
        // stays while no chair is free.
        bool CanEnter();
        bool IsEnoughProducts() const;
        // Reserves every ordered unit, table by table in map order.
        ReserveList GetReserveDataDic();
        // Leaves the queue head for this spot's cell (once), letting the queue move on.
        void CheckMoveWaitSpot();
        // Starts the pick-up tour, frees the queue and this record.
        void EndExit();
        void EnterCustomer(DeskCustomer* customer);
        // Forgets the customer, its chair and its reservation without giving them back (the tour has them).
        void ExitCustomer();
        // Gives the reserved units back to their tables and the held chair back to the shop, then forgets them.
        void ReleaseReservation();

    private:
        DeskCustomer* customer = nullptr;
        engine::Ref<engine::Component> owner;
    };

    std::string_view TypeName() const override { return "CashDeskSelfPickup"; }
    static const engine::FieldList<CashDeskSelfPickup>& Fields();

    // Map generation, once per waiting-spot record in file order.
    void AddWaitingSpot(engine::Vector2Int spotCell, Direction spotDirection);
    // The spots in arrival order: a spot that receives a customer moves to the end.
    const std::vector<std::unique_ptr<WaitingSpotData>>& WaitingSpotDataList() const { return waitingSpotDataList; }
    // The ordered customer still at the queue head, or null.
    const WaitingSpotData* OrderSpotWaitingData() const { return orderSpotWaitingData.get(); }

    // The head orders across the desk; once the order is taken it waits here for its products and a chair.
    void OnArriveFirstPath(DeskCustomer* customer) override;
    // Fills the chair cache with the first empty chair of each shown table, tables in a fresh random order.
    void RefreshEmptyChairCache();
    // The first cached chair that is still empty, taken out of the cache; null when none is left.
    CustomerChair* GetEmptyChair();
    const std::vector<engine::Ref<CustomerChair>>& EmptyChairCacheList() const { return emptyChairCacheList; }
    // The ordered head goes on its tour, or to the first free waiting spot; with none free it keeps the head and
    // the queue stalls.
    void CheckEmptyWaitingSpot();
    // One pass of the retry loop: refill an empty chair cache, retry every waiting customer in list order, then
    // the ordered head.
    void RetryWaitingCustomers();
    // Tells the job list what the waiting customers (spots in list order, then the head) still want.
    void RefreshWaitingOrders() const;

protected:
    bool WantsFrameCallbacks() const override { return true; }
    // The retry loop starts on the desk's first frame.
    void Start() override;

private:
    engine::Task<> RetryLoop();
    void OnEndOrder(DeskCustomer* customer);
    // Spots whose customer's object is gone give back what they held.
    void DropGoneCustomers();

    std::unique_ptr<WaitingSpotData> orderSpotWaitingData;
    std::vector<engine::Ref<CustomerChair>> emptyChairCacheList;
    std::vector<std::unique_ptr<WaitingSpotData>> waitingSpotDataList;
};

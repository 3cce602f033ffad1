#pragma once

#include "engine/core/Object.h"
#include "stage/structures/StructureBase.h"

#include <vector>

class CustomerChair;
class DeskCustomer;

// The desk customers queue at. Its queue cells come from the layout's CashDeskPath records, in file order; the
// first is the head, where a customer orders across the desk (the order cell, where the cashier stands).
class CashDesk : public StructureBase {
public:
    std::string_view TypeName() const override { return "CashDesk"; }
    static const engine::FieldList<CashDesk>& Fields();

    const std::vector<engine::Vector2Int>& PathList() const { return pathList; }
    void AddPathCell(engine::Vector2Int pathCell) { pathList.push_back(pathCell); }
    // The cell across the desk from the queue head: the cashier's spot. The desk's own cell while it has no queue
    // cell (layouts are refused without one).
    engine::Vector2Int GetOrderProductCell() const;
    // A queue cell is free.
    bool CanWait() const;

    // The customer joins the end of the queue and walks to its cell. Refused, with a log line, when the queue is
    // full (the spawn loop asks CanWait first).
    void OnStartWait(DeskCustomer* customer);
    // Sends the customer to queue cell index; the head's walk ends with OnArriveFirstPath.
    void Wait(DeskCustomer* customer, int index);
    // The customer leaves the queue; everyone behind it moves up one cell. Those ahead keep their cell and walk.
    void OnEndWait(DeskCustomer* customer);
    // The customer has reached the head: it faces the order cell, then orders (a desk without tables on the map)
    // or first takes a chair and orders with it held.
    virtual void OnArriveFirstPath(DeskCustomer* customer);
    // Seats the head customer at a free chair of the stage, or waits for the next freed chair. The chair is held
    // from the moment it is chosen, so no other customer can be sent to it.
    void EnterTable(DeskCustomer* customer);

    std::vector<DeskCustomer*> WaitCustomerList() const;

protected:
    int IndexOf(const DeskCustomer* customer) const;
    // Orders at the order cell with the chair held; once the order is taken the customer sits down and leaves the
    // queue.
    void SeatAndOrder(DeskCustomer* customer, CustomerChair* chair);

private:
    struct WaitingCustomer {
        DeskCustomer* customer = nullptr;
        engine::Ref<engine::Component> owner;
    };
    // Drops customers whose object is gone, so the queue never waits on one.
    void DropGone();

    std::vector<WaitingCustomer> waitCustomerList;
    std::vector<engine::Vector2Int> pathList;
};

/*
 * Runs the queue at a cash desk: customers join at the end, walk to the queue cell of their
 * position and order once they stand at the head. The position in waitCustomerList doubles as the
 * index into pathList, so entries whose object is gone are dropped before a position is handed
 * out. On a map with customer tables a chair is taken before ordering and the queue place ends
 * with the order; without tables it ends after the meal. The steps are chained through callbacks
 * that hold references and test them when they run.
 */
#include "stage/structures/CashDesk.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/DeskCustomer.h"

#include <memory>

const engine::FieldList<CashDesk>& CashDesk::Fields() {
    static const engine::FieldList<CashDesk> none;
    return none;
}

// Mirrors the queue head through the desk's own cell: a desk at (5, 3) with its head at (5, 2)
// gives 10 - 5 and 6 - 2, so (5, 4).
engine::Vector2Int CashDesk::GetOrderProductCell() const {
    if (pathList.empty()) {
        return cell;
    }
    return cell * 2 - pathList.front();
}

// Counts live customers instead of taking the list's size, because entries of vanished customers
// stay in the list until the next DropGone.
bool CashDesk::CanWait() const {
    std::size_t queued = 0;
    for (const WaitingCustomer& waiting : waitCustomerList) {
        queued += waiting.owner ? 1 : 0;
    }
    return queued < pathList.size();
}

std::vector<DeskCustomer*> CashDesk::WaitCustomerList() const {
    std::vector<DeskCustomer*> out;
    for (const WaitingCustomer& waiting : waitCustomerList) {
        if (waiting.owner) {
            out.push_back(waiting.customer);
        }
    }
    return out;
}

void CashDesk::DropGone() {
    std::erase_if(waitCustomerList, [](const WaitingCustomer& waiting) { return !waiting.owner; });
}

// Entries of gone customers never match but still take up an index, so the result equals the queue
// cell only after DropGone has run.
int CashDesk::IndexOf(const DeskCustomer* customer) const {
    for (std::size_t i = 0; i < waitCustomerList.size(); ++i) {
        if (waitCustomerList[i].customer == customer && waitCustomerList[i].owner) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CashDesk::OnStartWait(DeskCustomer* customer) {
    DropGone();
    if (customer == nullptr) {
        return;
    }
    if (!CanWait()) {
        engine::Log::Error("Cash desk {}: the queue is full; the customer cannot join it", uniqueIndex);
        return;
    }
    if (IndexOf(customer) >= 0) {
        engine::Log::Warning("Cash desk {}: the customer is in the queue already", uniqueIndex);
        return;
    }
    // The gone entries were dropped above, so the new last index is the first queue cell without a
    // customer: with two waiting, the newcomer gets index 2.
    waitCustomerList.push_back({customer, engine::Ref<engine::Component>(&customer->Owner())});
    Wait(customer, static_cast<int>(waitCustomerList.size()) - 1);
}

void CashDesk::Wait(DeskCustomer* customer, int index) {
    if (customer == nullptr || index < 0 || static_cast<std::size_t>(index) >= pathList.size()) {
        engine::Log::Error("Cash desk {} has no queue cell {}", uniqueIndex, index);
        return;
    }
    if (index != 0) {
        customer->Move(pathList[static_cast<std::size_t>(index)], nullptr);
        return;
    }
    engine::Ref<CashDesk> desk(this);
    engine::Ref<engine::Component> owner(&customer->Owner());
    // The head's walk is the one with an end action. Desk and customer can both disappear during
    // it, so both are tested before the raw pointer is used.
    customer->Move(pathList.front(), [desk, owner, customer] {
        CashDesk* alive = desk.Get();
        // Only the customer that is still the head orders: a walk that ends after the queue changed does not.
        if (alive != nullptr && owner && alive->IndexOf(customer) == 0) {
            alive->OnArriveFirstPath(customer);
        }
    });
}

void CashDesk::OnEndWait(DeskCustomer* customer) {
    const int removed = IndexOf(customer);
    DropGone();
    if (removed < 0) {
        return;
    }
    // Looked up again because DropGone may have shifted the customer forward since the first
    // lookup.
    const int at = IndexOf(customer);
    waitCustomerList.erase(waitCustomerList.begin() + at);
    // Everyone behind moves up one cell; whoever stood ahead keeps its cell (sending the head to the cell it stands
    // on would make it order a second time).
    const std::vector<WaitingCustomer> queue = waitCustomerList;
    // Walks a copy, so a change to the queue made from inside Wait cannot disturb the loop. With
    // A, B, C queued, B leaving gives index 1: C is sent to cell 1 and A gets no new walk.
    for (std::size_t i = static_cast<std::size_t>(at); i < queue.size(); ++i) {
        if (queue[i].owner) {
            Wait(queue[i].customer, static_cast<int>(i));
        }
    }
}

void CashDesk::OnArriveFirstPath(DeskCustomer* customer) {
    const engine::Vector2Int orderCell = GetOrderProductCell();
    const engine::Vector2Int head = pathList.empty() ? cell : pathList.front();
    customer->SetDirection(Utils::CoordinateUtil::ToDirection(orderCell - head));
    const StageMap* map = OwnerMap();
    if (map != nullptr && !map->CustomerTables().empty()) {
        EnterTable(customer);
        return;
    }
    customer->OrderProduct(orderCell);
    engine::Ref<CashDesk> desk(this);
    // The customer keeps the head cell until it has eaten, so nobody behind it moves up before
    // that.
    customer->AddOnEndEat([desk, customer] {
        if (CashDesk* alive = desk.Get()) {
            alive->OnEndWait(customer);
        }
    });
}

void CashDesk::EnterTable(DeskCustomer* customer) {
    InGameManager* manager = InGameManager::Instance();
    const Stage* stage = manager != nullptr ? manager->GetStage() : nullptr;
    if (CustomerTable* table = stage != nullptr ? stage->GetEmptyChairTable() : nullptr) {
        SeatAndOrder(customer, table->GetEmptyChair());
        return;
    }
    if (manager == nullptr) {
        return;
    }
    // Waits for the next freed chair. Every waiting head hears of each freed chair; the first to take it holds it,
    // and the others keep waiting for the next one.
    engine::Ref<CashDesk> desk(this);
    engine::Ref<engine::Component> owner(&customer->Owner());
    // The handler has to remove itself, but its handle is known only once Add has returned; the
    // shared value lets the lambda read it later.
    auto handle = std::make_shared<engine::EventHandle>(0);
    *handle = manager->OnChairExitCustomer().Add(this, [desk, owner, customer, handle](CustomerChair* chair) {
        CashDesk* alive = desk.Get();
        InGameManager* running = InGameManager::Instance();
        if (alive == nullptr || !owner || running == nullptr) {
            if (running != nullptr) {
                running->OnChairExitCustomer().Remove(*handle);
            }
            return;
        }
        if (chair == nullptr || !chair->IsEmpty()) {
            return;
        }
        // Unsubscribed before seating, so a later freed chair does not seat the same customer
        // twice.
        running->OnChairExitCustomer().Remove(*handle);
        alive->SeatAndOrder(customer, chair);
    });
}

void CashDesk::SeatAndOrder(DeskCustomer* customer, CustomerChair* chair) {
    if (chair == nullptr) {
        return;
    }
    // The chair is occupied before the order starts, since ordering takes time and others look for
    // empty chairs meanwhile.
    chair->EnterCustomer();
    customer->OrderProduct(GetOrderProductCell());
    engine::Ref<CashDesk> desk(this);
    engine::Ref<CustomerChair> held(chair);
    engine::Ref<engine::Component> owner(&customer->Owner());
    customer->AddOnEndOrder([desk, held, owner, customer] {
        if (!owner) {
            return;
        }
        customer->SetChair(held.Get());
        if (CashDesk* alive = desk.Get()) {
            alive->OnEndWait(customer);
        }
    });
}

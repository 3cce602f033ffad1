/*
 * Serves customers who order at the queue head, collect their products from the product tables
 * themselves and then sit down. After ordering, a customer is kept in a record, first at the head
 * and later at a waiting spot, until its products are reserved and a chair is held. The record
 * then hands both to a PickupTour, which walks the customer from table to table and on to the
 * chair. A polling loop retries the waiting records, so reservations and chairs must have one
 * owner at a time: the record or the tour.
 */
#include "stage/structures/CashDeskSelfPickup.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "foundation/util/CoordinateUtil.h"
#include "foundation/util/ExtensionUtil.h"
#include "stage/InGameManager.h"
#include "stage/characters/CustomerBase.h"
#include "stage/jobs/JobController.h"
#include "stage/jobs/ProductState.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/DeskCustomer.h"
#include "stage/structures/ProductTable.h"

#include <algorithm>
#include <cmath>

namespace {

// Restocked products and freed chairs are found by polling, so a waiting customer may react up to
// about this much later.
constexpr int kRetryMilliseconds = 500;

// Straight-line distance that ignores walls and walking routes: (0, 0) to (3, 4) gives 5. It
// serves to order the stops, not to plan a walk.
float DistanceBetween(engine::Vector2Int a, engine::Vector2Int b) {
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// One customer's walk past the tables of its reservation, then to its chair. Shared by the walk-end actions.
struct PickupTour {
    DeskCustomer* customer = nullptr;
    engine::Ref<engine::Component> owner;
    CashDeskSelfPickup::ReserveList stops;
    engine::Ref<CustomerChair> chair;
    size_t next = 0;

    // The customer is gone mid-tour: what it had not taken yet is free again, and so is its chair.
    void GiveBack() {
        for (size_t i = next; i < stops.size(); ++i) {
            if (ProductTable* table = stops[i].first.Get()) {
                for (const CashDeskSelfPickup::ReserveData& reserve : stops[i].second) {
                    table->Release(reserve.Key, reserve.Amount);
                }
            }
        }
        // With no stops left and the chair cleared below, a second call releases nothing again.
        next = stops.size();
        if (CustomerChair* held = chair.Get()) {
            chair = nullptr;
            held->ExitCustomer();
        }
    }
};

// Starts at most one walk per call and returns; the walk's end action calls it again. With two
// tables, the first call goes to table one, the second to table two and the third to the chair.
// The shared pointer captured by each end action keeps the tour alive between calls.
void ContinueTour(const std::shared_ptr<PickupTour>& tour) {
    if (!tour->owner) {
        tour->GiveBack();
        return;
    }
    DeskCustomer* customer = tour->customer;
    while (tour->next < tour->stops.size()) {
        const size_t index = tour->next++;
        ProductTable* table = tour->stops[index].first.Get();
        if (table == nullptr) {
            engine::Log::Warning("Self-pickup tour: a product table of the reservation is gone; its units are lost");
            continue;
        }
        // Captures index because tour->next already points past this stop when the walk ends.
        customer->Move(table->ReceiveCell(), [tour, index] {
            if (!tour->owner) {
                tour->GiveBack();
                return;
            }
            // The table is looked up again, as it may have been removed during the walk; the tour
            // then goes on without its units.
            if (ProductTable* reached = tour->stops[index].first.Get()) {
                std::vector<ProductState> taken;
                for (const CashDeskSelfPickup::ReserveData& reserve : tour->stops[index].second) {
                    std::vector<ProductState> units = reached->GetProducts(reserve.Key, reserve.Amount);
                    taken.insert(taken.end(), units.begin(), units.end());
                }
                if (!taken.empty()) {
                    tour->customer->ReceiveProducts(taken);
                }
            }
            ContinueTour(tour);
        });
        return;
    }
    if (CustomerChair* held = tour->chair.Get()) {
        customer->SetChair(held);
        return;
    }
    engine::Log::Warning("Self-pickup tour: the held chair is gone; the customer eats where it stands");
}

} // namespace

const engine::FieldList<CashDeskSelfPickup>& CashDeskSelfPickup::Fields() {
    static const engine::FieldList<CashDeskSelfPickup> none;
    return none;
}

// ---- WaitingSpotData ----

CashDeskSelfPickup::WaitingSpotData::WaitingSpotData(CashDeskSelfPickup* desk, engine::Vector2Int spotCell,
                                                     Direction spotFacing)
    : cashDeskSelfPickup(desk), Cell(spotCell), Facing(spotFacing) {}

// Tests the owner before handing out the raw pointer, so callers see a vanished customer as null.
DeskCustomer* CashDeskSelfPickup::WaitingSpotData::Customer() const {
    return owner ? customer : nullptr;
}

void CashDeskSelfPickup::WaitingSpotData::EnterCustomer(DeskCustomer* entering) {
    customer = entering;
    owner = entering != nullptr ? engine::Ref<engine::Component>(&entering->Owner()) : nullptr;
}

// Forgets the reservation and the chair without giving them back. Call ReleaseReservation first
// unless something else, such as a tour, has taken them over; otherwise the units stay reserved
// and the chair stays occupied.
void CashDeskSelfPickup::WaitingSpotData::ExitCustomer() {
    isPlaceCustomer = false;
    customer = nullptr;
    owner = nullptr;
    emptyChair = nullptr;
    reserveListByProductTable.reset();
}

// Gives the units and the chair back but keeps the customer, so the record can reserve afresh
// later. Both holdings are cleared, which makes a repeated call harmless.
void CashDeskSelfPickup::WaitingSpotData::ReleaseReservation() {
    if (reserveListByProductTable) {
        for (const auto& [tableRef, reserves] : *reserveListByProductTable) {
            if (ProductTable* table = tableRef.Get()) {
                for (const ReserveData& reserve : reserves) {
                    table->Release(reserve.Key, reserve.Amount);
                }
            }
        }
        reserveListByProductTable.reset();
    }
    if (CustomerChair* held = emptyChair.Get()) {
        emptyChair = nullptr;
        held->ExitCustomer();
    }
}

// Adds up the free units of each wanted product over the map's tables and reserves nothing. One
// product that falls short fails the whole order, so a customer never starts with part of it.
bool CashDeskSelfPickup::WaitingSpotData::IsEnoughProducts() const {
    const DeskCustomer* waiting = Customer();
    const StageMap* map = cashDeskSelfPickup != nullptr ? cashDeskSelfPickup->OwnerMap() : nullptr;
    if (waiting == nullptr || map == nullptr) {
        return false;
    }
    for (const auto& [key, amount] : waiting->WantedUnits()) {
        int free = 0;
        for (ProductTable* table : map->ProductTables()) {
            const auto found = table->StorageDataByKey().find(key);
            // A negative amount counts as zero, so it cannot cancel stock elsewhere: tables with
            // 2, -1 and 1 units satisfy a wish for 3.
            free += found != table->StorageDataByKey().end() ? std::max(0, found->second.Amount()) : 0;
        }
        if (free < amount) {
            return false;
        }
    }
    return true;
}

// Takes units greedily in map order and reserves them at the tables at once. For 5 wanted units
// and tables with 2 and 4 free, it takes 2 from the first and 3 from the second. It does not
// report a shortfall, so IsEnoughProducts has to be true just before the call.
CashDeskSelfPickup::ReserveList CashDeskSelfPickup::WaitingSpotData::GetReserveDataDic() {
    ReserveList reserved;
    const DeskCustomer* waiting = Customer();
    const StageMap* map = cashDeskSelfPickup != nullptr ? cashDeskSelfPickup->OwnerMap() : nullptr;
    if (waiting == nullptr || map == nullptr) {
        return reserved;
    }
    const std::vector<ProductTable*> tables = map->ProductTables();
    for (const auto& [key, amount] : waiting->WantedUnits()) {
        int needed = amount;
        for (ProductTable* table : tables) {
            if (needed <= 0) {
                break;
            }
            const int free = table->GetStorageData(key).Amount();
            if (free <= 0) {
                continue;
            }
            const int take = std::min(free, needed);
            table->Reserve(key, take);
            needed -= take;
            // Different products from one table share an entry, so the tour stops there once and
            // takes them together.
            auto entry = std::find_if(reserved.begin(), reserved.end(),
                                      [table](const auto& pair) { return pair.first.Get() == table; });
            if (entry == reserved.end()) {
                reserved.emplace_back(engine::Ref<ProductTable>(table), std::vector<ReserveData>{});
                entry = reserved.end() - 1;
            }
            entry->second.push_back({key, take});
        }
    }
    return reserved;
}

// More than a query: on success the record holds both products and a chair. If products are found
// but no chair is, the reservation stays, and the next try looks for a chair alone.
bool CashDeskSelfPickup::WaitingSpotData::CanEnter() {
    if (!reserveListByProductTable) {
        if (!IsEnoughProducts()) {
            return false;
        }
        reserveListByProductTable = GetReserveDataDic();
    }
    if (emptyChair) {
        return true;
    }
    CustomerChair* chair = cashDeskSelfPickup != nullptr ? cashDeskSelfPickup->GetEmptyChair() : nullptr;
    if (chair == nullptr) {
        return false;
    }
    // Marks the chair occupied right away; GetEmptyChair has removed it from this desk's cache,
    // but other seekers still go by IsEmpty.
    chair->EnterCustomer();
    emptyChair = chair;
    return true;
}

// On success EndExit empties this record, so a caller must read Customer() again afterwards.
void CashDeskSelfPickup::WaitingSpotData::TryEnter() {
    if (!HasCustomer()) {
        return;
    }
    if (CanEnter()) {
        EndExit();
    } else {
        CheckMoveWaitSpot();
    }
}

void CashDeskSelfPickup::WaitingSpotData::CheckMoveWaitSpot() {
    DeskCustomer* waiting = Customer();
    CashDeskSelfPickup* desk = cashDeskSelfPickup;
    if (waiting == nullptr || desk == nullptr || isPlaceCustomer || desk->PathList().empty()) {
        return;
    }
    const engine::Vector2Int at = waiting->Cell();
    // Only a customer still standing at the queue head is sent off. The head's own record has that
    // very cell as its Cell, so it never starts a walk here.
    if (at == Cell || at != desk->PathList().front()) {
        return;
    }
    isPlaceCustomer = true;
    // Frees the queue head as the customer sets off, which lets the next one move up and order.
    desk->OnEndWait(waiting);
    engine::Ref<CashDeskSelfPickup> deskRef(desk);
    engine::Ref<engine::Component> waitingOwner = owner;
    WaitingSpotData* spot = this;
    waiting->Move(Cell, [deskRef, waitingOwner, waiting, spot] {
        // The spot lives as long as its desk; the customer may have gone on its tour meanwhile.
        if (deskRef.Get() != nullptr && waitingOwner && spot->Customer() == waiting) {
            waiting->SetDirection(spot->Facing);
        }
    });
}

void CashDeskSelfPickup::WaitingSpotData::EndExit() {
    DeskCustomer* leaving = Customer();
    CashDeskSelfPickup* desk = cashDeskSelfPickup;
    if (leaving == nullptr || desk == nullptr) {
        return;
    }
    auto tour = std::make_shared<PickupTour>();
    tour->customer = leaving;
    // Tour data is copied out first, because ExitCustomer below wipes the record.
    tour->owner = owner;
    tour->chair = emptyChair;
    tour->stops = reserveListByProductTable.value_or(ReserveList{});
    // Nearest table first; equal distances keep the reservation's (map) order.
    const engine::Vector2Int from = leaving->Cell();
    std::stable_sort(tour->stops.begin(), tour->stops.end(), [from](const auto& a, const auto& b) {
        const ProductTable* ta = a.first.Get();
        const ProductTable* tb = b.first.Get();
        // Distances are measured from where the customer stands now, not from stop to stop. A
        // table that is gone counts as 0 and sorts to the front, where the tour skips it.
        const float da = ta != nullptr ? DistanceBetween(from, ta->Cell()) : 0.0f;
        const float db = tb != nullptr ? DistanceBetween(from, tb->Cell()) : 0.0f;
        return da < db;
    });
    // The tour owns the reservation and the chair from here: the record forgets them without giving them back.
    ExitCustomer();
    ContinueTour(tour);
    // Does nothing to the queue for a customer that left it earlier to walk to a waiting spot; one
    // served straight from the head leaves it here.
    desk->OnEndWait(leaving);
    // It stops waiting: the job list no longer puts its products first.
    desk->RefreshWaitingOrders();
}

// ---- CashDeskSelfPickup ----

void CashDeskSelfPickup::AddWaitingSpot(engine::Vector2Int spotCell, Direction spotDirection) {
    // Spots are held by pointer so that their addresses survive reordering of the list; the end
    // action of a walk to a spot keeps such an address.
    waitingSpotDataList.push_back(std::make_unique<WaitingSpotData>(this, spotCell, spotDirection));
}

void CashDeskSelfPickup::Start() {
    RetryLoop().Forget();
}

// The first pass runs at once, and each delay starts after a pass has finished, so passes of this
// loop do not overlap.
engine::Task<> CashDeskSelfPickup::RetryLoop() {
    while (true) {
        RetryWaitingCustomers();
        co_await engine::Tasks::Delay(kRetryMilliseconds);
    }
}

// The order sets who is served first. Holdings of vanished customers are freed before anyone
// searches, then customers at the spots try, and the one at the head comes last. The chair cache
// is refilled only when it has run empty.
void CashDeskSelfPickup::RetryWaitingCustomers() {
    DropGoneCustomers();
    if (emptyChairCacheList.empty()) {
        RefreshEmptyChairCache();
    }
    // A snapshot: a tour started here may move the queue, never this list, but stay on the safe side.
    std::vector<WaitingSpotData*> spots;
    for (const std::unique_ptr<WaitingSpotData>& spot : waitingSpotDataList) {
        spots.push_back(spot.get());
    }
    for (WaitingSpotData* spot : spots) {
        if (spot->HasCustomer()) {
            spot->TryEnter();
        }
    }
    CheckEmptyWaitingSpot();
}

void CashDeskSelfPickup::DropGoneCustomers() {
    const auto drop = [](WaitingSpotData& spot) {
        if (spot.Customer() == nullptr && (spot.reserveListByProductTable || spot.emptyChair)) {
            // Must come before ExitCustomer, which would forget the units and the chair while they
            // are still taken.
            spot.ReleaseReservation();
            spot.ExitCustomer();
        }
    };
    for (const std::unique_ptr<WaitingSpotData>& spot : waitingSpotDataList) {
        drop(*spot);
    }
    if (orderSpotWaitingData && orderSpotWaitingData->Customer() == nullptr) {
        drop(*orderSpotWaitingData);
        orderSpotWaitingData.reset();
    }
}

// Unlike the base desk, it orders before any chair is sought. The customer stays in the queue
// after ordering, so those behind wait until it leaves on its tour or for a waiting spot.
void CashDeskSelfPickup::OnArriveFirstPath(DeskCustomer* customer) {
    if (customer == nullptr) {
        return;
    }
    const engine::Vector2Int orderCell = GetOrderProductCell();
    const engine::Vector2Int head = PathList().empty() ? cell : PathList().front();
    customer->SetDirection(Utils::CoordinateUtil::ToDirection(orderCell - head));
    customer->OrderProduct(orderCell);
    engine::Ref<CashDeskSelfPickup> desk(this);
    engine::Ref<engine::Component> owner(&customer->Owner());
    customer->AddOnEndOrder([desk, owner, customer] {
        CashDeskSelfPickup* alive = desk.Get();
        if (alive != nullptr && owner) {
            alive->OnEndOrder(customer);
        }
    });
}

void CashDeskSelfPickup::OnEndOrder(DeskCustomer* customer) {
    if (emptyChairCacheList.empty()) {
        RefreshEmptyChairCache();
    }
    if (orderSpotWaitingData && orderSpotWaitingData->HasCustomer() && orderSpotWaitingData->Customer() != customer) {
        // Cannot happen while the queue stalls behind the ordered head; the earlier one keeps its place.
        engine::Log::Error("Self-pickup desk {}: a second ordered customer at the queue head", uniqueIndex);
        return;
    }
    const engine::Vector2Int head = PathList().empty() ? cell : PathList().front();
    orderSpotWaitingData =
        std::make_unique<WaitingSpotData>(this, head, Utils::CoordinateUtil::ToDirection(GetOrderProductCell() - head));
    orderSpotWaitingData->EnterCustomer(customer);
    // Tries to serve the customer at once instead of waiting for the next pass. The job list is
    // refreshed afterwards, so it reflects where the customer ended up.
    CheckEmptyWaitingSpot();
    RefreshWaitingOrders();
}

// Rebuilds the whole list on each call: customers at the spots first, in list order, then the one
// at the head. Duplicates are dropped, as are owners that are not a CustomerBase.
void CashDeskSelfPickup::RefreshWaitingOrders() const {
    InGameManager* manager = InGameManager::Instance();
    if (manager == nullptr) {
        return;
    }
    std::vector<CustomerBase*> waiting;
    const auto add = [&waiting](const WaitingSpotData* spot) {
        DeskCustomer* customer = spot != nullptr ? spot->Customer() : nullptr;
        if (auto* base = customer != nullptr ? dynamic_cast<CustomerBase*>(&customer->Owner()) : nullptr) {
            if (std::find(waiting.begin(), waiting.end(), base) == waiting.end()) {
                waiting.push_back(base);
            }
        }
    };
    for (const std::unique_ptr<WaitingSpotData>& spot : waitingSpotDataList) {
        add(spot.get());
    }
    add(orderSpotWaitingData.get());
    manager->GetJobController().SetWaitingOrders(waiting);
}

void CashDeskSelfPickup::RefreshEmptyChairCache() {
    emptyChairCacheList.clear();
    const StageMap* map = OwnerMap();
    if (map == nullptr) {
        return;
    }
    // Caches at most one chair per available table, in random order, which spreads successive
    // customers: three tables of four chairs give no more than three entries. Caching does not
    // hold a chair.
    for (CustomerTable* table : Utils::ExtensionUtil::Shuffle(map->CustomerTables())) {
        if (!table->IsAvailable()) {
            continue;
        }
        if (CustomerChair* chair = table->GetEmptyChair()) {
            emptyChairCacheList.emplace_back(chair);
        }
    }
}

// Each chair looked at leaves the cache, whether it is returned or found taken. The caller has to
// occupy the returned chair itself. Null means that the cache is used up, not that the map has no
// empty chair; the refill happens elsewhere.
CustomerChair* CashDeskSelfPickup::GetEmptyChair() {
    while (!emptyChairCacheList.empty()) {
        CustomerChair* chair = emptyChairCacheList.front().Get();
        emptyChairCacheList.erase(emptyChairCacheList.begin());
        // Cached a while ago: another desk or a table customer may have taken it since.
        if (chair != nullptr && chair->IsEmpty()) {
            return chair;
        }
    }
    return nullptr;
}

// Settles the customer at the queue head: it starts its tour if it can, otherwise it is assigned a
// free waiting spot. With no free spot it keeps the head, and the queue behind it stands still.
void CashDeskSelfPickup::CheckEmptyWaitingSpot() {
    if (!orderSpotWaitingData || !orderSpotWaitingData->HasCustomer()) {
        orderSpotWaitingData.reset();
        return;
    }
    orderSpotWaitingData->TryEnter();
    // Read again because TryEnter may have sent the customer on its tour and emptied the record.
    DeskCustomer* customer = orderSpotWaitingData->Customer();
    if (customer == nullptr) {
        orderSpotWaitingData.reset();
        return;
    }
    const auto free = std::find_if(waitingSpotDataList.begin(), waitingSpotDataList.end(),
                                   [](const std::unique_ptr<WaitingSpotData>& spot) { return !spot->HasCustomer(); });
    if (free == waitingSpotDataList.end()) {
        return;
    }
    // Units reserved at the head go back to the tables; the spot reserves again when its turn comes, so units
    // are never promised to a record that no longer exists.
    orderSpotWaitingData->ReleaseReservation();
    // The filled spot moves to the end, so occupied spots stay in the order they were filled and
    // the longest wait is tried first. With S1 and S3 taken and S2 free, the list becomes S1, S3,
    // S2.
    std::unique_ptr<WaitingSpotData> spot = std::move(*free);
    waitingSpotDataList.erase(free);
    // This assigns the spot without moving the customer; the walk starts when a later pass calls
    // TryEnter on the spot.
    spot->EnterCustomer(customer);
    waitingSpotDataList.push_back(std::move(spot));
    orderSpotWaitingData->ExitCustomer();
    orderSpotWaitingData.reset();
}

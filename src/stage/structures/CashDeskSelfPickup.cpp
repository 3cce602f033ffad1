#include "stage/structures/CashDeskSelfPickup.h"

#include "engine/assets/Reflection.h"

const engine::FieldList<CashDeskSelfPickup>& CashDeskSelfPickup::Fields() {
    static const engine::FieldList<CashDeskSelfPickup> none;
    return none;
}

void CashDeskSelfPickup::AddWaitingSpot(engine::Vector2Int spotCell, Direction spotDirection) {
    waitingSpots.push_back({spotCell, spotDirection});
}

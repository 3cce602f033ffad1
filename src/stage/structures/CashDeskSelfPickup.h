#pragma once

#include "stage/structures/CashDesk.h"

#include <vector>

// The desk of a self-pickup stage: besides its queue, the spots where ordered customers wait for their products.
class CashDeskSelfPickup : public CashDesk {
public:
    // One waiting spot: where the customer stands and which way it faces.
    struct WaitingSpotData {
        engine::Vector2Int Cell;
        Direction Facing = Direction::Left;
    };

    std::string_view TypeName() const override { return "CashDeskSelfPickup"; }
    static const engine::FieldList<CashDeskSelfPickup>& Fields();

    void AddWaitingSpot(engine::Vector2Int spotCell, Direction spotDirection);
    const std::vector<WaitingSpotData>& WaitingSpotDataList() const { return waitingSpots; }

private:
    std::vector<WaitingSpotData> waitingSpots;
};

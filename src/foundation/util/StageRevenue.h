#pragma once

#include <vector>

namespace Utils {

// What the revenue estimates need of a running stage, so they can be computed (and tested) without one. The stage
// fills it from its map: every unlocked upgrade station in map order, valued without the employee bonus and buffs.
struct StageRevenue {
    struct Station {
        double price = 0;
        // Seconds to make one unit.
        float requireTime = 0;
        int craftingStationCount = 0;
    };

    std::vector<Station> unlockedStations;
    // Products customers may order on the stage.
    int availableProductCount = 0;
};

} // namespace Utils

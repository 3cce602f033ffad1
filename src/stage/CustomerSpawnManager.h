#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
}

class CustomerBase;
class PoolManager;
class SpecialCustomer;

// Which customer walks in next: one of the player's collected special customers, each at most once at a time, or
// an everyday one. Taken from the stage pool at the map's enter point. One per stage entry.
class CustomerSpawnManager {
public:
    CustomerSpawnManager(PoolManager* pool, engine::Transform* enterPoint);

    // A special customer when GetIsSpawnSpecial(), else a normal one; null, logged by the pool, when none can be
    // taken.
    CustomerBase* GetCustomer();
    // One draw r in [0, 1] against the constant "CUSTOMER_SPECIAL_SPAWN_WEIGHT" w (the share of normal customers):
    // true when w <= r and some unlocked special customer is not on the stage.
    bool GetIsSpawnSpecial() const;
    // The first unlocked special customer not on the stage, in a fresh random order, initialised with its key;
    // null when every one is on the stage or the pool has none.
    SpecialCustomer* GetSpecialCustomer();
    CustomerBase* GetNormalCustomer();
    // That special customer has left the stage and may come again.
    void ReleaseSpecialCustomer(const std::string& customerKey);

    const std::vector<std::string>& UsingCustomerKeyList() const { return usingCustomerKeyList; }

private:
    PoolManager* pool = nullptr;
    engine::Ref<engine::Transform> enterPoint;
    std::vector<std::string> usingCustomerKeyList;
};

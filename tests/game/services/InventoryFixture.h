#pragma once

#include "support/EngineFixture.h"

namespace testing_support {

// A fresh engine and store with small in-memory tables of what the inventory grants: currencies coin, gem and
// eventStar; the item row earnCoinDouble; special customers special001 and special002 (stored joined with "_",
// so their keys hold none) and special_003, which cannot be stored; equipment hat01 (Head) and apron01 (Body); the
// grades Common (one step) and Rare (three steps); uniforms uniform_basic (the default) and uniform_chef. The player
// services start from their empty first-use state.
class InventoryFixture : public EngineFixture {
protected:
    void SetUp() override;

    // A new process on the same data folder: the store is closed and opened again, the services forgotten.
    void Relaunch();

    static void LoadTables();
};

} // namespace testing_support

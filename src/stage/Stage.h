#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "foundation/util/WeightRandom.h"
#include "stage/characters/ProductOrderData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CashDesk;
class CustomerBase;
class CustomerSpawnManager;
class CustomerTable;
class PoolManager;
class PromotionManager;
class StageMap;
struct StageMapData;

namespace Dataset {
struct StageProductData;
}

// The stage being played, found in the main scene. Its children are the map, the pools and everything built from
// them; they are destroyed on every stage change. Each entry (Init) replaces the orderable products, the spawn and
// promotion managers, and restarts the endless customer-spawn loop.
class Stage : public engine::Component {
public:
    Stage();
    ~Stage() override;

    using ProductEntry = Utils::WeightRandom::WeightData<const Dataset::StageProductData*>;

    std::string_view TypeName() const override { return "Stage"; }
    static const engine::FieldList<Stage>& Fields();

    // A new child "Map" with a StageMap built from the layout, and a new pool under the stage with one customer per
    // chair of the map, shown or hidden; the structures' unlock boxes and effects come from that pool (so the boxes
    // the map's Init shows are pooled too).
    void CreateMap(const StageMapData& mapData);
    // At every stage entry, after the map's Init, in this order: the previous spawn loop is cancelled; the
    // orderable products are those of the unlocked stations; new spawn and promotion managers (the old
    // promotion's wait ends with its manager); a new spawn loop starts.
    void Init();

    StageMap* Map() const;
    // Null until the first map.
    PoolManager* Pool() const { return pool.get(); }
    CustomerSpawnManager* GetCustomerSpawnManager() const { return customerSpawnManager.get(); }
    PromotionManager* GetPromotionManager() const { return promotionManager.get(); }
    bool IsSelfPickupMode() const { return isSelfPickupMode; }
    const std::vector<ProductEntry>& AvailableProductDataList() const { return availableProductDataList; }
    int AvailableProductCount() const { return static_cast<int>(availableProductDataList.size()); }
    std::vector<std::string> GetAvailableProductKeys() const;

    // A station was first unlocked: its product becomes orderable. A product already orderable is not added again,
    // which would double its share of the orders.
    void UnlockProduct(const Dataset::StageProductData& productData);
    // The first customer table (or employee) in map order with that key: UnlockImmediate when isImmediate, else
    // Unlock. A key nothing on the map carries unlocks nothing.
    void UnlockCustomerTable(const std::string& key, bool isImmediate);
    void UnlockEmployee(const std::string& key, bool isImmediate);
    // The first table, in a fresh random order of all the map's tables, that is shown and has an empty chair; null
    // when none has.
    CustomerTable* GetEmptyChairTable() const;

    // What a customer orders: the promoted product by the chance "PROMOTION_WEIGHT" while a promotion of an
    // orderable product runs, else a pick by the products' weights; as many units as its station draws, at least
    // one (a customer asking for none would never be served and never leave). None while nothing is orderable. The
    // customer's own abilities are applied by the customer.
    std::optional<ProductOrderData> GetRandomProductOrderData(const CustomerBase* customer) const;

    // The running spawn loop; it ends, cancelled, at the next entry or with the stage.
    const engine::Task<>& SpawnLoop() const { return spawnLoop; }
    // No more customers until the next entry (a stage driven by hand: tests, the developer panel).
    void StopSpawning();

protected:
    bool WantsFrameCallbacks() const override { return false; }
    void OnDestroy() override;

private:
    void CreatePool();
    // After every 0.5 to 1.5 s plus "CUSTOMER_SPAWN_DELAY_BASE" of scaled time: while a product is orderable, a
    // desk pass on maps with cash desks, else a table pass.
    engine::Task<> SpawnCustomerLoop(engine::CancellationToken token);
    // A customer for each desk with room, "CUSTOMER_SPAWN_DELAY_CASHDESK" apart.
    engine::Task<> SpawnCashDeskCustomers(engine::CancellationToken token);
    // One customer seated at an empty chair of a shown table, if there is one.
    void SpawnTableCustomer();

    engine::Ref<StageMap> map;
    bool isSelfPickupMode = false;
    std::vector<ProductEntry> availableProductDataList;
    std::unique_ptr<PoolManager> pool;
    std::unique_ptr<CustomerSpawnManager> customerSpawnManager;
    std::unique_ptr<PromotionManager> promotionManager;
    std::unique_ptr<engine::CancellationSource> tokenSource;
    engine::Task<> spawnLoop;
};

#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/util/WeightRandom.h"
#include "stage/characters/ProductOrderData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CustomerBase;
class CustomerTable;
class PoolManager;
class StageMap;
struct StageMapData;

namespace Dataset {
struct StageProductData;
}

// The stage being played, found in the main scene. Its children are the map, the pools and everything built from
// them; they are destroyed on every stage change. Spawning and promotions come with the running stage.
class Stage : public engine::Component {
public:
    Stage();
    ~Stage() override;

    using ProductEntry = Utils::WeightRandom::WeightData<const Dataset::StageProductData*>;

    std::string_view TypeName() const override { return "Stage"; }
    static const engine::FieldList<Stage>& Fields();

    // A new child "Map" with a StageMap built from the layout, and a new pool under the stage with one customer per
    // chair of the map, shown or hidden; the structures' unlock boxes and effects come from that pool.
    void CreateMap(const StageMapData& mapData);
    // At every stage entry, after the map's Init: the orderable products are those of the unlocked stations.
    void Init();

    StageMap* Map() const;
    // Null until the first Init.
    PoolManager* Pool() const { return pool.get(); }
    bool IsSelfPickupMode() const { return isSelfPickupMode; }
    const std::vector<ProductEntry>& AvailableProductDataList() const { return availableProductDataList; }
    int AvailableProductCount() const { return static_cast<int>(availableProductDataList.size()); }
    std::vector<std::string> GetAvailableProductKeys() const;
    // A station was first unlocked: its product becomes orderable. A product already orderable is not added again,
    // which would double its share of the orders.
    void UnlockProduct(const Dataset::StageProductData& productData);
    // The first table, in a fresh random order of all the map's tables, that is shown and has an empty chair; null
    // when none has.
    CustomerTable* GetEmptyChairTable() const;
    // The first customer table (or employee) in map order with that key: UnlockImmediate when isImmediate, else
    // Unlock. A key nothing on the map carries unlocks nothing.
    void UnlockCustomerTable(const std::string& key, bool isImmediate);
    void UnlockEmployee(const std::string& key, bool isImmediate);
    // What a customer orders: a pick by the products' weights, in as many units as its station draws, at least
    // one. None while nothing is orderable. The customer's own abilities are applied by the customer.
    std::optional<ProductOrderData> GetRandomProductOrderData(const CustomerBase* customer) const;

protected:
    bool WantsFrameCallbacks() const override { return false; }
    void OnDestroy() override;

private:
    void CreatePool();

    engine::Ref<StageMap> map;
    bool isSelfPickupMode = false;
    std::vector<ProductEntry> availableProductDataList;
    std::unique_ptr<PoolManager> pool;
};

#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "stage/map/StageGroup.h"
#include "stage/map/StageMapBase.h"
#include "stage/map/StageTilemap.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Tilemap;
class Transform;
} // namespace engine

namespace Utils {
class RectArea;
}

class CashDesk;
struct EditorStructureData;
class CustomerTable;
class DecoObject;
class EmployeeBase;
class PathFinder;
class ProductTable;
class UpgradeStation;
class WanderingStore;

// The running stage's map, the object "Map" under the stage: tile layers, holder groups, every structure and
// employee of the layout, and the grid that routes and walks read. Built once by Generate from a checked layout;
// every show or hide of a structure rebuilds the grid through RefreshTiles.
class StageMap : public StageMapBase {
public:
    StageMap();
    ~StageMap() override;

    std::string_view TypeName() const override { return "StageMap"; }
    static const engine::FieldList<StageMap>& Fields();

    engine::Tilemap* GroundMap() const override;
    // Builds everything from the layout. The layout must have passed StageLayout's checks; a record that still
    // cannot be built is logged and left out.
    void Generate(const StageMapData& mapData) override;
    // Binds the path finder to this map, which empties its cache.
    void Init();
    // Ground, then structures.
    void RefreshTiles() override;

    // Null, after the error "Doesn't Find {key} Upgrade Station", for a key no station carries.
    UpgradeStation* GetUpgradeStation(std::string_view productKey) const;

    engine::Vector2Int MinCell() const { return minCell; }
    engine::Vector2Int MaxCell() const { return maxCell; }
    PathFinder& GetPathFinder();
    Utils::RectArea* ClampArea() const;
    engine::Transform* EnterPoint() const;
    engine::Transform* ExitPoint() const;
    engine::Tilemap* GetTilemap(StageTilemap type) const;
    engine::Transform* GetGroup(StageGroup type) const;

    // Every instance in its group, in hierarchy order (which is file order), shown or hidden.
    std::vector<CustomerTable*> CustomerTables() const;
    std::vector<ProductTable*> ProductTables() const;
    std::vector<EmployeeBase*> Employees() const;
    std::vector<CashDesk*> CashDesks() const;
    std::vector<DecoObject*> DecoObjects() const;
    // Product key and station, in file order.
    std::vector<std::pair<std::string, UpgradeStation*>> UpgradeStationByKey() const;
    std::vector<UpgradeStation*> UpgradeStations() const;
    WanderingStore* GetWanderingStore() const;

    void CalcAllStructureTile();

protected:
    void Awake() override;

private:
    template <class T> static std::vector<T*> Alive(const std::vector<engine::Ref<T>>& list);
    void BuildChild(const EditorStructureData& record);

    std::map<StageGroup, engine::Ref<engine::Transform>> groupByType;
    std::map<StageTilemap, engine::Ref<engine::Tilemap>> tilemapByType;
    std::vector<std::pair<std::string, engine::Ref<UpgradeStation>>> upgradeStationByKey;
    engine::Vector2Int minCell;
    engine::Vector2Int maxCell;
    std::unique_ptr<PathFinder> pathFinder;
    engine::Ref<Utils::RectArea> clampArea;
    std::vector<engine::Ref<CustomerTable>> customerTables;
    std::vector<engine::Ref<ProductTable>> productTables;
    std::vector<engine::Ref<EmployeeBase>> employees;
    std::vector<engine::Ref<CashDesk>> cashDesks;
    std::vector<engine::Ref<DecoObject>> decoObjects;
    engine::Ref<WanderingStore> wanderingStore;
    engine::Ref<engine::Transform> enterPoint;
    engine::Ref<engine::Transform> exitPoint;
};

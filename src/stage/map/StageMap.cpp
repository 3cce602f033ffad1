/*
 * Builds a stage's map from its layout and keeps the lookups for its layers, groups, structures
 * and employees. Generate lays the ground, places employees and parent structures, collects them
 * from their groups, attaches the child records and then works out the tile states. The objects
 * are held through engine::Ref, and the list accessors leave out those that are gone. RefreshTiles
 * works the tile states out anew, which is needed when a structure's availability changes. Init
 * hands the map to the path finder, which is made on first use.
 */
#include "stage/map/StageMap.h"

#include "engine/assets/Reflection.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Tilemap.h"
#include "foundation/util/CoordinateUtil.h"
#include "foundation/util/RectArea.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/map/StageGenerator.h"
#include "stage/map/StageMapData.h"
#include "stage/pathfinding/PathFinder.h"
#include "stage/structures/CashDesk.h"
#include "stage/structures/CashDeskSelfPickup.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/DecoObject.h"
#include "stage/structures/ProductTable.h"
#include "stage/structures/UpgradeStation.h"
#include "stage/structures/WanderingStore.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The true argument takes in inactive objects as well, so a structure hidden at build time is
// still listed.
template <class T> std::vector<engine::Ref<T>> AllInGroup(engine::Transform* group) {
    std::vector<engine::Ref<T>> out;
    if (group == nullptr) {
        return out;
    }
    for (T* found : group->GetGameObject()->GetComponentsInChildren<T>(true)) {
        out.emplace_back(found);
    }
    return out;
}

// Null for a missing group as well as for an empty one, so callers need not tell the two apart.
engine::Transform* FirstChild(engine::Transform* group) {
    return group != nullptr && group->ChildCount() > 0 ? group->GetChild(0) : nullptr;
}

} // namespace

StageMap::StageMap() = default;
StageMap::~StageMap() = default;

const engine::FieldList<StageMap>& StageMap::Fields() {
    static const engine::FieldList<StageMap> none;
    return none;
}

void StageMap::Awake() {
    // Made here rather than in the constructor: the registry builds a sample of every type, and the path
    // finder reads the constants table.
    GetPathFinder();
}

// Awake calls this, but another caller may come first; either way one path finder is made and then
// kept as long as the map.
PathFinder& StageMap::GetPathFinder() {
    if (!pathFinder) {
        pathFinder = std::make_unique<PathFinder>(this);
    }
    return *pathFinder;
}

engine::Tilemap* StageMap::GroundMap() const {
    return GetTilemap(StageTilemap::Ground);
}

// Null for a layer that was not built, such as Guide, and for one whose object is gone.
engine::Tilemap* StageMap::GetTilemap(StageTilemap type) const {
    const auto found = tilemapByType.find(type);
    return found != tilemapByType.end() ? found->second.Get() : nullptr;
}

engine::Transform* StageMap::GetGroup(StageGroup type) const {
    const auto found = groupByType.find(type);
    return found != groupByType.end() ? found->second.Get() : nullptr;
}

// The plain pointers are good for immediate use. Don't store them: when an object is destroyed
// later, the Ref shows it and the pointer does not.
template <class T> std::vector<T*> StageMap::Alive(const std::vector<engine::Ref<T>>& list) {
    std::vector<T*> out;
    for (const auto& entry : list) {
        if (T* alive = entry.Get()) {
            out.push_back(alive);
        }
    }
    return out;
}

std::vector<CustomerTable*> StageMap::CustomerTables() const {
    return Alive(customerTables);
}
std::vector<ProductTable*> StageMap::ProductTables() const {
    return Alive(productTables);
}
std::vector<EmployeeBase*> StageMap::Employees() const {
    return Alive(employees);
}
std::vector<CashDesk*> StageMap::CashDesks() const {
    return Alive(cashDesks);
}
std::vector<DecoObject*> StageMap::DecoObjects() const {
    return Alive(decoObjects);
}

// Pairs in a vector keep the stations in the order they were collected, which a map sorted by key
// would lose.
std::vector<std::pair<std::string, UpgradeStation*>> StageMap::UpgradeStationByKey() const {
    std::vector<std::pair<std::string, UpgradeStation*>> out;
    for (const auto& [key, station] : upgradeStationByKey) {
        if (UpgradeStation* alive = station.Get()) {
            out.emplace_back(key, alive);
        }
    }
    return out;
}

std::vector<UpgradeStation*> StageMap::UpgradeStations() const {
    std::vector<UpgradeStation*> out;
    for (const auto& [key, station] : UpgradeStationByKey()) {
        out.push_back(station);
    }
    return out;
}

WanderingStore* StageMap::GetWanderingStore() const {
    return wanderingStore.Get();
}

Utils::RectArea* StageMap::ClampArea() const {
    return clampArea.Get();
}
engine::Transform* StageMap::EnterPoint() const {
    return enterPoint.Get();
}
engine::Transform* StageMap::ExitPoint() const {
    return exitPoint.Get();
}

// An unknown key is logged; a known key whose station is gone gives null without a log line, so
// callers have to test the result in both cases.
UpgradeStation* StageMap::GetUpgradeStation(std::string_view productKey) const {
    for (const auto& [key, station] : upgradeStationByKey) {
        if (key == productKey) {
            return station.Get();
        }
    }
    engine::Log::Error("Doesn't Find {} Upgrade Station", productKey);
    return nullptr;
}

// Expects a layout that passed StageLayout::Check; the throws below are for layouts that did not.
// The order of the steps matters, as each one uses what the earlier ones made.
void StageMap::Generate(const StageMapData& mapData) {
    tilemapByType.clear();
    groupByType.clear();
    upgradeStationByKey.clear();

    // StageGenerator fills maps of raw pointers; they are copied into the Ref maps so that a layer
    // or group destroyed later reads as null.
    std::map<StageTilemap, engine::Tilemap*> layers;
    std::map<StageGroup, engine::Transform*> groups;
    clampArea = StageGenerator::Generate(GetTransform(), mapData, layers, groups);
    for (const auto& [type, layer] : layers) {
        tilemapByType[type] = layer;
    }
    for (const auto& [type, group] : groups) {
        groupByType[type] = group;
    }

    CalcAllGroundTile();
    bool first = true;
    for (const auto& [cell, state] : TileStateByCell()) {
        // Seeding both corners from a real cell keeps their former values from stretching the
        // bounds. Without a single cell they stay as they were.
        if (first) {
            minCell = maxCell = cell;
            first = false;
            continue;
        }
        // The y axis runs against the names: minCell has the smallest x but the largest y, maxCell
        // the largest x and the smallest y. Cells (0, 0), (3, -2) and (-1, 4) give minCell (-1, 4)
        // and maxCell (3, -2).
        minCell = {std::min(minCell.x, cell.x), std::max(minCell.y, cell.y)};
        maxCell = {std::max(maxCell.x, cell.x), std::min(maxCell.y, cell.y)};
    }
    // Structures are placed and sorted against this map from here on.
    Utils::CoordinateUtil::SetRunningStageGrid(GroundMap(), minCell, maxCell);

    engine::Transform* employeeGroup = GetGroup(StageGroup::Employee);
    for (const EditorStructureData& record : mapData.employeeDatas) {
        EmployeeBase::Create(record, employeeGroup);
    }
    // Collected from the group rather than from what Create returns, so a record that produced
    // nothing leaves no null entry.
    employees = AllInGroup<EmployeeBase>(employeeGroup);

    for (const EditorStructureData& record : mapData.structureDatas) {
        // Children wait for the last loop, when their parents exist and are in the lists
        // BuildChild searches.
        if (record.IsChild()) {
            continue;
        }
        StageGroup group = StageGroup::DecoObject;
        // The two kinds listed have no group of their own name. The rest are matched by name, so
        // ObjectType::ProductTable goes to StageGroup::ProductTable; renaming a member in one enum
        // alone breaks the match.
        switch (record.type) {
            case ObjectType::CashDeskSelfPickup:
                group = StageGroup::CashDesk;
                break;
            case ObjectType::WanderingStore:
                group = StageGroup::Interactable;
                break;
            default: {
                const std::optional<StageGroup> named =
                    engine::EnumFromName<StageGroup>(engine::EnumToName(record.type));
                if (!named) {
                    // Child-only kinds have no group; StageLayout refuses such layouts before they get here.
                    throw std::logic_error(fmt::format("{} record {} has no group: it needs an integer parent index",
                                                       engine::EnumToName(record.type), record.uniqueIndex));
                }
                group = *named;
                break;
            }
        }
        engine::Transform* holder = GetGroup(group);
        // Enter and exit are bare marker objects placed at the cell, with no structure component,
        // so they never reach StructureBase::Create.
        if (record.type == ObjectType::Enter || record.type == ObjectType::Exit) {
            engine::GameObject* marker = engine::GameObject::Create(std::string(engine::EnumToName(group)), holder);
            marker->GetTransform()->SetPosition(Utils::CoordinateUtil::ToWorld(record.cell));
            continue;
        }
        StructureBase::Create(record, holder);
    }

    // A layout may have several enter or exit records, but only the first child of each group is
    // used.
    enterPoint = FirstChild(GetGroup(StageGroup::Enter));
    exitPoint = FirstChild(GetGroup(StageGroup::Exit));
    customerTables = AllInGroup<CustomerTable>(GetGroup(StageGroup::CustomerTable));
    productTables = AllInGroup<ProductTable>(GetGroup(StageGroup::ProductTable));
    cashDesks = AllInGroup<CashDesk>(GetGroup(StageGroup::CashDesk));
    decoObjects = AllInGroup<DecoObject>(GetGroup(StageGroup::DecoObject));
    for (const auto& station : AllInGroup<UpgradeStation>(GetGroup(StageGroup::UpgradeStation))) {
        const std::string& productKey = station->ProductKey();
        const bool taken = std::any_of(upgradeStationByKey.begin(), upgradeStationByKey.end(),
                                       [&](const auto& entry) { return entry.first == productKey; });
        // GetUpgradeStation stops at the first match, so a second station of the same product
        // could never be found.
        if (taken) {
            throw std::logic_error(fmt::format("two upgrade stations of product '{}'", productKey));
        }
        upgradeStationByKey.emplace_back(productKey, station);
    }
    // One store at most is kept; without one in the layout the handle is null.
    const auto stores = AllInGroup<WanderingStore>(GetGroup(StageGroup::Interactable));
    wanderingStore = stores.empty() ? nullptr : stores.front().Get();

    // Needs the lists filled above, since BuildChild finds parents through them. It runs in layout
    // order, so a desk receives its queue cells in the order the file lists them.
    for (const EditorStructureData& record : mapData.structureDatas) {
        if (record.IsChild()) {
            BuildChild(record);
        }
    }
    // Comes after the children because chairs, crafting stations, queue cells and waiting spots
    // have a say in the tile states too.
    RefreshTiles();
}

// Call it only for a record whose IsChild() is true: the index is taken from the optional without
// a test.
void StageMap::BuildChild(const EditorStructureData& record) {
    const int parentIndex = *record.ParentIndex();
    StructureBase* parent = nullptr;
    // The null test on parent keeps the first match across the four searches, so an index has to
    // be unique over all parent kinds, not just within one. Decorations and the wandering store
    // are not searched and cannot be parents.
    const auto search = [&](const auto& list) {
        for (const auto& candidate : list) {
            if (parent == nullptr && candidate && candidate->UniqueIndex() == parentIndex) {
                parent = candidate.Get();
            }
        }
    };
    search(customerTables);
    // The stations sit in pairs with their keys, so their Refs are copied into a plain list that
    // the same search can take.
    std::vector<engine::Ref<UpgradeStation>> stations;
    for (const auto& [key, station] : upgradeStationByKey) {
        stations.push_back(station);
    }
    search(stations);
    search(cashDesks);
    search(productTables);
    if (parent == nullptr) {
        throw std::logic_error(fmt::format("missing parent structure / childType : {} parentIndex : {}",
                                           engine::EnumToName(record.type), parentIndex));
    }
    // The five kinds listed only hand a cell to their parent and create no object. A parent of
    // another class leaves the record without effect; the CanHold test in StageLayout refuses such
    // layouts beforehand.
    switch (record.type) {
        case ObjectType::CustomerTableOrderSpot:
            if (auto* table = dynamic_cast<CustomerTable*>(parent)) {
                table->SetTableSpotCell(record.cell);
            }
            return;
        case ObjectType::CashDeskPath:
            if (auto* desk = dynamic_cast<CashDesk*>(parent)) {
                desk->AddPathCell(record.cell);
            }
            return;
        case ObjectType::ProductTableEnter:
            if (auto* table = dynamic_cast<ProductTable*>(parent)) {
                table->SetServeCell(record.cell);
            }
            return;
        case ObjectType::ProductTableExit:
            if (auto* table = dynamic_cast<ProductTable*>(parent)) {
                table->SetReceiveCell(record.cell);
            }
            return;
        case ObjectType::CustomerWaitingSpot:
            if (auto* desk = dynamic_cast<CashDeskSelfPickup*>(parent)) {
                desk->AddWaitingSpot(record.cell, record.direction);
            }
            return;
        default:
            break;
    }
    // The remaining child kinds, chairs and crafting stations, become objects of their own under
    // the parent's transform and are registered with it. When Create gives null, the parent is
    // left as it is.
    if (StructureBase* child = StructureBase::Create(record, parent->GetTransform())) {
        parent->SetChild(child);
    }
}

void StageMap::Init() {
    GetPathFinder().SetMap(this);
}

// Ground first, structures second: the structure states are written over those of the ground, and
// the other order would wipe them out.
void StageMap::RefreshTiles() {
    CalcAllGroundTile();
    CalcAllStructureTile();
}

// On a cell shared by several structures the later write wins, so the order of these loops is part
// of the result.
void StageMap::CalcAllStructureTile() {
    const auto block = [this](const StructureBase& structure, TileState state) {
        // An unavailable structure leaves its cells as the ground pass set them.
        if (!structure.IsAvailable()) {
            return;
        }
        for (const engine::Vector2Int cell : structure.ModelCells()) {
            SetTileState(cell, state);
        }
    };
    for (CustomerTable* table : CustomerTables()) {
        // The table goes before its chairs: a chair cell that the table's footprint also covers
        // must end up Reachable, not None.
        block(*table, TileState::None);
        for (CustomerChair* chair : table->ChairList()) {
            block(*chair, TileState::Reachable);
        }
    }
    for (ProductTable* table : ProductTables()) {
        block(*table, TileState::None);
    }
    for (CashDesk* desk : CashDesks()) {
        block(*desk, TileState::None);
        // Hidden or not: customers queue and cashiers stand there whatever the desk shows.
        SetTileState(desk->GetOrderProductCell(), TileState::Reachable);
        // Only the first cell of the queue is marked here; the others keep the state they have.
        // The list is tested because front() on an empty one is undefined.
        if (!desk->PathList().empty()) {
            SetTileState(desk->PathList().front(), TileState::Reachable);
        }
        if (auto* selfPickup = dynamic_cast<CashDeskSelfPickup*>(desk)) {
            for (const auto& spot : selfPickup->WaitingSpotDataList()) {
                // A waiting spot gets both flags, where the order cell and the head of the queue
                // get Reachable alone.
                SetTileState(spot->Cell, TileState::Walkable | TileState::Reachable);
            }
        }
    }
    for (UpgradeStation* station : UpgradeStations()) {
        block(*station, TileState::None);
        for (CraftingStation* crafting : station->CraftingStationList()) {
            block(*crafting, TileState::None);
        }
    }
    for (DecoObject* deco : DecoObjects()) {
        block(*deco, TileState::None);
    }
    // The store takes its one cell without an availability test and, coming last, overrides
    // whatever was set there before.
    if (WanderingStore* store = GetWanderingStore()) {
        SetTileState(store->Cell(), TileState::None);
    }
}

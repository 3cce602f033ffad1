/*
 * Holds each row of the stage table to account in two ways, first as plain layout data and then as
 * a running stage. The first test walks a layout's records once, collecting their keys into sets
 * that live for that stage only, and then looks up the row's products and upgrades in those sets;
 * the kinds of record it meets add up over all stages and are judged after the loop. The second
 * test changes to each stage, steps once and asks the map's path finder for routes between cells
 * that the built structures report. Both trace the stage key and capture the log, so a failure
 * names its stage.
 */
#include "engine/assets/Resources.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileAsset.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/util/CoordinateUtil.h"
#include "game/GameFixture.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/map/StageLayout.h"
#include "stage/map/StageMap.h"
#include "stage/pathfinding/PathFinder.h"
#include "stage/structures/CashDesk.h"
#include "stage/structures/CashDeskSelfPickup.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/ProductTable.h"
#include "stage/structures/UpgradeStation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

// Every shipped stage layout against the tables and the content folder: the file loads and passes the layout
// check, every tile, sprite and template it names exists, its keys match its stage row, and the built stage can
// be walked. A typo in a layout fails here with the stage and the name, not as an empty cell or a stuck customer.
namespace {

using Dataset::ShopUpgradeType;
using engine::Vector2Int;

class StageLayoutContentTest : public testing_support::GameFixture {
protected:
    // The base fixture is set up before LoadMain, and a failed ASSERT here keeps the test body
    // from running. The table must have rows because the tests loop over them: with none, the
    // route test would pass without checking anything.
    void SetUp() override {
        GameFixture::SetUp();
        LoadMain();
        ASSERT_NE(InGameManager::Instance(), nullptr);
        ASSERT_FALSE(Dataset::StageInfoGameData::All().empty());
    }

    // Says which kinds must have a structure template. The kinds listed are spots, paths, doors
    // and employees, which the first test does not look up as structures. All others fall to the
    // default, so a new kind is expected to have a template until it is added to this list.
    static bool IsBuiltKind(ObjectType type) {
        switch (type) {
            case ObjectType::CustomerTableOrderSpot:
            case ObjectType::CashDeskPath:
            case ObjectType::ProductTableEnter:
            case ObjectType::ProductTableExit:
            case ObjectType::CustomerWaitingSpot:
            case ObjectType::Enter:
            case ObjectType::Exit:
            case ObjectType::Employee:
                return false;
            default:
                return true;
        }
    }
};

TEST_F(StageLayoutContentTest, EveryStageRowHasASoundLayoutWhoseNamesExist) {
    // Declared outside the stage loop because one stage need not use every kind; the layouts only
    // have to cover them together.
    std::set<ObjectType> kinds;
    bool anyProductTables = false;
    bool anySelfPickup = false;
    for (const Dataset::StageInfoGameData& row : Dataset::StageInfoGameData::All()) {
        SCOPED_TRACE(row.key);
        engine::LogCapture capture;
        const std::optional<StageMapData> layout = StageLayout::Load(row.key, &row);
        // Fatal, since the layout is dereferenced from here on. The reason shown is the last line
        // logged during the load, and an empty capture gives an empty text instead of a read past
        // the end.
        ASSERT_TRUE(layout.has_value()) << (capture.Lines().empty() ? "" : capture.Lines().back().message);

        for (const StageMapData::TilemapData* layer : {&layout->backgroundTileData, &layout->groundTileData,
                                                       &layout->decoBackTileData, &layout->decoFrontTileData}) {
            // Many cells share one tile, so the names go through a set first: each is loaded once
            // per layer, and a missing one is reported once and not for every cell that uses it.
            for (const std::string& name :
                 std::set<std::string>(layer->spriteNameList.begin(), layer->spriteNameList.end())) {
                const ResourceLoader::TilePtr tile = ResourceLoader::LoadTile(name);
                // Fatal because the next check reads through the pointer.
                ASSERT_NE(tile, nullptr) << "no tile Tile/Map/" << name;
                EXPECT_NE(tile->sprite, nullptr) << "the tile " << name << " shows no sprite";
            }
        }
        // Starts at the largest int so that the first cell always replaces it. Cells at x = 2, 0
        // and 5 give 0 and pass, cells at 1 and 3 give 1 and fail, and a ground layer without
        // cells keeps the start value and fails too.
        int minX = std::numeric_limits<int>::max();
        for (const Vector2Int cell : layout->groundTileData.cellList) {
            minX = std::min(minX, cell.x);
        }
        EXPECT_EQ(minX, 0) << "the ground starts at x = 0";

        // Employees and structures come in separate lists but get the same checks, so they are
        // joined here. The pointers refer into the layout, which stays alive and unchanged for the
        // rest of this round.
        std::vector<const EditorStructureData*> records;
        for (const EditorStructureData& record : layout->employeeDatas) {
            records.push_back(&record);
        }
        for (const EditorStructureData& record : layout->structureDatas) {
            records.push_back(&record);
        }
        // Made anew for each stage, so a table or station in one layout can never satisfy an
        // upgrade in another.
        std::set<std::string> tableKeys;
        std::set<std::string> employeeKeys;
        std::set<std::string> stationKeys;
        int productTables = 0;
        int waitingSpots = 0;
        for (const EditorStructureData* record : records) {
            kinds.insert(record->type);
            for (const EditorStructureData::ModelData& model : record->modelDatas) {
                // A model without a path names no sprite and is let through.
                if (!model.path.empty()) {
                    EXPECT_TRUE(engine::Resources::Exists<engine::Sprite>(model.path))
                        << "no sprite " << model.path << " for record " << record->uniqueIndex;
                }
            }
            if (IsBuiltKind(record->type)) {
                EXPECT_NE(ResourceLoader::LoadStageStructure(record->type), nullptr)
                    << "no template Prefabs/Structure/" << engine::EnumToName(record->type);
            }
            // Tables and employees are known by key and must be unique in their stage: insert
            // returns false in second for a key already there. Stations are known by customKey,
            // which is compared with product keys below, and several may share one.
            switch (record->type) {
                case ObjectType::CustomerTable:
                    EXPECT_TRUE(tableKeys.insert(record->key).second) << "two tables named " << record->key;
                    break;
                case ObjectType::Employee:
                    EXPECT_TRUE(employeeKeys.insert(record->key).second) << "two employees named " << record->key;
                    break;
                case ObjectType::UpgradeStation:
                    stationKeys.insert(record->customKey);
                    break;
                case ObjectType::ProductTable:
                    ++productTables;
                    break;
                case ObjectType::CustomerWaitingSpot:
                    ++waitingSpots;
                    break;
                default:
                    break;
            }
        }
        // IsBuiltKind leaves employees out, so their template is checked here through its own
        // loader.
        EXPECT_NE(ResourceLoader::LoadEmployee(EmployeeType::Normal), nullptr);
        EXPECT_TRUE(employeeKeys.contains("employee_main")) << "every stage has its main employee";
        // Checked in one direction only: a product without a station fails, while a station whose
        // key is not among the row's products passes.
        for (const Dataset::StageProductData& product : row.productDatas) {
            EXPECT_TRUE(stationKeys.contains(product.key)) << "no station sells " << product.key;
        }
        for (const Dataset::StageUpgradeData& upgrade : row.upgradeDatas) {
            // The upgrade type decides what customKey refers to: a table, an employee or the
            // product of a station. Adding a table and adding a customer both point to a table.
            // Other types are not looked up here.
            switch (upgrade.type) {
                case ShopUpgradeType::AddNewTable:
                case ShopUpgradeType::AddNewCustomer:
                    EXPECT_TRUE(tableKeys.contains(upgrade.customKey))
                        << "the upgrade opens no table " << upgrade.customKey;
                    break;
                case ShopUpgradeType::AddNewEmployee:
                    EXPECT_TRUE(employeeKeys.contains(upgrade.customKey))
                        << "the upgrade hires no employee " << upgrade.customKey;
                    break;
                case ShopUpgradeType::IncreaseProductPrice:
                case ShopUpgradeType::DecreaseProductionTime:
                    EXPECT_TRUE(stationKeys.contains(upgrade.customKey)) << "no product " << upgrade.customKey;
                    break;
                default:
                    break;
            }
        }
        // Product tables and waiting spots are required only of self-pickup stages. Another stage
        // may have them or not.
        if (layout->isSelfPickupMode) {
            anySelfPickup = true;
            EXPECT_GT(productTables, 0) << "customers of a self-pickup stage take their products from tables";
            EXPECT_GT(waitingSpots, 0);
        }
        anyProductTables = anyProductTables || productTables > 0;
    }
    // Runs after the last stage, when the set is complete. A kind that appears in just one layout
    // is enough, and a new member of the enum fails here until some layout uses it.
    for (const auto& entry : engine::EnumEntries<ObjectType>()) {
        EXPECT_TRUE(kinds.contains(entry.value)) << "no layout has a record of kind " << entry.name;
    }
    // At least one stage must have product tables and one must be self-pickup, or the self-pickup
    // checks above would never have run.
    EXPECT_TRUE(anyProductTables);
    EXPECT_TRUE(anySelfPickup);
}

// Each stage built for real, without a warning, and the walks its customers and employees make all have routes
// within the path finder's cap.
TEST_F(StageLayoutContentTest, EveryStageBuildsCleanlyAndItsWalksHaveRoutes) {
    InGameManager* manager = InGameManager::Instance();
    for (const Dataset::StageInfoGameData& row : Dataset::StageInfoGameData::All()) {
        SCOPED_TRACE(row.key);
        // Opened before the stage changes and read after the step, so messages from the build and
        // from that first step both count.
        engine::LogCapture capture;
        ASSERT_TRUE(manager->ChangeStage(row.key));
        Step();
        for (const auto& line : capture.Lines()) {
            // Anything that is not Info fails the test, but not fatally, so all such lines of a
            // stage are listed.
            if (line.level != engine::LogLevel::Info) {
                ADD_FAILURE() << line.message;
            }
        }
        // Fetched again in every round, after the change, because the map belongs to the stage
        // just built. The lambdas below hold its finder by reference and live no longer than the
        // round.
        StageMap* map = manager->GetStage()->Map();
        ASSERT_NE(map, nullptr);
        PathFinder& finder = map->GetPathFinder();
        const auto cellOf = [](const engine::Transform* point) {
            return Utils::CoordinateUtil::ToCell(point->Position());
        };
        // Not fatal, so one run shows every broken walk of a stage. The message gives the walk and
        // both cells, such as "a chair to the exit: (3, 4) to (0, 0)".
        const auto expectRoute = [&](Vector2Int from, Vector2Int to, const char* what) {
            EXPECT_TRUE(finder.HasPath(from, to))
                << what << ": (" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y << ")";
        };
        ASSERT_NE(map->EnterPoint(), nullptr);
        ASSERT_NE(map->ExitPoint(), nullptr);
        const Vector2Int enter = cellOf(map->EnterPoint());
        const Vector2Int exit = cellOf(map->ExitPoint());
        // The cells where employees spawn serve as the start of all their walks below.
        std::vector<Vector2Int> workers;
        for (const EmployeeBase* employee : map->Employees()) {
            workers.push_back(employee->SpawnCell());
        }
        for (const CashDesk* desk : map->CashDesks()) {
            // Every cell of the queue is tried from the entrance, not just its end, so a single
            // blocked cell in the line is found.
            for (const Vector2Int queueCell : desk->PathList()) {
                expectRoute(enter, queueCell, "a new customer to a queue cell");
            }
            for (const Vector2Int worker : workers) {
                expectRoute(worker, desk->GetOrderProductCell(), "an employee to the cashier's spot");
            }
            // The cast gives null for any other desk, so only self-pickup desks have their waiting
            // spots checked. Those walks start from the first path cell, the same one that the
            // chair checks call the queue head.
            if (const auto* selfPickup = dynamic_cast<const CashDeskSelfPickup*>(desk)) {
                for (const auto& spot : selfPickup->WaitingSpotDataList()) {
                    expectRoute(desk->PathList().front(), spot->Cell, "a customer to a waiting spot");
                }
            }
            // Each desk is paired with each chair of every table, as a blocked route from one desk
            // would not show from another. The way out is checked from the chair itself.
            for (const CustomerTable* table : map->CustomerTables()) {
                for (const CustomerChair* chair : table->ChairList()) {
                    expectRoute(desk->PathList().front(), chair->Cell(), "the queue head to a chair");
                    expectRoute(chair->Cell(), exit, "a chair to the exit");
                }
            }
        }
        // Each spawn cell is tried against every crafting station, order spot and product table,
        // so one employee walled in at the start is enough to fail.
        for (const Vector2Int worker : workers) {
            for (const UpgradeStation* station : map->UpgradeStations()) {
                for (const CraftingStation* crafting : station->CraftingStationList()) {
                    expectRoute(worker, crafting->EnterCell(), "an employee to a crafting station");
                }
            }
            for (const CustomerTable* table : map->CustomerTables()) {
                expectRoute(worker, table->TableSpotCell(), "an employee to a table's order spot");
            }
            // Both sides of the table must be within an employee's reach, the serving cell as well
            // as the cell where customers receive.
            for (const ProductTable* table : map->ProductTables()) {
                expectRoute(worker, table->ServeCell(), "an employee to a product table");
                expectRoute(worker, table->ReceiveCell(), "an employee to a product table's far side");
            }
        }
        // Outside the employee loop because this walk starts at the entrance, so it is checked
        // once per table and even on a stage without employees.
        for (const ProductTable* table : map->ProductTables()) {
            expectRoute(enter, table->ReceiveCell(), "a self-pickup customer to a product table");
        }
    }
}

} // namespace

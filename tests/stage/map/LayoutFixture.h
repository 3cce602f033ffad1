#pragma once

#include "stage/map/StageMapData.h"

#include <string>
#include <utility>
#include <vector>

namespace stage_testing {

// A small layout written in code, with every record kind: an 8 x 6 floor with a table and its chairs, a plain and
// a self-pickup desk with their queues, a station with a crafting station, a product table, a decoration that
// reaches past the floor, two enter points, an exit and the wandering store.
//
//   y 5   S C . . . . . D  (D also covers (8, 5), off the floor)
//   y 4   . . e . o . . .
//   y 3   . x . h T T h .
//   y 2   . D . x . s . W
//   y 1   . q . P w P r .
//   y 0   E q E q . . . X
//         0 1 2 3 4 5 6 7
// S station, C crafting station, D desk or deco, T table, h chair, o order spot, q queue cell (the upper one of
// each desk is its head), x a desk's order cell, P product table or self-pickup desk, w waiting spot, s serve and
// r receive cell, e employee, E enter, X exit, W wandering store.
inline EditorStructureData Record(int index, ObjectType type, engine::Vector2Int cell, std::string customKey = "",
                                  std::vector<engine::Vector2Int> footprint = {}, std::string key = "",
                                  Direction direction = Direction::Front) {
    EditorStructureData record;
    record.uniqueIndex = index;
    record.type = type;
    record.cell = cell;
    record.customKey = std::move(customKey);
    record.key = std::move(key);
    record.direction = direction;
    for (const engine::Vector2Int at : footprint) {
        record.modelDatas.push_back({at, ""});
    }
    return record;
}

inline StageMapData SmallLayout() {
    StageMapData data;
    data.cameraInfo = {2.8f, 2.1f, 4, {2.8f, 2.1f}};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            data.groundTileData.cellList.push_back({x, y});
            data.groundTileData.spriteNameList.push_back("Floor01");
        }
    }
    data.employeeDatas.push_back(Record(20, ObjectType::Employee, {2, 4}, "", {}, "employee_main"));
    auto& s = data.structureDatas;
    s.push_back(Record(1, ObjectType::CustomerTable, {4, 3}, "", {{4, 3}, {5, 3}}, "table_01"));
    s.push_back(Record(2, ObjectType::CustomerChair, {3, 3}, "1", {{3, 3}}, "", Direction::Right));
    s.push_back(Record(3, ObjectType::CustomerChair, {6, 3}, "1", {{6, 3}}, "", Direction::Left));
    // After the chairs, so the spot must reach chairs that are already there.
    s.push_back(Record(4, ObjectType::CustomerTableOrderSpot, {4, 4}, "1"));
    s.push_back(Record(5, ObjectType::CashDesk, {1, 2}, "", {{1, 2}}));
    s.push_back(Record(6, ObjectType::CashDeskPath, {1, 1}, "5"));
    s.push_back(Record(7, ObjectType::CashDeskPath, {1, 0}, "5"));
    s.push_back(Record(8, ObjectType::UpgradeStation, {0, 5}, "coffee", {{0, 5}}));
    s.push_back(Record(9, ObjectType::CraftingStation, {1, 5}, "8", {{1, 5}}));
    s.push_back(Record(10, ObjectType::DecoObject, {7, 5}, "", {{7, 5}, {8, 5}}));
    s.push_back(Record(11, ObjectType::Enter, {0, 0}));
    s.push_back(Record(12, ObjectType::Enter, {2, 0}));
    s.push_back(Record(13, ObjectType::Exit, {7, 0}));
    s.push_back(Record(14, ObjectType::ProductTable, {5, 1}, "", {{5, 1}}));
    s.push_back(Record(15, ObjectType::ProductTableEnter, {5, 2}, "14"));
    s.push_back(Record(16, ObjectType::ProductTableExit, {6, 1}, "14"));
    s.push_back(Record(17, ObjectType::WanderingStore, {7, 2}, "", {}, "", Direction::Left));
    s.push_back(Record(18, ObjectType::CashDeskSelfPickup, {3, 1}, "", {{3, 1}}));
    s.push_back(Record(19, ObjectType::CashDeskPath, {3, 0}, "18"));
    s.push_back(Record(21, ObjectType::CustomerWaitingSpot, {4, 1}, "18", {}, "", Direction::Left));
    return data;
}

} // namespace stage_testing

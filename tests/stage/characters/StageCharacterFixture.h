#pragma once

#include "engine/core/Math.h"
#include "game/GameFixture.h"
#include "stage/ai/BehaviorTree.h"
#include "stage/characters/CustomerBase.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class EmployeeBase;
class InGameManager;
class JobController;
class StageMap;
struct StageMapData;

namespace stage_testing {

// A customer as the job system sees it: standing at a cell, with one order waiting at its order cell. The
// customers' own ordering and walking are not what these tests are about.
class TestCustomer : public CustomerBase {
public:
    std::string_view TypeName() const override { return "TestCustomer"; }
    void SetOrder(engine::Vector2Int orderCell, const std::string& productKey, int amount);
    void SetWaitingEmployee(bool waiting) { isWaitingEmployee = waiting; }

protected:
    std::unique_ptr<BT::BehaviorTree> GetBehaviorTree() override { return nullptr; }
};

struct PlacedEmployee {
    std::string key;
    std::string customKey;
    engine::Vector2Int cell;
};

// The small code-written layout as the first stage, with the employees given instead of its own, entered on a
// fresh install with coffee at level 1. Employees named "employee_01" are locked by the stage's upgrade rows.
class StageCharacterFixture : public testing_support::GameFixture {
protected:
    // extraFiles: more content files to replace (relative path -> text); edit changes the layout further.
    InGameManager* EnterWith(const std::vector<PlacedEmployee>& employees,
                             std::vector<std::pair<std::string, std::string>> extraFiles = {},
                             const std::function<void(StageMapData&)>& edit = {});
    // The shipped stage table with the first stage's coffee made in this many seconds.
    static std::pair<std::string, std::string> CoffeeMakeTime(float seconds);

    StageMap& Map() const;
    JobController& Jobs() const;
    EmployeeBase* Employee(const std::string& key) const;
    // A customer standing at `cell`, built in code with a character's model (sorting group and part renderers).
    TestCustomer* AddCustomer(engine::Vector2Int cell);
    // Steps frames until the employee has no walk left (or the limit).
    bool WalkOver(const EmployeeBase& employee, int maxFrames = 600);
    engine::Vector3 World(engine::Vector2Int cell) const;
};

} // namespace stage_testing

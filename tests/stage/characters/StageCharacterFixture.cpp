/*
 * Brings up a small stage for tests of characters. A layout is edited in memory and replaces the
 * stage's content file, then the main scene is loaded and the other helpers reach the map, the
 * jobs and the employees through the running InGameManager. EnterWith has to come first, because
 * Map and Jobs dereference the manager without a check. Customers are built by hand under the map,
 * since spawning is stopped.
 */
#include "stage/characters/StageCharacterFixture.h"

#include "engine/assets/JsonUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/jobs/JobController.h"
#include "stage/map/LayoutFixture.h"
#include "stage/map/StageMap.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace stage_testing {

// Replaces the order instead of adding to it, so there is one entry at most. An empty key leaves
// the customer waiting with no order data, which is how AddCustomer starts one off.
void TestCustomer::SetOrder(engine::Vector2Int orderCell, const std::string& productKey, int amount) {
    orderProductCell = orderCell;
    isWaitingEmployee = true;
    orderDataByKey.clear();
    if (!productKey.empty()) {
        orderDataByKey.try_emplace(productKey, productKey, amount);
    }
}

InGameManager* StageCharacterFixture::EnterWith(const std::vector<PlacedEmployee>& employees,
                                                std::vector<std::pair<std::string, std::string>> extraFiles,
                                                const std::function<void(StageMapData&)>& edit) {
    StageMapData data = SmallLayout();
    data.employeeDatas.clear();
    int index = 100;
    for (const PlacedEmployee& placed : employees) {
        data.employeeDatas.push_back(
            Record(index++, ObjectType::Employee, placed.cell, placed.customKey, {}, placed.key));
    }
    // Runs once the employees are in the list, so an edit can change them too, and before the
    // layout becomes text, after which a change would not reach the stage.
    if (edit) {
        edit(data);
    }
    extraFiles.emplace_back("Tables/stage/STAGE001001.json", engine::JsonUtility::ToJson(data));
    // Coffee bought once, so its crafting station stands and make jobs can be made.
    SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey("STAGE001001", "coffee"), 1);
    UseContentCopyWith(extraFiles);
    LoadMain();
    InGameManager* manager = InGameManager::Instance();
    // ASSERT macros need a void function, so these only record the failure and the caller may
    // still get null.
    EXPECT_NE(manager, nullptr);
    EXPECT_NE(manager != nullptr ? manager->GetStage() : nullptr, nullptr);
    if (manager != nullptr && manager->GetStage() != nullptr) {
        // The characters here are driven by hand: no customer walks in to give the employees other work.
        manager->GetStage()->StopSpawning();
    }
    return manager;
}

// Changes one number in the shipped table and returns a path and text pair that fits EnterWith's
// extraFiles. With no matching row or product the values come back unchanged.
std::pair<std::string, std::string> StageCharacterFixture::CoffeeMakeTime(float seconds) {
    std::ifstream file(std::string(TINDLEBY_CONTENT_DIR) + "/Tables/json/stageInfo.json");
    nlohmann::json table = nlohmann::json::parse(file);
    for (nlohmann::json& row : table) {
        if (row["key"] == "STAGE001001") {
            for (nlohmann::json& product : row["productDatas"]) {
                if (product["key"] == "coffee") {
                    product["baseRequireTime"] = seconds;
                }
            }
        }
    }
    return {"Tables/json/stageInfo.json", table.dump()};
}

StageMap& StageCharacterFixture::Map() const {
    return *InGameManager::Instance()->GetStage()->Map();
}

JobController& StageCharacterFixture::Jobs() const {
    return InGameManager::Instance()->GetJobController();
}

// An unknown key fails the test but does not stop it, so the caller still has to deal with null.
EmployeeBase* StageCharacterFixture::Employee(const std::string& key) const {
    for (EmployeeBase* employee : Map().Employees()) {
        if (employee->Key() == key) {
            return employee;
        }
    }
    ADD_FAILURE() << "no employee " << key;
    return nullptr;
}

// The model and its parts are in place before the customer component is added, so they can be
// found from its first moment.
TestCustomer* StageCharacterFixture::AddCustomer(engine::Vector2Int cell) {
    engine::GameObject* object = engine::GameObject::Create("TestCustomer", Map().GetTransform());
    engine::GameObject* model = engine::GameObject::Create("Model", object->GetTransform());
    model->AddComponent<engine::SortingGroup>();
    for (const char* part : {"Head", "Body", "HandLeft", "HandRight", "FootLeft", "FootRight"}) {
        engine::GameObject* partObject = engine::GameObject::Create(part, model->GetTransform());
        partObject->AddComponent<engine::SpriteRenderer>();
    }
    object->GetTransform()->SetPosition(World(cell));
    auto* customer = object->AddComponent<TestCustomer>();
    customer->SetOrder(cell, "", 0);
    return customer;
}

// An employee without a path counts as arrived, so it needs its walk before this is called.
bool StageCharacterFixture::WalkOver(const EmployeeBase& employee, int maxFrames) {
    return StepUntil([&employee] { return !employee.HasPath(); }, maxFrames);
}

engine::Vector3 StageCharacterFixture::World(engine::Vector2Int cell) const {
    return Utils::CoordinateUtil::ToWorld(cell);
}

} // namespace stage_testing

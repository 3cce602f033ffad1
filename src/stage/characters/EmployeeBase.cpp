#include "stage/characters/EmployeeBase.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/data/ShopUpgradeType.h"
#include "foundation/resources/EmployeeType.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/util/CoordinateUtil.h"
#include "foundation/util/StringUtil.h"
#include "stage/InGameManager.h"

bool EmployeeBase::IsAvailable() const {
    return GetGameObject()->ActiveInHierarchy();
}

void EmployeeBase::Init(const EditorStructureData& data) {
    key = data.key;
    customKey = data.customKey;
    spawnCell = data.cell;
    if (!customKey.empty()) {
        // Layouts are checked before they are built, so an unknown name here is a programming error upstream.
        if (const std::optional<JobType> parsed = engine::EnumFromName<JobType>(customKey)) {
            professionalJobType = professionalJobType | *parsed;
        } else {
            engine::Log::Error("Employee {}: '{}' names no job type", key, customKey);
        }
    }
    const InGameManager* manager = InGameManager::Instance();
    const bool locked = manager != nullptr && manager->IsUpgradeLocked(key, Dataset::ShopUpgradeType::AddNewEmployee);
    GetGameObject()->SetActive(!locked);
}

EmployeeBase* EmployeeBase::Create(const EditorStructureData& data, engine::Transform* parent) {
    const ResourceLoader::TemplatePtr found = ResourceLoader::LoadEmployee(EmployeeType::Normal);
    if (!found) {
        engine::Log::Error("No employee template for {}", data.key);
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(*found, parent);
    if (object == nullptr) {
        return nullptr;
    }
    auto* employee = object->GetComponent<EmployeeBase>();
    if (employee == nullptr) {
        engine::Log::Error("The employee template carries no employee");
        engine::GameObject::DestroyImmediate(object);
        return nullptr;
    }
    object->SetName(Utils::StringUtil::RemoveCloneText(object->Name()));
    engine::Transform* transform = object->GetTransform();
    transform->SetPosition(Utils::CoordinateUtil::ToWorld(data.cell));
    transform->SetEulerAngles({});
    transform->SetLocalScale(engine::Vector3::One());
    employee->Init(data);
    return employee;
}

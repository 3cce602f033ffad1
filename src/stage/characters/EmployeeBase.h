#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "stage/map/EditorStructureData.h"
#include "stage/map/JobType.h"

#include <string>

namespace engine {
class Transform;
}

// An employee as the layout places it: its unlock key, the jobs it specialises in and its spawn cell. Walking,
// work and sprites come with the characters.
class EmployeeBase : public engine::Component {
public:
    const std::string& Key() const { return key; }
    const std::string& CustomKey() const { return customKey; }
    engine::Vector2Int SpawnCell() const { return spawnCell; }
    // None means any job.
    JobType ProfessionalJobType() const { return professionalJobType; }
    // The employee's object is active in the hierarchy.
    bool IsAvailable() const;

    // Copies the record; the employee's object is active exactly when no stage-upgrade row of kind
    // AddNewEmployee names its key.
    virtual void Init(const EditorStructureData& data);

    // Builds the employee template "Prefabs/Employee/NormalEmployee" under the parent at the record's cell and
    // initialises it; null, with a log line, when the template is missing or carries no employee.
    static EmployeeBase* Create(const EditorStructureData& data, engine::Transform* parent);

protected:
    bool WantsFrameCallbacks() const override { return false; }

    std::string key;
    std::string customKey;
    engine::Vector2Int spawnCell;
    JobType professionalJobType = JobType::None;
};

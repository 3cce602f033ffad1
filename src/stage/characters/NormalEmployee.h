#pragma once

#include "stage/characters/EmployeeBase.h"

// The one employee kind of the game's templates ("Prefabs/Employee/NormalEmployee").
class NormalEmployee : public EmployeeBase {
public:
    std::string_view TypeName() const override { return "NormalEmployee"; }
    // "productIconRenderer" and "iconPositionGroup": references into the template.
    static const engine::FieldList<NormalEmployee>& Fields();

protected:
    std::unique_ptr<BT::BehaviorTree> GetBehaviorTree() override;
};

/*
 * Binds the template's icon references to this employee kind and supplies the behaviour tree that
 * drives it.
 */
#include "stage/characters/NormalEmployee.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/ai/EmployeeNormalTree.h"

const engine::FieldList<NormalEmployee>& NormalEmployee::Fields() {
    // Templates name these fields by string, so a renamed key no longer matches the templates that
    // use it.
    static const auto list = engine::FieldList<NormalEmployee>()
                                 .Add("productIconRenderer", &NormalEmployee::productIconRenderer)
                                 .Add("iconPositionGroup", &NormalEmployee::iconPositionGroup);
    return list;
}

std::unique_ptr<BT::BehaviorTree> NormalEmployee::GetBehaviorTree() {
    return std::make_unique<BT::EmployeeNormalTree>(*this);
}

#include "stage/characters/NormalEmployee.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/ai/BehaviorTree.h"

const engine::FieldList<NormalEmployee>& NormalEmployee::Fields() {
    static const auto list = engine::FieldList<NormalEmployee>()
                                 .Add("productIconRenderer", &NormalEmployee::productIconRenderer)
                                 .Add("iconPositionGroup", &NormalEmployee::iconPositionGroup);
    return list;
}

std::unique_ptr<BT::BehaviorTree> NormalEmployee::GetBehaviorTree() {
    // The employee's tree (walking, timed work, idling) comes with the behaviour trees; until then the job
    // system hands it work and others step its walks.
    return nullptr;
}

#include "stage/structures/CustomerChair.h"

#include "engine/assets/Reflection.h"
#include "engine/render/SpriteRenderer.h"

const engine::FieldList<CustomerChair>& CustomerChair::Fields() {
    static const engine::FieldList<CustomerChair> none;
    return none;
}

void CustomerChair::Init(const EditorStructureData& structureData) {
    StructureBase::Init(structureData);
    // The chair art faces right; a chair facing left is its mirror image.
    if (direction == Direction::Left) {
        for (engine::SpriteRenderer* renderer : ModelRenderers()) {
            if (renderer != nullptr) {
                renderer->flipX = true;
            }
        }
    }
}

#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/data/EquipmentPart.h"
#include "stage/characters/EquippedCharacterRenderer.h"

#include <memory>
#include <string>

class InGameManager;

// The player's own employee: each overlay wears the concept of the piece equipped in its equipment part (Head,
// Tool, Body for the rest), the default concept where that part is empty, and follows every equip and unequip at
// once. It stops listening when the next stage is entered.
class MainCharacterRenderer : public EquippedCharacterRenderer {
public:
    MainCharacterRenderer(engine::Transform* root, std::string nameKey, std::string defaultConcept);

    std::string GetDefaultConcept(RenderPart part) const override;

    // Head -> Head, Tool -> Tool, every other part -> Body.
    static Dataset::EquipmentPart EquipmentPartOf(RenderPart part);

private:
    void RemoveListeners();

    // Handlers hold only a weak view of this: one that outlives the renderer does nothing.
    std::shared_ptr<char> alive = std::make_shared<char>();
    engine::EventHandle equipmentHandle = 0;
    engine::EventHandle nextStageHandle = 0;
    engine::Ref<InGameManager> manager;
};

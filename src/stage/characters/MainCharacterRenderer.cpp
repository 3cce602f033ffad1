/*
 * Keeps the player character's overlays in step with what EquipmentService holds. The constructor
 * subscribes to equipment changes, and each change runs the inherited RefreshConcepts, which gets
 * its concepts from GetDefaultConcept. A second subscription, on the stage manager, drops both
 * listeners once the next stage is entered.
 */
#include "stage/characters/MainCharacterRenderer.h"

#include "foundation/data/EquipmentInfoGameData.h"
#include "game/services/EquipmentService.h"
#include "stage/InGameManager.h"

#include <utility>

MainCharacterRenderer::MainCharacterRenderer(engine::Transform* rootTransform, std::string spriteNameKey,
                                             std::string defaultConceptName)
    : EquippedCharacterRenderer(rootTransform, std::move(spriteNameKey), std::move(defaultConceptName), true) {
    // Taken before either handler is registered, because both copy it and test it before they
    // touch this.
    std::weak_ptr<char> token = alive;
    equipmentHandle = EquipmentService::OnChangedEquipment().Add([this, token] {
        if (!token.expired()) {
            RefreshConcepts();
        }
    });
    manager = InGameManager::Instance();
    if (InGameManager* running = manager.Get()) {
        nextStageHandle = running->OnChangeNextStage().Add([this, token] {
            if (!token.expired()) {
                RemoveListeners();
            }
        });
    }
}

void MainCharacterRenderer::RemoveListeners() {
    EquipmentService::OnChangedEquipment().Remove(equipmentHandle);
    // Looked up again through the Ref, since the manager may be gone by now; its event is then
    // left alone.
    if (InGameManager* running = manager.Get()) {
        running->OnChangeNextStage().Remove(nextStageHandle);
    }
}

Dataset::EquipmentPart MainCharacterRenderer::EquipmentPartOf(RenderPart part) {
    switch (part) {
        case RenderPart::Head:
            return Dataset::EquipmentPart::Head;
        case RenderPart::Tool:
            return Dataset::EquipmentPart::Tool;
        default:
            return Dataset::EquipmentPart::Body;
    }
}

std::string MainCharacterRenderer::GetDefaultConcept(RenderPart part) const {
    const EquipmentService::PartSlots& slots = EquipmentService::StateByPart();
    const auto it = slots.find(EquipmentPartOf(part));
    // A missing slot, an empty one, a piece without info and a blank concept name all end at the
    // default concept.
    if (it != slots.end() && it->second != nullptr && it->second->Info() != nullptr &&
        !it->second->Info()->conceptName.empty()) {
        return it->second->Info()->conceptName;
    }
    return defaultConcept;
}

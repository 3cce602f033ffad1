#pragma once

#include "stage/characters/CharacterRenderer.h"

#include <map>
#include <string>

// A character wearing equipment: over each of the six body parts an overlay ("{part object}_Equipment") draws the
// concept's piece, and the HandLeft renderer's child 0 draws its tool. Overlay sprites are "{concept}_{part}
// [_{facing}]" from Sprites/Equipment/InGame, searched like the body parts; an empty concept draws nothing.
class EquippedCharacterRenderer : public CharacterRenderer {
public:
    struct EquipmentRenderData : RenderData {
        // The concept the sprites were found for; empty at creation.
        std::string Concept;
    };

    EquippedCharacterRenderer(engine::Transform* root, std::string nameKey, std::string defaultConcept, bool hasFull);

    // Every overlay takes its default concept, then every sprite is resolved.
    void Init() override;
    // defaultConcept and nameKey = key, then Init.
    void SetConceptKey(const std::string& key) override;
    void RefreshSprites(Direction direction) override;
    void RefreshSortingOrder() override;
    void SetLocalOrders(Direction direction) override;
    virtual std::string GetDefaultConcept(RenderPart part) const;

    const std::string& DefaultConcept() const { return defaultConcept; }
    // Null for a part without an overlay.
    const EquipmentRenderData* GetEquipmentRenderData(RenderPart part) const;

protected:
    void InitPartSprites(const std::string& spriteNameKey, std::string& builder) override;
    // After a change of what is worn: each overlay whose default concept differs takes it and reloads its four
    // facings; then the current facing is shown again.
    void RefreshConcepts();

    std::string defaultConcept;
    std::map<RenderPart, EquipmentRenderData> equipmentRenderDataByPart;

private:
    void CreateOverlay(RenderPart part);
};

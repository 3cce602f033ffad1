/*
 * Layers equipment sprites over the parts of a character model, on top of what the base renderer
 * draws. The constructor creates an overlay renderer for the head, body, hands and feet and
 * borrows the tool's from the model. Init gives every overlay its concept, InitPartSprites turns
 * concepts into direction sprites, and the refresh methods apply sprites and sorting after the
 * base has handled the body. An empty concept means the part wears nothing. RefreshConcepts is the
 * lighter path, loading sprites only for overlays whose concept changed.
 */
#include "stage/characters/EquippedCharacterRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <utility>

EquippedCharacterRenderer::EquippedCharacterRenderer(engine::Transform* rootTransform, std::string spriteNameKey,
                                                     std::string defaultConceptName, bool withFull)
    : CharacterRenderer(rootTransform, std::move(spriteNameKey), withFull),
      defaultConcept(std::move(defaultConceptName)) {
    for (const RenderPart part : {RenderPart::Head, RenderPart::Body, RenderPart::HandLeft, RenderPart::HandRight,
                                  RenderPart::FootLeft, RenderPart::FootRight}) {
        CreateOverlay(part);
    }
    // The tool is drawn by the hand's own first child, so it swings with the hand.
    EquipmentRenderData tool;
    // A missing hand, or a hand without children, leaves the tool's renderer empty. The entry is
    // still stored below, so the loops over the map visit the tool either way.
    if (const RenderData* hand = GetRenderData(RenderPart::HandLeft); hand != nullptr && hand->Renderer) {
        engine::Transform* handTransform = hand->Renderer->GetTransform();
        if (handTransform->ChildCount() > 0) {
            tool.Renderer = handTransform->GetChild(0)->GetComponent<engine::SpriteRenderer>();
        }
    }
    if (!tool.Renderer) {
        engine::Log::Error("Character model {}: the left hand has no tool renderer as its first child",
                           Root() != nullptr ? Root()->HierarchyPath() : std::string("(none)"));
    }
    equipmentRenderDataByPart[RenderPart::Tool] = std::move(tool);
    for (const RenderPart part : {RenderPart::Head, RenderPart::Body}) {
        // Head and body overlays get their order here, one above their part. SetLocalOrders
        // recomputes only the hands, feet and tool, whose orders are set again for each direction
        // it is given.
        equipmentRenderDataByPart[part].LocalOrder = renderDataByPart[part].LocalOrder + 1;
    }
}

void EquippedCharacterRenderer::CreateOverlay(RenderPart part) {
    EquipmentRenderData overlay;
    // Despite its name, this is the data of whichever part was passed in, a hand or foot as well
    // as the body.
    const RenderData* body = GetRenderData(part);
    if (body != nullptr && body->Renderer) {
        engine::Transform* bodyTransform = body->Renderer->GetTransform();
        // Being a child of the part's own transform, the overlay follows the part's movement. The
        // local values set below place it exactly on the part, except for the head's, which sits
        // 0.15 higher.
        engine::GameObject* object =
            engine::GameObject::Create(bodyTransform->GetGameObject()->Name() + "_Equipment", bodyTransform);
        engine::Transform* transform = object->GetTransform();
        transform->SetLocalPosition(part == RenderPart::Head ? engine::Vector3(0, 0.15f, 0) : engine::Vector3());
        transform->SetLocalEulerAngles({});
        transform->SetLocalScale(engine::Vector3::One());
        engine::SpriteRenderer* renderer = object->AddComponent<engine::SpriteRenderer>();
        // The overlay's order is counted from its part's order, which only places it correctly
        // when both are in the same sorting layer.
        renderer->sortingLayerName = body->Renderer->sortingLayerName;
        overlay.Renderer = renderer;
    }
    // Stored even when the part has no renderer, so a lookup by part finds an entry with an empty
    // renderer rather than none.
    equipmentRenderDataByPart[part] = std::move(overlay);
}

const EquippedCharacterRenderer::EquipmentRenderData*
EquippedCharacterRenderer::GetEquipmentRenderData(RenderPart part) const {
    const auto it = equipmentRenderDataByPart.find(part);
    return it != equipmentRenderDataByPart.end() ? &it->second : nullptr;
}

void EquippedCharacterRenderer::Init() {
    for (auto& [part, overlay] : equipmentRenderDataByPart) {
        // Concepts are assigned before the base Init because InitPartSprites reads them to choose
        // the equipment sprites.
        overlay.Concept = GetDefaultConcept(part);
    }
    CharacterRenderer::Init();
}

void EquippedCharacterRenderer::InitPartSprites(const std::string& spriteNameKey, std::string& builder) {
    CharacterRenderer::InitPartSprites(spriteNameKey, builder);
    for (auto& [part, overlay] : equipmentRenderDataByPart) {
        if (overlay.Concept.empty()) {
            // Clearing the sprites and the side flag keeps an item worn earlier from staying on a
            // part that now has no concept.
            overlay.DirectionSprites = {};
            overlay.HasSideImage = false;
            continue;
        }
        InitDirectionSprites(part, overlay, overlay.Concept, NameForm::Equipment, builder);
    }
}

void EquippedCharacterRenderer::SetConceptKey(const std::string& key) {
    // Both the outfit and the base name key change, so the whole Init runs; RefreshConcepts would
    // reload the overlays only.
    defaultConcept = key;
    nameKey = key;
    Init();
}

void EquippedCharacterRenderer::RefreshSprites(Direction direction) {
    CharacterRenderer::RefreshSprites(direction);
    for (const auto& [part, overlay] : equipmentRenderDataByPart) {
        SetSprite(direction, part, overlay);
    }
}

void EquippedCharacterRenderer::RefreshSortingOrder() {
    CharacterRenderer::RefreshSortingOrder();
    for (const auto& [part, overlay] : equipmentRenderDataByPart) {
        ApplySortingOrder(overlay);
    }
}

void EquippedCharacterRenderer::SetLocalOrders(Direction direction) {
    // The base call comes first because the orders below are derived from those of the parts. With
    // the left hand at 5 and the body at 3, the hand's overlay gets 6, and the tool gets 4 from
    // the front or back and 2 from the side.
    CharacterRenderer::SetLocalOrders(direction);
    for (const RenderPart part :
         {RenderPart::HandLeft, RenderPart::HandRight, RenderPart::FootLeft, RenderPart::FootRight}) {
        equipmentRenderDataByPart[part].LocalOrder = renderDataByPart[part].LocalOrder + 1;
    }
    // Held in front of the body facing the player, behind the hand from the back, behind the body from the side.
    const bool frontOrBack = direction == Direction::Front || direction == Direction::Back;
    equipmentRenderDataByPart[RenderPart::Tool].LocalOrder = frontOrBack
                                                                 ? renderDataByPart[RenderPart::HandLeft].LocalOrder - 1
                                                                 : renderDataByPart[RenderPart::Body].LocalOrder - 1;
}

std::string EquippedCharacterRenderer::GetDefaultConcept(RenderPart part) const {
    (void)part;
    return defaultConcept;
}

void EquippedCharacterRenderer::RefreshConcepts() {
    std::string builder;
    builder.reserve(64);
    for (auto& [part, overlay] : equipmentRenderDataByPart) {
        std::string wanted = GetDefaultConcept(part);
        // An unchanged concept keeps the sprites already loaded, which makes repeated calls cheap.
        if (wanted == overlay.Concept) {
            continue;
        }
        overlay.Concept = std::move(wanted);
        if (overlay.Concept.empty()) {
            overlay.DirectionSprites = {};
            overlay.HasSideImage = false;
        } else {
            InitDirectionSprites(part, overlay, overlay.Concept, NameForm::Equipment, builder);
        }
    }
    // Runs even when no concept changed, and shows the new sprites in the current direction
    // without waiting for a turn.
    RefreshSprites(curDirection);
}

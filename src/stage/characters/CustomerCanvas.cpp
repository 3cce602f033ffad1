/*
 * Switches a customer's two bubble groups on and off and writes values into their sprites and
 * text. Awake measures the bar and fills the type-to-group map that Show, Hide and IsShown look up
 * through Group, so before it has run they find no group. Showing and filling are separate:
 * SetProgressRate and SetOrder change the contents without making a group visible. The setters
 * pass over unset references silently; a missing bar or group is logged in Awake.
 */
#include "stage/characters/CustomerCanvas.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "foundation/resources/ResourceLoader.h"

#include <algorithm>

const engine::FieldList<CustomerCanvas>& CustomerCanvas::Fields() {
    static const auto list = engine::FieldList<CustomerCanvas>()
                                 .Add("progressGroup", &CustomerCanvas::progressGroup)
                                 .Add("progressBar", &CustomerCanvas::progressBar)
                                 .Add("orderGroup", &CustomerCanvas::orderGroup)
                                 .Add("productIconRenderer", &CustomerCanvas::productIconRenderer)
                                 .Add("orderCountText", &CustomerCanvas::orderCountText);
    return list;
}

engine::SpriteRenderer* CustomerCanvas::ProgressBar() const {
    return progressBar.Get();
}

engine::SpriteRenderer* CustomerCanvas::ProductIconRenderer() const {
    return productIconRenderer.Get();
}

engine::Text* CustomerCanvas::OrderCountText() const {
    return orderCountText.Get();
}

void CustomerCanvas::Awake() {
    const engine::SpriteRenderer* bar = progressBar.Get();
    if (bar != nullptr && bar->sprite != nullptr) {
        // A sprite 120 pixels wide gives 1.2. Without a sprite the value stays 0, and
        // SetProgressRate then puts the bar at x = 0 whatever the rate.
        progressBarMaxX = bar->sprite->sizePixels.x * 0.01f;
    } else {
        engine::Log::Error("CustomerCanvas {}: no progress bar sprite to measure", Name());
    }
    // The map holds its own references, so assigning another object to progressGroup or orderGroup
    // after this point does not change what Show and Hide act on.
    groupByType[InterfaceType::Progress] = progressGroup;
    groupByType[InterfaceType::Order] = orderGroup;
    for (const auto& [type, group] : groupByType) {
        if (engine::GameObject* object = group.Get()) {
            object->SetActive(false);
        } else {
            engine::Log::Error("CustomerCanvas {}: group {} is not set", Name(), static_cast<int>(type));
        }
    }
}

engine::GameObject* CustomerCanvas::Group(InterfaceType type) const {
    const auto found = groupByType.find(type);
    // Null covers both a type not in the map and an entry whose reference is empty, so callers
    // need a single check.
    return found != groupByType.end() ? found->second.Get() : nullptr;
}

void CustomerCanvas::Show(InterfaceType type) {
    if (engine::GameObject* group = Group(type)) {
        group->SetActive(true);
    }
}

void CustomerCanvas::Hide(InterfaceType type) {
    if (engine::GameObject* group = Group(type)) {
        group->SetActive(false);
    }
}

bool CustomerCanvas::IsShown(InterfaceType type) const {
    const engine::GameObject* group = Group(type);
    return group != nullptr && group->ActiveSelf();
}

void CustomerCanvas::SetProgressRate(float rate) {
    engine::SpriteRenderer* bar = progressBar.Get();
    if (bar == nullptr) {
        return;
    }
    engine::Transform* transform = bar->GetTransform();
    engine::Vector3 position = transform->LocalPosition();
    // With a maximum of 1.2, a rate of 0.25 gives 0.3 - 1.2 = -0.9, and a rate of 1.5 is clamped
    // to 1 and gives 0. The y and z read above are kept.
    position.x = std::clamp(rate, 0.0f, 1.0f) * progressBarMaxX - progressBarMaxX;
    transform->SetLocalPosition(position);
}

void CustomerCanvas::SetOrder(const std::string& productKey, int amount) {
    if (engine::SpriteRenderer* icon = productIconRenderer.Get()) {
        icon->sprite = ResourceLoader::LoadProductSprite(productKey);
    }
    // The count is written even when there is no icon renderer.
    SetOrderCount(amount);
}

void CustomerCanvas::SetOrderCount(int amount) {
    if (engine::Text* text = orderCountText.Get()) {
        text->SetText(std::to_string(amount));
    }
}

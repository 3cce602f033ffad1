/*
 * Finds the text and the coin once in Awake, then fills them in on each Set. Awake keeps both as
 * references that may stay null, and Set does what it can with those it has, so an incomplete
 * template costs a log line and part of the picture. Set has to follow both Awake and the placing
 * of the effect, because it lifts the effect from where it stands.
 */
#include "stage/effects/PayEffect.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace {

// Depth-first below the transform, inactive objects included.
engine::Transform* FindDescendant(const engine::Transform* transform, std::string_view name) {
    // The starting transform is not tested itself, and a child's whole branch is searched before
    // its next sibling.
    for (int i = 0; i < transform->ChildCount(); ++i) {
        engine::Transform* child = transform->GetChild(i);
        if (child->Name() == name) {
            return child;
        }
        if (engine::Transform* found = FindDescendant(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

const engine::FieldList<PayEffect>& PayEffect::Fields() {
    static const engine::FieldList<PayEffect> none;
    return none;
}

void PayEffect::Awake() {
    EffectBase::Awake();
    engine::Transform* transform = GetTransform();
    if (transform->ChildCount() == 0) {
        engine::Log::Error("PayEffect: {} has no child holding its text", Name());
        return;
    }
    const engine::Transform* holder = transform->GetChild(0);
    if (const engine::Transform* text = FindDescendant(holder, ":coinText")) {
        coinText = text->GetGameObject()->GetComponent<engine::Text>();
    }
    coinSprite = FindDescendant(holder, ":coinSprite");
    if (!coinText || !coinSprite) {
        engine::Log::Error("PayEffect: {} lacks its \":coinText\" text or its \":coinSprite\"", Name());
    }
}

void PayEffect::Set(const std::string& coinString) {
    engine::Text* text = coinText.Get();
    engine::Transform* sprite = coinSprite.Get();
    if (text != nullptr) {
        text->SetText(coinString);
        if (sprite != nullptr) {
            // Measured after SetText, so the width is the new string's: 60 wide at local x 20
            // gives -0.5 x (60 + 20) = -40.
            const float x = -0.5f * (text->PreferredWidth() + text->GetTransform()->LocalPosition().x);
            sprite->SetLocalPosition({x, 0, 0});
        }
    }
    engine::Transform* transform = GetTransform();
    // The lift is relative, so a second Set without a new placement raises the effect another
    // 0.25.
    transform->SetPosition(transform->Position() + engine::Vector3{0, 0.25f, 0});
}

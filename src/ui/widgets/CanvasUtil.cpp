/*
 * Changes the visibility, colour, layout and scroll position of canvas objects handed in by the
 * caller. Each public call returns early on a null target and the class keeps no state;
 * SetSelectedHidePlaceHolder leaves two listeners behind on the field. The ChangeColor that takes
 * codes sends them through ParseCode, which turns a bad code into a warning and an empty result,
 * so one bad code does not stop the other colours from being set.
 */
#include "ui/widgets/CanvasUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

namespace UI {
namespace {

// Empty text counts as blank as well, which is how the default outline and shadow codes come to
// mean that the colour is left alone.
bool IsBlank(std::string_view text) {
    for (char c : text) {
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

std::optional<engine::Color> ParseCode(std::string_view code) {
    std::optional<engine::Color> color = engine::RichText::ParseColor(code);
    if (!color) {
        engine::Log::Warning("CanvasUtil: '{}' is not a colour; the colour is kept", code);
    }
    return color;
}

// All four channels have to be zero. Opaque black still counts as a given colour because its alpha
// is not 0, while a fully transparent black reads as not given and cannot be set through
// ChangeColor's optional arguments.
bool IsClear(const engine::Color& color) {
    return color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
}

// Switched off and on, as the text renderer takes a changed colour up when it is enabled again. A hidden label
// stays hidden.
template <class Change> void AroundReenable(engine::Text* text, Change change) {
    engine::GameObject* object = text->GetGameObject();
    // Read before the switch-off, which would overwrite it.
    const bool wasActive = object->ActiveSelf();
    object->SetActive(false);
    change();
    object->SetActive(wasActive);
}

// Gives null when the object's transform is not a RectTransform.
engine::RectTransform* RectOf(engine::Component* component) {
    return dynamic_cast<engine::RectTransform*>(component->GetTransform());
}

} // namespace

void CanvasUtil::SetVisible(engine::CanvasGroup* group, bool visible) {
    if (group == nullptr) {
        return;
    }
    group->SetAlpha(visible ? 1.0f : 0.0f);
    group->blocksRaycasts = visible;
}

void CanvasUtil::SetVisible(engine::Graphic* graphic, bool visible) {
    if (graphic == nullptr) {
        return;
    }
    graphic->color.a = visible ? 1.0f : 0.0f;
    graphic->raycastTarget = visible;
}

void CanvasUtil::FlipY(engine::Image* image, bool isFlip) {
    if (image == nullptr) {
        return;
    }
    engine::Transform* transform = image->GetTransform();
    engine::Vector3 scale = transform->LocalScale();
    // Taking the absolute value first makes repeated calls settle: a y of -2 stays -2 when flipped
    // again and becomes 2 when isFlip is false.
    scale.y = std::abs(scale.y) * (isFlip ? -1.0f : 1.0f);
    transform->SetLocalScale(scale);
}

void CanvasUtil::SetSelectedHidePlaceHolder(engine::InputField* field) {
    if (field == nullptr) {
        return;
    }
    engine::Ref<engine::InputField> owner(field);
    // The listeners outlive this call, so the field is held by reference and tested each time. The
    // placeholder is looked up on each event too, so one assigned later is the one that changes.
    const auto setAlpha = [owner](float alpha) {
        if (owner) {
            if (engine::Graphic* placeholder = owner->Placeholder()) {
                placeholder->color.a = alpha;
            }
        }
    };
    field->onSelect.Add(field, [setAlpha](const std::string&) { setAlpha(0); });
    field->onDeselect.Add(field, [setAlpha](const std::string&) { setAlpha(1); });
}

void CanvasUtil::RefreshLayout(engine::Transform* transform) {
    if (transform == nullptr) {
        return;
    }
    engine::GameObject* root = transform->GetGameObject();
    const std::vector<engine::ContentSizeFitter*> fitters = root->GetComponentsInChildren<engine::ContentSizeFitter>();
    const std::vector<engine::HorizontalOrVerticalLayoutGroup*> groups =
        root->GetComponentsInChildren<engine::HorizontalOrVerticalLayoutGroup>();
    // Deepest last in the walk, so last found first rebuilds inner boxes before the ones that hold them.
    for (auto it = fitters.rbegin(); it != fitters.rend(); ++it) {
        if ((*it)->IsActiveAndEnabled()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(*it));
        }
    }
    // The groups follow the fitters, so they arrange their children after the fitters have had
    // their pass.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if ((*it)->IsActiveAndEnabled()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(*it));
        }
    }
}

void CanvasUtil::ChangeColor(engine::Text* text, std::string_view colorCode, std::string_view outlineColorCode,
                             std::string_view shadowColorCode) {
    if (text == nullptr) {
        return;
    }
    // Unlike the two codes below, this one is parsed even when it is blank.
    if (std::optional<engine::Color> color = ParseCode(colorCode)) {
        text->color = *color;
    }
    if (!IsBlank(outlineColorCode)) {
        if (std::optional<engine::Color> outline = ParseCode(outlineColorCode)) {
            text->outlineColor = *outline;
        }
    }
    if (!IsBlank(shadowColorCode)) {
        if (std::optional<engine::Color> shadow = ParseCode(shadowColorCode)) {
            text->underlayColor = *shadow;
        }
    }
}

void CanvasUtil::ChangeColor(engine::Text* text, engine::Color color, engine::Color outlineColor,
                             engine::Color shadowColor) {
    if (text == nullptr) {
        return;
    }
    text->color = color;
    if (!IsClear(outlineColor)) {
        text->outlineColor = outlineColor;
    }
    if (!IsClear(shadowColor)) {
        text->underlayColor = shadowColor;
    }
}

void CanvasUtil::ChangeOutlineColor(engine::Text* text, engine::Color color) {
    if (text == nullptr) {
        return;
    }
    AroundReenable(text, [text, color] { text->outlineColor = color; });
}

void CanvasUtil::ChangeShadowColor(engine::Text* text, engine::Color color) {
    if (text == nullptr) {
        return;
    }
    AroundReenable(text, [text, color] { text->underlayColor = color; });
}

void CanvasUtil::ChangeOutlineColor(engine::Image* image, engine::Color color) {
    if (image == nullptr) {
        return;
    }
    // An image can carry several outline effects; with none, the loop does nothing.
    for (engine::Outline* outline : image->GetGameObject()->GetComponents<engine::Outline>()) {
        outline->effectColor = color;
    }
}

void CanvasUtil::MoveScroll(engine::ScrollRect* scrollRect, engine::RectTransform* target) {
    if (scrollRect == nullptr || target == nullptr) {
        return;
    }
    // The view height is taken from the scroll rect's own rectangle.
    engine::RectTransform* view = RectOf(scrollRect);
    engine::RectTransform* content = scrollRect->Content();
    if (view == nullptr || content == nullptr) {
        return;
    }
    const float viewHeight = view->GetRect().height;
    const float contentHeight = content->GetRect().height;
    // This also keeps the division below away from a divisor of nearly zero.
    if (std::abs(contentHeight - viewHeight) < 1e-3f) {
        return; // content that fits the view has nowhere to scroll
    }
    // With a view of 400, content of 1400 and a target at y 700 this gives (700 - 200) / 1000 -
    // 0.1 = 0.4. The result is not clamped here: a target at y 100 gives -0.2, which is passed on
    // as it is.
    const float position = (target->AnchoredPosition().y - viewHeight / 2) / (contentHeight - viewHeight) - 0.1f;
    scrollRect->SetVerticalNormalizedPosition(position);
}

} // namespace UI

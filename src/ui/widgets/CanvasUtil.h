#pragma once

#include "engine/core/Math.h"

#include <string_view>

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
} // namespace engine

namespace UI {

// Small canvas helpers the screens share. An absent target is left alone.
class CanvasUtil {
public:
    CanvasUtil() = delete;

    // Alpha 1 or 0, and raycasts blocked or let through.
    static void SetVisible(engine::CanvasGroup* group, bool visible);
    // The colour's alpha 1 or 0 (the colour otherwise kept), and raycast target on or off.
    static void SetVisible(engine::Graphic* graphic, bool visible);
    // The local scale's y becomes |y|, negated when isFlip.
    static void FlipY(engine::Image* image, bool isFlip);
    // The placeholder has alpha 0 while the field is selected and alpha 1 after it is deselected.
    static void SetSelectedHidePlaceHolder(engine::InputField* field);
    // Rebuilds at once the active content-size fitters under the transform (itself included), last found first,
    // then the active horizontal and vertical layout groups, last found first.
    static void RefreshLayout(engine::Transform* transform);
    // HTML colour texts ("#RRGGBB", "#RRGGBBAA" or a name). A blank outline or shadow code leaves that colour; a
    // code that does not parse leaves its colour too, with a warning.
    static void ChangeColor(engine::Text* text, std::string_view colorCode, std::string_view outlineColorCode = {},
                            std::string_view shadowColorCode = {});
    // The outline and the shadow change only when given a colour other than (0, 0, 0, 0).
    static void ChangeColor(engine::Text* text, engine::Color color,
                            engine::Color outlineColor = engine::Color::Clear(),
                            engine::Color shadowColor = engine::Color::Clear());
    // The text is switched off and on around the change, as the text renderer takes it up on enable.
    static void ChangeOutlineColor(engine::Text* text, engine::Color color);
    static void ChangeShadowColor(engine::Text* text, engine::Color color);
    // Every outline effect on the image.
    static void ChangeOutlineColor(engine::Image* image, engine::Color color);
    // Scrolls so the target sits near the middle of the view:
    // (target's anchored y - view height / 2) / (content height - view height) - 0.1.
    static void MoveScroll(engine::ScrollRect* scrollRect, engine::RectTransform* target);
};

} // namespace UI

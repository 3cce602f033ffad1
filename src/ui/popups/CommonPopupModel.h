#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

namespace UI {

// What the common popup shows. It is in two-button mode exactly when a positive or negative action is set,
// whichever builder made it; otherwise one confirm button.
struct CommonPopupModel {
    // Blank leaves the title the popup showed before.
    std::string titleText;
    std::string descriptionText;
    // The close (X) button.
    bool showHideButton = false;
    // None hides the icon group.
    std::shared_ptr<const engine::Sprite> iconSprite;
    // Blank labels take the localised "confirmText" (confirm, positive) or "cancelText" (negative).
    std::string confirmButtonText;
    std::function<void()> confirmAction;
    std::string positiveButtonText;
    std::function<void()> positiveAction;
    std::string negativeButtonText;
    std::function<void()> negativeAction;

    bool IsTwoButton() const { return static_cast<bool>(positiveAction) || static_cast<bool>(negativeAction); }
};

} // namespace UI

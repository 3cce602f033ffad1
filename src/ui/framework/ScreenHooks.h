#pragma once

#include <functional>

namespace engine {
class Transform;
}

// The calls the layers below make into the screens (the root context's restart and popup queue, the stage
// manager's stage start, the stage effects' fly-to-target set), kept narrow so they need nothing else of the UI.
namespace UI {

class UI;

// UIManager.CleanUp, when the manager exists.
void CleanUpScreens();
// UIManager.HideAllPopup, when the manager exists.
void HideAllScreens();
// The parent of the fly-to-target effects (UIManager.EffectGroup); null without a manager or an effect group.
engine::Transform* EffectGroup();
// Adds a handler to the screen's OnClosed for its current show; false for no screen.
bool AddOnClosed(UI* screen, std::function<void()> handler);

} // namespace UI

#pragma once

#include <functional>

// The calls the layers below make into the screens (the root context's restart and popup queue, the stage
// manager's stage start), kept narrow so they need nothing else of the UI.
namespace UI {

class UI;

// UIManager.CleanUp, when the manager exists.
void CleanUpScreens();
// UIManager.HideAllPopup, when the manager exists.
void HideAllScreens();
// Adds a handler to the screen's OnClosed for its current show; false for no screen.
bool AddOnClosed(UI* screen, std::function<void()> handler);

} // namespace UI

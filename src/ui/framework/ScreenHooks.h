#pragma once

#include <functional>

// The calls the root context makes into the screens (its restart and its popup queue), kept narrow so it needs
// nothing else of the UI.
namespace UI {

class UI;

// UIManager.CleanUp, when the manager exists.
void CleanUpScreens();
// Adds a handler to the screen's OnClosed for its current show; false for no screen.
bool AddOnClosed(UI* screen, std::function<void()> handler);

} // namespace UI

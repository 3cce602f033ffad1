/*
 * Passes calls on to the UIManager, which is looked up anew each time and may be absent, or to the
 * given screen. True from AddOnClosed means only that a screen was given, since UI::AddOnClosed
 * drops an empty handler.
 */
#include "ui/framework/ScreenHooks.h"

#include "ui/framework/UI.h"
#include "ui/framework/UIManager.h"

#include <utility>

namespace UI {

void CleanUpScreens() {
    if (UIManager* manager = UIManager::Instance()) {
        manager->CleanUp();
    }
}

void HideAllScreens() {
    if (UIManager* manager = UIManager::Instance()) {
        manager->HideAllPopup();
    }
}

engine::Transform* EffectGroup() {
    UIManager* manager = UIManager::Instance();
    return manager != nullptr ? manager->EffectGroup() : nullptr;
}

bool AddOnClosed(UI* screen, std::function<void()> handler) {
    if (screen == nullptr) {
        return false;
    }
    screen->AddOnClosed(std::move(handler));
    return true;
}

} // namespace UI

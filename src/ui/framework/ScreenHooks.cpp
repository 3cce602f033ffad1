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

bool AddOnClosed(UI* screen, std::function<void()> handler) {
    if (screen == nullptr) {
        return false;
    }
    screen->AddOnClosed(std::move(handler));
    return true;
}

} // namespace UI

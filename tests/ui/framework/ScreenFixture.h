#pragma once

#include "game/GameFixture.h"

#include <string>

namespace UI {
class UIManager;
}

namespace testing_support {

// The game fixture with the screen manager built from its scene template, as the main scene holds it, without the
// root context and its tables.
class ScreenFixture : public GameFixture {
protected:
    void SetUp() override;

    // The screen's object as the gestures address it: "UIManager/Popup/PlainScreen" and below.
    static std::string PathOf(const char* layer, const std::string& screen, const std::string& below = {});

    UI::UIManager* manager = nullptr;
};

} // namespace testing_support

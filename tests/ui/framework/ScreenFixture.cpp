/*
 * Builds the screen manager from its scene template on top of the game fixture, and composes the
 * object paths by which tests tap its screens.
 */
#include "ui/framework/ScreenFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "ui/framework/UIManager.h"

namespace testing_support {

void ScreenFixture::SetUp() {
    GameFixture::SetUp();
    auto original = engine::Resources::Load<engine::ObjectTemplate>("Prefabs/Scenes/UIManager");
    ASSERT_NE(original, nullptr);
    engine::GameObject* root = engine::Instantiate(*original);
    ASSERT_NE(root, nullptr);
    // Drops the "(Clone)" suffix of the copy, since PathOf and lookups by name start at
    // "UIManager".
    root->SetName("UIManager");
    // Read after the instantiation, which is what sets the instance.
    manager = UI::UIManager::Instance();
    ASSERT_NE(manager, nullptr);
}

std::string ScreenFixture::PathOf(const char* layer, const std::string& screen, const std::string& below) {
    std::string path = std::string("UIManager/") + layer + "/" + screen;
    if (!below.empty()) {
        path += "/" + below;
    }
    return path;
}

} // namespace testing_support

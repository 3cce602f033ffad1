#pragma once

#include "engine/core/Math.h"
#include "support/EngineFixture.h"

#include <string>

namespace engine {
class Button;
class EventSystem;
class Image;
class RectTransform;
class Transform;
} // namespace engine

namespace testing_support {

// UI trees built in code: a 1080x1920 screen, an event system, and canvases at scale 1 so canvas units are
// screen pixels and a rect's place can be written as a screen rect.
class UiFixture : public EngineFixture {
protected:
    void SetUp() override;

    engine::RectTransform* MakeCanvas(std::string name = "Canvas", int sortingOrder = 0);
    // Anchored and pivoted at the parent's bottom-left, at area.x, area.y of the parent's rect, area's size.
    engine::RectTransform* MakeRect(std::string name, engine::Transform* parent, engine::Rect area);
    engine::Image* MakeImage(std::string name, engine::Transform* parent, engine::Rect area);
    // An image with a button that counts its clicks into *clicks when given.
    engine::Button* MakeButton(std::string name, engine::Transform* parent, engine::Rect area, int* clicks = nullptr);

    static engine::Vector2 Center(const engine::RectTransform* rect);

    engine::EventSystem* events = nullptr;
};

} // namespace testing_support

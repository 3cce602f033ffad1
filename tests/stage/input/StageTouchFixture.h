#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "stage/StageComponents.h"
#include "stage/input/ITouchable.h"
#include "support/EngineFixture.h"

#include <string>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace Utils {
class RectArea;
}

class CamController;
class TouchController;

namespace testing_support {

// A stand-in for the structures a tap reaches: counts its taps and answers a set priority.
class TestTouchable : public engine::Component, public ITouchable {
public:
    int priority = 0;
    int touchCount = 0;

    void OnTouch() override { ++touchCount; }
    int Priority() const override { return priority; }

protected:
    bool WantsFrameCallbacks() const override { return false; }
};

// A stage's touch set-up without a stage: the stage's layers named, a main camera at (0, 0, -10) with orthographic
// size 5 carrying the CamController, clamped to a rectangle far wider than anything the tests drag over. The screen
// is 1080x1920, so a world unit is 192 pixels and the world origin shows at (540, 960).
class StageTouchFixture : public EngineFixture {
protected:
    static constexpr float kPixelsPerUnit = 192;

    void SetUp() override;

    // A touchable with a box collider of this size centred at the world point, on the layer given.
    TestTouchable* AddTouchable(const std::string& name, engine::Vector2 centre, engine::Vector2 size, int priority = 0,
                                int layer = kTouchableLayer);
    engine::Vector2 ScreenOf(engine::Vector2 world) const;
    // One touch event of finger 0, then one frame.
    void Touch(engine::TouchPhase phase, engine::Vector2 screen);
    TouchController& Touches() const;
    engine::Vector3 CameraPosition() const;

    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    CamController* camController = nullptr;
    Utils::RectArea* area = nullptr;
};

} // namespace testing_support

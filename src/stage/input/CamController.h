#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "stage/input/TouchController.h"

#include <string_view>

namespace engine {
class Camera;
}

namespace Utils {
class RectArea;
}

// The main camera's controller: runs the stage's touch controller every frame and keeps the camera's view inside
// the stage's clamp rectangle, which the stage manager sets at every stage start.
class CamController : public engine::Component {
public:
    std::string_view TypeName() const override { return "CamController"; }
    static const engine::FieldList<CamController>& Fields();

    engine::Ref<Utils::RectArea> clampArea;

    // Stores the area and clamps the camera where it stands into it. Null lets the camera move freely.
    void SetClampArea(Utils::RectArea* area);
    Utils::RectArea* ClampArea() const;
    // Moves the camera to target, held where its view stays inside the clamp area (pinned to the area's centre on an
    // axis where the view is wider than the area); z as given. A move of less than 1e-5 is not made.
    void ClampedMove(engine::Vector3 target);

    TouchController& GetTouchController() { return touchController; }
    // The main camera, looked up on first use and kept while it lives; null when the scene has none.
    engine::Camera* Cam();

protected:
    void Update() override;

private:
    TouchController touchController{*this};
    engine::Ref<engine::Camera> cam;
    bool reportedMissingCamera = false;
};

#include "stage/input/CamController.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/util/RectArea.h"

#include <algorithm>

namespace {

// Positions closer than this (squared) count as the same: the camera is not moved for a rounding error.
constexpr float kSameSquaredDistance = 1e-10f;

float SquaredDistance(engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

const engine::FieldList<CamController>& CamController::Fields() {
    static const auto list = engine::FieldList<CamController>().Add("clampArea", &CamController::clampArea);
    return list;
}

void CamController::Update() {
    touchController.Update();
}

engine::Camera* CamController::Cam() {
    if (!cam) {
        cam = engine::Camera::Main();
        if (!cam && !reportedMissingCamera) {
            reportedMissingCamera = true;
            engine::Log::Error("CamController on '{}': the scene has no main camera, so touches and panning do nothing",
                               Name());
        }
    }
    return cam.Get();
}

Utils::RectArea* CamController::ClampArea() const {
    return clampArea.Get();
}

void CamController::SetClampArea(Utils::RectArea* area) {
    clampArea = area;
    if (engine::Camera* camera = Cam()) {
        ClampedMove(camera->GetTransform()->Position());
    }
}

void CamController::ClampedMove(engine::Vector3 target) {
    engine::Camera* camera = Cam();
    if (camera == nullptr) {
        return;
    }
    engine::Vector3 clamped = target;
    if (const Utils::RectArea* area = clampArea.Get()) {
        const float orthographicSize = camera->orthographicSize;
        const float halfWidth = std::min(area->Width(), orthographicSize * camera->Aspect());
        const float halfHeight = std::min(orthographicSize, area->Height());
        clamped = area->ClampPosition(target, halfWidth, halfHeight);
    }
    engine::Transform* transform = camera->GetTransform();
    if (SquaredDistance(clamped, transform->Position()) >= kSameSquaredDistance) {
        transform->SetPosition(clamped);
    }
}

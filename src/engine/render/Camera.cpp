/*
 * Converts points between world, viewport and screen space for an unrotated orthographic view,
 * from the camera's position, orthographicSize and the screen size. The two viewport functions
 * hold the real mapping; the screen ones divide or multiply by the pixel size around them, and
 * WorldRect maps two opposite viewport corners. No result is kept here, so every call reads the
 * position and screen size afresh.
 */
#include "engine/render/Camera.h"

#include "engine/assets/MathCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::Main() {
    for (Camera* camera : SceneManager::FindObjectsOfType<Camera>()) {
        if (camera->Enabled() && camera->CompareTag(kMainCameraTag)) {
            return camera;
        }
    }
    return nullptr;
}

int Camera::PixelWidth() const {
    return Screen::Width();
}

int Camera::PixelHeight() const {
    return Screen::Height();
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Vector3 Camera::Position() const {
    return GetTransform()->Position();
}

Rect Camera::WorldRect() const {
    Vector3 lo = ViewportToWorldPoint({0, 0});
    Vector3 hi = ViewportToWorldPoint({1, 1});
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 p = Position();
    float halfHeight = orthographicSize;
    float halfWidth = orthographicSize * Aspect();
    return {p.x + (viewport.x * 2 - 1) * halfWidth, p.y + (viewport.y * 2 - 1) * halfHeight, p.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 p = Position();
    float halfHeight = orthographicSize;
    float halfWidth = orthographicSize * Aspect();
    // A zero size sees nothing; put everything at the centre rather than divide by zero.
    if (halfHeight == 0.0f) {
        return {0.5f, 0.5f, world.z - p.z};
    }
    // Undoes ViewportToWorldPoint: 5 units right with a half width of 10 gives 0.25 + 0.5 = 0.75.
    return {(world.x - p.x) / halfWidth * 0.5f + 0.5f, (world.y - p.y) / halfHeight * 0.5f + 0.5f, world.z - p.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float w = static_cast<float>(PixelWidth());
    float h = static_cast<float>(PixelHeight());
    return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

const FieldList<Camera>& Camera::Fields() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const auto list = FieldList<Camera>()
                                 .Add("orthographicSize", &Camera::orthographicSize)
                                 .Add("backgroundColor", &Camera::backgroundColor);
    return list;
}

} // namespace engine

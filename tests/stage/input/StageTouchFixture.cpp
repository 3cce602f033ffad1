/*
 * Builds the small scene the touch and camera tests share, and gives them shortcuts for adding
 * touchables, turning world points into pixels and sending touches. SetUp goes first, since the
 * other methods use the camera and controller it creates.
 */
#include "stage/input/StageTouchFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "foundation/util/RectArea.h"
#include "stage/input/CamController.h"
#include "stage/input/TouchController.h"

namespace testing_support {

void StageTouchFixture::SetUp() {
    EngineFixture::SetUp();
    RegisterStageComponents();
    cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag(std::string(engine::Camera::kMainCameraTag));
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    // Sits on the camera's own object here, though it finds the camera by its tag.
    camController = cameraObject->AddComponent<CamController>();
    engine::GameObject* areaObject = engine::GameObject::Create("CameraArea");
    area = areaObject->AddComponent<Utils::RectArea>();
    area->SetWidth(50);
    area->SetHeight(50);
    // Comes after the size is set, because the controller takes the size at this call as its
    // framing: 5 allows zooming in to 2.5.
    camController->SetClampArea(area);
}

// Collider, layer and touchable go on one object, as the lookup needs them to.
TestTouchable* StageTouchFixture::AddTouchable(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                                               int priority, int layer) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform()->SetPosition({centre.x, centre.y, 0});
    object->AddComponent<engine::BoxCollider2D>()->size = size;
    auto* touchable = object->AddComponent<TestTouchable>();
    touchable->priority = priority;
    return touchable;
}

// Depends on where the camera is now, so a result goes stale once the camera moves or zooms.
engine::Vector2 StageTouchFixture::ScreenOf(engine::Vector2 world) const {
    const engine::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {screen.x, screen.y};
}

void StageTouchFixture::Touch(engine::TouchPhase phase, engine::Vector2 screen) {
    engine::Input::InjectTouch(0, phase, screen);
    Step();
}

TouchController& StageTouchFixture::Touches() const {
    return camController->GetTouchController();
}

engine::Vector3 StageTouchFixture::CameraPosition() const {
    return cameraObject->GetTransform()->Position();
}

} // namespace testing_support

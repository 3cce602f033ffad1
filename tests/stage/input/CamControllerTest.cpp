#include "stage/input/CamController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "foundation/FoundationComponents.h"
#include "foundation/save/Const.h"
#include "foundation/util/RectArea.h"
#include "stage/input/StageTouchFixture.h"
#include "support/Gestures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

class CamControllerTest : public testing_support::StageTouchFixture {
protected:
    void PlaceArea(Vector2 centre, float width, float height) {
        area->GetTransform()->SetPosition({centre.x, centre.y, 0});
        area->SetWidth(width);
        area->SetHeight(height);
    }
};

// The view is 5 units high each way and 5 x 1080/1920 = 2.8125 units wide each way.
TEST_F(CamControllerTest, ClampedMoveKeepsTheViewInsideTheArea) {
    struct Case {
        std::string name;
        float width;
        float height;
        float orthographicSize;
        Vector3 target;
        Vector3 expected;
    };
    const std::vector<Case> cases{
        {"inside", 10, 10, 5, {3, 2, -10}, {3, 2, -10}},
        {"past the right and top", 10, 10, 5, {50, 50, -10}, {2 + 10 - 2.8125f, 1 + 10 - 5, -10}},
        {"past the left and bottom", 10, 10, 5, {-50, -50, -10}, {2 - 10 + 2.8125f, 1 - 10 + 5, -10}},
        {"narrower than the view: x pinned to the centre", 1, 10, 5, {7, 2, -10}, {2, 2, -10}},
        {"narrower than the view, from the other side", 1, 10, 5, {-40, 2, -10}, {2, 2, -10}},
        {"lower than the view: y pinned to the centre", 10, 3, 5, {3, -8, -10}, {3, 1, -10}},
        {"z is the target's", 10, 10, 5, {3, 2, -3}, {3, 2, -3}},
        {"a smaller view reaches further", 10, 10, 2, {50, 50, -10}, {2 + 10 - 1.125f, 1 + 10 - 2, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceArea({2, 1}, c.width, c.height);
        camera->orthographicSize = c.orthographicSize;
        camController->ClampedMove(c.target);
        ExpectNear(CameraPosition(), c.expected);
    }
}

TEST_F(CamControllerTest, MovesSmallerThanTheToleranceAreNotMade) {
    struct Case {
        Vector3 offset;
        bool moves;
    };
    // 1e-5 apart is a squared distance of 1e-10, the first that counts.
    const std::vector<Case> cases{
        {{3e-6f, 0, 0}, false}, {{0, 0, 5e-6f}, false}, {{6e-6f, 6e-6f, 0}, false},
        {{2e-5f, 0, 0}, true},  {{0, -2e-5f, 0}, true}, {{8e-6f, 8e-6f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y) + "," + std::to_string(c.offset.z));
        const Vector3 start{0, 0, -10};
        cameraObject->GetTransform()->SetPosition(start);
        camController->ClampedMove(start + c.offset);
        EXPECT_EQ(CameraPosition(), c.moves ? start + c.offset : start);
    }
}

TEST_F(CamControllerTest, SetClampAreaClampsTheCameraWhereItStands) {
    cameraObject->GetTransform()->SetPosition({100, -100, -10});
    PlaceArea({2, 1}, 10, 10);
    camController->SetClampArea(area);
    EXPECT_EQ(camController->ClampArea(), area);
    ExpectNear(CameraPosition(), {2 + 10 - 2.8125f, 1 - 10 + 5, -10});

    // A new stage's narrower area takes the camera to its centre line.
    engine::GameObject* next = engine::GameObject::Create("NextStageArea");
    next->GetTransform()->SetPosition({-7, 3, 0});
    auto* narrow = next->AddComponent<Utils::RectArea>();
    narrow->SetWidth(1);
    narrow->SetHeight(20);
    camController->SetClampArea(narrow);
    ExpectNear(CameraPosition(), {-7, -4, -10});

    // Without an area nothing holds the camera.
    camController->SetClampArea(nullptr);
    camController->ClampedMove({100, 100, -10});
    ExpectNear(CameraPosition(), {100, 100, -10});
}

TEST_F(CamControllerTest, DraggingKeepsTheWorldPointUnderTheFinger) {
    struct Case {
        std::string name;
        bool editor;
        Vector2 from;
        Vector2 to;
        int frames;
    };
    const std::vector<Case> cases{
        {"editor, diagonal", true, {0.5f, 0.5f}, {-0.5f, 1.5f}, 5},
        {"device, long", false, {2, -4}, {-2, 4}, 8},
        {"device, one frame", false, {0, 0}, {1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application::SetIsEditor(c.editor);
        cameraObject->GetTransform()->SetPosition({0, 0, -10});
        const Vector2 fingerEnd = ScreenOf(c.to);
        ASSERT_TRUE(testing_support::DragWorld(c.from, c.to, c.frames));
        const Vector2 underFinger = ScreenOf(c.from);
        EXPECT_NEAR(underFinger.x, fingerEnd.x, 0.05);
        EXPECT_NEAR(underFinger.y, fingerEnd.y, 0.05);
        ExpectNear(CameraPosition(), {c.from.x - c.to.x, c.from.y - c.to.y, -10});
    }
}

TEST_F(CamControllerTest, DraggingStopsAtTheEdgeOfTheArea) {
    // Room for 0.1875 units of travel each way across, one unit up and down.
    PlaceArea({0, 0}, 3, 6);
    ASSERT_TRUE(testing_support::DragWorld({-2, -4}, {2, 4}, 6));
    ExpectNear(CameraPosition(), {-0.1875f, -1, -10});
    ASSERT_TRUE(testing_support::DragWorld({1.5f, 3}, {-1.5f, -3}, 6));
    ExpectNear(CameraPosition(), {0.1875f, 1, -10});
}

TEST_F(CamControllerTest, CamIsTheMainCameraFoundOnce) {
    EXPECT_EQ(camController->Cam(), camera);

    // Sitting on another object, the controller still drives the main camera.
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    auto* elsewhere = rig->AddComponent<CamController>();
    EXPECT_EQ(elsewhere->Cam(), camera);
    elsewhere->ClampedMove({1, 1, -10});
    ExpectNear(CameraPosition(), {1, 1, -10});
    EXPECT_EQ(rig->GetTransform()->Position(), Vector3(0, 0, 0));
}

TEST_F(CamControllerTest, WithoutAMainCameraNothingMovesAndOneLineSaysWhy) {
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    auto* lonely = rig->AddComponent<CamController>();
    cameraObject->SetTag("Untagged");
    engine::LogCapture capture;
    EXPECT_EQ(lonely->Cam(), nullptr);
    lonely->ClampedMove({5, 5, -10});
    lonely->SetClampArea(area);
    EXPECT_EQ(lonely->GetTouchController().GetTouchable({540, 960, 0}), nullptr);
    Step(3);
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, -10));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    // Once there is one, it is found.
    cameraObject->SetTag(std::string(engine::Camera::kMainCameraTag));
    EXPECT_EQ(lonely->Cam(), camera);
}

TEST_F(CamControllerTest, StageRegistrationNamesTheLayerAndTemplatesPlaceTheController) {
    EXPECT_EQ(engine::LayerMask::NameToLayer(Const::Layer::Touchable), kTouchableLayer);
    const engine::ComponentType* type = engine::ComponentRegistry::Find("CamController");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("clampArea"), nullptr);

    RegisterFoundationComponents(); // the area's own registration, as the game's start-up makes it
    cameraObject->SetTag("Untagged");
    auto built = engine::ObjectTemplate::Parse(R"({
        "name": "StageRig",
        "children": [
            {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [40, 0, -10]},
             "components": [{"type": "Camera", "orthographicSize": 5},
                            {"type": "CamController", "clampArea": {"ref": "Area", "component": "RectArea"}}]},
            {"name": "Area", "transform": {"position": [4, 0, 0]},
             "components": [{"type": "RectArea", "width": 6, "height": 8}]}
        ]})",
                                               "StageRig");
    ASSERT_TRUE(built);
    engine::LogCapture capture;
    engine::GameObject* rig = engine::Instantiate(*built);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error), 0u);
    auto* controller = rig->GetComponentInChildren<CamController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->ClampArea(), nullptr);
    EXPECT_EQ(controller->ClampArea()->GetGameObject()->Name(), "Area");
    controller->SetClampArea(controller->ClampArea());
    ExpectNear(controller->GetTransform()->Position(), {4 + 6 - 2.8125f, 0, -10});
}

} // namespace

/*
 * Checks how CamController moves, drags and zooms the stage camera while keeping its view inside a
 * rectangular area. The fixture builds a main camera, a controller and a wide area, and the tests
 * then reshape that area, feed in touches, keys or wheel notches, step frames and compare the
 * camera's position and size with worked-out values. Calls made straight on the controller act at
 * once, whereas injected input needs a stepped frame before it shows. The later tests cover the
 * gate and switch that silence input, the search for the main camera, and building the controller
 * from a template.
 */
#include "stage/input/CamController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "foundation/FoundationComponents.h"
#include "foundation/save/Const.h"
#include "foundation/util/RectArea.h"
#include "stage/input/StageTouchFixture.h"
#include "stage/input/TouchController.h"
#include "stage/input/WorldTouchGate.h"
#include "support/Gestures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;

// The tolerance of 1e-4 units is about 0.02 pixels at the fixture's 192 pixels a unit, which
// leaves room for float rounding summed over many frames.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

// Adds input helpers to the fixture, whose camera starts at (0, 0, -10) with size 5 and an area
// too wide to matter until a test reshapes it.
class CamControllerTest : public testing_support::StageTouchFixture {
protected:
    // Width and height are half extents: a width of 10 around x = 2 reaches from -8 to 12. The
    // controller is not told of the change; it reads the area's present place and size the next
    // time it moves or zooms.
    void PlaceArea(Vector2 centre, float width, float height) {
        area->GetTransform()->SetPosition({centre.x, centre.y, 0});
        area->SetWidth(width);
        area->SetHeight(height);
    }
    // The keys held for this many frames of 1/60 s, then released and one more frame stepped.
    void HoldKeys(const std::vector<engine::KeyCode>& keys, int frames) {
        // All keys go down before the first frame, so a combination acts together from the start
        // and no key gets a frame to itself.
        for (engine::KeyCode key : keys) {
            engine::Input::InjectKeyDown(key);
        }
        Step(frames);
        for (engine::KeyCode key : keys) {
            engine::Input::InjectKeyUp(key);
        }
        // The release gets its own frame so that the next hold starts with these keys up. It adds
        // no travel: 60 held frames come to exactly one second's worth in the cases below.
        Step();
    }
    // Positive notches zoom in and negative ones zoom out. The step is needed because the wheel is
    // read during a frame, not when it is injected.
    void Scroll(float notches) {
        engine::Input::InjectScroll({0, notches});
        Step();
    }
};

// Stands in for the screen manager, which fills in the world touch gate.
class PopupStandIn : public engine::Component {
public:
    // Read by the gate's callback, which reports the world as blocked while this is true.
    bool open = false;

protected:
    bool WantsFrameCallbacks() const override { return false; }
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
    // The centre may go as far as the area's edge less half the view. On the right that is 2 + 10
    // - 2.8125 = 9.1875 and at the top 1 + 10 - 5 = 6. Where the area is smaller than the view on
    // an axis, the two limits would cross, so that axis takes the area's centre instead.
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
        // Set before the move because the limits depend on the size: at 2 the half-width is 2 x
        // 0.5625 = 1.125, so the centre gets closer to the edge.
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
        // Placed through the transform, past the controller, so each case measures its offset from
        // the same start whether or not the one before it moved.
        cameraObject->GetTransform()->SetPosition(start);
        camController->ClampedMove(start + c.offset);
        // The squared lengths decide, with all axes counted together: two offsets of 6e-6 give
        // 7.2e-11 and are dropped, while two of 8e-6 give 1.28e-10 and are made.
        EXPECT_EQ(CameraPosition(), c.moves ? start + c.offset : start);
    }
}

TEST_F(CamControllerTest, SetClampAreaClampsTheCameraWhereItStands) {
    cameraObject->GetTransform()->SetPosition({100, -100, -10});
    PlaceArea({2, 1}, 10, 10);
    // Handing over the area is enough to pull the camera in; no move or frame follows before the
    // position is checked.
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
    // Only x changes. The half-width of 1 is less than 2.8125, so x goes to the centre, -7, while
    // y may range over 3 - 15 to 3 + 15 and keeps its -4 from the step before.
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
        // Taken before the drag, because ScreenOf goes through the camera and the drag moves it.
        // Afterwards the world point first touched must show at this same pixel.
        const Vector2 fingerEnd = ScreenOf(c.to);
        ASSERT_TRUE(testing_support::DragWorld(c.from, c.to, c.frames));
        const Vector2 underFinger = ScreenOf(c.from);
        EXPECT_NEAR(underFinger.x, fingerEnd.x, 0.05);
        EXPECT_NEAR(underFinger.y, fingerEnd.y, 0.05);
        // The camera travels against the finger: dragging from (0.5, 0.5) to (-0.5, 1.5) leaves it
        // at (1, -1).
        ExpectNear(CameraPosition(), {c.from.x - c.to.x, c.from.y - c.to.y, -10});
    }
}

TEST_F(CamControllerTest, DraggingStopsAtTheEdgeOfTheArea) {
    // Room for 0.1875 units of travel each way across, one unit up and down.
    PlaceArea({0, 0}, 3, 6);
    // The finger asks for a move of (-4, -8), far beyond the room there is, so both axes end on
    // their limits.
    ASSERT_TRUE(testing_support::DragWorld({-2, -4}, {2, 4}, 6));
    ExpectNear(CameraPosition(), {-0.1875f, -1, -10});
    // Starts from the lower left corner the first drag ended in, and crosses to the opposite one.
    ASSERT_TRUE(testing_support::DragWorld({1.5f, 3}, {-1.5f, -3}, 6));
    ExpectNear(CameraPosition(), {0.1875f, 1, -10});
}

// A second of a key at size 5 travels 1.5 x 5 = 7.5 units.
TEST_F(CamControllerTest, HeldPanKeysMoveTheCameraAtOneSpeedInEveryDirection) {
    using engine::KeyCode;
    // Two keys at right angles share the one speed: 7.5 / 1.4142 = 5.3033 units along each axis,
    // which is 7.5 along the diagonal.
    const float diagonal = 7.5f / std::sqrt(2.0f);
    struct Case {
        std::string name;
        std::vector<KeyCode> keys;
        Vector2 travel;
    };
    const std::vector<Case> cases{
        {"up arrow", {KeyCode::UpArrow}, {0, 7.5f}},
        {"W", {KeyCode::W}, {0, 7.5f}},
        {"down arrow", {KeyCode::DownArrow}, {0, -7.5f}},
        {"S", {KeyCode::S}, {0, -7.5f}},
        {"left arrow", {KeyCode::LeftArrow}, {-7.5f, 0}},
        {"A", {KeyCode::A}, {-7.5f, 0}},
        {"right arrow", {KeyCode::RightArrow}, {7.5f, 0}},
        {"D", {KeyCode::D}, {7.5f, 0}},
        {"up and right: no faster than one key", {KeyCode::UpArrow, KeyCode::D}, {diagonal, diagonal}},
        {"an arrow and its letter: one speed", {KeyCode::LeftArrow, KeyCode::A}, {-7.5f, 0}},
        {"opposite keys cancel", {KeyCode::LeftArrow, KeyCode::RightArrow}, {0, 0}},
        {"Return is no camera key", {KeyCode::Return}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the middle for each case, or the travel of the last one would add to this one.
        cameraObject->GetTransform()->SetPosition({0, 0, -10});
        HoldKeys(c.keys, 60);
        ExpectNear(CameraPosition(), {c.travel.x, c.travel.y, -10});
    }
    // Zoomed in to half the size, a second travels half as far: the same distance on screen.
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    // The speed scales with the size, 1.5 x 2.5 = 3.75 units a second, so the pan looks equally
    // fast at any zoom.
    camera->orthographicSize = 2.5f;
    HoldKeys({KeyCode::D}, 60);
    ExpectNear(CameraPosition(), {3.75f, 0, -10});
}

TEST_F(CamControllerTest, PanKeysStopAtTheEdgeOfTheArea) {
    using engine::KeyCode;
    // Room for 0.1875 units of travel each way across, one unit up and down.
    PlaceArea({0, 0}, 3, 6);
    // Two seconds would carry the camera about 10.6 units along each axis, so it spends most of
    // the hold against the limits and must neither pass them nor bounce back.
    HoldKeys({KeyCode::UpArrow, KeyCode::RightArrow}, 120);
    ExpectNear(CameraPosition(), {0.1875f, 1, -10});
    HoldKeys({KeyCode::S, KeyCode::A}, 120);
    ExpectNear(CameraPosition(), {-0.1875f, -1, -10});
}

// The stage framed the camera at size 5, so it zooms in to 2.5. A 4.9 x 4.9 (half extents) area is all in view at
// a size of 4.9 / (1080 / 1920) = 8.7111 (its width decides on a portrait screen).
TEST_F(CamControllerTest, TheWheelAndZoomKeysZoomWithinTheLimits) {
    using engine::KeyCode;
    // Resizes the area the controller already holds. BaseZoom stays at the size seen when the area
    // was handed over in SetUp, while MaxZoom follows the new extents.
    PlaceArea({0, 0}, 4.9f, 4.9f);
    const float wholeArea = 4.9f * 1920.0f / 1080.0f;
    EXPECT_FLOAT_EQ(camController->BaseZoom(), 5);
    EXPECT_FLOAT_EQ(camController->MinZoom(), 2.5f);
    EXPECT_NEAR(camController->MaxZoom(), wholeArea, 1e-4);

    Scroll(1);
    EXPECT_NEAR(camera->orthographicSize, 5 / 1.15f, 1e-4) << "a notch away from the player zooms in";
    // Steps multiply, so two notches out after one in leave one notch out: 5 / 1.15 x 1.15 x 1.15
    // = 5.75.
    Scroll(-2);
    EXPECT_NEAR(camera->orthographicSize, 5 * 1.15f, 1e-4) << "notches toward the player zoom out";
    Scroll(-50);
    EXPECT_NEAR(camera->orthographicSize, wholeArea, 1e-4) << "out no further than the whole area";
    Scroll(0.5f);
    // Fractions of a notch go into the exponent: half a notch divides by the square root of 1.15,
    // about 1.0724, which takes 8.7111 to 8.123.
    EXPECT_NEAR(camera->orthographicSize, wholeArea / std::pow(1.15f, 0.5f), 1e-4) << "a touchpad's half notch";
    Scroll(50);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2.5f) << "in no further than half the framing";

    // A second of the keys halves or doubles the size.
    camera->orthographicSize = 5;
    // Half a second gives half a doubling, 5 x 1.4142 = 7.071. A further second would reach 14.14,
    // but the size stops at 8.7111.
    HoldKeys({KeyCode::Minus}, 30);
    EXPECT_NEAR(camera->orthographicSize, 5 * std::sqrt(2.0f), 1e-3);
    HoldKeys({KeyCode::Minus}, 60);
    EXPECT_NEAR(camera->orthographicSize, wholeArea, 1e-4) << "the key stops at the limit too";
    camera->orthographicSize = 5;
    HoldKeys({KeyCode::Plus}, 30);
    EXPECT_NEAR(camera->orthographicSize, 5 / std::sqrt(2.0f), 1e-3);
    // The size stays at the 3.5355 left by the hold before, since the factors of the two keys
    // multiply to one.
    HoldKeys({KeyCode::Plus, KeyCode::Minus}, 30);
    EXPECT_NEAR(camera->orthographicSize, 5 / std::sqrt(2.0f), 1e-3) << "both zoom keys cancel";
}

TEST_F(CamControllerTest, ZoomingOutPullsTheCameraBackInsideTheArea) {
    PlaceArea({0, 0}, 4.9f, 10);
    // Puts the camera in the upper right corner of its range, where any growth of the view would
    // show ground outside the area unless the zoom also moves the camera.
    camController->ClampedMove({50, 50, -10});
    ExpectNear(CameraPosition(), {4.9f - 2.8125f, 5, -10});
    camController->Zoom(1.6f); // size 8: half-width 4.5
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
    // At size 8 the limits shrink to 4.9 - 4.5 = 0.4 across and 10 - 8 = 2 up, and the camera is
    // moved onto them by the zoom itself.
    ExpectNear(CameraPosition(), {4.9f - 4.5f, 2, -10});
    // The limit is the larger of 4.9 / 0.5625 = 8.7111 and 10, so the size stops at 10. The
    // half-width is then 5.625, more than the area's 4.9.
    camController->Zoom(10); // the whole area in view: pinned to the centre across, the view as high as the area
    EXPECT_NEAR(camera->orthographicSize, 10, 1e-4);
    ExpectNear(CameraPosition(), {0, 0, -10});
}

TEST_F(CamControllerTest, ZoomLimitsFollowTheStageFramingAndTheArea) {
    struct Case {
        std::string name;
        float framing;
        bool withArea;
        float width;
        float height;
        float min;
        float max;
    };
    // The lower limit is half the framing. The upper one is the largest of the area's height, its
    // width divided by 0.5625, and the framing: 5.6 gives 9.9556, which beats both 4.9 and 6.
    const std::vector<Case> cases{
        {"a wide area: its width decides", 6, true, 5.6f, 4.9f, 3, 5.6f * 1920 / 1080},
        {"a tall area: its height decides", 4, true, 1, 9, 2, 9},
        {"an area smaller than the framing keeps the framing", 6, true, 1, 2, 3, 6},
        {"no area: out to twice the framing", 5, false, 0, 0, 2.5f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceArea({0, 0}, c.width, c.height);
        // The size has to be in place before SetClampArea, which takes the camera's current size
        // as the new framing. This also replaces the size the previous case zoomed to.
        camera->orthographicSize = c.framing;
        camController->SetClampArea(c.withArea ? area : nullptr);
        EXPECT_FLOAT_EQ(camController->BaseZoom(), c.framing);
        EXPECT_NEAR(camController->MinZoom(), c.min, 1e-4);
        EXPECT_NEAR(camController->MaxZoom(), c.max, 1e-4);
        // Factors far past both ends show that the limits hold the size itself, not just the
        // figures the getters report.
        camController->Zoom(100);
        EXPECT_NEAR(camera->orthographicSize, c.max, 1e-4);
        camController->Zoom(0.001f);
        EXPECT_NEAR(camera->orthographicSize, c.min, 1e-4);
    }
}

TEST_F(CamControllerTest, AFactorThatIsNoPositiveNumberIsLoggedAndIgnored) {
    for (float factor :
         {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(factor);
        // A new capture for each factor, so the count of one warning belongs to that factor alone.
        engine::LogCapture capture;
        camController->Zoom(factor);
        EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    }
}

TEST_F(CamControllerTest, KeysAndWheelObeyTheWorldTouchGateAndTheTutorialsSwitch) {
    using engine::KeyCode;
    auto* popup = engine::GameObject::Create("UIManager")->AddComponent<PopupStandIn>();
    // The popup is passed as the owner of the callback, and the gate stops asking once that
    // component is destroyed. The callback can therefore hold a bare pointer.
    WorldTouchGate::SetSource(*popup, [popup] { return !popup->open; });
    const auto untouched = [this] {
        ExpectNear(CameraPosition(), {0, 0, -10});
        EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    };

    // An open popup may want the wheel for its own list; the stage behind it stays where it is.
    popup->open = true;
    // One pan key and one zoom key together, so a single hold checks that neither gets through.
    HoldKeys({KeyCode::D, KeyCode::Minus}, 30);
    Scroll(2);
    untouched();

    // The tutorial switches touch handling off: the keys must not take the player away from what it shows.
    popup->open = false;
    Touches().SetForceDisable(true);
    HoldKeys({KeyCode::UpArrow, KeyCode::Plus}, 30);
    Scroll(-2);
    untouched();

    // Switched on and closed, they work again; a key still held from before moves the camera at once.
    engine::Input::InjectKeyDown(KeyCode::D);
    Step(30);
    untouched();
    Touches().SetForceDisable(false);
    Step(30);
    engine::Input::InjectKeyUp(KeyCode::D);
    Step();
    // Half a second's travel, 7.5 / 2 = 3.75. The 30 frames for which D was held with touches
    // switched off add nothing afterwards.
    ExpectNear(CameraPosition(), {3.75f, 0, -10});
    Scroll(1);
    EXPECT_NEAR(camera->orthographicSize, 5 / 1.15f, 1e-4);
}

TEST_F(CamControllerTest, CamIsTheMainCameraFoundOnce) {
    EXPECT_EQ(camController->Cam(), camera);

    // Sitting on another object, the controller still drives the main camera.
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    auto* elsewhere = rig->AddComponent<CamController>();
    EXPECT_EQ(elsewhere->Cam(), camera);
    elsewhere->ClampedMove({1, 1, -10});
    ExpectNear(CameraPosition(), {1, 1, -10});
    // The controller's own object stays put; only the camera's transform is moved.
    EXPECT_EQ(rig->GetTransform()->Position(), Vector3(0, 0, 0));
}

TEST_F(CamControllerTest, WithoutAMainCameraNothingMovesAndOneLineSaysWhy) {
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    auto* lonely = rig->AddComponent<CamController>();
    // Untagged after the controller is added but before it first asks for the camera. The search
    // happens on demand, so this is early enough for it to find nothing.
    cameraObject->SetTag("Untagged");
    engine::LogCapture capture;
    EXPECT_EQ(lonely->Cam(), nullptr);
    lonely->ClampedMove({5, 5, -10});
    lonely->SetClampArea(area);
    EXPECT_EQ(lonely->GetTouchController().GetTouchable({540, 960, 0}), nullptr);
    Step(3);
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, -10));
    // The calls above and three frames all need the camera, yet the missing one is reported a
    // single time and not once a frame.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    // Once there is one, it is found.
    cameraObject->SetTag(std::string(engine::Camera::kMainCameraTag));
    // A failed search is not remembered as an answer, so a camera tagged later is picked up.
    EXPECT_EQ(lonely->Cam(), camera);
}

TEST_F(CamControllerTest, StageRegistrationNamesTheLayerAndTemplatesPlaceTheController) {
    EXPECT_EQ(engine::LayerMask::NameToLayer(Const::Layer::Touchable), kTouchableLayer);
    const engine::ComponentType* type = engine::ComponentRegistry::Find("CamController");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("clampArea"), nullptr);

    RegisterFoundationComponents(); // the area's own registration, as the game's start-up makes it
    // Leaves the template's camera as the one main camera. With two objects tagged, the new
    // controller could end up driving the fixture's.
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
    // Opened before instantiating, so that an unknown component type, field or reference reported
    // while building fails the test.
    engine::LogCapture capture;
    engine::GameObject* rig = engine::Instantiate(*built);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error), 0u);
    auto* controller = rig->GetComponentInChildren<CamController>();
    ASSERT_NE(controller, nullptr);
    // The reference names an object listed after the camera in the template, so it can be resolved
    // only once both children exist.
    ASSERT_NE(controller->ClampArea(), nullptr);
    EXPECT_EQ(controller->ClampArea()->GetGameObject()->Name(), "Area");
    // Building leaves the camera at its template position, so the area is handed over again to
    // clamp it: x comes from 40 to 7.1875, and y = 0 is already within 3 units of the centre.
    controller->SetClampArea(controller->ClampArea());
    ExpectNear(controller->GetTransform()->Position(), {4 + 6 - 2.8125f, 0, -10});
}

} // namespace

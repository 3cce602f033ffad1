/*
 * Drives the gesture helpers against a running engine and checks both what they deliver and how
 * they fail. The helpers step frames themselves, so when one returns, the touch, key or animation
 * has already been processed and the test can look at the result at once. The first two tests play
 * loaded content templates. The later ones build a canvas, camera or animator in code and attach
 * small recording components whose logs are compared with expected frames, phases and points.
 * Expected failures are caught as non-fatal test failures and matched by part of their message.
 */
#include "support/Gestures.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/UiFixture.h"

#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::ClickButton;
using testing_support::DragWorld;
using testing_support::FindByPath;
using testing_support::PressAndHold;
using testing_support::PressBack;
using testing_support::StepAnimatorUntilState;
using testing_support::TapWorld;

// Gives null both when the path finds no object and when the object lacks the component, so
// callers assert on the result before using it.
template <class T> T* At(std::string_view path) {
    GameObject* object = FindByPath(path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Opens the chest it sits on when a tap is released over its collider, as the game's map objects answer taps:
// screen to world through the main camera, then a point query.
class TapToOpen : public Component {
protected:
    void Update() override {
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch touch = Input::GetTouch(i);
            // Acts on the release alone. Where the finger went down is not checked, so a drag that
            // ends on the chest counts as a tap too.
            if (touch.phase != TouchPhase::Ended) {
                continue;
            }
            const Vector3 world = Camera::Main()->ScreenToWorldPoint({touch.position.x, touch.position.y, 10});
            // The query's result must be this object's own collider; a tap that finds another one
            // leaves the animator alone.
            if (Physics2D::OverlapPoint(world) == GetComponent<BoxCollider2D>()) {
                GetComponent<Animator>()->SetTrigger("Open");
            }
        }
    }
};

// The content fixtures under Prefabs/Test, loaded and played the way game code and tests use templates.
using TestPrefabsTest = testing_support::EngineFixture;

TEST_F(TestPrefabsTest, TheTestScreenClicksItsButtonAndSetsItsSlider) {
    auto screen = Resources::Load<ObjectTemplate>("Prefabs/Test/TestScreen");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(Instantiate(*screen), nullptr);
    Step();

    auto* ok = At<Button>("TestScreen(Clone)/Panel/OkButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->TargetGraphic(), ok->GetGameObject()->GetComponent<Image>()) << "a reference inside the template";
    ASSERT_NE(At<Text>("TestScreen(Clone)/Panel/OkButton/Label"), nullptr);
    EXPECT_EQ(At<Text>("TestScreen(Clone)/Panel/OkButton/Label")->GetText(), "OK");
    auto* sound = ok->GetGameObject()->GetComponent<AudioSource>();
    ASSERT_NE(sound->clip, nullptr) << "an asset reference";
    EXPECT_NEAR(sound->clip->Length(), 0.1f, 1e-4f);

    int clicks = 0;
    // The handler captures locals by reference, so the button must not be clicked after this test
    // body ends.
    ok->onClick.Add([&] {
        ++clicks;
        sound->Play();
    });
    ASSERT_TRUE(ClickButton("TestScreen(Clone)/Panel/OkButton")) << "the label over the button passes taps on";
    EXPECT_EQ(clicks, 1);
    // The click fires on the release frame and the clip lasts 0.1 s, about six frames at 60 per
    // second, so it is still sounding when ClickButton returns.
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_FALSE(ok->IsPointerDown());
    EXPECT_EQ(ok->CurrentSelectionState(), Selectable::SelectionState::Selected) << "a tapped button keeps the focus";
    EXPECT_EQ(EventSystem::Current()->CurrentSelectedGameObject(), ok->GetGameObject());
    EXPECT_FALSE(ok->IsPointerInside()) << "the lifted finger left it";

    auto* volume = At<Slider>("TestScreen(Clone)/Panel/Volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->Value(), 25);
    ASSERT_NE(volume->FillRect(), nullptr);
    // The fill's right anchor is the value as a fraction of the range: 25 gives 0.25 here and 75
    // gives 0.75 below, which fits a range of 0 to 100.
    EXPECT_FLOAT_EQ(volume->FillRect()->AnchorMax().x, 0.25f);
    std::vector<float> changes;
    volume->onValueChanged.Add([&](float value) { changes.push_back(value); });

    // The track spans 600 canvas units around the screen's centre; three quarters along it is 75.
    auto* track = dynamic_cast<RectTransform*>(volume->HandleRect()->Parent());
    const auto corners = track->GetWorldCorners();
    // Corners 0 and 2 are opposite ends of the track, so this is a point three quarters along it
    // at half its height. The world corners serve directly as a touch position, which relies on
    // canvas world units matching screen pixels.
    const Vector2 press{corners[0].x + 0.75f * (corners[2].x - corners[0].x), (corners[0].y + corners[2].y) / 2};
    // Down and up are both injected before any stepping; the two frames that follow process them.
    Input::InjectTouch(0, TouchPhase::Began, press);
    Input::InjectTouch(0, TouchPhase::Ended, press);
    Step(2);
    EXPECT_EQ(volume->Value(), 75);
    // A single entry shows that the press set the value and the release did not report it again.
    EXPECT_EQ(changes, (std::vector<float>{75}));
    EXPECT_FLOAT_EQ(volume->FillRect()->AnchorMax().x, 0.75f);
    EXPECT_FLOAT_EQ(volume->HandleRect()->AnchorMin().x, 0.75f);
}

TEST_F(TestPrefabsTest, ATapOnTheChestOpensItThroughCameraPhysicsAndAnimator) {
    auto chestTemplate = Resources::Load<ObjectTemplate>("Prefabs/Test/TapChest");
    ASSERT_NE(chestTemplate, nullptr);
    ASSERT_NE(Instantiate(*chestTemplate), nullptr);
    GameObject* chest = FindByPath("TapChest(Clone)/Chest");
    ASSERT_NE(chest, nullptr);
    // The component looks up the Animator and BoxCollider2D on its own object, so it has to go on
    // the chest itself and not on the template's root.
    chest->AddComponent<TapToOpen>();
    auto* animator = chest->GetComponent<Animator>();
    ASSERT_NE(animator->controller, nullptr);
    EXPECT_EQ(animator->controller->Name(), "Chest");
    EXPECT_EQ(Camera::Main(), At<Camera>("TapChest(Clone)/Main Camera"));

    // A 16-pixel sprite at 16 pixels per unit, pivoted at its bottom: the collider's box sits on it.
    auto* renderer = chest->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_FALSE(renderer->sprite->imagePath.empty());
    EXPECT_EQ(renderer->sprite->sizePixels, (Vector2{16, 16}));
    EXPECT_EQ(renderer->GetBounds(), chest->GetComponent<BoxCollider2D>()->GetBounds());

    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    // TapWorld returns true because the touch was delivered; it says nothing about whether a
    // collider was hit. That is why the animator's state is checked separately after both taps.
    ASSERT_TRUE(TapWorld({1.7f, -1.5f}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed")) << "a tap beside the chest";

    ASSERT_TRUE(TapWorld({1.2f, -1.1f}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Opening"))
        << "the release frame's update set the trigger and its animation phase took the transition";
    // Counting starts after the release frame, when Opening has already begun, so the difference
    // covers just that state: 15 frames at 1/60 s is 0.25 s.
    const int64_t opened = Time::FrameCount();
    // The limit is twice the expected length, which lets a slower animation reach the exact frame
    // check below instead of failing here.
    ASSERT_TRUE(StepAnimatorUntilState(animator, "Open", 30));
    EXPECT_EQ(Time::FrameCount() - opened, 15) << "Opening lasts a quarter of a second";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Opened"));
}

// Records what a button sees, with the time of each press and release.
class RecordingButton : public Button {
public:
    // Both times are -1 until the first press or release, and later ones overwrite them, so they
    // describe the latest gesture.
    double downAt = -1;
    double upAt = -1;
    bool disableOnPress = false;

    void OnPointerDown(PointerEventData& data) override {
        downAt = Time::UnscaledTime();
        Button::OnPointerDown(data);
        // Runs after the base class has handled the press, so the button has accepted the finger
        // but is no longer interactable when it lifts, and no click follows.
        if (disableOnPress) {
            SetInteractable(false);
        }
    }
    void OnPointerUp(PointerEventData& data) override {
        upAt = Time::UnscaledTime();
        Button::OnPointerUp(data);
    }
};

// Hides an object after some frames, as a popup that closes under the player's finger.
class HideAfter : public Component {
public:
    GameObject* target = nullptr;
    int frames = 0;

protected:
    void Update() override {
        // With 5 the object is hidden on the fifth update. The count then goes on below zero, so
        // it fires once; a start value of 0 skips straight to -1 and does not hide the target.
        if (--frames == 0) {
            target->SetActive(false);
        }
    }
};

// The frame's back key and touches, with touches turned back into world points through the main camera.
class InputLog : public Component {
public:
    // Gets one entry per update, so the index is the number of frames since the log was added.
    std::vector<bool> back;
    // Filled in step with the points: the same index in both describes the same touch.
    std::vector<TouchPhase> phases;
    std::vector<Vector2> points;

protected:
    void Update() override {
        back.push_back(Input::GetKeyDown(KeyCode::Escape));
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch touch = Input::GetTouch(i);
            // A finger that rests adds nothing, so the log holds changes and does not grow with
            // the length of a hold.
            if (touch.phase == TouchPhase::Stationary) {
                continue;
            }
            phases.push_back(touch.phase);
            const Vector3 world = Camera::Main()->ScreenToWorldPoint({touch.position.x, touch.position.y, 10});
            points.emplace_back(world.x, world.y);
        }
    }
};

class GesturesTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Checked at compile time. The frame counts and hold times expected below hold only while
        // both frame lengths are equal.
        static_assert(testing_support::kGestureFrameSeconds == kFrame, "gestures step the fixture's frames");
        canvas = MakeCanvas();
    }

    // The image gives the button something for raycasts to hit. All buttons made here add to the
    // same click counter, so a test with several cannot tell from it which one fired.
    RecordingButton* MakeRecording(std::string name, Transform* parent, Rect area) {
        auto* button = MakeImage(std::move(name), parent, area)->GetGameObject()->AddComponent<RecordingButton>();
        button->onClick.Add([this] { ++clicks; });
        return button;
    }

    // The tag is what lets the main camera lookup find this object. The size is half the visible
    // height in world units, so 2.5 shows 5 units from top to bottom.
    Camera* MakeCamera(Vector3 position, float orthographicSize) {
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag(std::string(Camera::kMainCameraTag));
        object->GetTransform()->SetPosition(position);
        auto* camera = object->AddComponent<Camera>();
        camera->orthographicSize = orthographicSize;
        return camera;
    }

    // Root of the paths that begin with "Canvas"; the failure test replaces it between cases.
    RectTransform* canvas = nullptr;
    int clicks = 0;
};

TEST_F(GesturesTest, ClickButtonTapsTheCentreOfTheButtonAtThePath) {
    RecordingButton* button = MakeRecording("Buy", MakeRect("Shop", canvas, {100, 100, 600, 600}), {0, 0, 200, 100});
    MakeImage("Icon", button->GetTransform(), {50, 25, 100, 50}); // on top at the centre, taps go to the button
    const int64_t before = Time::FrameCount();
    ASSERT_TRUE(ClickButton("Canvas/Shop/Buy"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Time::FrameCount() - before, 2) << "down on one frame, up on the next";
    // Areas are relative to the parent: the shop starts at (100, 100) and the button's centre is
    // (100, 50) inside it, which gives (200, 150) on screen.
    EXPECT_EQ(events->GetPointer(0)->pressPosition, (Vector2{200, 150}));

    // Found in any loaded scene, such as the one that survives scene loads.
    SceneManager::DontDestroyOnLoad(canvas->GetGameObject());
    ASSERT_TRUE(ClickButton("Canvas/Shop/Buy"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(GesturesTest, ClickButtonFailsSayingWhyAPlayerCouldNotTapIt) {
    struct Case {
        const char* name;
        // Runs when its case comes up, not when the table is built, so it reads the canvas that is
        // current at that moment.
        std::function<std::string()> build; // returns the path to click
        const char* message;
    };
    const Rect area{100, 100, 200, 100};
    const Case cases[] = {
        {"no such object", [] { return "Canvas/Nowhere"; }, "no object at 'Canvas/Nowhere'; the scene roots are"},
        {"no button",
         [&] {
             MakeImage("Picture", canvas, area);
             return "Canvas/Picture";
         },
         "'Canvas/Picture' has no Button"},
        {"inactive parent",
         [&] {
             RectTransform* hidden = MakeRect("Hidden", canvas, {0, 0, 500, 500});
             MakeRecording("Buy", hidden, area);
             hidden->GetGameObject()->SetActive(false);
             return "Canvas/Hidden/Buy";
         },
         "not active in the hierarchy: 'Canvas/Hidden' inactive"},
        {"disabled button",
         [&] {
             MakeRecording("Buy", canvas, area)->SetEnabled(false);
             return "Canvas/Buy";
         },
         "the Button of 'Canvas/Buy' is disabled"},
        {"not interactable",
         [&] {
             MakeRecording("Buy", canvas, area)->SetInteractable(false);
             return "Canvas/Buy";
         },
         "'Canvas/Buy' is not interactable"},
        {"group blocks",
         [&] {
             RectTransform* panel = MakeRect("Panel", canvas, {0, 0, 500, 500});
             panel->GetGameObject()->AddComponent<CanvasGroup>()->interactable = false;
             MakeRecording("Buy", panel, area);
             return "Canvas/Panel/Buy";
         },
         "a CanvasGroup above it blocks interaction"},
        {"covered",
         [&] {
             MakeRecording("Buy", canvas, area);
             // Made after the button under the same parent, so it lies on top, and it fills the
             // whole screen.
             MakeImage("Popup", canvas, {0, 0, 1080, 1920});
             return "Canvas/Buy";
         },
         "the top-most raycast target there is 'Canvas/Popup'"},
        {"no raycast target",
         [&] {
             MakeRecording("Buy", canvas, area)->GetGameObject()->GetComponent<Image>()->raycastTarget = false;
             return "Canvas/Buy";
         },
         "no raycast target there"},
        {"another button inside",
         [&] {
             RecordingButton* outer = MakeRecording("Outer", canvas, area);
             // Spans x 150 to 250 and y 100 to 200 on screen, so it covers the outer button's
             // centre at (200, 150) and takes the tap.
             MakeRecording("Inner", outer->GetTransform(), {50, 0, 100, 100});
             return "Canvas/Outer";
         },
         "goes to 'Canvas/Outer/Inner' instead"},
        {"off screen",
         [&] {
             // The centre is 1200 + 100 = 1300 across and 100 + 50 = 150 up, past the 1080-pixel
             // width.
             MakeRecording("Buy", canvas, {1200, 100, 200, 100});
             return "Canvas/Buy";
         },
         "is at (1300, 150), off the 1080x1920 screen"},
        {"the click does not land",
         [&] {
             // Everything looks tappable beforehand, so this failure can be noticed only after the
             // tap, by the click that did not come.
             MakeRecording("Buy", canvas, area)->disableOnPress = true;
             return "Canvas/Buy";
         },
         "tapped 'Canvas/Buy' at (200, 150), but its onClick did not fire"},
        {"no event system",
         [&] {
             MakeRecording("Buy", canvas, area);
             // Keep this case last: it destroys the event system, while the loop itself replaces
             // just the canvas between cases.
             GameObject::DestroyImmediate(events->GetGameObject());
             return "Canvas/Buy";
         },
         "no EventSystem is enabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.build();
        // Starts as true so that the check below proves ClickButton returned false, not that the
        // variable was left untouched.
        bool clicked = true;
        // Passes only if the call raises exactly one non-fatal failure whose text contains the
        // message; that failure is then not counted against this test.
        EXPECT_NONFATAL_FAILURE(clicked = ClickButton(path), c.message);
        EXPECT_FALSE(clicked);
        EXPECT_EQ(clicks, 0);
        // Destroyed at once, so the old tree is gone before a new root with the same name is made
        // and the next path cannot resolve to a stale button.
        GameObject::DestroyImmediate(canvas->GetGameObject());
        canvas = MakeCanvas();
        Step();
    }
}

TEST_F(GesturesTest, PressAndHoldKeepsTheFingerDownForTheTime) {
    RecordingButton* button = MakeRecording("Upgrade", canvas, {100, 100, 200, 100});
    ASSERT_TRUE(PressAndHold("Canvas/Upgrade", 0.5));
    EXPECT_NEAR(button->upAt - button->downAt, 0.5, 1e-6) << "thirty frames between the down and the up";
    EXPECT_EQ(clicks, 1);

    // 0.51 s is 30.6 frames at 60 per second, so the finger stays down for 31, about 0.517 s.
    ASSERT_TRUE(PressAndHold("Canvas/Upgrade", 0.51));
    EXPECT_NEAR(button->upAt - button->downAt, 31 * kFrame, 1e-6) << "rounded up to whole frames";

    auto* closer = GameObject::Create("Closer")->AddComponent<HideAfter>();
    closer->target = button->GetGameObject();
    // The button vanishes on the fifth update, well within the 30 frames of the hold, so the press
    // is lost before the finger lifts.
    closer->frames = 5;
    bool held = true;
    EXPECT_NONFATAL_FAILURE(held = PressAndHold("Canvas/Upgrade", 0.5),
                            "'Canvas/Upgrade' was no longer pressed when the finger lifted after 30 frames");
    EXPECT_FALSE(held);

    // The button is still hidden from the previous hold, so this one is refused for being
    // inactive. The two clicks counted below come from the two holds that succeeded.
    EXPECT_NONFATAL_FAILURE(held = PressAndHold("Canvas/Upgrade", 0.5), "not active in the hierarchy");
    EXPECT_EQ(clicks, 2);
}

TEST_F(GesturesTest, PressBackIsSeenForOneFrame) {
    auto* log = GameObject::Create("Log")->AddComponent<InputLog>();
    PressBack();
    Step();
    // Two entries for one explicit step show that PressBack runs a frame itself; the key is down
    // in that frame and no longer in the next.
    EXPECT_EQ(log->back, (std::vector<bool>{true, false}));
}

TEST_F(GesturesTest, WorldGesturesGoThroughTheMainCamera) {
    // Off the origin and zoomed, so a wrong conversion lands elsewhere.
    MakeCamera({10, 4, -10}, 2.5f);
    auto* log = GameObject::Create("Log")->AddComponent<InputLog>();
    // Points go from world to screen and back in floating point, so they are compared with a
    // tolerance. At 384 pixels per unit, 0.001 units is under half a pixel.
    const auto near = [](Vector2 a, Vector2 b) { return Vector2::Distance(a, b) < 1e-3f; };

    ASSERT_TRUE(TapWorld({11, 3}));
    // A fatal check, because the next line indexes two points and would read past the end if fewer
    // touches had been logged.
    ASSERT_EQ(log->phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_TRUE(near(log->points[0], {11, 3}) && near(log->points[1], {11, 3}));

    log->phases.clear();
    log->points.clear();
    ASSERT_TRUE(DragWorld({9, 4}, {11, 5}, 4));
    using enum TouchPhase;
    ASSERT_EQ(log->phases, (std::vector<TouchPhase>{Began, Moved, Moved, Moved, Moved, Ended}));
    // Four moving frames split the (2, 1) distance into steps of (0.5, 0.25). The finger goes down
    // at the start, and the release repeats the end point, which makes six entries.
    const Vector2 expected[] = {{9, 4}, {9.5f, 4.25f}, {10, 4.5f}, {10.5f, 4.75f}, {11, 5}, {11, 5}};
    for (size_t i = 0; i < log->points.size(); ++i) {
        EXPECT_TRUE(near(log->points[i], expected[i])) << "touch " << i;
    }

    bool done = true;
    // The screen is 1920 pixels for 5 units, or 384 per unit. Ten units right of the camera is 540
    // + 3840 = 4380, and the same height as the camera is the middle, 960.
    EXPECT_NONFATAL_FAILURE(done = TapWorld({20, 4}), "world point (20, 4) shows at (4380, 960), off the");
    EXPECT_NONFATAL_FAILURE(done = DragWorld({9, 4}, {11, 5}, 0), "at least one frame of moving");
    // Left to the end because the world gestures above need this camera.
    Camera::Main()->SetEnabled(false);
    EXPECT_NONFATAL_FAILURE(done = TapWorld({11, 3}), "no main camera");
    EXPECT_FALSE(done);
}

TEST_F(GesturesTest, StepAnimatorUntilStateStopsThereOrSaysWhereItStayed) {
    auto* animator = GameObject::Create("Chest")->AddComponent<Animator>();
    animator->controller = Resources::Load<AnimatorController>("Animators/Test/Chest");
    ASSERT_NE(animator->controller, nullptr);

    int64_t before = Time::FrameCount();
    // The state can be named with its layer as well as by its short name, and it is tested before
    // any stepping, so a limit of 0 is enough.
    ASSERT_TRUE(StepAnimatorUntilState(animator, "Base Layer.Closed", 0)) << "already there: no frame needed";
    EXPECT_EQ(Time::FrameCount(), before);

    bool reached = true;
    EXPECT_NONFATAL_FAILURE(reached = StepAnimatorUntilState(animator, "Open", 10),
                            "the animator of 'Chest' did not reach 'Open' within 10 frames; its states: Closed");
    EXPECT_FALSE(reached);
    // A failed wait still uses up its whole limit, so time has moved on by ten frames.
    EXPECT_EQ(Time::FrameCount(), before + 10);

    animator->SetTrigger("Open");
    // Opening takes 15 frames, so 20 are enough to pass through it into Open. The message lists
    // the states in the order they were visited.
    EXPECT_NONFATAL_FAILURE(StepAnimatorUntilState(animator, "Idle", 20), "its states: Closed -> Opening -> Open");
    // A null animator is reported as a failure like the others instead of being dereferenced.
    EXPECT_NONFATAL_FAILURE(StepAnimatorUntilState(nullptr, "Open", 1), "no animator to wait for state 'Open'");
}

} // namespace
} // namespace engine

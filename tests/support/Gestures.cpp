/*
 * Plays a player's gestures by injecting touches or the back key and stepping the engine so that
 * the frames take them in. Button gestures first pass FindPressable, which turns a path into a
 * button and a screen point or reports why a press could not land; world gestures get their points
 * from the main camera. The finger goes down and up in separate frames. Failures are recorded at
 * the caller's source location and returned as false, so the test goes on unless it checks the
 * result.
 */
#include "support/Gestures.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

using namespace engine;

namespace {

// Began, Moved and Ended share this id so that they belong to one touch.
constexpr int kFinger = 0;

// Returns false so that a caller can report and leave in one statement.
bool Fail(const std::source_location& where, const std::string& message) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message;
    return false;
}

void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Engine::Step(kGestureFrameSeconds);
    }
}

std::string PointText(Vector2 point) {
    return fmt::format("({:g}, {:g})", point.x, point.y);
}

// The far edges are exclusive: on a screen 100 wide, x = 99.5 is on it and x = 100 is off.
bool OnScreen(Vector2 point) {
    return point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(Screen::Width()) &&
           point.y < static_cast<float>(Screen::Height());
}

std::string ScreenText() {
    return fmt::format("{}x{}", Screen::Width(), Screen::Height());
}

std::string RootNames() {
    std::vector<std::string> names;
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            names.push_back(fmt::format("'{}'", root->Name()));
        }
    }
    return names.empty() ? "none" : fmt::format("{}", fmt::join(names, ", "));
}

// Where the event system sends a tap on this object: the first object at or above it with an enabled click
// handler, as EventSystem picks it.
GameObject* ClickTarget(GameObject* object) {
    for (GameObject* node = object; node != nullptr; node = node->Parent()) {
        for (const auto& component : node->Components()) {
            if (dynamic_cast<IPointerClickHandler*>(component.get()) != nullptr && component->IsActiveAndEnabled()) {
                return node;
            }
        }
    }
    return nullptr;
}

// An object counts as below itself, so a hit on the button's own graphic passes as well as one on
// a child.
bool IsAtOrBelow(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* node = object; node != nullptr; node = node->Parent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

// The button is held by Ref because the frames stepped during a gesture may destroy it.
struct PressTarget {
    Ref<Button> button;
    Vector2 centre;
};

// Every reason a player could not press the button, checked before any touch is sent.
std::optional<PressTarget> FindPressable(std::string_view path, const std::source_location& where) {
    EventSystem* events = EventSystem::Current();
    if (events == nullptr) {
        Fail(where, fmt::format("cannot press '{}': no EventSystem is enabled", path));
        return std::nullopt;
    }
    GameObject* object = FindByPath(path);
    if (object == nullptr) {
        Fail(where, fmt::format("no object at '{}'; the scene roots are {}", path, RootNames()));
        return std::nullopt;
    }
    auto* button = object->GetComponent<Button>();
    if (button == nullptr) {
        Fail(where, fmt::format("'{}' has no Button", path));
        return std::nullopt;
    }
    if (!object->ActiveInHierarchy()) {
        std::vector<std::string> inactive;
        // Walks up to the root and collects each object that is switched off itself, so the
        // message names the real causes and not just the button that inherits them.
        for (GameObject* node = object; node != nullptr; node = node->Parent()) {
            if (!node->ActiveSelf()) {
                inactive.push_back(fmt::format("'{}'", node->GetTransform()->HierarchyPath()));
            }
        }
        Fail(where, fmt::format("'{}' is not active in the hierarchy: {} inactive", path, fmt::join(inactive, ", ")));
        return std::nullopt;
    }
    if (!button->Enabled()) {
        Fail(where, fmt::format("the Button of '{}' is disabled", path));
        return std::nullopt;
    }
    // When the button's own flag is on and it still cannot be used, the message puts the block on
    // a CanvasGroup.
    if (!button->IsInteractable()) {
        Fail(where, button->Interactable()
                        ? fmt::format("'{}' is not interactable: a CanvasGroup above it blocks interaction", path)
                        : fmt::format("'{}' is not interactable", path));
        return std::nullopt;
    }
    auto* rect = dynamic_cast<RectTransform*>(object->GetTransform());
    if (rect == nullptr) {
        Fail(where, fmt::format("'{}' has no RectTransform, so it is not on a canvas", path));
        return std::nullopt;
    }
    // The layout the next frame would draw, which is what a player would see.
    Canvas::ForceUpdateCanvases();
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are opposite, so their midpoint is the centre: (100, 40) and (300, 120) give
    // (200, 80). The result serves directly as a screen point.
    const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    if (!OnScreen(centre)) {
        Fail(where,
             fmt::format("the centre of '{}' is at {}, off the {} screen", path, PointText(centre), ScreenText()));
        return std::nullopt;
    }
    const std::vector<RaycastResult> hits = events->RaycastAll(centre);
    if (hits.empty()) {
        Fail(where, fmt::format("nothing takes a pointer at the centre of '{}' {}: no raycast target there", path,
                                PointText(centre)));
        return std::nullopt;
    }
    GameObject* top = hits.front().gameObject.Get();
    // The top hit may be a child such as a label, which still counts as the button; anything
    // outside it is a cover.
    if (!IsAtOrBelow(top, object)) {
        Fail(where, fmt::format("'{}' is covered at its centre {}: the top-most raycast target there is '{}'", path,
                                PointText(centre), top->GetTransform()->HierarchyPath()));
        return std::nullopt;
    }
    // Being on top is not enough: a child with its own click handler would take the tap, so the
    // nearest handler must sit on the button's object itself.
    if (GameObject* handler = ClickTarget(top); handler != object) {
        Fail(where, fmt::format("a tap at the centre of '{}' {} goes to '{}' instead", path, PointText(centre),
                                handler != nullptr ? handler->GetTransform()->HierarchyPath() : "nothing"));
        return std::nullopt;
    }
    return PressTarget{button, centre};
}

// Takes the world point at z = 0. The result is written before the screen check, so it is usable
// only when this returns true.
bool WorldToScreen(Vector2 world, Vector2& screen, const std::source_location& where) {
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return Fail(where, fmt::format("cannot touch the world at {}: no main camera (an enabled Camera on an "
                                       "active object tagged MainCamera)",
                                       PointText(world)));
    }
    const Vector3 point = camera->WorldToScreenPoint({world.x, world.y, 0});
    screen = {point.x, point.y};
    if (!OnScreen(screen)) {
        return Fail(where, fmt::format("world point {} shows at {}, off the {} screen", PointText(world),
                                       PointText(screen), ScreenText()));
    }
    return true;
}

} // namespace

// "Map/Store/Stand" splits into the root "Map" and the rest "Store/Stand"; a path without a slash
// is the root alone. If a root of that name lacks the rest, the search goes on to other roots with
// the same name.
GameObject* FindByPath(std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->Name() != rootName) {
                continue;
            }
            if (rest.empty()) {
                return root;
            }
            if (Transform* found = root->GetTransform()->Find(rest)) {
                return found->GetGameObject();
            }
        }
    }
    return nullptr;
}

bool ClickButton(std::string_view path, std::source_location where) {
    std::optional<PressTarget> target = FindPressable(path, where);
    if (!target) {
        return false;
    }
    bool clicked = false;
    // A temporary listener proves that the click arrived, not just that touches were sent.
    const EventHandle handle = target->button->onClick.Add([&clicked] { clicked = true; });
    Input::InjectTouch(kFinger, TouchPhase::Began, target->centre);
    StepFrames(1);
    Input::InjectTouch(kFinger, TouchPhase::Ended, target->centre);
    StepFrames(1);
    // The click may have destroyed the button. If it survives, the listener must go, because it
    // refers to a local variable of this call.
    if (Button* button = target->button.Get()) {
        button->onClick.Remove(handle);
    }
    if (!clicked) {
        return Fail(where,
                    fmt::format("tapped '{}' at {}, but its onClick did not fire", path, PointText(target->centre)));
    }
    return true;
}

// The length is rounded up to whole frames, with at least one: if a frame lasted 0.02 s, a hold of
// 0.05 s would take 3. The small subtraction keeps a rounding error from adding a frame to an
// exact multiple.
bool PressAndHold(std::string_view path, double seconds, std::source_location where) {
    std::optional<PressTarget> target = FindPressable(path, where);
    if (!target) {
        return false;
    }
    // The down comes in the first frame and the up `frames` frames later, so the hold lasts frames * frame length.
    const int frames = std::max(1, static_cast<int>(std::ceil(seconds / kGestureFrameSeconds - 1e-9)));
    Input::InjectTouch(kFinger, TouchPhase::Began, target->centre);
    StepFrames(frames);
    // Read before the finger lifts, since the release would end the press. A button destroyed
    // during the hold counts as no longer pressed.
    const bool stillPressed = target->button && target->button->IsPointerDown();
    Input::InjectTouch(kFinger, TouchPhase::Ended, target->centre);
    StepFrames(1);
    if (!stillPressed) {
        return Fail(where,
                    fmt::format("'{}' was no longer pressed when the finger lifted after {} frames", path, frames));
    }
    return true;
}

void PressBack() {
    Input::InjectBackKey();
    StepFrames(1);
}

// True means the touches were sent; unlike ClickButton, it does not check that anything reacted.
bool TapWorld(Vector2 worldPoint, std::source_location where) {
    Vector2 screen;
    if (!WorldToScreen(worldPoint, screen, where)) {
        return false;
    }
    Input::InjectTouch(kFinger, TouchPhase::Began, screen);
    StepFrames(1);
    Input::InjectTouch(kFinger, TouchPhase::Ended, screen);
    StepFrames(1);
    return true;
}

bool DragWorld(Vector2 from, Vector2 to, int frames, std::source_location where) {
    if (frames < 1) {
        return Fail(where, fmt::format("a drag needs at least one frame of moving, got {}", frames));
    }
    Vector2 start;
    Vector2 end;
    // Both ends are converted before the finger goes down, so a bad end point sends no touch at
    // all, and a camera that moves during the drag does not bend the path.
    if (!WorldToScreen(from, start, where) || !WorldToScreen(to, end, where)) {
        return false;
    }
    Input::InjectTouch(kFinger, TouchPhase::Began, start);
    StepFrames(1);
    for (int i = 1; i <= frames; ++i) {
        // Runs from 1/frames to 1: with 4 frames the finger moves to 0.25, 0.5, 0.75 and 1 of the
        // way, so it is already at the end when it lifts. The whole drag takes frames + 2 steps.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Input::InjectTouch(kFinger, TouchPhase::Moved, start + (end - start) * t);
        StepFrames(1);
    }
    Input::InjectTouch(kFinger, TouchPhase::Ended, end);
    StepFrames(1);
    return true;
}

// The state is checked before each step, so an animator already there returns without a frame, and
// a maxFrames of 3 means up to four checks around three steps.
bool StepAnimatorUntilState(Animator* animator, std::string_view stateName, int maxFrames, std::source_location where) {
    if (animator == nullptr) {
        return Fail(where, fmt::format("no animator to wait for state '{}'", stateName));
    }
    Ref<Animator> alive(animator);
    // Taken now because the message about a destroyed animator can no longer ask it for its path.
    const std::string path = animator->GetTransform()->HierarchyPath();
    std::vector<std::string> seen;
    for (int frame = 0;; ++frame) {
        const AnimatorStateInfo info = alive->GetCurrentAnimatorStateInfo(0);
        if (info.IsName(stateName)) {
            return true;
        }
        // Repeats in a row are kept once: Idle, Idle, Work, Idle is reported as Idle -> Work ->
        // Idle.
        if (seen.empty() || seen.back() != info.name) {
            seen.push_back(info.name);
        }
        if (frame == maxFrames) {
            break;
        }
        StepFrames(1);
        if (!alive) {
            return Fail(where, fmt::format("the animator of '{}' was destroyed after {} frames, waiting for '{}'", path,
                                           frame + 1, stateName));
        }
    }
    return Fail(where, fmt::format("the animator of '{}' did not reach '{}' within {} frames; its states: {}", path,
                                   stateName, maxFrames, fmt::join(seen, " -> ")));
}

} // namespace testing_support

#pragma once

#include "engine/core/Math.h"

#include <source_location>
#include <string_view>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

// What a player's fingers do, for tests that run the frame loop (an EngineFixture). Each gesture goes through
// the Input touch queue as finger 0, so the UI event system and world code see it as they see a real touch, and
// steps the frames it needs. A gesture that cannot be made as asked adds a non-fatal failure that says why, at the
// caller's line, and returns false, so a test can ASSERT_TRUE on it to stop there.
namespace testing_support {

// The frame length the gestures step, the same as EngineFixture's.
inline constexpr double kGestureFrameSeconds = 1.0 / 60.0;

// The object at a hierarchy path from a root of a loaded scene ("Shop(Clone)/Panel/Buy"), inactive objects
// included; null when there is none. The first root of that name that has the rest of the path wins.
engine::GameObject* FindByPath(std::string_view path);

// Taps the Button at the path: down on one frame, up on the next, at the centre of its rect. Fails unless an
// event system is enabled, the object is active in the hierarchy, its Button is enabled and interactable, the
// centre is on the screen and the top-most raycast target there is the button or a child whose taps go to it;
// and fails if the tap then did not fire onClick.
bool ClickButton(std::string_view path, std::source_location where = std::source_location::current());

// As ClickButton, but the finger stays down at least `seconds` (whole frames) before it lifts; fails if the button
// was no longer pressed when the finger lifted. Does not ask for a click: a long press may mean something else.
bool PressAndHold(std::string_view path, double seconds, std::source_location where = std::source_location::current());

// The back key, then one frame.
void PressBack();

// Down on one frame and up on the next at the screen point of Camera::Main() that shows the world point. Fails
// without a main camera or when the point is off the screen.
bool TapWorld(engine::Vector2 worldPoint, std::source_location where = std::source_location::current());

// Down at `from`, `frames` moves (one a frame, evenly spaced, the last at `to`), then up at `to`.
bool DragWorld(engine::Vector2 from, engine::Vector2 to, int frames,
               std::source_location where = std::source_location::current());

// Steps frames until the animator's first layer is in the state (short or layer-qualified name), at most
// maxFrames; true at once if it is already there. On failure the message lists the states it went through.
bool StepAnimatorUntilState(engine::Animator* animator, std::string_view stateName, int maxFrames,
                            std::source_location where = std::source_location::current());

} // namespace testing_support

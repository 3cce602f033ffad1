/*
 * Checks that AnimatorScale multiplies an object's resting scale by a curve while a named animator
 * state plays, and puts the resting scale back afterwards. Build() turns the JSON template into a
 * live object and gives its Animator the parsed controller; the playback tests then fire the click
 * trigger and step frames. The others look at how tracks survive copying and how a malformed key
 * is reported.
 */
#include "engine/ui/AnimatorScale.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A press: "click" plays Click for 0.2 s, then back to Normal.
constexpr const char* kController = R"({
  "parameters": [{"name": "click", "type": "Trigger"}],
  "layers": [{"name": "Base Layer", "defaultState": "Normal",
    "states": [{"name": "Normal", "loop": true}, {"name": "Click", "length": 0.2}],
    "transitions": [{"from": "Any State", "to": "Click", "conditions": [{"parameter": "click", "mode": "If"}]},
                    {"from": "Click", "to": "Normal", "hasExitTime": true, "exitTime": 1}]}]})";

constexpr const char* kTemplate = R"({
  "name": "Press", "rect": {"scale": [-1, 1, 1]},
  "components": [
    {"type": "Animator"},
    {"type": "AnimatorScale", "tracks": [
      {"state": "Click", "scale": {"keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0.5}, {"time": 1, "value": 1}]}}]}
  ]})";

class AnimatorScaleTest : public testing_support::EngineFixture {
protected:
    GameObject* Build() {
        auto original = ObjectTemplate::Parse(kTemplate, "press");
        EXPECT_NE(original, nullptr);
        GameObject* built = Instantiate(*original);
        // The template's Animator entry names no controller, so it is assigned here, before the
        // caller's first Step.
        built->GetComponent<Animator>()->controller = AnimatorController::Parse("press", kController);
        return built;
    }
};

TEST_F(AnimatorScaleTest, TracksAreReadFromATemplateAndKeptInACopy) {
    LogCapture capture;
    GameObject* built = Build();
    // Copies the live object, not the template, so the tracks have to come across from the
    // component itself.
    GameObject* copy = Instantiate(*built);
    for (GameObject* object : {built, copy}) {
        auto* scale = object->GetComponent<AnimatorScale>();
        ASSERT_NE(scale, nullptr);
        ASSERT_EQ(scale->tracks.size(), 1u);
        EXPECT_EQ(scale->tracks[0].state, "Click");
        ASSERT_EQ(scale->tracks[0].scale.Length(), 3);
        EXPECT_FLOAT_EQ(scale->tracks[0].scale.Evaluate(0.5f), 0.5f);
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST_F(AnimatorScaleTest, ScalesWhileTheStatePlaysAndGivesTheRestingScaleBack) {
    GameObject* button = Build();
    auto* scale = button->GetComponent<AnimatorScale>();
    Step();
    EXPECT_FALSE(scale->IsScaling());
    EXPECT_EQ(button->GetTransform()->LocalScale(), (Vector3{-1, 1, 1}));
    button->GetComponent<Animator>()->SetTrigger("click");
    Step(6); // 0.1 s of the 0.2 s press: the curve's lowest point
    EXPECT_TRUE(scale->IsScaling());
    const Vector3 pressed = button->GetTransform()->LocalScale();
    // Resting scale times curve: -1 * 0.5 = -0.5 for x and 1 * 0.5 = 0.5 for y. The tolerance lets
    // the sampled time lie slightly off the low point.
    EXPECT_NEAR(pressed.x, -0.5f, 0.1f) << "the flip is kept while it scales";
    EXPECT_NEAR(pressed.y, 0.5f, 0.1f);
    // 20 more frames are about 0.33 s, well past what is left of Click, so the controller is back
    // in Normal.
    Step(20);
    EXPECT_FALSE(scale->IsScaling());
    EXPECT_EQ(button->GetTransform()->LocalScale(), (Vector3{-1, 1, 1}));
}

TEST_F(AnimatorScaleTest, DisablingMidPressRestoresTheScale) {
    GameObject* button = Build();
    Step();
    button->GetComponent<Animator>()->SetTrigger("click");
    Step(6);
    button->GetComponent<AnimatorScale>()->SetEnabled(false);
    // No Step lies between the disable and this check, so the scale has to be back as soon as
    // SetEnabled returns.
    EXPECT_EQ(button->GetTransform()->LocalScale(), (Vector3{-1, 1, 1}));
}

TEST_F(AnimatorScaleTest, ABadKeyFailsTheReadWithItsPlace) {
    LogCapture capture;
    auto original = ObjectTemplate::Parse(
        R"({"name": "Bad", "components": [{"type": "AnimatorScale", "tracks": [{"state": "Click",
            "scale": {"keys": [{"time": 0, "value": "big"}]}}]}]})",
        "bad");
    ASSERT_NE(original, nullptr);
    GameObject* built = Instantiate(*original);
    ASSERT_NE(built, nullptr);
    // The bad value costs the component its tracks, not the object its existence, and the warning
    // spells out the path down to the key.
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "tracks[0].scale.keys[0].value"));
    EXPECT_TRUE(built->GetComponent<AnimatorScale>()->tracks.empty());
}

} // namespace
} // namespace engine

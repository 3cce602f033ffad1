/*
 * Drives a button built from a JSON template through simulated pointer presses and checks its
 * press animation, click callback and touch sound. The base fixture parses the template, finds the
 * button object and keeps pointers to it that the tests share. Tests send a pointer down, step
 * some frames, send a pointer up and then read the animator or the click count. The sound fixture
 * adds a recording mixer and an audio manager on top, so a played clip can be read back by name.
 */
#include "ui/widgets/CustomButton.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/ui/AnimatorScale.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/TableContainer.h"
#include "foundation/resources/AudioName.h"
#include "foundation/resources/ResourceLoader.h"
#include "game/GameFixture.h"
#include "game/audio/AudioManager.h"
#include "support/Gestures.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// A button as the templates carry it: the press animator and its scale tracks, in a canvas of its own.
constexpr const char* kButton = R"({
  "name": "Canvas", "rect": {},
  "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}],
  "children": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Buy", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 120]},
     "components": [
       {"type": "Image"}, {"type": "CustomButton"},
       {"type": "Animator", "controller": {"asset": "Animators/UI/Button"}},
       {"type": "AnimatorScale", "tracks": [{"state": "Click", "scale": {"keys": [{"time": 0, "value": 1},
           {"time": 0.5, "value": 0.92}, {"time": 1, "value": 1}]}}]}]}]})";

// The pointers below point into the instantiated canvas. They are found once in SetUp and stay
// null if an assertion there stops it early.
class CustomButtonTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto original = engine::ObjectTemplate::Parse(kButton, "button");
        ASSERT_NE(original, nullptr);
        engine::GameObject* canvas = engine::Instantiate(*original);
        canvas->SetName("Canvas");
        object = canvas->GetTransform()->Find("Buy")->GetGameObject();
        button = object->GetComponent<UI::CustomButton>();
        animator = object->GetComponent<engine::Animator>();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(animator, nullptr);
        // One frame runs before the test body, so presses go to a canvas that has already been
        // through an update.
        Step();
    }
    // Corners 0 and 2 are diagonal opposites, so their average is the middle of the rectangle. It
    // is computed on each call and follows the button's current place and scale.
    engine::Vector2 Centre() const {
        const auto corners = static_cast<engine::RectTransform*>(object->GetTransform())->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    engine::GameObject* object = nullptr;
    UI::CustomButton* button = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(CustomButtonTest, APressPlaysThePressAnimation) {
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    engine::EventSystem::Current()->PointerDown(Centre());
    // Three frames are enough to be in the Click state and on the falling part of its scale curve.
    // The pointer is still down here, so the animation belongs to the press and not to the
    // release.
    Step(3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Click"));
    EXPECT_TRUE(object->GetComponent<engine::AnimatorScale>()->IsScaling());
    EXPECT_LT(object->GetTransform()->LocalScale().x, 1.0f);
    engine::EventSystem::Current()->PointerUp(Centre());
    // Thirty frames let the press clip run out. Its last key has value 1, so the scale must come
    // back to exactly one.
    Step(30);
    EXPECT_EQ(clicks, 1) << "the click is the base button's";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Normal"));
    EXPECT_EQ(object->GetTransform()->LocalScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(CustomButtonTest, ANonInteractableButtonNeitherAnimatesNorClicks) {
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    button->SetInteractable(false);
    engine::EventSystem::Current()->PointerDown(Centre());
    Step(3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Normal"));
    // The press is refused outright: the button does not even record the pointer as down, so the
    // release below has nothing to complete.
    EXPECT_FALSE(button->IsPointerDown());
    engine::EventSystem::Current()->PointerUp(Centre());
    EXPECT_EQ(clicks, 0);
}

// The touch sound reaches the effect channel of the main scene's audio manager.
class CustomButtonSoundTest : public CustomButtonTest {
protected:
    void SetUp() override {
        CustomButtonTest::SetUp();
        // The recording mixer goes in before the audio manager exists, so whatever the manager
        // plays is logged here.
        engine::AudioDevice::SetCurrent(&mixer);
        ASSERT_TRUE(Table::TableContainer::This().Initialize());
        audio = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        // Drops anything logged during setup, so a test counts just its own sounds.
        mixer.Clear();
    }
    void TearDown() override {
        // The base teardown runs while the mixer is still the current device. The global pointer
        // is reset afterwards because the mixer is a member and dies with this fixture.
        CustomButtonTest::TearDown();
        engine::AudioDevice::SetCurrent(nullptr);
    }
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> names;
        for (const engine::AudioMixerEntry& entry : mixer.Plays()) {
            names.push_back(entry.clipName);
        }
        return names;
    }

    engine::AudioMixerLog mixer;
    AudioManager* audio = nullptr;
};

// Each row renames the same button, sets or clears its clip and presses it once. An assigned clip
// wins over the name: ":BtnHide" alone gives "HideUI", but with EarnCoin set it gives "EarnCoin".
// The leading colon counts, since "BtnHide" without it falls back to "Button_Default".
TEST_F(CustomButtonSoundTest, AReleasePlaysTheTouchSoundByClipOrName) {
    struct Case {
        const char* name;
        std::optional<AudioName> touchSound;
        bool interactable;
        bool releaseOutside;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {"Buy", std::nullopt, true, false, {"Button_Default"}},
        {"Buy", std::nullopt, true, true, {"Button_Default"}},
        {":BtnHide", std::nullopt, true, false, {"HideUI"}},
        {":hideButton", std::nullopt, true, false, {"HideUI"}},
        {":BtnBlocker", std::nullopt, true, false, {"HideUI"}},
        {"BtnHide", std::nullopt, true, false, {"Button_Default"}},
        {":BtnHide", AudioName::EarnCoin, true, false, {"EarnCoin"}},
        {"Buy", AudioName::UnlockBox, true, true, {"UnlockBox"}},
        {"Buy", std::nullopt, false, false, {}},
        {":BtnHide", AudioName::EarnCoin, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.touchSound ? " with a clip" : "") +
                     (c.interactable ? "" : ", not interactable") + (c.releaseOutside ? ", released outside" : ""));
        object->SetName(c.name);
        button->touchSound = c.touchSound ? ResourceLoader::LoadAudio(*c.touchSound) : nullptr;
        button->SetInteractable(c.interactable);
        mixer.Clear();
        engine::EventSystem::Current()->PointerDown(Centre());
        Step();
        // The point (1, 1) lies near the canvas corner, well away from the centred button. Such a
        // release still plays the sound, unlike a click, which is why these rows expect a clip.
        const engine::Vector2 at = c.releaseOutside ? engine::Vector2{1, 1} : Centre();
        engine::EventSystem::Current()->PointerUp(at);
        // No frame is stepped between the release and this check, so the sound must start inside
        // PointerUp itself.
        EXPECT_EQ(PlayedClips(), c.played);
        // Lets the press animation finish, so the next row starts from a button at rest.
        Step(30);
    }
}

TEST_F(CustomButtonSoundTest, TouchSoundsFollowTheEffectChannel) {
    audio->SetMuteSFX(true);
    engine::EventSystem::Current()->PointerDown(Centre());
    engine::EventSystem::Current()->PointerUp(Centre());
    // A muted effect channel still logs the play, with the mute flag set. The count is asserted
    // first because the next line indexes the list.
    ASSERT_EQ(mixer.Plays().size(), 1u);
    EXPECT_TRUE(mixer.Plays()[0].mute) << "effects off: the sound plays silent";
    audio->SetMuteSFX(false);
    mixer.Clear();
    Step(30);
    engine::EventSystem::Current()->PointerDown(Centre());
    engine::EventSystem::Current()->PointerUp(Centre());
    ASSERT_EQ(mixer.Plays().size(), 1u);
    EXPECT_FALSE(mixer.Plays()[0].mute);
}

} // namespace

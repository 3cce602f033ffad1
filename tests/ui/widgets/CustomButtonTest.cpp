#include "ui/widgets/CustomButton.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/ui/AnimatorScale.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"
#include "support/Gestures.h"

#include <gtest/gtest.h>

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
        Step();
    }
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
    Step(3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Click"));
    EXPECT_TRUE(object->GetComponent<engine::AnimatorScale>()->IsScaling());
    EXPECT_LT(object->GetTransform()->LocalScale().x, 1.0f);
    engine::EventSystem::Current()->PointerUp(Centre());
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
    EXPECT_FALSE(button->IsPointerDown());
    engine::EventSystem::Current()->PointerUp(Centre());
    EXPECT_EQ(clicks, 0);
}

} // namespace

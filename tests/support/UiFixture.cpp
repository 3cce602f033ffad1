/*
 * Builds small UI trees for tests on a running engine. The base SetUp runs first, then the event
 * system is added; MakeButton builds on MakeImage, which builds on MakeRect, so each placed
 * element gets its position in one place.
 */
#include "support/UiFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

using namespace engine;

void UiFixture::SetUp() {
    EngineFixture::SetUp();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

RectTransform* UiFixture::MakeCanvas(std::string name, int sortingOrder) {
    GameObject* object = GameObject::CreateWith<RectTransform>(std::move(name));
    auto* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    object->AddComponent<CanvasScaler>();
    return static_cast<RectTransform*>(object->GetTransform());
}

RectTransform* UiFixture::MakeRect(std::string name, Transform* parent, Rect area) {
    GameObject* object = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* rect = static_cast<RectTransform*>(object->GetTransform());
    // With both anchors on one point the size delta is the size itself, and with the pivot in the
    // corner the position is that corner.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(area.Size());
    rect->SetAnchoredPosition(area.Min());
    return rect;
}

Image* UiFixture::MakeImage(std::string name, Transform* parent, Rect area) {
    return MakeRect(std::move(name), parent, area)->GetGameObject()->AddComponent<Image>();
}

Button* UiFixture::MakeButton(std::string name, Transform* parent, Rect area, int* clicks) {
    Image* image = MakeImage(std::move(name), parent, area);
    auto* button = image->GetGameObject()->AddComponent<Button>();
    if (clicks != nullptr) {
        // The handler keeps the raw pointer, so the counter must live as long as the button can be
        // clicked.
        button->onClick.Add([clicks] { ++*clicks; });
    }
    return button;
}

// Takes the midpoint of two opposite corners: (100, 200) and (400, 250) give (250, 225).
Vector2 UiFixture::Center(const RectTransform* rect) {
    auto corners = rect->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

} // namespace testing_support

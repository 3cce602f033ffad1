/*
 * Drives the event system from both ends: direct pointer calls such as Click and PointerDown, and
 * touches injected into the input queue and delivered by stepping frames. A position is resolved
 * by a raycast over the UI graphics, topmost first; the first hit takes the event, which climbs to
 * a button above it if the graphic has none. The system remembers per pointer id what was pressed
 * and what it was last over, and a click needs a press and release on the same button. The tests
 * vary draw order, groups, masks and lifetimes around that path.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/DrawOrder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// Records the pointer hooks a subclass sees, as a game's own button types would override them.
class RecordingButton : public Button {
public:
    // Owned by the test. The hooks dereference it without a check, so it has to be set before the
    // first pointer event; MakeRecording does that.
    std::vector<std::string>* log = nullptr;

    // Like the other overrides, it records first and then forwards to Button, so the log shows the
    // order in which the hooks were entered while the button's own press and click handling still
    // runs.
    void OnPointerDown(PointerEventData& data) override {
        log->push_back("down");
        Button::OnPointerDown(data);
    }
    void OnPointerUp(PointerEventData& data) override {
        log->push_back("up");
        Button::OnPointerUp(data);
    }
    void OnPointerExit(PointerEventData& data) override {
        log->push_back("exit");
        Button::OnPointerExit(data);
    }
    void OnPointerClick(PointerEventData& data) override {
        log->push_back("click");
        Button::OnPointerClick(data);
    }
};

class EventSystemTest : public testing_support::UiFixture {
protected:
    // The base SetUp has to come first, since the canvas is made with the fixture's own helpers.
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }

    // Names of the hit objects in raycast order, topmost first, which lets a test compare a stack
    // of overlapping graphics with a plain list.
    std::vector<std::string> HitNames(Vector2 at) const {
        std::vector<std::string> names;
        for (const RaycastResult& hit : events->RaycastAll(at)) {
            names.push_back(hit.gameObject->Name());
        }
        return names;
    }

    // The button shares its object with an Image, which gives the raycast something to hit. The
    // handler keeps the raw clicks pointer, so the counter must outlive every click.
    RecordingButton* MakeRecording(Rect area, std::vector<std::string>* log, int* clicks) {
        auto* button = MakeImage("A", canvas, area)->GetGameObject()->AddComponent<RecordingButton>();
        button->log = log;
        button->onClick.Add([clicks] { ++*clicks; });
        return button;
    }

    RectTransform* canvas = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(EventSystemTest, TopMostTargetInDrawOrderTakesTheTap) {
    int clicksA = 0;
    int clicksB = 0;
    // A covers 0 to 200 and B 100 to 300 on both axes, so (150, 150) lies in both and (50, 50) in
    // A alone.
    Button* a = MakeButton("A", canvas, {0, 0, 200, 200}, &clicksA);
    MakeButton("B", canvas, {100, 100, 200, 200}, &clicksB);
    EXPECT_EQ(HitNames({150, 150}), (Names{"B", "A"})) << "the later sibling draws on top";

    events->Click({150, 150});
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0) << "the button beneath is blocked";
    events->Click({50, 50});
    EXPECT_EQ(clicksA, 1);

    a->GetTransform()->SetAsLastSibling();
    EXPECT_EQ(HitNames({150, 150}), (Names{"A", "B"}));
    events->Click({150, 150});
    EXPECT_EQ(clicksA, 2) << "reordering siblings reorders the hits";
    EXPECT_EQ(clicksB, 1);
}

TEST_F(EventSystemTest, ATapOnAChildGraphicBubblesToTheButtonAbove) {
    int clicks = 0;
    Button* button = MakeButton("Button", canvas, {0, 0, 300, 300}, &clicks);
    MakeImage("Icon", button->GetTransform(), {0, 0, 100, 100});
    EXPECT_EQ(HitNames({50, 50}), (Names{"Icon", "Button"})) << "children draw over their parent";
    events->Click({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(events->IsPointerOverGameObject());
    // The click went to the button, yet the raycast result still names the graphic that was really
    // hit.
    EXPECT_EQ(events->GetPointer(0)->pointerCurrentRaycast.gameObject->Name(), "Icon");
}

TEST_F(EventSystemTest, CanvasSortingOrderBeatsHierarchyOrder) {
    int low = 0;
    int high = 0;
    int nested = 0;
    RectTransform* front = MakeCanvas("Front", 10);
    MakeButton("FrontButton", front, {0, 0, 100, 100}, &high);
    MakeButton("BackButton", canvas, {0, 0, 100, 100}, &low); // its canvas was made first, but sorts lower
    events->Click({50, 50});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);

    // A nested canvas that overrides sorting draws with its own order, above the other root canvas.
    RectTransform* popup = MakeRect("Popup", canvas, {0, 0, 100, 100});
    auto* popupCanvas = popup->GetGameObject()->AddComponent<Canvas>();
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 20;
    MakeButton("PopupButton", popup, {0, 0, 100, 100}, &nested);
    EXPECT_EQ(HitNames({50, 50}), (Names{"PopupButton", "FrontButton", "BackButton"}));

    // Without the override it is part of its parent canvas again.
    popupCanvas->overrideSorting = false;
    // Popup was added to the canvas after BackButton, so back in the parent's order its button
    // lies above BackButton, and both fall below Front with its 10.
    EXPECT_EQ(HitNames({50, 50}), (Names{"FrontButton", "PopupButton", "BackButton"}));

    // Equal sorting orders fall back to hierarchy order: the later root canvas is on top.
    front->GetGameObject()->GetComponent<Canvas>()->sortingOrder = 0;
    EXPECT_EQ(HitNames({50, 50}), (Names{"FrontButton", "PopupButton", "BackButton"}));
    // With the orders tied, moving Front to the first place leaves the other root canvas later in
    // the hierarchy, and everything in it comes out on top.
    front->SetAsFirstSibling();
    EXPECT_EQ(HitNames({50, 50}), (Names{"PopupButton", "BackButton", "FrontButton"}));
}

// Hit-testing walks the draw-order module's canvas order from the top, so the window can never show one thing
// on top while a tap lands on another.
TEST_F(EventSystemTest, HitsFollowTheCanvasDrawOrderFromTheTop) {
    const Rect all{0, 0, 100, 100};
    RectTransform* front = MakeCanvas("Front", 10);
    MakeImage("front art", front, all);
    RectTransform* panel = MakeRect("Panel", canvas, all);
    MakeImage("panel art", panel, all);
    // Takes a place in the draw order without ever showing up among the hits, which is what
    // separates depth from hit index below.
    MakeImage("panel child", panel, all)->raycastTarget = false; // drawn, never hit
    MakeImage("icon", canvas, all);
    RectTransform* popup = MakeRect("Popup", canvas, all);
    auto* popupCanvas = popup->GetGameObject()->AddComponent<Canvas>();
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 20;
    MakeImage("popup art", popup, all);
    RectTransform* tie = MakeCanvas("Tie", 10);
    tie->SetAsFirstSibling(); // same order as Front, earlier in the hierarchy: drawn beneath it
    MakeImage("tie art", tie, all);

    // Flattened from bottom to top: panel art, panel child, icon, tie art, front art, popup art.
    // The orders list runs parallel to it, so one index serves both.
    std::vector<Graphic*> drawn;
    std::vector<int> orders;
    for (const DrawBatch& batch : DrawOrder::CanvasBatches()) {
        for (Graphic* graphic : batch.graphics) {
            drawn.push_back(graphic);
            orders.push_back(batch.sortingOrder);
        }
    }
    ASSERT_EQ(drawn.size(), 6u);

    std::vector<RaycastResult> hits = events->RaycastAll({50, 50});
    std::vector<Graphic*> expected;
    // Walks backwards from the top. The decrement sits in the condition because an unsigned index
    // can't go below zero to end the loop.
    for (size_t i = drawn.size(); i-- > 0;) {
        if (drawn[i]->raycastTarget) {
            expected.push_back(drawn[i]);
        }
    }
    ASSERT_EQ(hits.size(), expected.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].graphic.Get(), expected[i]) << "hit " << i << " is " << hits[i].gameObject->Name();
        // Depth counts graphics that cannot be hit as well: icon has depth 2 because panel child
        // holds 1, and panel art has 0.
        const auto place = static_cast<size_t>(std::find(drawn.begin(), drawn.end(), expected[i]) - drawn.begin());
        EXPECT_EQ(hits[i].depth, static_cast<int>(place)) << "a hit's depth is its place in the draw order";
        EXPECT_EQ(hits[i].sortingOrder, orders[place]);
    }
    EXPECT_EQ(HitNames({50, 50}), (Names{"popup art", "front art", "tie art", "icon", "panel art"}));
}

TEST_F(EventSystemTest, OnlyActiveEnabledRaycastTargetsAreHit) {
    int clicks = 0;
    MakeButton("Under", canvas, {0, 0, 100, 100}, &clicks);
    Image* over = MakeImage("Over", canvas, {0, 0, 100, 100});
    EXPECT_EQ(HitNames({50, 50}), (Names{"Over", "Under"}));

    // Three ways to take a graphic out of hit-testing follow: the target flag, the component's
    // enabled state and the object's active state. Each is undone before the next, so that one
    // cause is tested at a time.
    over->raycastTarget = false;
    EXPECT_EQ(HitNames({50, 50}), (Names{"Under"}));
    over->raycastTarget = true;
    over->SetEnabled(false);
    EXPECT_EQ(HitNames({50, 50}), (Names{"Under"}));
    over->SetEnabled(true);
    over->GetGameObject()->SetActive(false);
    EXPECT_EQ(HitNames({50, 50}), (Names{"Under"}));

    // Disabling the canvas removes Under as well, so the tap finds nothing and the pointer counts
    // as over nothing.
    canvas->GetGameObject()->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(HitNames({50, 50}).empty()) << "a disabled canvas draws nothing";
    events->Click({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, CanvasGroupsLetTapsThroughOrSwallowThem) {
    int under = 0;
    int over = 0;
    MakeButton("Under", canvas, {0, 0, 100, 100}, &under);
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0, 100, 100});
    auto* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    MakeButton("Over", panel, {0, 0, 100, 100}, &over);

    // The flag sits on the panel, not on the button, so Over drops out of the raycast because of a
    // group above it.
    group->blocksRaycasts = false;
    events->Click({50, 50});
    EXPECT_EQ(under, 1) << "a group that does not block lets the tap reach what is beneath";
    EXPECT_EQ(over, 0);

    group->blocksRaycasts = true;
    // Interaction and blocking are separate: Over is hit again and uses up the tap, but its
    // handler stays silent.
    group->interactable = false;
    events->Click({50, 50});
    EXPECT_EQ(over, 0) << "a non-interactable group's button ignores the tap";
    EXPECT_EQ(under, 1) << "and still blocks it";

    // The panel's group is still non-interactable here; the new group on the button itself cuts
    // that off.
    auto* inner = panel->GetChild(0)->GetGameObject()->AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;
    events->Click({50, 50});
    EXPECT_EQ(over, 1) << "a group that ignores its parents restores interaction";

    // The inner group no longer looks at the panel, so its own blocking setting decides and Over
    // stays hittable.
    group->blocksRaycasts = false;
    EXPECT_EQ(HitNames({50, 50}), (Names{"Over", "Under"})) << "and stops the parent's pass-through too";
}

TEST_F(EventSystemTest, ANonInteractableButtonBlocksWhatIsBeneath) {
    int under = 0;
    int over = 0;
    MakeButton("Under", canvas, {0, 0, 100, 100}, &under);
    Button* disabled = MakeButton("Over", canvas, {0, 0, 100, 100}, &over);
    // Takes the button out of use but not out of the raycast, so the tap neither clicks it nor
    // falls through to Under.
    disabled->SetInteractable(false);
    events->Click({50, 50});
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(events->IsPointerOverGameObject()) << "world code must not take the tap either";
    EXPECT_EQ(disabled->CurrentSelectionState(), Selectable::SelectionState::Disabled);
    // No Step runs after the change, so the disabled tint must already be set on the target
    // graphic.
    EXPECT_EQ(disabled->TargetGraphic()->CrossFadeColor(), disabled->colors.disabledColor);
}

TEST_F(EventSystemTest, MaskedChildrenAreHitOnlyInsideTheMask) {
    int clicks = 0;
    Image* viewport = MakeImage("Viewport", canvas, {0, 0, 200, 200});
    viewport->GetGameObject()->AddComponent<Mask>();
    // The item spans 150 to 350 and the viewport 0 to 200. (250, 250) is inside the item but
    // clipped, while (175, 175) lies in both.
    MakeButton("Item", viewport->GetTransform(), {150, 150, 200, 200}, &clicks);

    EXPECT_TRUE(HitNames({250, 250}).empty()) << "outside the mask the item is clipped";
    events->Click({250, 250});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(events->IsPointerOverGameObject());
    events->Click({175, 175});
    EXPECT_EQ(clicks, 1);

    viewport->GetGameObject()->GetComponent<Mask>()->SetEnabled(false);
    events->Click({250, 250});
    EXPECT_EQ(clicks, 2) << "a disabled mask clips nothing";
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedButton) {
    std::vector<std::string> log;
    int clicksA = 0;
    int clicksB = 0;
    RecordingButton* a = MakeRecording({0, 0, 100, 100}, &log, &clicksA);
    MakeButton("B", canvas, {200, 0, 100, 100}, &clicksB);

    events->Click({50, 50});
    // The click comes after the up, and the exit last, because once the finger has lifted the
    // pointer is no longer inside the button.
    EXPECT_EQ(log, (Names{"down", "up", "click", "exit"}));
    EXPECT_EQ(clicksA, 1);

    log.clear();
    events->PointerDown({50, 50});
    EXPECT_TRUE(a->IsPointerDown());
    EXPECT_EQ(a->CurrentSelectionState(), Selectable::SelectionState::Pressed);
    events->PointerMove({500, 500});
    EXPECT_FALSE(a->IsPointerInside());
    // The release lands on nothing, but the up goes to the button that was pressed; without it the
    // button would stay in its pressed state.
    events->PointerUp({500, 500});
    EXPECT_EQ(log, (Names{"down", "exit", "up"})) << "moving off fires exit, and the up still comes back";
    EXPECT_EQ(clicksA, 1) << "no click after moving off";
    EXPECT_FALSE(a->IsPointerDown());

    events->PointerDown({50, 50});
    // (250, 50) is inside B. B never saw the press, so the release there is no click for it, and A
    // has lost the pointer.
    events->PointerMove({250, 50});
    events->PointerUp({250, 50});
    EXPECT_EQ(clicksA, 1) << "releasing over another button clicks neither";
    EXPECT_EQ(clicksB, 0);

    events->PointerDown({50, 50});
    events->PointerMove({500, 500});
    // The press is remembered while the finger is away, so what counts is where the release
    // happens, not the path to it.
    events->PointerMove({60, 60});
    events->PointerUp({60, 60});
    EXPECT_EQ(clicksA, 2) << "coming back before the release still clicks";

    events->PointerDown({50, 50});
    // Ends the press while the pointer is still over the button, where an ordinary release would
    // have clicked.
    events->PointerCancel();
    EXPECT_EQ(clicksA, 2) << "a cancelled touch never clicks";
    EXPECT_FALSE(a->IsPointerDown());
}

TEST_F(EventSystemTest, PointersAreTrackedApart) {
    int clicksA = 0;
    int clicksB = 0;
    MakeButton("A", canvas, {0, 0, 100, 100}, &clicksA);
    MakeButton("B", canvas, {200, 0, 100, 100}, &clicksB);
    // The two presses overlap in time and end in a different order than they began, so a single
    // shared pressed object would credit the wrong button.
    events->PointerDown({50, 50}, 0);
    events->PointerDown({250, 50}, 1);
    events->PointerUp({250, 50}, 1);
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);
    events->PointerUp({50, 50}, 0);
    EXPECT_EQ(clicksA, 1);

    // Pointer 1 moves to empty space while pointer 0 keeps its last position over A, even though
    // it has been released. Asking about an id that was never used must give false, not create a
    // hit.
    events->Click({600, 600}, 1);
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_FALSE(events->IsPointerOverGameObject(1)) << "each pointer answers for where it last was";
    EXPECT_FALSE(events->IsPointerOverGameObject(7)) << "a pointer that never came is over nothing";
}

TEST_F(EventSystemTest, AClickHandlerMayDestroyTheButton) {
    int clicks = 0;
    Button* button = MakeButton("Close", canvas, {0, 0, 100, 100}, &clicks);
    // The object is destroyed from within its own onClick, so neither the running handler list nor
    // the event system may touch the button once this handler returns.
    button->onClick.Add([button] { GameObject::DestroyImmediate(button->GetGameObject()); });
    events->Click({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(HitNames({50, 50}).empty());
    // With the button gone the same tap finds nothing, so the count stays at 1.
    events->Click({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AClickMayLoadASceneThatTakesTheEventSystemAway) {
    SceneManager::RegisterScene("Next", [](Scene&) {});
    int clicks = 0;
    Button* button = MakeButton("Play", canvas, {0, 0, 100, 100}, &clicks);
    button->onClick.Add([] { SceneManager::LoadScene("Next"); });
    // The raw events pointer is not usable once the scene has gone; the Ref turns false instead,
    // which is how the test can see that the system was destroyed during its own Click.
    Ref<EventSystem> system(events);
    events->Click({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(system);
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

TEST_F(EventSystemTest, UnmatchedPointerEventsAreLoggedAndIgnored) {
    int clicks = 0;
    MakeButton("A", canvas, {0, 0, 100, 100}, &clicks);
    LogCapture log;
    events->PointerUp({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "released without a press"));
    events->PointerDown({50, 50});
    // The second press on the same pointer replaces the first with a warning. The single release
    // that follows matches the second press, hence one click and not two.
    events->PointerDown({50, 50});
    events->PointerUp({50, 50});
    EXPECT_EQ(clicks, 1) << "the first press is dropped without a click";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "pressed again"));
}

// World code reading the frame's touches in Update, as a map's tap handler does.
class WorldTapProbe : public Component {
public:
    // One entry per touch that began, in the order of the touch indices within a frame.
    std::vector<bool> overUiAtBegin;

protected:
    // Asks at the moment a touch begins, so the answer is right only if the event system has
    // handled that frame's touches before components update. It uses Current() without a check and
    // therefore needs an event system in the scene.
    void Update() override {
        for (int i = 0; i < Input::TouchCount(); ++i) {
            if (Input::GetTouch(i).phase == TouchPhase::Began) {
                overUiAtBegin.push_back(EventSystem::Current()->IsPointerOverGameObject(Input::GetTouch(i).fingerId));
            }
        }
    }
};

TEST_F(EventSystemTest, TouchesFromTheInputQueueArriveAsPointerEvents) {
    std::vector<std::string> log;
    int clicks = 0;
    RecordingButton* button = MakeRecording({0, 0, 100, 100}, &log, &clicks);

    Input::InjectTouch(0, TouchPhase::Began, {50, 50});
    Step();
    EXPECT_EQ(log, (Names{"down"}));
    EXPECT_TRUE(button->IsPointerDown());
    // Nothing was injected for this frame: the finger is still down, but an unchanged position
    // makes no event.
    Step();
    EXPECT_EQ(log, (Names{"down"})) << "a stationary finger sends nothing";
    Input::InjectTouch(0, TouchPhase::Moved, {500, 500});
    Step();
    EXPECT_EQ(log, (Names{"down", "exit"}));
    // Both phases are queued for the same finger and two frames are stepped to deliver them.
    // Coming back inside adds no entry because the recorder has no hook for entering; the release
    // then gives up, click and exit.
    Input::InjectTouch(0, TouchPhase::Moved, {60, 60});
    Input::InjectTouch(0, TouchPhase::Ended, {60, 60});
    Step(2);
    EXPECT_EQ(log, (Names{"down", "exit", "up", "click", "exit"}));
    EXPECT_EQ(clicks, 1);

    log.clear();
    Input::InjectTouch(3, TouchPhase::Began, {50, 50});
    // The button still gets its up and exit, so it does not stay pressed, but the click is left
    // out.
    Input::InjectTouch(3, TouchPhase::Canceled, {50, 50});
    Step(2);
    EXPECT_EQ(log, (Names{"down", "up", "exit"})) << "a cancelled touch never clicks";
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPointerDown());
    EXPECT_NE(events->GetPointer(3), nullptr) << "the finger id is the pointer id";
}

TEST_F(EventSystemTest, WorldCodeKnowsInUpdateWhetherATouchLandedOnTheUi) {
    MakeButton("Button", canvas, {0, 0, 100, 100});
    auto* probe = GameObject::Create("Map")->AddComponent<WorldTapProbe>();
    Input::InjectTouch(0, TouchPhase::Began, {50, 50});
    Input::InjectTouch(1, TouchPhase::Began, {700, 700});
    // Both touches begin in the same frame. Finger 0 is on the button and finger 1 at (700, 700)
    // is on nothing, so the probe must see two different answers within one Update.
    Step();
    EXPECT_EQ(probe->overUiAtBegin, (std::vector<bool>{true, false}));
}

TEST_F(EventSystemTest, TouchesWithoutAnEventSystemStillReachTheWorld) {
    int clicks = 0;
    MakeButton("Button", canvas, {0, 0, 100, 100}, &clicks);
    // From here on events is dangling and must not be used; the rest of the test goes through
    // Input and a new EventSystem.
    GameObject::DestroyImmediate(events->GetGameObject());
    Input::InjectTouch(0, TouchPhase::Began, {50, 50});
    Input::InjectTouch(0, TouchPhase::Ended, {50, 50});
    Step();
    // The touch is still visible to the world in its frame although no event system is there to
    // take it from the queue.
    EXPECT_EQ(Input::TouchCount(), 1);
    Step();
    EXPECT_EQ(clicks, 0);

    // A new event system picks the feed up again; a finger already down when it came lifts unseen by it.
    Input::InjectTouch(1, TouchPhase::Began, {50, 50});
    // Finger 1 goes down while no event system exists, so the one created next has no press on
    // record for it.
    Step();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // Starts after the new system is in place. A direct PointerUp without a press logs a warning,
    // but finger 1's lift must not, and finger 0's complete tap must still click once.
    LogCapture log;
    Input::InjectTouch(1, TouchPhase::Ended, {50, 50});
    Input::InjectTouch(0, TouchPhase::Began, {50, 50});
    Input::InjectTouch(0, TouchPhase::Ended, {50, 50});
    Step(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

} // namespace
} // namespace engine

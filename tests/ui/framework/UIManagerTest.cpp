/*
 * Drives the screen manager through showing, hiding, closing, caching, trimming, layering, touch
 * blocking, the back key and sounds, using the screen doubles. Tests act through the manager, the
 * screen or a simulated tap, advance frames with Step, and then compare screen state, activity and
 * handler counts. Show and an immediate Close take effect within the call, while animations,
 * destruction and trimming need frames to pass. Closed screens normally stay in the manager's list
 * as cached objects, so the same pointer returns on the next show. Many cases call the manager
 * again from inside a close handler, where stale waits and changing lists matter.
 */
#include "ui/framework/UIManager.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/TableContainer.h"
#include "game/audio/AudioManager.h"
#include "stage/InGameManager.h"
#include "stage/input/WorldTouchGate.h"
#include "support/Gestures.h"
#include "ui/framework/ScreenDoubles.h"
#include "ui/framework/ScreenFixture.h"
#include "ui/framework/UIPrefabMap.h"
#include "ui/popups/CommonToast.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace ScreenDoubles;
using engine::Ref;
using UI::UIState;

// Long enough for any show or hide animation of the test controllers (0.25 s and 0.2 s).
constexpr int kSettleFrames = 60;

// Adds lookups and a settling helper to the fixture. Screens live under the layer transforms of
// the "UIManager" object.
class UIManagerTest : public testing_support::ScreenFixture {
protected:
    // Runs the frames after the show, so the caller gets a screen whose show animation has ended
    // and whose hide button can be pressed. A null result is reported here and still returned,
    // because ASSERT cannot be used in a function with a return value.
    template <class T> T* ShowAndSettle() {
        T* screen = manager->Show<T>();
        EXPECT_NE(screen, nullptr);
        Step(kSettleFrames);
        return screen;
    }
    // Goes through the scene object and not the manager, so a layer check does not depend on the
    // manager's own bookkeeping.
    engine::Transform* Layer(const char* name) const {
        return engine::GameObject::Find("UIManager")->GetTransform()->Find(name);
    }
    // Looks at the whole parent chain: a screen under an inactive layer would not count as active
    // even with its own flag set.
    static bool Active(const UI::UI* screen) { return screen->GetGameObject()->ActiveInHierarchy(); }
};

// ---- the state machine -----------------------------------------------------------------------------------------

enum class Start { NotCreated, Shown, Hiding, Closed, Destroyed };
// CloseTwice issues both closes with no frame between them.
enum class Event { Show, Hide, Close, CloseTwice };

// One row of the table: bring the screen to the start state, apply the event, let things settle,
// then compare with the expectations.
struct StateCase {
    const char* name;
    Start start;
    Event event;
    bool expectShown;      // active and shown once things settle
    bool expectSameObject; // the instance the state began with (none for NotCreated/Destroyed)
    int expectClosedCalls; // close handlers subscribed at the start that ran
};

// In the row "hiding, close" the screen is shown, given a handler and hidden for one frame. The
// close then ends it immediately and runs the handler, and the abandoned hide wait must not run it
// again during the settling frames, so the count is 1. In "hiding, show" the same wait must have
// no effect at all, so the count is 0.
const StateCase kStateCases[] = {
    {"not created, show: a new instance", Start::NotCreated, Event::Show, true, false, 0},
    {"not created, close: nothing", Start::NotCreated, Event::Close, false, false, 0},
    {"shown, show: the same object again", Start::Shown, Event::Show, true, true, 0},
    {"shown, hide: closes after the animation", Start::Shown, Event::Hide, false, true, 1},
    {"shown, close: closed at once", Start::Shown, Event::Close, false, true, 1},
    {"shown, close twice: the handler runs once", Start::Shown, Event::CloseTwice, false, true, 1},
    {"hiding, show: the newer show stays", Start::Hiding, Event::Show, true, true, 0},
    {"hiding, hide: one close when it ends", Start::Hiding, Event::Hide, false, true, 1},
    {"hiding, close: cut short, closed once", Start::Hiding, Event::Close, false, true, 1},
    {"closed, show: the cached object", Start::Closed, Event::Show, true, true, 0},
    {"closed, hide: nothing", Start::Closed, Event::Hide, false, true, 0},
    {"closed, close: nothing", Start::Closed, Event::Close, false, true, 0},
    {"destroyed, show: a new instance", Start::Destroyed, Event::Show, true, false, 0},
    {"destroyed, close: nothing", Start::Destroyed, Event::Close, false, false, 0},
};

TEST_F(UIManagerTest, StateMachineTable) {
    // Outside the loop: a handler left subscribed by one case is raised by the next case's clean-up.
    int closedCalls = 0;
    for (const StateCase& c : kStateCases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous row left, cached objects included. The step completes the
        // destruction, so a NotCreated row starts with no instance to reuse.
        manager->CleanUp();
        Step();
        // Reset after the clean-up, which may have raised a handler of the previous row.
        closedCalls = 0;
        // A Ref turns false when its object is destroyed, which the Destroyed rows rely on; a raw
        // pointer could not tell.
        Ref<AnimatedScreen> initial;
        if (c.start != Start::NotCreated) {
            initial = ShowAndSettle<AnimatedScreen>();
            ASSERT_TRUE(initial);
            initial->AddOnClosed([&closedCalls] { ++closedCalls; });
        }
        if (c.start == Start::Hiding) {
            initial->Hide();
            // One frame is far shorter than the hide animation, so the screen is still Hiding when
            // the event arrives.
            Step();
            ASSERT_EQ(initial->State(), UIState::Hiding);
        } else if (c.start == Start::Closed) {
            // This close runs the handler subscribed above and uses it up. The counter is cleared
            // afterwards, so the row counts only what its event causes.
            manager->Close(initial.Get(), true);
            closedCalls = 0;
        } else if (c.start == Start::Destroyed) {
            manager->Close(initial.Get(), true);
            // The close has put the screen in the cache, and the clean-up destroys cached screens.
            // The Ref reads false after the step.
            manager->CleanUp();
            Step();
            ASSERT_FALSE(initial);
            closedCalls = 0;
        }
        // Null for the NotCreated and Destroyed rows. Hide needs an object and is skipped then,
        // while Close is still called to show that it accepts null.
        UI::UI* target = initial ? static_cast<UI::UI*>(initial.Get()) : nullptr;

        switch (c.event) {
            case Event::Show:
                manager->Show<AnimatedScreen>();
                break;
            case Event::Hide:
                if (target != nullptr) {
                    target->Hide();
                }
                break;
            case Event::Close:
                manager->Close(target, true);
                break;
            case Event::CloseTwice:
                manager->Close(target, true);
                manager->Close(target, true);
                break;
        }
        // Needed for immediate closes too: a wait left over from an earlier hide or show would act
        // during these frames and change the result.
        Step(kSettleFrames);

        // Get also returns closed screens that are cached, so a non-null result does not mean the
        // screen is open. State and activity decide that.
        AnimatedScreen* now = manager->Get<AnimatedScreen>();
        const bool shown = now != nullptr && Active(now) && now->State() == UIState::Shown;
        EXPECT_EQ(shown, c.expectShown);
        if (c.expectSameObject) {
            EXPECT_TRUE(initial);
            EXPECT_EQ(now, initial.Get());
        } else if (now != nullptr && initial) {
            EXPECT_NE(now, initial.Get());
        }
        EXPECT_EQ(closedCalls, c.expectClosedCalls);
        // A closed screen is inactive by its own flag and sits in the cache, ready for the next
        // show.
        if (now != nullptr && !c.expectShown) {
            EXPECT_EQ(now->State(), UIState::Closed);
            EXPECT_TRUE(manager->IsCached(now));
            EXPECT_FALSE(now->GetGameObject()->ActiveSelf());
        }
        if (now != nullptr) {
            // AnimatedScreen blocks world touches while shown, so the two values must be
            // opposites.
            EXPECT_TRUE(manager->CanRayTouch() == !shown) << "only this screen is open";
        }
    }
}

TEST_F(UIManagerTest, ShowingAnOpenScreenReplaysItsShow) {
    auto* first = ShowAndSettle<AnimatedScreen>();
    ShowAndSettle<PlainScreen>();
    ASSERT_NE(first->HideButton(), nullptr);
    ASSERT_TRUE(first->HideButton()->Interactable());
    // Taken from the source of the first show, so that it can be checked after the second show has
    // begun.
    engine::CancellationToken before = first->CancellationTokenAtHide().Token();

    AnimatedScreen* again = manager->Show<AnimatedScreen>();
    EXPECT_EQ(again, first);
    // PlainScreen was shown later and lay above it. The second show moves the screen to the last
    // sibling, which is drawn over the others.
    EXPECT_EQ(first->GetTransform()->GetSiblingIndex(), Layer("Popup")->ChildCount() - 1) << "drawn on top again";
    EXPECT_FALSE(first->HideButton()->Interactable()) << "held while the show animation replays";
    EXPECT_FALSE(first->CancellationTokenAtHide().IsCancellationRequested());
    EXPECT_FALSE(before.IsCancellationRequested()) << "a show does not cancel the earlier source";
    Step(kSettleFrames);
    // Both shows ran to their end here because the first had settled before the second began,
    // which gives two end calls for two shows.
    EXPECT_EQ(first->shows, 2);
    EXPECT_EQ(first->endedShowAnimations, 2);
    EXPECT_TRUE(first->HideButton()->Interactable());
}

TEST_F(UIManagerTest, ShowEndRunsOncePerShowEvenWhenShownTwiceQuickly) {
    auto* screen = manager->Show<AnimatedScreen>();
    // Two frames leave the first show animation unfinished, so its wait is still pending when the
    // second show replaces it.
    Step(2);
    manager->Show<AnimatedScreen>();
    Step(kSettleFrames);
    EXPECT_EQ(screen->shows, 2);
    EXPECT_EQ(screen->endedShowAnimations, 1) << "the first show's wait ended for a show that was replaced";
}

TEST_F(UIManagerTest, ShowEndWaitOfAScreenClosedMidShowEnds) {
    // Lets tasks left from the set-up finish first, so that the count below is a steady baseline.
    Step();
    const size_t before = engine::TaskScheduler::PendingCount();
    for (int i = 0; i < 20; ++i) {
        // The same cached object is shown and closed twenty times without a frame in between. If
        // waits did not end with their show, up to twenty of them would remain pending.
        manager->Close(manager->Show<AnimatedScreen>(), true);
    }
    // The waits notice the close when they are resumed, so they need frames to finish.
    Step(2);
    // A closed screen's animator stands still in its show state; waits that kept polling it would pile up with
    // every popup that is closed before its animation ends.
    EXPECT_EQ(engine::TaskScheduler::PendingCount(), before);
    // The show end belongs to a show that is still open, so none of the twenty may report it.
    EXPECT_EQ(manager->Get<AnimatedScreen>()->endedShowAnimations, 0);
}

TEST_F(UIManagerTest, ScreenWithoutAnimationClosesAtOnceOnHide) {
    auto* screen = manager->Show<PlainScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->HasShowParameter());
    EXPECT_TRUE(screen->HideButton()->Interactable()) << "nothing to wait for";
    int closed = 0;
    screen->AddOnClosed([&] { ++closed; });
    // No step follows: without an animation to wait for, Hide has to close the screen and run the
    // handler before it returns.
    screen->Hide();
    EXPECT_EQ(screen->State(), UIState::Closed);
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_EQ(closed, 1);
}

TEST_F(UIManagerTest, HideButtonTapPlaysTheHideAnimationThenCloses) {
    auto* screen = ShowAndSettle<AnimatedScreen>();
    int closed = 0;
    screen->AddOnClosed([&] { ++closed; });
    // Taps through the scene path and not by calling Hide, so the button's wiring to the screen is
    // tested as well.
    ASSERT_TRUE(testing_support::ClickButton(PathOf("Popup", "AnimatedScreen", "Panel/:HideBtn")));
    EXPECT_EQ(screen->State(), UIState::Hiding);
    EXPECT_FALSE(screen->HideButton()->Interactable()) << "held so a second tap cannot land";
    // Hiding is not closed: the object has to stay active for its animation to be seen.
    EXPECT_TRUE(Active(screen));
    ASSERT_TRUE(StepUntil([&] { return screen->State() == UIState::Closed; }, kSettleFrames));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(screen->RootAnimator()->GetCurrentAnimatorStateInfo(0).name.empty(), false);
}

// ---- failed shows ------------------------------------------------------------------------------------------------

TEST_F(UIManagerTest, FailedShowsLogReturnNoneAndChangeNothing) {
    struct FailCase {
        const char* name;
        // The screen type is a template argument of Show, so a row needs a callable to choose it
        // at run time.
        std::function<UI::UI*(UI::UIManager&)> show;
        std::string message;
    };
    // The messages carry the C++ class name with its namespace, not the registered TypeName such
    // as "TestMissingScreen". WrongRootScreen's path loads a real template, so that row fails on
    // the component check and not on loading.
    const std::vector<FailCase> cases = {
        {"missing template", [](UI::UIManager& m) -> UI::UI* { return m.Show<MissingScreen>(); },
         "invalid prefab path - type:ScreenDoubles::MissingScreen path:Prefabs/UI/Test/NoSuchScreen"},
        {"root lacks the type", [](UI::UIManager& m) -> UI::UI* { return m.Show<WrongRootScreen>(); },
         "invalid prefab path - type:ScreenDoubles::WrongRootScreen path:Prefabs/UI/Test/PlainScreen"},
        {"no PrefabPath", [](UI::UIManager& m) -> UI::UI* { return m.Show<PathlessScreen>(); },
         "ScreenDoubles::PathlessScreen class에 public static string PrefabPath => \"prefabpath\"; 를 "
         "선언해주세요. (다른 UI 클래스 참고)"},
    };
    // A HUD that lets touches through is open, so a touch flag flipped by the failure would show.
    ASSERT_NE(manager->Show<MainHUD>(), nullptr);
    ASSERT_TRUE(manager->CanRayTouch());
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of the list, so that the comparison below sees what changed during the failed
        // show.
        const std::vector<UI::UI*> before = manager->Screens();
        const int children = Layer("Popup")->ChildCount();
        // Made anew for each row, so an earlier row's message cannot satisfy this one.
        engine::LogCapture capture;
        EXPECT_EQ(c.show(*manager), nullptr);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.message)) << "logged what was wrong";
        EXPECT_TRUE(manager->CanRayTouch()) << "a screen that never opened blocks no touch";
        EXPECT_EQ(manager->Screens(), before);
        // No row has closed a screen, so anything in the cache would have come from a failed show.
        EXPECT_EQ(manager->CachedCount(), 0u);
        EXPECT_EQ(Layer("Popup")->ChildCount(), children) << "no half-built copy is left under the layer";
    }
}

// ---- OnClosed ----------------------------------------------------------------------------------------------------

TEST_F(UIManagerTest, CloseHandlerThatShowsTheSameScreenKeepsTheNewShowAndItsHandler) {
    auto* screen = ShowAndSettle<PlainScreen>();
    int firstCalls = 0;
    int secondCalls = 0;
    // The handler runs in the middle of the close and opens the same cached object again. The
    // close then has to leave the state, the hide source and the handler list of the new show
    // alone.
    screen->AddOnClosed([&] {
        ++firstCalls;
        PlainScreen* again = manager->Show<PlainScreen>();
        again->AddOnClosed([&] { ++secondCalls; });
    });
    manager->Close(screen, true);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(screen->State(), UIState::Shown) << "the close must not undo the show its handler made";
    EXPECT_TRUE(Active(screen));
    EXPECT_FALSE(screen->CancellationTokenAtHide().IsCancellationRequested()) << "the new show's source stands";
    EXPECT_TRUE(screen->HasOnClosed()) << "the new show's handler survives the close that ran the old one";
    EXPECT_FALSE(manager->CanRayTouch());
    // The second close runs the handler added by the new show. The first handler was used up by
    // the first close, so its count stays at 1 and the screen is not reopened.
    manager->Close(screen, true);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_TRUE(manager->CanRayTouch());
}

TEST_F(UIManagerTest, CloseHandlerThatClosesItsOwnScreenAgainRunsOnce) {
    auto* screen = ShowAndSettle<PlainScreen>();
    int calls = 0;
    // Both ways of closing are called again from inside the handler. The handler must already be
    // detached by then, or the calls would recurse.
    screen->AddOnClosed([&] {
        ++calls;
        manager->Close(screen, true);
        screen->Hide();
    });
    manager->Close(screen, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(screen->State(), UIState::Closed);
    EXPECT_TRUE(manager->IsCached(screen));
}

TEST_F(UIManagerTest, HideAnimationCutShortByACloseRaisesOnClosedOnce) {
    auto* screen = ShowAndSettle<AnimatedScreen>();
    int calls = 0;
    screen->AddOnClosed([&] { ++calls; });
    screen->Hide();
    // Two frames into the hide animation, so the close below has a wait to cut short.
    Step(2);
    manager->Close(screen, true);
    EXPECT_EQ(calls, 1);
    // Shown again and closed by hand before the old hide animation could have ended: the stale wait must not
    // close the new show nor run its handler.
    manager->Show<AnimatedScreen>();
    int newCalls = 0;
    screen->AddOnClosed([&] { ++newCalls; });
    // Longer than the rest of the old hide animation, so a stale wait would have fired by now and
    // closed the new show.
    Step(kSettleFrames);
    EXPECT_EQ(screen->State(), UIState::Shown);
    EXPECT_EQ(newCalls, 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(UIManagerTest, CloseNeverCancelsANewerShowOfTheSameScreen) {
    auto* screen = ShowAndSettle<AnimatedScreen>();
    int calls = 0;
    screen->AddOnClosed([&] { ++calls; });
    screen->Hide();
    // Stops partway through the hide animation. The next show reopens the screen without a close
    // in between, so its handler stays subscribed.
    Step(3);
    ASSERT_EQ(screen->State(), UIState::Hiding);
    manager->Show<AnimatedScreen>();
    // The first hide's animation would have ended in this time; its close belongs to a show that is over.
    Step(kSettleFrames);
    EXPECT_EQ(screen->State(), UIState::Shown);
    EXPECT_TRUE(Active(screen));
    EXPECT_EQ(calls, 0) << "the handler belongs to the show that is still open";
    EXPECT_FALSE(manager->CanRayTouch());
    // A hide of the new show closes it, and only once.
    screen->Hide();
    Step(kSettleFrames);
    EXPECT_EQ(screen->State(), UIState::Closed);
    // The handler added before the first hide runs here for the first time: the interrupted hide
    // never reached a close.
    EXPECT_EQ(calls, 1);
}

TEST_F(UIManagerTest, HideAskedTwiceWhoseHandlerShowsTheScreenAgainKeepsTheNewShow) {
    auto* screen = ShowAndSettle<AnimatedScreen>();
    int firstCalls = 0;
    int secondCalls = 0;
    screen->AddOnClosed([&] {
        ++firstCalls;
        // The next popup of the queue is this screen again.
        manager->Show<AnimatedScreen>()->AddOnClosed([&] { ++secondCalls; });
    });
    screen->Hide();
    // Leaves the first hide playing, so the sweep below asks for a second hide of a screen that is
    // already Hiding.
    Step(2);
    // The stage-start sweep reaches the screen while its hide animation plays.
    manager->HideAllPopup();
    // Two hide requests must lead to one close. A second close would hit the show made by the
    // handler, and would show up as secondCalls becoming 1.
    Step(kSettleFrames);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(screen->State(), UIState::Shown) << "the second hide must not close the show the handler made";
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(UIManagerTest, HideAnimationByNameIsNotFinishedByANewShow) {
    // This screen names its hide state instead of using the "isShow" parameter, so the end of the
    // hide is detected in another way than for AnimatedScreen.
    auto* screen = ShowAndSettle<NamedHideScreen>();
    int calls = 0;
    screen->AddOnClosed([&] { ++calls; });
    screen->Hide();
    ASSERT_EQ(screen->State(), UIState::Hiding);
    Step(3);
    manager->Show<NamedHideScreen>();
    // The named hide waits for layer 0 to play through; the new show's own state plays through meanwhile.
    Step(kSettleFrames);
    EXPECT_EQ(screen->State(), UIState::Shown);
    EXPECT_EQ(calls, 0);
    // With no show in the way, the named hide runs to its end and raises the handler once.
    screen->Hide();
    Step(kSettleFrames);
    EXPECT_EQ(screen->State(), UIState::Closed);
    EXPECT_EQ(calls, 1);
}

TEST_F(UIManagerTest, ThrowingCloseHandlerIsLoggedAndTheCloseCompletes) {
    auto* screen = ShowAndSettle<PlainScreen>();
    int later = 0;
    // The throwing handler is added first, so the second one proves that the remaining handlers
    // still run after the exception is caught.
    screen->AddOnClosed([] { throw std::runtime_error("reward table broken"); });
    screen->AddOnClosed([&] { ++later; });
    engine::LogCapture capture;
    manager->Close(screen, true);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "reward table broken"));
    EXPECT_EQ(later, 1);
    EXPECT_EQ(screen->State(), UIState::Closed);
    EXPECT_TRUE(manager->CanRayTouch());
}

TEST_F(UIManagerTest, CloseOfAScreenTheManagerDoesNotHoldDoesNothing) {
    // Built by hand and never shown through the manager, so it is not in the manager's list. The
    // close must leave both its handler and its active flag alone.
    engine::GameObject* loose = engine::GameObject::CreateWith<engine::RectTransform>("Loose");
    auto* screen = loose->AddComponent<PlainScreen>();
    int calls = 0;
    screen->AddOnClosed([&] { ++calls; });
    manager->Close(screen, true);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(loose->ActiveSelf());
    manager->Close(nullptr, true);
}

// ---- walks over the lists --------------------------------------------------------------------------------------

TEST_F(UIManagerTest, HideAllPopupWithHandlersThatShowAndCloseScreens) {
    // The first popup's handler closes the next one in the sweep and opens two more, so the
    // manager's list changes while the sweep is under way.
    auto* plain = ShowAndSettle<PlainScreen>();
    auto* blocker = ShowAndSettle<BlockerScreen>();
    auto* noBack = ShowAndSettle<NoBackScreen>();
    auto* hud = ShowAndSettle<MainHUD>();
    StackScreen1* openedDuringSweep = nullptr;
    plain->AddOnClosed([&] {
        manager->Close(blocker, true);
        openedDuringSweep = manager->Show<StackScreen1>();
        manager->Show<StackScreen2>();
    });
    int blockerCalls = 0;
    // The blocker is closed by the handler and is still due in the sweep. Its count shows that the
    // second visit does not close it again.
    blocker->AddOnClosed([&] { ++blockerCalls; });
    manager->HideAllPopup();
    Step();
    EXPECT_EQ(plain->State(), UIState::Closed);
    EXPECT_EQ(blocker->State(), UIState::Closed);
    EXPECT_EQ(blockerCalls, 1);
    EXPECT_TRUE(Active(noBack)) << "CanBackButton false: the sweep leaves it";
    EXPECT_TRUE(Active(hud)) << "the HUD says CanBackButton false and stays";
    ASSERT_NE(openedDuringSweep, nullptr);
    EXPECT_TRUE(Active(openedDuringSweep)) << "opened after the sweep took its list";
    // The four screens shown at first plus StackScreen1 and StackScreen2. Closed ones count as
    // well, because they stay in the list as cached objects.
    EXPECT_EQ(manager->Screens().size(), 6u);
}

TEST_F(UIManagerTest, EveryStageStartHidesThePopupsTheBackKeyMayHide) {
    // Loads the real main scene, so the sweep is triggered by the stage code and not called by the
    // test. The fixture's manager pointer must not be used after this.
    LoadMain();
    InGameManager* stage = InGameManager::Instance();
    ASSERT_NE(stage, nullptr);
    // The main scene's own manager took over; the fixture's copy removed itself.
    UI::UIManager* sceneManager = UI::UIManager::Instance();
    ASSERT_NE(sceneManager, nullptr);
    auto* plain = sceneManager->Show<PlainScreen>();
    auto* noBack = sceneManager->Show<NoBackScreen>();
    auto* hud = sceneManager->Show<MainHUD>();
    ASSERT_TRUE(stage->ChangeStage("STAGE001002"));
    // Checked without a step: PlainScreen has no hide animation, so the sweep closes it while the
    // stage is changing.
    EXPECT_EQ(plain->State(), UIState::Closed);
    EXPECT_EQ(noBack->State(), UIState::Shown);
    EXPECT_EQ(hud->State(), UIState::Shown) << "the HUD says CanBackButton false";
}

TEST_F(UIManagerTest, CleanUpRaisesHandlersDestroysScreensAndKeepsTheTutorial) {
    auto* tutorial = ShowAndSettle<TutorialUI>();
    auto* plain = ShowAndSettle<PlainScreen>();
    auto* closedOne = ShowAndSettle<StackScreen0>();
    // Leaves one screen cached, so the clean-up is tested on an open screen, a cached one and the
    // tutorial that survives.
    manager->Close(closedOne, true);
    Ref<PlainScreen> plainRef(plain);
    Ref<StackScreen0> closedRef(closedOne);
    std::vector<std::string> events;
    Ref<StackScreen3> openedByHandler;
    plain->AddOnClosed([&] {
        events.push_back(std::string("closed while active: ") +
                         (plainRef->GetGameObject()->ActiveSelf() ? "yes" : "no"));
        // A handler that opens another screen during the restart, as the popup queue would.
        openedByHandler = manager->Show<StackScreen3>();
        // The handler also closes the screen that is being cleaned up. This must not raise the
        // handler again, which is why exactly one event is expected below.
        manager->Close(plainRef.Get(), true);
    });
    ASSERT_FALSE(manager->CanRayTouch());

    manager->CleanUp();
    EXPECT_EQ(events, std::vector<std::string>{"closed while active: yes"});
    // The clean-up marks the screens for destruction; the Refs turn false once the frame has run.
    Step();
    EXPECT_FALSE(plainRef);
    EXPECT_FALSE(closedRef);
    EXPECT_FALSE(openedByHandler) << "a screen opened during the clean-up goes with the rest";
    // TutorialUI returns false from CanDestroy, so it alone remains in the list.
    EXPECT_EQ(manager->Screens(), std::vector<UI::UI*>{tutorial});
    EXPECT_TRUE(manager->CanRayTouch()) << "nothing blocking is left";
    EXPECT_EQ(manager->Get<PlainScreen>(), nullptr);
    EXPECT_NE(manager->Show<PlainScreen>(), nullptr) << "the next show builds a new one";
}

TEST_F(UIManagerTest, CleanUpPutsAClosedSurvivorInTheCache) {
    auto* tutorial = ShowAndSettle<TutorialUI>();
    manager->Close(tutorial, true);
    // IsNoCacheClear is true for this screen, so an ordinary close keeps it out of the cache.
    EXPECT_FALSE(manager->IsCached(tutorial)) << "never cached by a close";
    manager->CleanUp();
    EXPECT_EQ(manager->Screens(), std::vector<UI::UI*>{tutorial});
    // After the clean-up the surviving closed screen is listed as cached, although its own close
    // did not put it there.
    EXPECT_TRUE(manager->IsCached(tutorial));
}

// ---- trimming ----------------------------------------------------------------------------------------------------

class TrimmingTest : public UIManagerTest {
protected:
    // No frame passes between the show and the close, so several calls in a row fall into one
    // frame and recency follows the order of the calls. The Ref lets the test see later whether
    // the screen was trimmed.
    template <class T> Ref<T> ShowThenClose() {
        T* screen = manager->Show<T>();
        EXPECT_NE(screen, nullptr);
        manager->Close(screen, true);
        return Ref<T>(screen);
    }
};

// The limit is five closed screens. After s0 is shown again the order from oldest to newest is s1,
// s2, s3, s4, s0, and adding s5 makes six, so s1 goes. Adding StackScreen6 then makes six again,
// and s2 is the oldest left.
TEST_F(TrimmingTest, SixClosedScreensLoseTheLeastRecentlyShownAtTheEndOfTheFrame) {
    auto s0 = ShowThenClose<StackScreen0>();
    auto s1 = ShowThenClose<StackScreen1>();
    auto s2 = ShowThenClose<StackScreen2>();
    auto s3 = ShowThenClose<StackScreen3>();
    auto s4 = ShowThenClose<StackScreen4>();
    Step();
    EXPECT_EQ(manager->GetCurrentCachingCount(), 5);
    EXPECT_TRUE(s0 && s1 && s2 && s3 && s4) << "five are kept";
    // Shown again, s0 becomes the most recent; s1 is now the oldest.
    ShowThenClose<StackScreen0>();
    auto s5 = ShowThenClose<StackScreen5>();
    EXPECT_TRUE(s1) << "trimming waits for the frame's end";
    Step();
    EXPECT_FALSE(s1);
    EXPECT_TRUE(s0 && s2 && s3 && s4 && s5);
    EXPECT_EQ(manager->Get<StackScreen1>(), nullptr);
    EXPECT_EQ(manager->Screens().size(), 5u);
    EXPECT_EQ(manager->CachedCount(), 5u);
    int closedCalls = 0;
    // Subscribed while s2 is already closed and cached, so the handler would run only if trimming
    // performed a close.
    s2->AddOnClosed([&] { ++closedCalls; });
    ShowThenClose<StackScreen6>();
    Step();
    EXPECT_FALSE(s2);
    EXPECT_EQ(closedCalls, 0) << "a trimmed screen was closed already";
}

// The tutorial and five stack screens make six hidden ones, yet the tutorial is not a candidate,
// so the five others are within the limit. StackScreen5 brings the candidates to six, and s0 is
// the one shown longest ago.
TEST_F(TrimmingTest, AHiddenTutorialCountsButIsNeverTrimmed) {
    auto tutorial = ShowThenClose<TutorialUI>();
    auto s0 = ShowThenClose<StackScreen0>();
    ShowThenClose<StackScreen1>();
    ShowThenClose<StackScreen2>();
    ShowThenClose<StackScreen3>();
    ShowThenClose<StackScreen4>();
    Step();
    EXPECT_EQ(manager->GetCurrentCachingCount(), 6);
    EXPECT_TRUE(s0 && tutorial) << "six hidden, but only five can be trimmed";
    ShowThenClose<StackScreen5>();
    Step();
    EXPECT_FALSE(s0);
    EXPECT_TRUE(tutorial);
}

// Seven normal screens are closed in each of two rounds, which is enough to push out the oldest
// several times. The bubble and the toast are older than all of them and still survive, and they
// are not part of the caching count of 5.
TEST_F(TrimmingTest, TopAndBottomLayersAreNeverTrimmed) {
    auto bubble = ShowThenClose<UpgradeBubble>();
    auto toast = ShowThenClose<UI::CommonToast>();
    for (int round = 0; round < 2; ++round) {
        ShowThenClose<StackScreen0>();
        ShowThenClose<StackScreen1>();
        ShowThenClose<StackScreen2>();
        ShowThenClose<StackScreen3>();
        ShowThenClose<StackScreen4>();
        ShowThenClose<StackScreen5>();
        ShowThenClose<StackScreen6>();
        Step();
    }
    EXPECT_TRUE(bubble && toast);
    EXPECT_EQ(manager->GetCurrentCachingCount(), 5);
}

// ---- layers and touches ----------------------------------------------------------------------------------------

TEST_F(UIManagerTest, ForceSetsPickTheLayer) {
    // Each row is checked twice: by the parent of the screen really shown, and by the layer lookup
    // that takes the class name as text.
    struct LayerCase {
        const char* name;
        std::function<UI::UI*()> show;
        const char* layer;
    };
    const std::vector<LayerCase> cases = {
        {"CommonToast", [&]() -> UI::UI* { return manager->Show<UI::CommonToast>(); }, "TopPopup"},
        {"UpgradeBubble", [&]() -> UI::UI* { return manager->Show<UpgradeBubble>(); }, "BottomPopup"},
        {"MainHUD", [&]() -> UI::UI* { return manager->Show<MainHUD>(); }, "Popup"},
        {"PlainScreen", [&]() -> UI::UI* { return manager->Show<PlainScreen>(); }, "Popup"},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::UI* screen = c.show();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetTransform()->Parent(), Layer(c.layer));
        EXPECT_EQ(UI::UIManager::GetPopupByUIType(c.name), Layer(c.layer));
        // Passes when the name has no "(Clone)" in it: find then returns npos and substr gives
        // back the whole name. With the suffix present the right side would be shorter and the
        // names would differ.
        EXPECT_EQ(screen->GetGameObject()->Name(),
                  screen->GetGameObject()->Name().substr(0, screen->GetGameObject()->Name().find("(Clone)")));
    }
    // The lookup works from the name alone, so no screen of this class has to be shown.
    EXPECT_EQ(UI::UIManager::GetPopupByUIType("ArisePackageUI"), Layer("TopPopup"));
    EXPECT_EQ(UI::UIManager::GetPopupByUIType<UpgradeBubble>(), Layer("BottomPopup"));
    EXPECT_EQ(manager->EffectGroup(), Layer("EffectGroup"));
}

// Siblings are drawn in index order, so a higher index lies on top. The top layer has to be the
// very last child, or another object could cover it.
TEST_F(UIManagerTest, LayersDrawBottomNormalEffectsTop) {
    engine::Transform* root = engine::GameObject::Find("UIManager")->GetTransform();
    EXPECT_LT(Layer("BottomPopup")->GetSiblingIndex(), Layer("Popup")->GetSiblingIndex());
    EXPECT_LT(Layer("Popup")->GetSiblingIndex(), Layer("EffectGroup")->GetSiblingIndex());
    EXPECT_LT(Layer("EffectGroup")->GetSiblingIndex(), Layer("TopPopup")->GetSiblingIndex());
    EXPECT_EQ(Layer("TopPopup")->GetSiblingIndex(), root->ChildCount() - 1);
}

TEST_F(UIManagerTest, CanRayTouchFollowsTheTouchBlockingScreens) {
    EXPECT_TRUE(manager->CanRayTouch());
    // Without a source the gate would not reflect the manager, and the gate checks below would
    // prove nothing.
    ASSERT_TRUE(WorldTouchGate::HasSource()) << "the stage's touch handling asks the manager";
    auto* hud = manager->Show<MainHUD>();
    auto* bubble = manager->Show<UpgradeBubble>();
    auto* tutorial = manager->Show<TutorialUI>();
    auto* toast = manager->Show<UI::CommonToast>();
    EXPECT_TRUE(manager->CanRayTouch()) << "every open screen lets touches through";
    auto* plain = manager->Show<PlainScreen>();
    EXPECT_FALSE(manager->CanRayTouch());
    auto* stack = manager->Show<StackScreen0>();
    EXPECT_FALSE(WorldTouchGate::CanRayTouch()) << "world touches stop at an open popup";
    // Closing one of two blocking screens must not release touches, so the answer has to depend on
    // what is still open and not on the last close.
    manager->Close(plain, true);
    EXPECT_FALSE(manager->CanRayTouch()) << "another blocking screen is still open";
    // A blocking screen opened from the close of the last one keeps touches blocked.
    stack->AddOnClosed([&] { manager->Show<StackScreen1>(); });
    // The handler opens StackScreen1 during this close. The touch flag has to be worked out with
    // that screen included, not from the list as it was before the handlers ran.
    manager->Close(stack, true);
    EXPECT_FALSE(manager->CanRayTouch());
    manager->Close(manager->Get<StackScreen1>(), true);
    EXPECT_TRUE(manager->CanRayTouch());
    EXPECT_TRUE(WorldTouchGate::CanRayTouch());
    // These screens did not block touches while open, so closing them must not change the answer
    // either way.
    for (UI::UI* screen : std::vector<UI::UI*>{hud, bubble, tutorial, toast}) {
        manager->Close(screen, true);
        EXPECT_TRUE(manager->CanRayTouch());
    }
}

TEST_F(UIManagerTest, DestroyTakesTheManagerAndItsScreensAway) {
    Ref<PlainScreen> screen(ShowAndSettle<PlainScreen>());
    // Held as a Ref because the manager's own component is destroyed here, and the fixture's raw
    // pointer cannot show that.
    Ref<UI::UIManager> held(manager);
    manager->Destroy();
    Step();
    EXPECT_FALSE(held);
    EXPECT_FALSE(screen);
    EXPECT_EQ(UI::UIManager::Instance(), nullptr);
    EXPECT_TRUE(WorldTouchGate::CanRayTouch()) << "no manager, nothing blocks the world";
}

// ---- the back key ----------------------------------------------------------------------------------------------

TEST_F(UIManagerTest, BackKeyHidesTheTopScreenThatAllowsIt) {
    // Shown first, so it lies under NoBackScreen. The back key has to pass over the top screen and
    // go on to this one.
    auto* plain = ShowAndSettle<PlainScreen>();
    auto* noBack = ShowAndSettle<NoBackScreen>();
    testing_support::PressBack();
    EXPECT_EQ(plain->State(), UIState::Closed) << "the top screen says no; the one under it is hidden";
    EXPECT_TRUE(Active(noBack));
    testing_support::PressBack();
    EXPECT_TRUE(Active(noBack)) << "nothing else may be hidden";
}

TEST_F(UIManagerTest, BackKeyDoesNothingWhileTheManagerHoldsIt) {
    auto* plain = ShowAndSettle<PlainScreen>();
    // This is the manager's own switch, apart from the setting of the same name on a screen: it
    // stops the key for all screens at once.
    manager->SetCanBackButton(false);
    testing_support::PressBack();
    EXPECT_EQ(plain->State(), UIState::Shown);
    manager->SetCanBackButton(true);
    testing_support::PressBack();
    EXPECT_EQ(plain->State(), UIState::Closed);
}

TEST_F(UIManagerTest, BackKeyWhileTheShowAnimationPlaysDoesNothing) {
    auto* screen = manager->Show<AnimatedScreen>();
    Step();
    testing_support::PressBack();
    EXPECT_EQ(screen->State(), UIState::Shown) << "its hide button is held until the show ends";
    // The count shows that Hide was not called at all, which the unchanged state alone would not
    // prove.
    EXPECT_EQ(screen->hides, 0);
    Step(kSettleFrames);
    testing_support::PressBack();
    // The same key press works once the show has ended. The state is Hiding and not Closed because
    // the hide animation has just begun.
    EXPECT_EQ(screen->State(), UIState::Hiding);
}

TEST_F(UIManagerTest, BackKeyOnAScreenWithABlockerButNoHideButtonHidesIt) {
    auto* screen = ShowAndSettle<BlockerScreen>();
    // Confirms the template really lacks a hide button, so the key press has to go by the blocker.
    ASSERT_EQ(screen->HideButton(), nullptr);
    ASSERT_NE(screen->Blocker(), nullptr);
    testing_support::PressBack();
    EXPECT_EQ(screen->State(), UIState::Closed);
}

TEST_F(UIManagerTest, BlockerTapActsAsTheHideButton) {
    auto* screen = ShowAndSettle<AnimatedScreen>();
    int hideClicks = 0;
    // Listens on the hide button while the blocker is tapped: one click here means the tap was
    // passed on to the hide button and did not merely close the screen.
    screen->HideButton()->onClick.Add([&] { ++hideClicks; });
    ASSERT_TRUE(testing_support::ClickButton(PathOf("Popup", "AnimatedScreen", ":BtnBlocker")));
    EXPECT_EQ(hideClicks, 1);
    EXPECT_EQ(screen->State(), UIState::Hiding);
}

TEST_F(UIManagerTest, BackKeyComparesSiblingIndicesAcrossLayers) {
    auto* toast = manager->Show<UI::CommonToast>();
    // Makes the toast a candidate for the back key. Otherwise it could be skipped for its setting,
    // and the index comparison would not be tested.
    toast->SetCanBackButton(true);
    ShowAndSettle<StackScreen0>();
    ShowAndSettle<StackScreen1>();
    ShowAndSettle<StackScreen2>();
    auto* fourth = ShowAndSettle<PlainScreen>();
    // The toast is the first child of its layer, index 0, and the fourth popup has index 3 in the
    // normal layer. These positions are asserted because the expected winner follows from them.
    ASSERT_EQ(toast->GetTransform()->GetSiblingIndex(), 0);
    ASSERT_EQ(fourth->GetTransform()->GetSiblingIndex(), 3);
    testing_support::PressBack();
    EXPECT_EQ(fourth->State(), UIState::Closed) << "index 3 of the normal layer beats index 0 of the top one";
    EXPECT_EQ(toast->State(), UIState::Shown);
}

TEST_F(UIManagerTest, DelayCallbackWaitsScaledTimeAndDiesWithTheScreen) {
    auto* screen = ShowAndSettle<PlainScreen>();
    int calls = 0;
    // The delay is in milliseconds: nothing has run after 0.45 s, and by 0.55 s the 500 ms are
    // over.
    screen->DelayCallback([&] { ++calls; }, 500);
    StepSeconds(0.45);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.1);
    EXPECT_EQ(calls, 1);
    screen->DelayCallback([&] { ++calls; }, 100);
    // Destroyed before the 100 ms are up. The half second that follows would be ample for the
    // callback, so an unchanged count shows that it was dropped with the screen.
    engine::GameObject::Destroy(screen->GetGameObject());
    StepSeconds(0.5);
    EXPECT_EQ(calls, 1);
}

// ---- sounds -----------------------------------------------------------------------------------------------------

class ScreenSoundTest : public UIManagerTest {
protected:
    void SetUp() override {
        UIManagerTest::SetUp();
        // The recording mixer and the tables are in place before the AudioManager component is
        // added, so it starts with both available.
        engine::AudioDevice::SetCurrent(&mixer);
        ASSERT_TRUE(Table::TableContainer::This().Initialize());
        engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    }
    void TearDown() override {
        UIManagerTest::TearDown();
        // Cleared after the base tear-down, so that still runs with a device set, and before the
        // mixer member is destroyed, so no pointer to it is left behind.
        engine::AudioDevice::SetCurrent(nullptr);
    }
    engine::AudioMixerLog mixer;
};

// ShowUI is counted once per Show call, including the one on a screen that is already open. The
// back key goes through the hide button and gives one HideUI.
TEST_F(ScreenSoundTest, AShowSoundsEachTimeAndTheBackKeySoundsTheHideButton) {
    auto* screen = ShowAndSettle<PlainScreen>();
    EXPECT_EQ(mixer.CountPlays("ShowUI"), 1);
    manager->Show<PlainScreen>();
    Step(kSettleFrames);
    EXPECT_EQ(mixer.CountPlays("ShowUI"), 2) << "showing an open screen replays its sound";
    EXPECT_EQ(mixer.CountPlays("HideUI"), 0);
    testing_support::PressBack();
    EXPECT_EQ(screen->State(), UIState::Closed);
    EXPECT_EQ(mixer.CountPlays("HideUI"), 1) << "the hide button is a CustomButton named :HideBtn";
    // The hide button's own sound replaces the default button sound; hearing both would mean the
    // press was sounded twice.
    EXPECT_EQ(mixer.CountPlays("Button_Default"), 0);
}

} // namespace

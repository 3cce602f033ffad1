/*
 * Exercises the general helpers of ExtensionUtil on live engine objects: callbacks and listener
 * binding, waits on animator states, shuffling, small value and time conversions, and Transform
 * and RectTransform shortcuts. The animator tests share one small controller and move time forward
 * with Step, so a wait is judged by how many frames pass before its callback. Those waits run on
 * after the call that started them, which is why the tests also cover an animator that dies or a
 * token that cancels in between. The remaining tests mostly call a helper and check its result at
 * once.
 */
#include "foundation/util/ExtensionUtil.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Utils {
namespace {

using engine::Vector2;
using engine::Vector3;

// Idle loops and is the default state, while Show and Hide play once for half a second. There are
// no transitions, so the animator stays in a state, even a finished one, until Play is called.
// Tags are lower case and names capitalised, which tells a lookup by tag from one by name.
constexpr const char* kScreenAnimator = R"({
  "parameters": [],
  "layers": [{
    "name": "Base Layer", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "tag": "idle", "length": 1, "loop": true},
      {"name": "Show", "tag": "show", "length": 0.5},
      {"name": "Hide", "tag": "hide", "length": 0.5}
    ],
    "transitions": []
  }]
})";

// Runs an action in its next Update, as screen code does from a frame.
class RunInUpdate : public engine::Component {
public:
    // Left empty when there is nothing to do; Update clears it before running it.
    std::function<void()> action;

protected:
    void Update() override {
        if (action) {
            // Moved into a local first, so the callback may set a new action without replacing the
            // function that is running. The explicit null is needed because a moved-from
            // std::function has no guaranteed state.
            std::function<void()> once = std::move(action);
            action = nullptr;
            once();
        }
    }
};

class ExtensionUtilTest : public testing_support::EngineFixture {
protected:
    // The animator starts in Idle; a test that needs another state has to play it. The name only
    // tells several animators in one test apart.
    engine::Animator* MakeAnimator(const std::string& name = "Popup") {
        auto* animator = engine::GameObject::Create(name)->AddComponent<engine::Animator>();
        animator->controller = engine::AnimatorController::Parse("Screen", kScreenAnimator);
        return animator;
    }
    static engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent = nullptr) {
        // The cast holds because CreateWith makes the object with a RectTransform as its
        // transform. Without a parent the element is a root.
        return static_cast<engine::RectTransform*>(
            engine::GameObject::CreateWith<engine::RectTransform>(name, parent)->GetTransform());
    }
};

TEST_F(ExtensionUtilTest, SafeInvokeCallsOnlyWhatIsSet) {
    std::vector<int> heard;
    std::function<void(int)> unset;
    std::function<void(int)> set = [&](int value) { heard.push_back(value); };
    void (*none)() = nullptr;
    // Calling an empty std::function directly would throw std::bad_function_call, so SafeInvoke
    // has to test it first. The null function pointer below needs the same test.
    ExtensionUtil::SafeInvoke(unset, 1);
    ExtensionUtil::SafeInvoke(set, 2);
    ExtensionUtil::SafeInvoke(none);
    std::function<void(const std::string&, float)> two = [&](const std::string& text, float number) {
        heard.push_back(static_cast<int>(text.size() + number));
    };
    ExtensionUtil::SafeInvoke(two, std::string("abc"), 1.0f);
    // The 2 comes from the single-argument call; the 4 is the three characters of "abc" plus 1.0.
    // The unset function adds nothing.
    EXPECT_EQ(heard, (std::vector<int>{2, 4}));
}

// A screen binds its buttons every time it refreshes; a second binding that added a handler would grant a reward
// twice per tap.
TEST_F(ExtensionUtilTest, ListenerBindingLeavesExactlyOneHandler) {
    std::vector<std::string> calls;
    auto* button = engine::GameObject::Create("Buy")->AddComponent<engine::Button>();
    // Added directly to the event, not through the helper, to show that binding also clears
    // handlers it did not put there.
    button->onClick.Add([&] { calls.push_back("from the template"); });
    ExtensionUtil::SetButtonListener(button, [&] { calls.push_back("first"); });
    ExtensionUtil::SetButtonListener(button, [&] { calls.push_back("second"); });
    button->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

    auto* toggle = engine::GameObject::Create("Sound")->AddComponent<engine::Toggle>();
    std::vector<bool> toggled;
    // The replaced handler records false although the event sends true, so it would show up in the
    // list if it survived. The slider and input cases below use -1 and "old" in the same way.
    ExtensionUtil::SetToggleListener(toggle, [&](bool) { toggled.push_back(false); });
    ExtensionUtil::SetToggleListener(toggle, [&](bool on) { toggled.push_back(on); });
    toggle->onValueChanged.Invoke(true);
    EXPECT_EQ(toggled, (std::vector<bool>{true}));

    auto* slider = engine::GameObject::Create("Volume")->AddComponent<engine::Slider>();
    std::vector<float> slid;
    ExtensionUtil::SetSliderListener(slider, [&](float) { slid.push_back(-1); });
    ExtensionUtil::SetSliderListener(slider, [&](float value) { slid.push_back(value); });
    slider->onValueChanged.Invoke(0.5f);
    EXPECT_EQ(slid, (std::vector<float>{0.5f}));

    auto* input = engine::GameObject::Create("Code")->AddComponent<engine::InputField>();
    std::vector<std::string> typed;
    ExtensionUtil::SetInputListener(input, [&](const std::string&) { typed.push_back("old"); });
    ExtensionUtil::SetInputListener(input, [&](const std::string& text) { typed.push_back(text); });
    input->onValueChanged.Invoke("ABC");
    EXPECT_EQ(typed, (std::vector<std::string>{"ABC"}));

    // Passing null is a way to unbind: the old handler still goes, and nothing takes its place.
    ExtensionUtil::SetButtonListener(button, nullptr);
    EXPECT_TRUE(button->onClick.Empty()) << "a null callback leaves no handler";
    engine::LogCapture capture;
    // A null button is reported as an error that names the helper, and the call returns without
    // binding anything.
    ExtensionUtil::SetButtonListener(nullptr, [] {});
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "SetButtonListener"));
}

TEST_F(ExtensionUtilTest, EventListenersReceiveThePointerData) {
    auto* trigger = engine::GameObject::Create("Hold")->AddComponent<engine::EventTrigger>();
    std::vector<std::string> calls;
    ExtensionUtil::AddEventListener(
        trigger, engine::EventTriggerType::PointerDown, [&](engine::PointerEventData& data) {
            calls.push_back("down " + std::to_string(data.pointerId));
            // Adding while the trigger walks its entries must not move them under it.
            for (int i = 0; i < 8; ++i) {
                ExtensionUtil::AddEventListener(trigger, engine::EventTriggerType::PointerUp,
                                                [](engine::PointerEventData&) {});
            }
        });
    // Registered before the press, so it comes ahead of the eight empty PointerUp listeners that
    // the press adds. Those record nothing, which leaves a single "up" in the list.
    ExtensionUtil::AddEventListener(trigger, engine::EventTriggerType::PointerUp,
                                    [&](engine::PointerEventData&) { calls.push_back("up"); });
    engine::PointerEventData data;
    data.pointerId = 3;
    trigger->OnPointerDown(data);
    trigger->OnPointerUp(data);
    // Nothing listens for clicks, so this must leave the list as it is.
    trigger->OnPointerClick(data);
    EXPECT_EQ(calls, (std::vector<std::string>{"down 3", "up"}));
}

TEST_F(ExtensionUtilTest, PlayAnimWithCallbackWaitsForTheStateToPlayThrough) {
    engine::Animator* animator = MakeAnimator();
    int calls = 0;
    ExtensionUtil::PlayAnimWithCallback(animator, "Show", [&] { ++calls; });
    Step(20); // 0.33 s of a 0.5 s state
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Show");
    EXPECT_EQ(calls, 0);
    // Steps are a sixtieth of a second, so the half-second state needs about 30. The 20 already
    // taken and up to 30 more leave room for the frames in which the wait starts and notices the
    // end.
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 30));
    EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    // Show has no exit and stays finished, so a wait that failed to stop after its callback would
    // fire again during these frames.
    Step(30);
    EXPECT_EQ(calls, 1) << "called back once";
}

TEST_F(ExtensionUtilTest, PlayAnimWithCallbackRestartsAStateAlreadyPlaying) {
    engine::Animator* animator = MakeAnimator();
    animator->Play("Show");
    // 40 steps are about 0.67 s, past the end of Show, so the state is finished but still current
    // when it is asked to play again.
    Step(40);
    ASSERT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    int calls = 0;
    // Makes the call from inside a frame, where the animator can still report the finished play. A
    // wait that trusted that reading would call back at once instead of waiting for the new play.
    animator->GetGameObject()->AddComponent<RunInUpdate>()->action = [&] {
        ExtensionUtil::PlayAnimWithCallback(animator, "Show", [&] { ++calls; });
    };
    Step(5);
    EXPECT_EQ(calls, 0) << "the state plays again from its start";
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 40));
}

TEST_F(ExtensionUtilTest, HideAnimWithCallbackWaitsForTheHideStateToEnd) {
    engine::Animator* animator = MakeAnimator();
    int calls = 0;
    // This helper only waits; it does not start Hide. The test plays the state itself further
    // down.
    ExtensionUtil::HideAnimWithCallback(animator, [&] { ++calls; });
    Step(60);
    EXPECT_EQ(calls, 0) << "Idle loops past 1 but is not Hide";
    animator->Play("Hide");
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 40));
}

TEST_F(ExtensionUtilTest, WaitAnimWithTagWaitsForATaggedStateToEnd) {
    engine::Animator* animator = MakeAnimator();
    int calls = 0;
    // Looks for the tag, not the state name, and may be called before a state with that tag is
    // playing. The first ten steps pass in Idle and must not end the wait.
    ExtensionUtil::WaitAnimWithTag(animator, "show", [&] { ++calls; });
    Step(10);
    animator->Play("Show");
    Step(10);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 40));
}

// A popup closed mid-animation takes its animator with it; its wait must end without calling back into the
// closed popup.
TEST_F(ExtensionUtilTest, AnimatorWaitsEndSilentlyWhenTheAnimatorDiesOrTheTokenCancels) {
    // One counter serves the four waits, so a callback from any of them fails the test.
    int calls = 0;
    engine::Animator* played = MakeAnimator("Played");
    ExtensionUtil::PlayAnimWithCallback(played, "Show", [&] { ++calls; });
    engine::Animator* hidden = MakeAnimator("Hidden");
    hidden->Play("Hide");
    ExtensionUtil::HideAnimWithCallback(hidden, [&] { ++calls; });
    engine::Animator* tagged = MakeAnimator("Tagged");
    tagged->Play("Show");
    ExtensionUtil::WaitAnimWithTag(tagged, "show", [&] { ++calls; });
    engine::Animator* withToken = MakeAnimator("WithToken");
    withToken->Play("Show");
    engine::CancellationSource source;
    // This animator stays alive to the end, so only the cancelled token can stop its wait.
    ExtensionUtil::WaitAnimWithTag(
        withToken, "show", [&] { ++calls; }, source.Token());
    // Lets the waits get under way, while the half-second states are still far from their end.
    Step(5);
    // Two animators go through the deferred Destroy and the third through DestroyImmediate, so a
    // wait meets both ways of losing its animator.
    engine::GameObject::Destroy(played->GetGameObject());
    engine::GameObject::Destroy(hidden->GetGameObject());
    engine::GameObject::DestroyImmediate(tagged->GetGameObject());
    source.Cancel();
    // 90 steps are 1.5 s, three times the length of Show or Hide, so a wait that was still running
    // would have called back by now.
    Step(90);
    EXPECT_EQ(calls, 0);
}

TEST_F(ExtensionUtilTest, IsAnimatingTakesLoopsModuloOne) {
    engine::Animator* animator = MakeAnimator();
    // Normalized time keeps growing over the loops, to about 2.5 here. Its fraction, 0.5, says
    // that the current cycle is unfinished, whereas a plain comparison with 1 would call Idle
    // finished after its first second.
    Step(150); // Idle loops: 2.5 plays, in its third cycle
    ASSERT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f);
    // One matching tag is enough; the second line shows that the playing state's tag has to be
    // among them.
    EXPECT_TRUE(ExtensionUtil::IsAnimating(animator, {"show", "idle"}));
    EXPECT_FALSE(ExtensionUtil::IsAnimating(animator, {"show"}));
    animator->Play("Show");
    Step(10);
    EXPECT_TRUE(ExtensionUtil::IsAnimating(animator, {"show"}));
    // Together with the ten steps before, about 1.17 s have passed in a 0.5 s state, so Show has
    // ended although it is still the current state.
    Step(60);
    EXPECT_FALSE(ExtensionUtil::IsAnimating(animator, {"show"})) << "a finished state that does not loop";
    EXPECT_FALSE(ExtensionUtil::IsAnimating(nullptr, {"show"}));
}

TEST_F(ExtensionUtilTest, ShuffleKeepsEveryElementAndOrdersAnew) {
    const std::vector<int> input{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 6; ++i) {
        std::vector<int> shuffled = ExtensionUtil::Shuffle(input);
        std::vector<int> sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        // Sorting undoes the shuffle, so equality proves that no element was lost or doubled.
        EXPECT_EQ(sorted, input);
        orders.insert(shuffled);
    }
    // Ten elements have 3628800 orders, so six fair shuffles agreeing by chance is practically
    // impossible. One shuffle compared with the input could, rarely, match it.
    EXPECT_GT(orders.size(), 1u) << "six shuffles of ten elements all alike";
    EXPECT_TRUE(ExtensionUtil::Shuffle(std::vector<int>{}).empty());
}

TEST_F(ExtensionUtilTest, SmallValueHelpers) {
    EXPECT_TRUE(ExtensionUtil::IsDefault(0));
    EXPECT_TRUE(ExtensionUtil::IsDefault(std::string()));
    EXPECT_FALSE(ExtensionUtil::IsDefault(0.5f));
    const std::vector<std::string> words{"aa", "bbbb", "c"};
    EXPECT_EQ(ExtensionUtil::MaxOrDefault(
                  words, [](const std::string& w) { return w.size(); }, size_t{7}),
              4u);
    EXPECT_EQ(ExtensionUtil::MaxOrDefault(
                  std::vector<std::string>{}, [](const std::string& w) { return w.size(); }, size_t{7}),
              7u);
    // The fallback of 0 is greater than these elements. Seeding the maximum with it would return
    // 0, but it may only be used when the list is empty.
    const std::vector<int> negatives{-5, -2, -9};
    EXPECT_EQ(ExtensionUtil::MaxOrDefault(
                  negatives, [](int v) { return v; }, 0),
              -2)
        << "the fallback is no floor";

    // Seconds become whole milliseconds by truncation towards zero: 1234.5 gives 1234, and -1.9 in
    // the next line gives -1, where a floor would give -2.
    EXPECT_EQ(ExtensionUtil::GetMilliSecond(1.2345f), 1234);
    EXPECT_EQ(ExtensionUtil::GetMilliSecond(-0.0019f), -1);
    // 1e12 seconds are 1e15 ms, far beyond an int, so the result stops at INT_MAX; converting such
    // a float to int directly is undefined in C++.
    EXPECT_EQ(ExtensionUtil::GetMilliSecond(1e12f), INT_MAX);
    // Rounds up at the given number of decimals: 1.231 is 123.1 hundredths, which goes up to 124.
    // A value already on a hundredth, such as 1.23, must not be pushed to the next.
    EXPECT_FLOAT_EQ(ExtensionUtil::GetCeil(1.231f, 2), 1.24f);
    // The double overload calculates in float and widens the result, so the expected value is the
    // float 1.24 and not the double literal.
    EXPECT_DOUBLE_EQ(ExtensionUtil::GetCeil(1.231, 2), static_cast<double>(1.24f));
    EXPECT_FLOAT_EQ(ExtensionUtil::GetCeil(1.23f, 2), 1.23f);
    EXPECT_DOUBLE_EQ(ExtensionUtil::GetCeil(1.23, 2), static_cast<double>(1.23f)) << "in float, 1.23 stays";

    EXPECT_EQ(ExtensionUtil::ToFirstLetterLowerString("Hello"), "hello");
    EXPECT_EQ(ExtensionUtil::ToFirstLetterUpperString("coinBooster"), "CoinBooster");
    EXPECT_EQ(ExtensionUtil::ToFirstLetterUpperString(""), "");
    // The first letter here is an e with an acute accent, two bytes in UTF-8. Changing case byte
    // by byte would risk breaking the sequence, so text that doesn't start with an ASCII letter
    // comes back as it was.
    EXPECT_EQ(ExtensionUtil::ToFirstLetterUpperString("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
}

TEST_F(ExtensionUtilTest, TimestampsCountFrom1970WithoutAZone) {
    // 86400 seconds are exactly one day. The result carries no zone, as the Unspecified kind
    // shows.
    const engine::DateTime secondDay = ExtensionUtil::ToDateTimeFromTimestamp(86400);
    EXPECT_EQ(secondDay, engine::DateTime(1970, 1, 2));
    EXPECT_EQ(secondDay.Kind(), engine::DateTimeKind::Unspecified);
    EXPECT_EQ(ExtensionUtil::ToTimestampFromDateTime(secondDay), 86400);
    EXPECT_EQ(ExtensionUtil::ToDateTimeFromTimestampMs(1500), engine::DateTime(1970, 1, 1, 0, 0, 1, 500));
    // The 999 ms are cut off rather than rounded up to 2 seconds.
    EXPECT_EQ(ExtensionUtil::ToTimestampFromDateTime(engine::DateTime(1970, 1, 1, 0, 0, 1, 999)), 1) << "truncated";
    const engine::DateTime utc(2026, 12, 18, 0, 0, 0, engine::DateTimeKind::Utc);
    const engine::DateTime local(2026, 12, 18, 0, 0, 0, engine::DateTimeKind::Local);
    // The kind is ignored: equal clock readings give equal timestamps, with no shift from local
    // time to UTC. A caller who needs the true instant has to convert before calling.
    EXPECT_EQ(ExtensionUtil::ToTimestampFromDateTime(utc), ExtensionUtil::ToTimestampFromDateTime(local));
}

TEST_F(ExtensionUtilTest, TransformHelpers) {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    engine::GameObject* list = engine::GameObject::Create("List", root->GetTransform());
    engine::Transform* transform = list->GetTransform();
    transform->SetLocalPosition({1, 2, 3});
    transform->SetLocalEulerAngles({0, 0, 45});
    transform->SetLocalScale({2, 2, 2});
    // Reset acts on the local values, so the object returns to its parent's origin and not to the
    // world's.
    ExtensionUtil::Reset(transform);
    EXPECT_EQ(transform->LocalPosition(), Vector3::Zero());
    EXPECT_EQ(transform->LocalEulerAngles(), Vector3::Zero());
    EXPECT_EQ(transform->LocalScale(), Vector3::One());

    engine::GameObject* cell = engine::GameObject::Create("Cell", transform);
    // The path runs from the root down to the object, with the object's own name last.
    EXPECT_EQ(ExtensionUtil::GetHierachyPath(cell->GetTransform()), "Canvas/List/Cell");
    EXPECT_EQ(ExtensionUtil::GetEditorPath(nullptr), "");

    for (int i = 0; i < 3; ++i) {
        engine::GameObject::Create("More", transform);
    }
    ExtensionUtil::DestroyChildren(transform);
    // Cell and the three added objects make four. The deferred form leaves them attached until the
    // frame ends, so code running in the same frame still sees them.
    EXPECT_EQ(transform->ChildCount(), 4) << "destroyed at the end of the frame";
    Step();
    EXPECT_EQ(transform->ChildCount(), 0);

    // A Ref can be asked whether its object still exists, which a raw pointer can't be once the
    // object is destroyed.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (int i = 0; i < 3; ++i) {
        children.emplace_back(engine::GameObject::Create("Now", transform));
    }
    // The children detach and die during the call, so the list shrinks while it is being cleared.
    ExtensionUtil::DestroyChildrenImmediate(transform);
    EXPECT_EQ(transform->ChildCount(), 0);
    for (const auto& child : children) {
        EXPECT_FALSE(child.IsAlive());
    }
}

TEST_F(ExtensionUtilTest, OffsetsOfAUiElement) {
    engine::RectTransform* canvas = MakeRect("Canvas");
    canvas->SetSizeDelta({1000, 1000});
    engine::RectTransform* panel = MakeRect("Panel", canvas);
    // The anchors stretch the panel over its parent, and the zero size delta makes it fill the
    // parent exactly, so the offsets start at 0 and show only what the setters do.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    ExtensionUtil::SetLeft(panel, 10);
    ExtensionUtil::SetBottom(panel, 20);
    ExtensionUtil::SetRight(panel, 30);
    ExtensionUtil::SetTop(panel, 40);
    // The setters take distances inwards from the parent's edges. Right and top are therefore
    // stored negated in OffsetMax, and each call leaves the other three sides alone. On the 1000
    // by 1000 canvas the panel ends up 960 wide and 940 high.
    EXPECT_EQ(panel->OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(panel->OffsetMax(), Vector2(-30, -40));
}

TEST_F(ExtensionUtilTest, ScrollRectSnapToBringsTheTargetToTheViewOrigin) {
    engine::RectTransform* view = MakeRect("Scroll");
    view->SetSizeDelta({400, 600});
    auto* scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
    engine::RectTransform* content = MakeRect("Content", view);
    content->SetSizeDelta({400, 2000});
    scroll->SetContent(content);
    engine::RectTransform* target = MakeRect("Item7", content);
    // Puts the target 700 units down the content, below the 600-unit-high view.
    target->SetAnchoredPosition({0, -700});

    // The content moves, not the target: up by 700 to bring the item to the view's origin, plus
    // the offset of 50, which makes 750.
    ExtensionUtil::ScrollRectSnapTo(scroll, target, {0, 50});
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 750));
    // Confirms the result from the view's side: -700 within the content plus 750 leaves the target
    // at 50, exactly the requested offset.
    const Vector3 targetInView = view->InverseTransformPoint(target->Position());
    EXPECT_FLOAT_EQ(targetInView.x, 0);
    EXPECT_FLOAT_EQ(targetInView.y, 50);
}

} // namespace
} // namespace Utils

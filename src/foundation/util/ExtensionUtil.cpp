/*
 * Binds UI callbacks, waits on animators, converts times and text, and edits transforms and
 * layout, without keeping state of its own between calls. Helpers that act on a control, animator
 * or transform first pass the pointer through Present, which logs a null and makes them return
 * early. The listener setters share ReplaceListeners. The three animator waits share one path:
 * StartWait launches the WaitForAnimator coroutine, which tests Reached once a frame and then runs
 * the callback.
 */
#include "foundation/util/ExtensionUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace Utils {
namespace {

// Takes an untyped pointer so that one check serves every control type; the operation text tells
// the log which helper was called.
bool Present(const void* pointer, const char* operation) {
    if (pointer == nullptr) {
        engine::Log::Error("ExtensionUtil.{}: nothing to work on", operation);
        return false;
    }
    return true;
}

// What one animator wait is waiting for, tested on layer 0's current state.
enum class AnimWait { PlayedThrough, HideEnded, TagEnded };

bool Reached(engine::Animator& animator, AnimWait wait, const std::string& tag) {
    const engine::AnimatorStateInfo state = animator.GetCurrentAnimatorStateInfo(0);
    switch (wait) {
        case AnimWait::PlayedThrough:
            // The state's name is not tested here, so whatever layer 0 is playing counts. That is
            // why the state must already have been switched by the time of the first test.
            return state.normalizedTime >= 1;
        case AnimWait::HideEnded:
            return state.IsName("Hide") && state.normalizedTime >= 1;
        case AnimWait::TagEnded:
            return state.IsTag(tag) && state.normalizedTime >= 1;
    }
    // Reached only for a value outside the enum; it ends the wait instead of polling forever.
    return true;
}

// One frame first, so that a Play or a trigger set just now has taken effect, then a test each frame. The animator
// is the first parameter, so the wait belongs to it and ends silently when it or its object is destroyed.
// Arguments by value: the coroutine outlives the caller's frame.
engine::Task<> WaitForAnimator(engine::Animator* animator, AnimWait wait, std::string tag,
                               std::function<void()> callback, engine::CancellationToken token) {
    engine::WaitAwaiter first = engine::Tasks::NextFrame(token);
    co_await first;
    // The test comes before the next wait, so a state that has already finished calls back after
    // the single opening frame.
    while (!Reached(*animator, wait, tag)) {
        engine::WaitAwaiter next = engine::Tasks::NextFrame(token);
        co_await next;
    }
    if (callback) {
        callback();
    }
}

// Forget lets the wait run on with nobody awaiting it, so callers return at once and learn of the
// end only through the callback. The default token serves the waits that offer no cancellation of
// their own.
void StartWait(engine::Animator* animator, AnimWait wait, std::string tag, std::function<void()> callback,
               engine::CancellationToken token = {}) {
    WaitForAnimator(animator, wait, std::move(tag), std::move(callback), std::move(token)).Forget();
}

// Every listener removed, then the callback (if set) added: the control ends with one handler at most.
template <class Listeners, class Callback> void ReplaceListeners(Listeners& listeners, Callback callback) {
    // Clearing happens before the callback is looked at, so passing an empty one is the way to
    // unbind a control.
    listeners.Clear();
    if (callback) {
        listeners.Add(std::move(callback));
    }
}

std::string WithFirstCharacter(std::string_view text, int (*change)(int)) {
    std::string result(text);
    if (!result.empty()) {
        const auto first = static_cast<unsigned char>(result.front());
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters, and changing one alone could
        // corrupt the text. The unsigned cast matters too: a negative char passed to tolower or
        // toupper is undefined behaviour.
        if (first < 0x80) {
            result.front() = static_cast<char>(change(first));
        }
    }
    return result;
}

} // namespace

void ExtensionUtil::SetButtonListener(engine::Button* button, std::function<void()> callback) {
    if (Present(button, "SetButtonListener")) {
        ReplaceListeners(button->onClick, std::move(callback));
    }
}

void ExtensionUtil::SetToggleListener(engine::Toggle* toggle, std::function<void(bool)> callback) {
    if (Present(toggle, "SetToggleListener")) {
        ReplaceListeners(toggle->onValueChanged, std::move(callback));
    }
}

void ExtensionUtil::SetSliderListener(engine::Slider* slider, std::function<void(float)> callback) {
    if (Present(slider, "SetSliderListener")) {
        ReplaceListeners(slider->onValueChanged, std::move(callback));
    }
}

void ExtensionUtil::SetInputListener(engine::InputField* input, std::function<void(const std::string&)> callback) {
    if (Present(input, "SetInputListener")) {
        ReplaceListeners(input->onValueChanged, std::move(callback));
    }
}

void ExtensionUtil::AddEventListener(engine::EventTrigger* trigger, engine::EventTriggerType eventType,
                                     std::function<void(engine::PointerEventData&)> callback) {
    if (!Present(trigger, "AddEventListener")) {
        return;
    }
    engine::EventTrigger::Entry entry;
    entry.eventID = eventType;
    if (callback) {
        entry.callback.Add(std::move(callback));
    }
    // Unlike the Set...Listener helpers this keeps earlier entries, so calling it twice for the
    // same event binds two handlers. An empty callback still leaves an entry, just one without a
    // listener.
    trigger->triggers.push_back(std::move(entry));
}

void ExtensionUtil::PlayAnimWithCallback(engine::Animator* animator, const std::string& stateName,
                                         std::function<void()> callback) {
    if (!Present(animator, "PlayAnimWithCallback")) {
        return;
    }
    // Play must come before the wait starts; otherwise the wait could measure the previous state
    // and call back too early.
    animator->Play(stateName, -1, 0);
    StartWait(animator, AnimWait::PlayedThrough, {}, std::move(callback));
}

void ExtensionUtil::HideAnimWithCallback(engine::Animator* animator, std::function<void()> callback) {
    if (!Present(animator, "HideAnimWithCallback")) {
        return;
    }
    // Nothing here starts the hide animation: the caller triggers it. Until layer 0 enters "Hide"
    // the wait keeps polling, whatever else is playing.
    StartWait(animator, AnimWait::HideEnded, {}, std::move(callback));
}

void ExtensionUtil::WaitAnimWithTag(engine::Animator* animator, const std::string& tag, std::function<void()> callback,
                                    engine::CancellationToken token) {
    if (!Present(animator, "WaitAnimWithTag")) {
        return;
    }
    // The animator's death ends the wait as well as the token: the wait belongs to the animator.
    StartWait(animator, AnimWait::TagEnded, tag, std::move(callback), std::move(token));
}

bool ExtensionUtil::IsAnimating(engine::Animator* animator, const std::vector<std::string>& tags) {
    if (!Present(animator, "IsAnimating")) {
        return false;
    }
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    for (const std::string& tag : tags) {
        if (!state.IsTag(tag)) {
            continue;
        }
        // A looping state at 2.25 gives 0.25 and still counts as animating, while a state that
        // does not loop and stands at 1.25 has finished and does not.
        const float progress = state.loop ? std::fmod(state.normalizedTime, 1.0f) : state.normalizedTime;
        if (progress >= 0 && progress < 1) {
            return true;
        }
    }
    return false;
}

int ExtensionUtil::GetMilliSecond(float seconds) {
    // The product is formed in double, which represents both int limits exactly, so the range
    // tests below compare against the true ends. 1.2345 seconds gives 1234, and -1.2345 gives
    // -1234.
    const double milliseconds = std::trunc(static_cast<double>(seconds) * 1000.0);
    // NaN fails both range comparisons below, so it has to be caught before the cast, which is
    // undefined for it and for values outside the int range.
    if (std::isnan(milliseconds)) {
        return 0;
    }
    if (milliseconds >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (milliseconds <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(milliseconds);
}

double ExtensionUtil::GetCeil(double value, int digits) {
    return GetCeil(static_cast<float>(value), digits);
}

float ExtensionUtil::GetCeil(float value, int digits) {
    const float scale = std::pow(10.0f, static_cast<float>(digits));
    // Rounds toward positive infinity: with two digits 1.234 becomes 123.4, then 124, then 1.24,
    // while -1.239 becomes -1.23. Negative digits round to tens or hundreds.
    return std::ceil(value * scale) / scale;
}

engine::DateTime ExtensionUtil::ToDateTimeFromTimestamp(std::int64_t seconds) {
    return engine::DateTime(1970, 1, 1).AddSeconds(static_cast<double>(seconds));
}

engine::DateTime ExtensionUtil::ToDateTimeFromTimestampMs(std::int64_t milliseconds) {
    return engine::DateTime(1970, 1, 1).AddMilliseconds(static_cast<double>(milliseconds));
}

std::int64_t ExtensionUtil::ToTimestampFromDateTime(const engine::DateTime& date) {
    // Integer division drops the fraction toward zero: 1.9 seconds after the epoch gives 1, and
    // half a second before it gives 0, not -1.
    return (date.Ticks() - engine::DateTime(1970, 1, 1).Ticks()) / engine::TimeSpan::TicksPerSecond;
}

std::string ExtensionUtil::ToFirstLetterLowerString(std::string_view text) {
    return WithFirstCharacter(text, [](int c) { return std::tolower(c); });
}

std::string ExtensionUtil::ToFirstLetterUpperString(std::string_view text) {
    return WithFirstCharacter(text, [](int c) { return std::toupper(c); });
}

void ExtensionUtil::Reset(engine::Transform* transform) {
    if (!Present(transform, "Reset")) {
        return;
    }
    // All three values are relative to the parent, so the object lands on its parent's origin, not
    // the world's.
    transform->SetLocalPosition(engine::Vector3::Zero());
    transform->SetLocalEulerAngles(engine::Vector3::Zero());
    transform->SetLocalScale(engine::Vector3::One());
}

void ExtensionUtil::DestroyChildren(engine::Transform* transform) {
    if (!Present(transform, "DestroyChildren")) {
        return;
    }
    // Counting upward works because the children stay attached until the end of the frame, so
    // neither the count nor the indices shift during the loop.
    for (int i = 0; i < transform->ChildCount(); ++i) {
        engine::GameObject::Destroy(transform->GetChild(i)->GetGameObject());
    }
}

void ExtensionUtil::DestroyChildrenImmediate(engine::Transform* transform) {
    if (!Present(transform, "DestroyChildrenImmediate")) {
        return;
    }
    // Each child leaves the list at once, which moves later siblings down one index. Going from
    // the end keeps the remaining indices valid; counting upward would skip every second child.
    for (int i = transform->ChildCount() - 1; i >= 0; --i) {
        engine::GameObject::DestroyImmediate(transform->GetChild(i)->GetGameObject());
    }
}

void ExtensionUtil::ScrollRectSnapTo(engine::ScrollRect* scrollRect, engine::RectTransform* target,
                                     engine::Vector2 offset) {
    if (!Present(scrollRect, "ScrollRectSnapTo") || !Present(target, "ScrollRectSnapTo")) {
        return;
    }
    engine::RectTransform* content = scrollRect->Content();
    // A scroll rect may have no content assigned, so it is tested separately from the two
    // arguments.
    if (!Present(content, "ScrollRectSnapTo")) {
        return;
    }
    // Pending layout changes must be applied first, or the positions read below could be those
    // from before the latest items were added or resized.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Transform* view = scrollRect->GetTransform();
    const engine::Vector2 contentInView = view->InverseTransformPoint(content->Position());
    const engine::Vector2 targetInView = view->InverseTransformPoint(target->Position());
    // Content and target move together when scrolled, so their difference does not depend on the
    // current scroll position. With content at (0, 0) and the target at (0, -300) the result is
    // (0, 300) plus the offset.
    content->SetAnchoredPosition(contentInView - targetInView + offset);
}

void ExtensionUtil::SetLeft(engine::RectTransform* rect, float left) {
    if (Present(rect, "SetLeft")) {
        // The offset holds left and bottom together, so the other component is read back and
        // written unchanged; the other three setters do likewise.
        rect->SetOffsetMin({left, rect->OffsetMin().y});
    }
}

void ExtensionUtil::SetBottom(engine::RectTransform* rect, float bottom) {
    if (Present(rect, "SetBottom")) {
        rect->SetOffsetMin({rect->OffsetMin().x, bottom});
    }
}

void ExtensionUtil::SetRight(engine::RectTransform* rect, float right) {
    if (Present(rect, "SetRight")) {
        // The maximum offset is measured from the upper right anchor and points outward, so an
        // inset is stored negated: a right margin of 20 is written as x = -20. SetTop does the
        // same with y.
        rect->SetOffsetMax({-right, rect->OffsetMax().y});
    }
}

void ExtensionUtil::SetTop(engine::RectTransform* rect, float top) {
    if (Present(rect, "SetTop")) {
        rect->SetOffsetMax({rect->OffsetMax().x, -top});
    }
}

std::string ExtensionUtil::GetHierachyPath(const engine::Transform* transform) {
    if (!Present(transform, "GetHierachyPath")) {
        // A null transform gives an empty path, so callers can use the result in a message without
        // testing it.
        return {};
    }
    return transform->HierarchyPath();
}

std::string ExtensionUtil::GetEditorPath(const engine::Sprite* sprite) {
    (void)sprite;
    return {};
}

} // namespace Utils

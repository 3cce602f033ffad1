#pragma once

#include "engine/core/Cancellation.h"
#include "engine/core/Math.h"
#include "engine/core/SystemRandom.h"
#include "engine/time/DateTime.h"
#include "engine/ui/EventTrigger.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class Button;
class InputField;
class RectTransform;
class ScrollRect;
class Slider;
class Toggle;
class Transform;
struct PointerEventData;
struct Sprite;
} // namespace engine

namespace Utils {

// Helpers every screen and most services use: null-safe callbacks, one-handler listener binding, animator waits,
// shuffles, timestamps and layout offsets. A null control or transform is logged and left alone. Main thread only.
class ExtensionUtil {
public:
    ExtensionUtil() = delete;

    // Calls the callback with the arguments when it is set (a std::function, a function pointer); does nothing
    // otherwise.
    template <class F, class... Args>
    requires std::constructible_from<bool, const F&>
    static void SafeInvoke(const F& callback, Args&&... args) {
        if (static_cast<bool>(callback)) {
            std::invoke(callback, std::forward<Args>(args)...);
        }
    }

    // Each removes every listener of the control's click or value-changed event, then adds the callback, so the
    // control ends with exactly one handler however often a screen is refreshed. A null callback leaves none.
    static void SetButtonListener(engine::Button* button, std::function<void()> callback);
    static void SetToggleListener(engine::Toggle* toggle, std::function<void(bool)> callback);
    static void SetSliderListener(engine::Slider* slider, std::function<void(float)> callback);
    static void SetInputListener(engine::InputField* input, std::function<void(const std::string&)> callback);
    // Appends an entry for that event type that passes the pointer data to the callback.
    static void AddEventListener(engine::EventTrigger* trigger, engine::EventTriggerType eventType,
                                 std::function<void(engine::PointerEventData&)> callback);

    // The animator waits run as tasks tested once per frame after Update, and end without calling back when the
    // animator's object is destroyed (a screen's animator dies with its screen).
    //
    // Plays the state from its start (first layer that has it), waits a frame for it to take effect, then waits
    // while layer 0's normalised time is below 1, then calls back. Call it before LateUpdate (input, Update, a
    // task): a Play from LateUpdate on takes effect a frame later, and the wait would read the old state.
    static void PlayAnimWithCallback(engine::Animator* animator, const std::string& stateName,
                                     std::function<void()> callback);
    // Waits a frame, then until layer 0's state is named "Hide" and has played to its end, then calls back.
    static void HideAnimWithCallback(engine::Animator* animator, std::function<void()> callback);
    // Waits a frame, then until layer 0's state carries the tag and has played to its end, then calls back. The
    // token given also cancels it.
    static void WaitAnimWithTag(engine::Animator* animator, const std::string& tag, std::function<void()> callback,
                                engine::CancellationToken token = {});
    // True when layer 0's state carries one of the tags and its progress (normalised time, modulo 1 when looping)
    // lies in [0, 1).
    static bool IsAnimating(engine::Animator* animator, const std::vector<std::string>& tags);

    // The elements ordered by a random key each, from a new time-seeded generator: every call orders anew.
    template <class T> static std::vector<T> Shuffle(std::vector<T> sequence) {
        engine::SystemRandom random;
        std::vector<std::pair<std::int32_t, std::size_t>> keys;
        keys.reserve(sequence.size());
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            keys.emplace_back(random.Next(), i);
        }
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> shuffled;
        shuffled.reserve(sequence.size());
        for (const auto& key : keys) {
            shuffled.push_back(std::move(sequence[key.second]));
        }
        return shuffled;
    }

    template <class T> static bool IsDefault(const T& value) { return value == T{}; }

    // The largest selected value, or the fallback for an empty sequence.
    template <class Sequence, class Selector, class Value>
    static Value MaxOrDefault(const Sequence& sequence, Selector selector, Value fallback) {
        bool any = false;
        Value best = fallback;
        for (const auto& element : sequence) {
            Value value = selector(element);
            if (!any || best < value) {
                best = value;
                any = true;
            }
        }
        return best;
    }

    // (int)(seconds * 1000), truncated; saturates at the int range instead of overflowing.
    static int GetMilliSecond(float seconds);
    // ceil(value * 10^digits) / 10^digits, computed in float as the game always has (so 1.23 stays 1.23).
    static double GetCeil(double value, int digits);
    static float GetCeil(float value, int digits);

    // 1970-01-01 00:00 plus the time, as a date without a zone.
    static engine::DateTime ToDateTimeFromTimestamp(std::int64_t seconds);
    static engine::DateTime ToDateTimeFromTimestampMs(std::int64_t milliseconds);
    // Whole seconds since 1970-01-01 00:00, truncated; the date's zone is ignored.
    static std::int64_t ToTimestampFromDateTime(const engine::DateTime& date);

    // The first character in lower or upper case (ASCII letters; other characters stay). An empty text stays
    // empty.
    static std::string ToFirstLetterLowerString(std::string_view text);
    static std::string ToFirstLetterUpperString(std::string_view text);

    // Local position zero, no local rotation, local scale one.
    static void Reset(engine::Transform* transform);
    // Every child destroyed at the end of the frame.
    static void DestroyChildren(engine::Transform* transform);
    // Every child destroyed at once, last child first.
    static void DestroyChildrenImmediate(engine::Transform* transform);
    // Brings the target to the view's origin: updates the canvases, then sets the content's anchored position to
    // content position minus target position (in the view's local space) plus the offset.
    static void ScrollRectSnapTo(engine::ScrollRect* scrollRect, engine::RectTransform* target,
                                 engine::Vector2 offset = {});

    static void SetLeft(engine::RectTransform* rect, float left);
    static void SetBottom(engine::RectTransform* rect, float bottom);
    static void SetRight(engine::RectTransform* rect, float right);
    static void SetTop(engine::RectTransform* rect, float top);

    // The names from the root down joined with "/", without a leading "/": "Canvas/Popup/Button".
    static std::string GetHierachyPath(const engine::Transform* transform);
    // Sprites have no editor path outside the editor: always empty.
    static std::string GetEditorPath(const engine::Sprite* sprite);
};

} // namespace Utils

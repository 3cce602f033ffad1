/*
 * Runs delayed callbacks as detached tasks, converts world points to screen positions and forwards
 * analytics. Each delay call checks its callback first, then hands it by move to a coroutine that
 * waits and calls it. Analytics calls stop at IsOnline before they reach either service; tutorial
 * events are first looked up in a milestone table, using the running stage key. The only state
 * that changes here is the installed stage key provider, which Reset clears.
 */
#include "foundation/util/CommonUtil.h"

#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "engine/render/Camera.h"
#include "engine/text/Format.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "sdk/Analytics.h"
#include "sdk/Attribution.h"
#include "sdk/Haptics.h"
#include "sdk/NetworkReachability.h"

#include <array>
#include <cmath>
#include <limits>

namespace Utils {
namespace {

// A function-local static is built on first use, so it is ready even if another file's static
// initialiser asks for it.
std::function<std::string()>& StageKeyProvider() {
    static std::function<std::string()> provider;
    return provider;
}

// Registered during static initialisation, so a runtime reset also drops an installed provider,
// along with whatever its function captured.
const bool resetRegistered = engine::Runtime::RegisterReset("CommonUtil", [] { CommonUtil::Reset(); });

// Arguments by value: the task outlives the caller's frame. The owner as first parameter binds the task to it, so
// an owner destroyed mid-wait ends the call silently.
engine::Task<> DelayOwnedRoutine(const engine::Component* owner, int milliseconds, CommonUtil::Callback callback) {
    (void)owner;
    co_await engine::Tasks::Delay(milliseconds);
    callback();
}

// Belongs to nothing: the source's token is its only way to stop.
engine::Task<> DelayRoutine(int milliseconds, engine::CancellationToken token, CommonUtil::Callback callback) {
    co_await engine::Tasks::Delay(milliseconds, token);
    callback();
}

// Takes neither an owner nor a token, so whatever the callback captures must still be valid in the
// next frame.
engine::Task<> YieldRoutine(CommonUtil::Callback callback) {
    co_await engine::Tasks::NextFrame();
    callback();
}

// One row of the lookup: the type, stage, key and value that must match, and the user property
// they lead to.
struct Milestone {
    const char* type;
    const char* stage; // empty: any stage
    const char* key;
    int value; // kAnyValue: any value
    const char* property;
};

// The smallest int serves as the wildcard, so no row can ask for exactly that value.
constexpr int kAnyValue = std::numeric_limits<int>::min();

const std::array<Milestone, 13>& Milestones() {
    using Key = Const::Analytics::TutorialEventKey;
    // No two rows accept the same arguments, so their order does not affect the result. A new row
    // that overlaps an earlier one would never be reached for the shared arguments.
    static const std::array<Milestone, 13> rows{{
        {Key::ProductUnlock, "STAGE001001", "milk", kAnyValue, "td_tutorial1"},
        {Key::ProductUnlock, "STAGE001002", "coffee", kAnyValue, "td_tutorial9"},
        {Key::ProductLevelUp, "STAGE001001", "milk", 2, "td_tutorial2"},
        {Key::ProductLevelUp, "STAGE001001", "milk", 10, "td_tutorial4"},
        {Key::ProductLevelUp, "STAGE001001", "milk", 20, "td_tutorial5"},
        {Key::ShopUpgrade, "STAGE001001", "AddNewEmployee", kAnyValue, "td_tutorial3"},
        {Key::TutorialComplete, "", "TUTO0003", kAnyValue, "td_tutorial6"},
        {Key::TutorialComplete, "", "TUTO0004", kAnyValue, "td_tutorial7"},
        {Key::TutorialComplete, "", "TUTO0005", kAnyValue, "td_tutorial8"},
        {Key::TutorialComplete, "", "TUTO0006", kAnyValue, "td_tutorial10"},
        {Key::TutorialComplete, "", "TUTO0007", kAnyValue, "td_tutorial11"},
        {Key::TutorialComplete, "", "TUTO0008", kAnyValue, "td_tutorial12"},
        {Key::TutorialComplete, "", "TUTO0100", kAnyValue, "td_tutorial13"},
    }};
    return rows;
}

} // namespace

int CommonUtil::DelayMilliseconds(float seconds) {
    // The float product, as the game computes it: 0.0015 s is 1.5 ms and waits 1 ms; 0.7 s waits 700 ms.
    const float ms = seconds * 1000.0f;
    // NaN fails both range comparisons below and would reach the cast, so it is handled first.
    if (std::isnan(ms)) {
        engine::Log::Warning("CommonUtil.DelayCallback: a delay of NaN seconds waits 0 ms");
        return 0;
    }
    // Casting a float outside the int range is undefined; an absurd delay is held at the ends of the range.
    constexpr float kLimit = 2147483648.0f; // 2^31, exact in float
    // The limit itself is one more than the largest int, hence >=. A delay of 3,000,000 s is 3e9
    // ms and is held at 2147483647.
    if (ms >= kLimit) {
        return std::numeric_limits<int>::max();
    }
    if (ms <= -kLimit) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(ms);
}

void CommonUtil::DelayCallback(float seconds, const engine::Component* owner, Callback callback) {
    if (!callback) {
        engine::Log::Error("CommonUtil.DelayCallback: no callback to call");
        return;
    }
    if (owner == nullptr) {
        // An owner that is already gone cancels the call before it starts.
        engine::Log::Warning("CommonUtil.DelayCallback: no owner; the call is dropped");
        return;
    }
    // The task is detached: this call returns at once, and the callback is moved in because the
    // task runs on after this frame.
    DelayOwnedRoutine(owner, DelayMilliseconds(seconds), std::move(callback)).Forget();
}

void CommonUtil::DelayCallback(float seconds, const engine::CancellationSource& source, Callback callback) {
    if (!callback) {
        engine::Log::Error("CommonUtil.DelayCallback: no callback to call");
        return;
    }
    // The token is taken now and passed by value, so the task keeps no reference to the source.
    DelayRoutine(DelayMilliseconds(seconds), source.Token(), std::move(callback)).Forget();
}

void CommonUtil::YieldCallback(Callback callback) {
    if (!callback) {
        engine::Log::Error("CommonUtil.YieldCallback: no callback to call");
        return;
    }
    YieldRoutine(std::move(callback)).Forget();
}

void CommonUtil::Vibrate() {
    // A player who has never stored the setting gets vibration, because the default is true.
    if (SaveManager::GetBool(Const::Save::IsOnVibration, true)) {
        sdk::Haptics::Pop();
    }
}

engine::Vector2 CommonUtil::GetWorldToScreenPosition(const engine::Camera* camera, engine::Vector3 worldPosition,
                                                     const engine::RectTransform* element) {
    if (camera == nullptr || element == nullptr) {
        engine::Log::Error("CommonUtil.GetWorldToScreenPosition: needs a camera and a screen element");
        return {};
    }
    const int pixelWidth = camera->PixelWidth();
    const int pixelHeight = camera->PixelHeight();
    // Both pixel counts are divisors below, so an empty camera view is turned away here.
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        engine::Log::Error("CommonUtil.GetWorldToScreenPosition: the camera has no pixels");
        return {};
    }
    const engine::Vector3 p = camera->WorldToScreenPoint(worldPosition);
    const engine::Rect rect = element->GetRect();
    const engine::Vector2 size = element->SizeDelta();
    // With an element 1000 wide, a size delta of 1000 and a camera 2000 pixels wide, a point at
    // pixel 500 gives 500 x 0.5 - 500 = -250. The subtraction moves the origin from the corner to
    // the middle when the size delta equals the rect's size.
    return {p.x * (rect.width / static_cast<float>(pixelWidth)) - size.x * 0.5f,
            p.y * (rect.height / static_cast<float>(pixelHeight)) - size.y * 0.5f};
}

bool CommonUtil::IsOnline() {
    return sdk::NetworkReachability::IsReachable();
}

void CommonUtil::AnalyticsLogEvent(const std::string& name, const std::string& parameterName,
                                   const std::string& parameterValue) {
    if (!IsOnline()) {
        return;
    }
    sdk::Analytics::LogEvent(name, {{parameterName, parameterValue}});
    sdk::Attribution::SendEvent(name, {{parameterName, parameterValue}});
}

void CommonUtil::AnalyticsUserProperty(const std::string& name, const std::string& value) {
    if (!IsOnline()) {
        return;
    }
    sdk::Analytics::SetUserProperty(name, value);
    const std::string now = engine::Format::ToString(engine::Clock::Now(), "yyyy-MM-dd HH:mm:ss");
    // The value is the parameter's name and the time is its content, the reverse of what a reader
    // may expect from a name and value pair.
    sdk::Attribution::SendEvent(name, {{value, now}});
}

std::string CommonUtil::TutorialUserProperty(const std::string& type, const std::string& runningStageKey,
                                             const std::string& key, int value) {
    for (const Milestone& row : Milestones()) {
        // Text is compared by content, and a row with a blank stage matches on any stage. On
        // STAGE001001, a milk level-up to 2 finds td_tutorial2, while a level-up to 3 finds
        // nothing.
        if (type == row.type && key == row.key && (row.stage[0] == '\0' || runningStageKey == row.stage) &&
            (row.value == kAnyValue || value == row.value)) {
            return row.property;
        }
    }
    return {};
}

void CommonUtil::AnalyticsTutorialEvent(const std::string& type, const std::string& key, int value) {
    // Checked before the lookup, so no stage key is read while offline. AnalyticsUserProperty
    // checks again for its other callers.
    if (!IsOnline()) {
        return;
    }
    const std::string property = TutorialUserProperty(type, RunningStageKey(), key, value);
    if (!property.empty()) {
        AnalyticsUserProperty(property, "");
    }
}

std::string CommonUtil::RunningStageKey() {
    // An empty function tests false, which selects the stored key below.
    if (const auto& provider = StageKeyProvider()) {
        return provider();
    }
    const auto& stages = Dataset::StageInfoGameData::All();
    // The first row's key is passed as the default, used when no key is stored; without any rows
    // that default is empty.
    return SaveManager::GetString(Const::Save::LastCompletedStageKey, stages.empty() ? "" : stages.front().key);
}

void CommonUtil::SetRunningStageKeyProvider(std::function<std::string()> provider) {
    // Replaces an earlier provider; an empty function brings the stored key back into use.
    StageKeyProvider() = std::move(provider);
}

void CommonUtil::Reset() {
    StageKeyProvider() = nullptr;
    (void)resetRegistered;
}

} // namespace Utils

#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace engine {
class Camera;
class CancellationSource;
class Component;
class RectTransform;
} // namespace engine

namespace Utils {

// Delayed and next-frame callbacks, the haptic tap, and the one gate every analytics event and user property leaves
// the game through: sent only while online, each mirrored as an event to the install-attribution service.
class CommonUtil {
public:
    CommonUtil() = delete;

    using Callback = std::function<void()>;

    // After (int)(seconds x 1000) milliseconds of scaled time (truncated: 0.0015 s waits 1 ms; a time scale of 0
    // holds it), calls the callback; ends silently instead once the owner or its object is destroyed, or the
    // source is cancelled. An exception from the callback is logged by the task runner, never thrown here.
    static void DelayCallback(float seconds, const engine::Component* owner, Callback callback);
    static void DelayCallback(float seconds, const engine::CancellationSource& source, Callback callback);
    // Calls the callback in the next frame's task phase; not cancellable.
    static void YieldCallback(Callback callback);
    // The milliseconds DelayCallback waits: truncated toward zero, and kept within the int range (a NaN waits 0).
    static int DelayMilliseconds(float seconds);

    // The haptics plugin's short "pop" unless the player turned vibration off ("IsOnVibration", default on).
    static void Vibrate();

    // A world position in the screen element's local units: the camera's screen point, scaled by the element's
    // width over the camera's pixel width (heights for y), less half the element's size delta.
    static engine::Vector2 GetWorldToScreenPosition(const engine::Camera* camera, engine::Vector3 worldPosition,
                                                    const engine::RectTransform* element);

    // The online test of the gate: the platform's reachability flag, the same one the game-server client's
    // IsConnectedNetwork answers. Nothing is queued while offline.
    static bool IsOnline();
    // If online: the analytics event with its one parameter, then an attribution event of that name with the map
    // {parameterName: parameterValue}.
    static void AnalyticsLogEvent(const std::string& name, const std::string& parameterName,
                                  const std::string& parameterValue);
    // If online: the analytics user property, then an attribution event of that name with the map
    // {value: the local time as "yyyy-MM-dd HH:mm:ss"}.
    static void AnalyticsUserProperty(const std::string& name, const std::string& value);
    // If online and the arguments are one of the first stages' or tutorials' milestones: the milestone's
    // "td_tutorial..." user property with the empty text.
    static void AnalyticsTutorialEvent(const std::string& type, const std::string& key, int value = 0);
    // The milestone's user property name, or empty when the arguments are none.
    static std::string TutorialUserProperty(const std::string& type, const std::string& runningStageKey,
                                            const std::string& key, int value);

    // The key of the stage being played. The stage manager sits above this class, so it reads through this seam:
    // by default the stored "LastCompletedStageKey" (which the stage manager writes on every stage change), else
    // the first stage row's key; the stage manager may install its own provider.
    static std::string RunningStageKey();
    static void SetRunningStageKeyProvider(std::function<std::string()> provider);

    static void Reset();
};

} // namespace Utils

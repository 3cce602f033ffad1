#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/render/AnimatorController.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What GetCurrentAnimatorStateInfo reports for one layer.
struct AnimatorStateInfo {
    std::string name;
    std::string layerName;
    std::string tag;
    // Grows past 1 as the state keeps playing, looping or not: the integer part counts the whole plays.
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    float speed = 1;

    // The short name ("Idle") or the layer-qualified one ("Base Layer.Idle").
    bool IsName(std::string_view stateName) const;
    bool IsTag(std::string_view stateTag) const { return tag == stateTag; }
};

enum class AnimatorUpdateMode {
    Normal,       // scaled time: a time scale of 0 holds the animation
    UnscaledTime, // for UI that animates while the game is paused
};
TINDLEBY_ENUM(AnimatorUpdateMode, Normal, UnscaledTime)

// Runs an AnimatorController: parameter values and, per layer, a current state and its normalised time.
//
// Animators update in the frame's animation phase (FrameHook::Animation: after Update and the task phase,
// before LateUpdate), all of them in the order they were enabled. So a Play, a CrossFade or a parameter set
// anywhere in Update or in a task takes effect in this frame's animation phase, and LateUpdate already reads
// the new state; set from LateUpdate on, it waits for the next frame's. Until then the state info still reads
// the old state, as on the platform.
//
// One update of a layer: enter the state requested by Play/CrossFade, if any; advance normalised time by
// delta * speed * state speed / length; then try the transitions (any-state ones first, then those of the
// current state, in file order). The first whose conditions all hold, and whose exit time has come, switches
// to its target at normalised time 0 and consumes the triggers it tested. One transition per layer per update.
//
// Disabling the animator (or its object) keeps nothing: it comes back in its default states with default
// parameter values, unless keepAnimatorStateOnDisable is set. Blends are not modelled headless, so a
// CrossFade switches as a Play does.
class Animator : public Component {
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    std::shared_ptr<const AnimatorController> controller; // may be swapped at any time: rebinds on next use
    float speed = 1;                                      // negative reads as 0
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    std::string_view TypeName() const override { return "Animator"; }
    static const FieldList<Animator>& Fields();

    void SetBool(std::string_view parameterName, bool value);
    void SetInteger(std::string_view parameterName, int value);
    void SetFloat(std::string_view parameterName, float value);
    void SetTrigger(std::string_view parameterName);
    void ResetTrigger(std::string_view parameterName);
    bool GetBool(std::string_view parameterName);
    int GetInteger(std::string_view parameterName);
    float GetFloat(std::string_view parameterName);
    bool HasParameter(std::string_view parameterName, AnimatorControllerParameterType type) const;
    // The controller's parameter declarations (empty without a controller).
    const std::vector<AnimatorControllerParameter>& Parameters() const;

    // layer -1 plays the first layer that has the state. kKeepTime starts a different state at 0 and leaves
    // the current one where it is; any other value is the normalised time to start at.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    // Back to the default parameter values and every layer's default state at time 0; drops pending requests.
    void Rebind();

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    int LayerCount() const;
    int GetLayerIndex(std::string_view layerName) const; // -1 when absent
    bool HasState(int layer, std::string_view stateName) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCallbacks() const override { return false; }

private:
    friend class AnimatorSystem;

    struct Value {
        float number = 0; // float parameters
        int integer = 0;
        bool flag = false; // bools and triggers
    };
    struct LayerState {
        int state = 0;
        float normalizedTime = 0;
        std::optional<int> requestedState;
        float requestedTime = kKeepTime;
    };

    void Advance(float deltaTime);
    void AdvanceLayer(size_t layerIndex, float deltaTime);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    // Rebinds when the controller changed since the last bind; false when there is none.
    bool EnsureBound();
    // A bool read also accepts a trigger, so a pending trigger can be inspected.
    Value* FindValue(std::string_view parameterName, AnimatorControllerParameterType type, const char* call,
                     bool acceptTrigger = false);
    void RequestState(std::string_view stateName, int layer, float normalizedTime, const char* call);

    // Held, not just compared, so a swapped controller can never reuse the old one's address unnoticed.
    std::shared_ptr<const AnimatorController> bound;
    std::vector<Value> values;
    std::vector<LayerState> layers;
    bool needsRebindOnEnable = false;
    bool warnedNoController = false; // once per animator: callers often set parameters every frame
};

} // namespace engine

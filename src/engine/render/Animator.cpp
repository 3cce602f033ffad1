/*
 * Runs animator controllers as plain state machines of parameters, states with a normalized time,
 * and transitions; no poses are produced. Enabled animators register with AnimatorSystem, whose
 * single hook calls Advance on them once a frame. Setters and state requests only store values;
 * the change of state happens in AdvanceLayer, so a caller sees it after the next step. The
 * controller can be swapped at any time, and EnsureBound, called first on these paths, rebuilds
 * values and layers to match it. The const queries read the controller directly and need no
 * binding.
 */
#include "engine/render/Animator.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The enabled animators, stepped from one animation hook that exists only while there is one to step.
class AnimatorSystem {
public:
    // Duplicates are not checked for, so each Add must be paired with a Remove; OnEnable and
    // OnDisable do this.
    static void Add(Animator* animator) {
        auto& s = S();
        s.animators.push_back(animator);
        if (s.hook == 0) {
            s.hook = Engine::AddHook(FrameHook::Animation, &AnimatorSystem::Run);
        }
    }

    static void Remove(Animator* animator) {
        auto& s = S();
        auto it = std::find(s.animators.begin(), s.animators.end(), animator);
        if (it == s.animators.end()) {
            return;
        }
        // Erasing during the loop would shift the later entries down and make Run skip one, so the
        // slot is only blanked.
        if (s.running) {
            *it = nullptr; // the loop in Run owns the compaction
        } else {
            s.animators.erase(it);
            DropHookIfIdle();
        }
    }

    // The engine's reset drops the hook itself.
    static void Reset() { S() = State{}; }

private:
    struct State {
        std::vector<Animator*> animators;
        uint64_t hook = 0;
        bool running = false;
    };
    static State& S() {
        static State state;
        return state;
    }

    static void Run() {
        auto& s = S();
        s.running = true;
        const float scaled = Time::DeltaTime();
        const float unscaled = Time::UnscaledDeltaTime();
        // Animators enabled during this loop are stepped from the next frame on.
        const size_t count = s.animators.size();
        // Entries are read by index because an Add during the loop can reallocate the vector; a
        // null entry was removed earlier in this pass.
        for (size_t i = 0; i < count; ++i) {
            if (Animator* animator = s.animators[i]) {
                animator->Advance(animator->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
            }
        }
        s.running = false;
        // Blanked slots go only once running is false again; the hook is then dropped if nobody is
        // left, even from inside its own call.
        std::erase(s.animators, nullptr);
        DropHookIfIdle();
    }

    static void DropHookIfIdle() {
        auto& s = S();
        if (s.animators.empty() && s.hook != 0) {
            Engine::RemoveHook(s.hook);
            s.hook = 0;
        }
    }
};

namespace {

const bool registered = Runtime::RegisterReset(
    "Animator", [] { AnimatorSystem::Reset(); }, Runtime::Phase::Engine);

const std::vector<AnimatorControllerParameter>& NoParameters() {
    static const std::vector<AnimatorControllerParameter> none;
    return none;
}

bool ExitTimeReached(bool loop, float exitTime, float before, float after) {
    // A looping state offers an exit below 1 once per loop, as it passes that point; otherwise the exit
    // stays open from the moment the state gets there.
    if (loop && exitTime < 1) {
        // With an exit at 0.75, a step from 1.7 to 1.8 moves the floor from 0 to 1 and opens the
        // exit for this frame only. A condition that turns true just after it waits for the next
        // loop.
        return std::floor(after - exitTime) > std::floor(before - exitTime);
    }
    return after >= exitTime;
}

} // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (stateName == name) {
        return true;
    }
    // Accepts "Base.Run" for state Run on layer Base: 4 + 1 + 3 characters. The length test comes
    // first, so the index of the dot is in range.
    return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
           stateName[layerName.size()] == '.' && stateName.ends_with(name);
}

void Animator::Awake() {
    EnsureBound();
}

void Animator::OnEnable() {
    // The reset waits for the next enable, so a disabled animator still reports its last state and
    // values. The option to keep them is read here, and so can be set while disabled.
    if (needsRebindOnEnable && !keepAnimatorStateOnDisable) {
        Rebind();
    }
    needsRebindOnEnable = false;
    AnimatorSystem::Add(this);
}

void Animator::OnDisable() {
    needsRebindOnEnable = true;
    AnimatorSystem::Remove(this);
}

bool Animator::EnsureBound() {
    // Comparing with the controller used last time catches a swap, including one to null, wherever
    // it was made. The warning flag is cleared so that a later loss of the controller is reported
    // again.
    if (controller != bound) {
        warnedNoController = false;
        Rebind();
    }
    return bound != nullptr;
}

// Starts over from the controller's defaults. values and layers run parallel to the controller's
// parameters and layers and are reached by the same indexes, so they must be rebuilt together.
// Pending state requests are lost.
void Animator::Rebind() {
    bound = controller;
    values.clear();
    layers.clear();
    if (!bound) {
        return;
    }
    for (const AnimatorControllerParameter& parameter : bound->Parameters()) {
        Value value;
        value.number = parameter.defaultFloat;
        value.integer = parameter.defaultInt;
        // A trigger starts unset whatever its default says, so binding alone never fires one.
        value.flag = parameter.type == AnimatorControllerParameterType::Trigger ? false : parameter.defaultBool;
        values.push_back(value);
    }
    for (const AnimatorControllerLayer& layer : bound->Layers()) {
        LayerState state;
        state.state = layer.defaultState;
        layers.push_back(state);
    }
}

// Shared lookup of the setters and getters; call is the name put in the log. The pointer goes into
// values and is good only until the next Rebind. A missing controller is logged once, but an
// unknown name or a wrong type on every call.
Animator::Value* Animator::FindValue(std::string_view parameterName, AnimatorControllerParameterType type,
                                     const char* call, bool acceptTrigger) {
    if (!EnsureBound()) {
        if (!warnedNoController) {
            warnedNoController = true;
            Log::Warning("Animator on '{}': {}(\"{}\") without a controller", Name(), call, parameterName);
        }
        return nullptr;
    }
    const int index = bound->FindParameter(parameterName);
    if (index >= 0) {
        const auto declared = bound->Parameters()[static_cast<size_t>(index)].type;
        if (declared == type || (acceptTrigger && declared == AnimatorControllerParameterType::Trigger)) {
            return &values[static_cast<size_t>(index)];
        }
    }
    Log::Warning("Animator on '{}': {}: controller '{}' has no {} parameter \"{}\"", Name(), call, bound->Name(),
                 ToString(type), parameterName);
    return nullptr;
}

void Animator::SetBool(std::string_view parameterName, bool value) {
    if (Value* v = FindValue(parameterName, AnimatorControllerParameterType::Bool, "SetBool")) {
        v->flag = value;
    }
}

void Animator::SetInteger(std::string_view parameterName, int value) {
    if (Value* v = FindValue(parameterName, AnimatorControllerParameterType::Int, "SetInteger")) {
        v->integer = value;
    }
}

void Animator::SetFloat(std::string_view parameterName, float value) {
    if (Value* v = FindValue(parameterName, AnimatorControllerParameterType::Float, "SetFloat")) {
        v->number = value;
    }
}

// The flag stays set until a transition that tests it is taken, ResetTrigger clears it or the
// animator is rebound, so a trigger set early is not lost.
void Animator::SetTrigger(std::string_view parameterName) {
    if (Value* v = FindValue(parameterName, AnimatorControllerParameterType::Trigger, "SetTrigger")) {
        v->flag = true;
    }
}

void Animator::ResetTrigger(std::string_view parameterName) {
    if (Value* v = FindValue(parameterName, AnimatorControllerParameterType::Trigger, "ResetTrigger")) {
        v->flag = false;
    }
}

bool Animator::GetBool(std::string_view parameterName) {
    // The last argument lets triggers be read as bools; SetBool does not pass it and so refuses
    // them.
    Value* v = FindValue(parameterName, AnimatorControllerParameterType::Bool, "GetBool", true);
    return v != nullptr && v->flag;
}

int Animator::GetInteger(std::string_view parameterName) {
    Value* v = FindValue(parameterName, AnimatorControllerParameterType::Int, "GetInteger");
    return v != nullptr ? v->integer : 0;
}

float Animator::GetFloat(std::string_view parameterName) {
    Value* v = FindValue(parameterName, AnimatorControllerParameterType::Float, "GetFloat");
    return v != nullptr ? v->number : 0;
}

bool Animator::HasParameter(std::string_view parameterName, AnimatorControllerParameterType type) const {
    if (!controller) {
        return false;
    }
    const int index = controller->FindParameter(parameterName);
    return index >= 0 && controller->Parameters()[static_cast<size_t>(index)].type == type;
}

const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
    return controller ? controller->Parameters() : NoParameters();
}

int Animator::LayerCount() const {
    return controller ? static_cast<int>(controller->Layers().size()) : 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < LayerCount(); ++i) {
        if (controller->Layers()[static_cast<size_t>(i)].name == layerName) {
            return i;
        }
    }
    return -1;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return layer >= 0 && layer < LayerCount() &&
           controller->Layers()[static_cast<size_t>(layer)].FindState(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    RequestState(stateName, layer, normalizedTime, "Play");
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    (void)normalizedTransitionDuration; // no blending without poses: the switch is immediate
    RequestState(stateName, layer, normalizedTimeOffset, "CrossFade");
}

// Queues the state for the next AdvanceLayer; a second request for the same layer before then
// replaces the first. Layer -1 searches the layers in order and takes the first that has the
// state.
void Animator::RequestState(std::string_view stateName, int layer, float normalizedTime, const char* call) {
    if (!EnsureBound()) {
        if (!warnedNoController) {
            warnedNoController = true;
            Log::Warning("Animator on '{}': {}(\"{}\") without a controller", Name(), call, stateName);
        }
        return;
    }
    const auto& controllerLayers = bound->Layers();
    if (layer >= static_cast<int>(controllerLayers.size()) || layer < -1) {
        Log::Warning("Animator on '{}': {}(\"{}\"): layer {} is out of range", Name(), call, stateName, layer);
        return;
    }
    const size_t first = layer < 0 ? 0 : static_cast<size_t>(layer);
    const size_t last = layer < 0 ? controllerLayers.size() : first + 1;
    for (size_t i = first; i < last; ++i) {
        // The name is tried whole first, so a state whose own name contains a dot wins over the
        // split form.
        int state = controllerLayers[i].FindState(stateName);
        // "Layer.State" names a state the way the state info reports it.
        if (state < 0 && stateName.size() > controllerLayers[i].name.size() + 1 &&
            stateName.starts_with(controllerLayers[i].name) && stateName[controllerLayers[i].name.size()] == '.') {
            state = controllerLayers[i].FindState(stateName.substr(controllerLayers[i].name.size() + 1));
        }
        if (state >= 0) {
            layers[i].requestedState = state;
            layers[i].requestedTime = normalizedTime;
            return;
        }
    }
    Log::Warning("Animator on '{}': {}: controller '{}' has no state \"{}\"{}", Name(), call, bound->Name(), stateName,
                 layer < 0 ? std::string() : fmt::format(" in layer {}", layer));
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    if (!EnsureBound()) {
        return {};
    }
    if (layer < 0 || layer >= static_cast<int>(layers.size())) {
        Log::Warning("Animator on '{}': GetCurrentAnimatorStateInfo: layer {} is out of range", Name(), layer);
        return {};
    }
    const AnimatorControllerLayer& definition = bound->Layers()[static_cast<size_t>(layer)];
    const LayerState& current = layers[static_cast<size_t>(layer)];
    const AnimatorState& state = definition.states[static_cast<size_t>(current.state)];
    AnimatorStateInfo info;
    info.name = state.name;
    info.layerName = definition.name;
    info.tag = state.tag;
    info.normalizedTime = current.normalizedTime;
    info.length = state.length;
    info.loop = state.loop;
    info.speed = state.speed;
    return info;
}

void Animator::Advance(float deltaTime) {
    if (!EnsureBound()) {
        return;
    }
    // A negative speed counts as 0: time stands still, but requests and transitions are still
    // handled.
    const float scaled = deltaTime * std::max(speed, 0.0f);
    for (size_t i = 0; i < layers.size(); ++i) {
        AdvanceLayer(i, scaled);
    }
}

// One step of a layer: apply a pending request, move the time on, then take at most one
// transition. values is shared by the layers, so a trigger used up by one layer is gone for the
// later ones in the same frame.
void Animator::AdvanceLayer(size_t layerIndex, float deltaTime) {
    const AnimatorControllerLayer& definition = bound->Layers()[layerIndex];
    LayerState& current = layers[layerIndex];
    if (current.requestedState) {
        const int target = *current.requestedState;
        // A time that is not finite sets no position: the state already playing carries on where
        // it is, another starts at 0.
        if (std::isfinite(current.requestedTime)) {
            current.normalizedTime = current.requestedTime;
        } else if (target != current.state) {
            current.normalizedTime = 0;
        }
        current.state = target;
        current.requestedState.reset();
    }

    const AnimatorState& state = definition.states[static_cast<size_t>(current.state)];
    const float before = current.normalizedTime;
    // Counted in lengths of the state and not wrapped, since the exit test needs the loop count:
    // 0.1 s at speed 2 in a state of 0.5 s adds 0.4. The length must not be 0.
    current.normalizedTime += deltaTime * state.speed / state.length;
    const float after = current.normalizedTime;

    // The first match in list order wins, so the order of transitions is their priority.
    for (const AnimatorTransition& transition : definition.transitions) {
        const bool fromAny = transition.from == AnimatorTransition::kAnyState;
        if (!fromAny && transition.from != current.state) {
            continue;
        }
        // Without this, an any-state transition whose condition stays true could restart its own
        // target every frame.
        if (fromAny && !transition.canTransitionToSelf && transition.to == current.state) {
            continue;
        }
        if (transition.hasExitTime && !ExitTimeReached(state.loop, transition.exitTime, before, after)) {
            continue;
        }
        if (!ConditionsHold(transition)) {
            continue;
        }
        // Triggers are cleared only after every condition has held, so a transition that fails on
        // another condition does not use them up.
        for (const AnimatorCondition& condition : transition.conditions) {
            const auto& parameter = bound->Parameters()[static_cast<size_t>(condition.parameter)];
            if (parameter.type == AnimatorControllerParameterType::Trigger) {
                values[static_cast<size_t>(condition.parameter)].flag = false;
            }
        }
        current.state = transition.to;
        current.normalizedTime = 0;
        return;
    }
}

// All conditions must hold, and a transition without any passes, which lets one depend on its exit
// time alone.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        const auto& parameter = bound->Parameters()[static_cast<size_t>(condition.parameter)];
        const Value& value = values[static_cast<size_t>(condition.parameter)];
        // Double holds every int exactly, so a large count still compares right against its threshold.
        const double number = parameter.type == AnimatorControllerParameterType::Int
                                  ? static_cast<double>(value.integer)
                                  : static_cast<double>(value.number);
        // A count of 16777217 is greater than a threshold of 16777216 here; as a float it would
        // round to the threshold and compare equal.
        const double threshold = condition.threshold;
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = value.flag;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !value.flag;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = number == threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = number != threshold;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

const FieldList<Animator>& Animator::Fields() {
    static const auto list = FieldList<Animator>()
                                 .Add("controller", &Animator::controller)
                                 .Add("speed", &Animator::speed)
                                 .Add("updateMode", &Animator::updateMode)
                                 .Add("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
    return list;
}

} // namespace engine

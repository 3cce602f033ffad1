#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If/IfNot read bools and triggers; the comparisons read ints and floats.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = 0; // index into the controller's parameters
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    float length = 1; // seconds at speed 1
    bool loop = false;
    float speed = 1;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState; // state index in the layer
    int to = 0;
    std::vector<AnimatorCondition> conditions; // all must hold
    bool hasExitTime = false;
    float exitTime = 1;              // normalised time of the source state
    bool canTransitionToSelf = true; // any-state transitions only
};

struct AnimatorControllerLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    // Any-state transitions first, then the others, each group in file order: the order they are tried in.
    std::vector<AnimatorTransition> transitions;

    int FindState(std::string_view stateName) const; // -1 when absent
};

// An animator state machine as authored in a ".anim.json" file:
//
//   { "parameters": [ {"name": "Speed", "type": "Float", "default": 0}, {"name": "Hit", "type": "Trigger"} ],
//     "layers": [ { "name": "Base Layer", "defaultState": "Idle",
//                   "states": [ {"name": "Idle", "tag": "", "length": 1, "loop": true, "speed": 1} ],
//                   "transitions": [ {"from": "Idle" or "Any State", "to": "Walk",
//                                     "conditions": [ {"parameter": "Speed", "mode": "Greater", "threshold": 0.1} ],
//                                     "hasExitTime": false, "exitTime": 0.9, "canTransitionToSelf": true} ] } ] }
//
// Types are Bool, Int, Float, Trigger; modes If, IfNot, Greater, Less, Equals, NotEqual. "tag", "loop" (false),
// "speed" (1), "length" (1), "default" and the transition flags may be left out; "defaultState" falls back to
// the first state. "exitTime" given without "hasExitTime" turns it on.
class AnimatorController {
public:
    // Null, with a log line naming the controller and the place of the fault, when the text is not a valid
    // controller. A transition without conditions or exit time would fire every frame, so it is refused too.
    static std::shared_ptr<AnimatorController> Parse(std::string name, std::string_view jsonText);

    const std::string& Name() const { return name; }
    const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters; }
    const std::vector<AnimatorControllerLayer>& Layers() const { return layers; }
    // Index of the parameter of that name, whatever its type; -1 when absent.
    int FindParameter(std::string_view parameterName) const;

private:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::unordered_map<std::string, int> parameterIndex;
};

std::string_view ToString(AnimatorControllerParameterType type);

} // namespace engine

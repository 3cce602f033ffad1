/*
 * Turns the JSON description of an animation state machine into an AnimatorController, checking it
 * as it goes. Parse walks the tree from the top: parameters first, then each layer's states, its
 * default state, its transitions and their conditions. That order matters, because names are
 * resolved to vector indices as they are read and a name can only be found once its owner is
 * stored. The Require and Optional helpers check one key each and report a bad value through Fail,
 * which unwinds to Parse. The caller gets either a complete controller or null, never a
 * half-filled one.
 */
#include "engine/render/AnimatorController.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Thrown inside Parse only, so a fault deep in the tree unwinds to one log line; never leaves this file.
struct ParseFault {
    // Path to the faulty element, built up while descending, such as
    // "layers[0].transitions[2].conditions[1]", or "root" for the top level.
    std::string where;
    std::string what;
};

// Being noreturn, it lets callers go on after a failed check without an else: code below a Fail
// may rely on the condition it tested.
[[noreturn]] void Fail(std::string where, std::string what) {
    throw ParseFault{std::move(where), std::move(what)};
}

// Returns a pointer into the tree, valid only while the parsed root lives. A key holding an
// explicit JSON null counts as present, so it fails the caller's type check instead of taking the
// fallback.
const json* Find(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string RequireString(const json& object, const char* key, const std::string& where) {
    const json* value = Find(object, key);
    // The type test must come before get_ref, which throws json's own exception on a mismatch and
    // would lose the path in "where".
    if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().empty()) {
        Fail(where, fmt::format("\"{}\" must be a non-empty string", key));
    }
    return value->get<std::string>();
}

// The fallback applies only when the key is absent; a value of the wrong type is a fault. The
// other Optional readers follow the same rule.
std::string OptionalString(const json& object, const char* key, const std::string& where, std::string fallback) {
    const json* value = Find(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_string()) {
        Fail(where, fmt::format("\"{}\" must be a string", key));
    }
    return value->get<std::string>();
}

bool OptionalBool(const json& object, const char* key, const std::string& where, bool fallback) {
    const json* value = Find(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_boolean()) {
        Fail(where, fmt::format("\"{}\" must be true or false", key));
    }
    return value->get<bool>();
}

float OptionalNumber(const json& object, const char* key, const std::string& where, float fallback) {
    const json* value = Find(object, key);
    if (value == nullptr) {
        return fallback;
    }
    // The range is tested as a double, before narrowing: 1e39 is a valid double but lies beyond
    // the largest float, so it is refused instead of being converted. Whole numbers pass too, so 2
    // reads as 2.0.
    if (!value->is_number() || !(std::fabs(value->get<double>()) <= std::numeric_limits<float>::max())) {
        Fail(where, fmt::format("\"{}\" must be a number", key));
    }
    return value->get<float>();
}

const json& OptionalArray(const json& object, const char* key, const std::string& where) {
    // Static because the function returns a reference, which must outlive the call when the key is
    // missing.
    static const json kEmpty = json::array();
    const json* value = Find(object, key);
    if (value == nullptr) {
        return kEmpty;
    }
    if (!value->is_array()) {
        Fail(where, fmt::format("\"{}\" must be a list", key));
    }
    return *value;
}

// Compares without case or spaces, so "Any State", "anyState" and "ANYSTATE" all match. Only the
// space character is dropped; a tab or an underscore makes it an ordinary name.
bool IsAnyState(std::string_view text) {
    std::string folded;
    for (char c : text) {
        if (c != ' ') {
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which bytes of non-ASCII names can be where char is signed.
            folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return folded == "anystate";
}

// Matches against ToString's spelling, case included, so "bool" is unknown. A new type must be
// added both to this list and to ToString before files can use it.
std::optional<AnimatorControllerParameterType> ParseType(std::string_view text) {
    using T = AnimatorControllerParameterType;
    for (T type : {T::Float, T::Int, T::Bool, T::Trigger}) {
        if (text == ToString(type)) {
            return type;
        }
    }
    return std::nullopt;
}

std::optional<AnimatorConditionMode> ParseMode(std::string_view text) {
    using M = AnimatorConditionMode;
    static constexpr std::pair<std::string_view, M> kModes[] = {
        {"If", M::If},     {"IfNot", M::IfNot},   {"Greater", M::Greater},
        {"Less", M::Less}, {"Equals", M::Equals}, {"NotEqual", M::NotEqual},
    };
    for (const auto& [modeName, mode] : kModes) {
        if (text == modeName) {
            return mode;
        }
    }
    return std::nullopt;
}

// If and IfNot go with Bool and Trigger, the four comparisons with Int and Float. Both sides are
// reduced to a yes or no and must agree: Greater on a Bool gives flag true and isTest false, so it
// does not fit.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using T = AnimatorControllerParameterType;
    const bool flag = type == T::Bool || type == T::Trigger;
    const bool isTest = mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    return flag == isTest;
}

AnimatorControllerParameter ReadParameter(const json& item, const std::string& where) {
    if (!item.is_object()) {
        Fail(where, "must be an object");
    }
    AnimatorControllerParameter parameter;
    parameter.name = RequireString(item, "name", where);
    const std::string typeText = RequireString(item, "type", where);
    auto type = ParseType(typeText);
    if (!type) {
        Fail(where, fmt::format("unknown type \"{}\" (Bool, Int, Float or Trigger)", typeText));
    }
    parameter.type = *type;
    const json* value = Find(item, "default");
    // Without a default the parameter keeps the initial values of its struct. Past this point the
    // key exists, so the fallbacks passed below are never used.
    if (value == nullptr) {
        return parameter;
    }
    switch (parameter.type) {
        case AnimatorControllerParameterType::Float:
            parameter.defaultFloat = OptionalNumber(item, "default", where, 0);
            break;
        case AnimatorControllerParameterType::Int:
            // 3.0 is refused, since JSON numbers with a fraction part are stored as floating
            // point. The limits are compared in 64 bits before the cast: 3000000000 exceeds
            // 2147483647 and is a fault.
            if (!value->is_number_integer() || value->get<int64_t>() < std::numeric_limits<int>::min() ||
                value->get<int64_t>() > std::numeric_limits<int>::max()) {
                Fail(where, "\"default\" of an Int must be a whole number");
            }
            parameter.defaultInt = static_cast<int>(value->get<int64_t>());
            break;
        case AnimatorControllerParameterType::Bool:
        case AnimatorControllerParameterType::Trigger:
            parameter.defaultBool = OptionalBool(item, "default", where, false);
            break;
    }
    return parameter;
}

AnimatorState ReadState(const json& item, const std::string& where) {
    if (!item.is_object()) {
        Fail(where, "must be an object");
    }
    AnimatorState state;
    state.name = RequireString(item, "name", where);
    state.tag = OptionalString(item, "tag", where, "");
    state.length = OptionalNumber(item, "length", where, 1);
    // Playback divides by the length, so zero cannot be let through. The test sees the narrowed
    // float: 1e-50 has already become 0 here and is refused.
    if (state.length <= 0) {
        Fail(where, "\"length\" must be above 0 seconds");
    }
    state.loop = OptionalBool(item, "loop", where, false);
    state.speed = OptionalNumber(item, "speed", where, 1);
    return state;
}

} // namespace

// These spellings are also what ParseType accepts, so changing one changes the file format.
std::string_view ToString(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        case AnimatorControllerParameterType::Trigger:
            return "Trigger";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// A linear, case-sensitive search. The index it returns is what defaultState and the transitions
// store, so states must not be reordered after Parse.
int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the position in the parameters vector, or -1 when the name is not declared.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    auto it = parameterIndex.find(std::string(parameterName));
    return it == parameterIndex.end() ? -1 : it->second;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string name, std::string_view jsonText) {
    // With the last argument false, malformed text yields a discarded value instead of an
    // exception, which is why this can stand outside the try.
    const json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("AnimatorController '{}': not a JSON object", name);
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    // Copied, not moved, because the error logs below still print name.
    controller->name = name;
    try {
        const json& parameterList = OptionalArray(root, "parameters", "root");
        for (size_t i = 0; i < parameterList.size(); ++i) {
            const std::string where = fmt::format("parameters[{}]", i);
            AnimatorControllerParameter parameter = ReadParameter(parameterList[i], where);
            if (controller->parameterIndex.contains(parameter.name)) {
                Fail(where, fmt::format("parameter \"{}\" is declared twice", parameter.name));
            }
            // The size before the push is the index the parameter is about to get: the third one
            // is stored as 2. This must precede the push, which moves the name away.
            controller->parameterIndex.emplace(parameter.name, static_cast<int>(controller->parameters.size()));
            controller->parameters.push_back(std::move(parameter));
        }

        const json& layerList = OptionalArray(root, "layers", "root");
        // A missing "layers" key and an empty list both end here, as OptionalArray returns an
        // empty array for the first.
        if (layerList.empty()) {
            Fail("root", "needs at least one layer");
        }
        for (size_t l = 0; l < layerList.size(); ++l) {
            const std::string layerWhere = fmt::format("layers[{}]", l);
            const json& item = layerList[l];
            if (!item.is_object()) {
                Fail(layerWhere, "must be an object");
            }
            AnimatorControllerLayer layer;
            layer.name = RequireString(item, "name", layerWhere);

            const json& stateList = OptionalArray(item, "states", layerWhere);
            if (stateList.empty()) {
                Fail(layerWhere, "needs at least one state");
            }
            for (size_t s = 0; s < stateList.size(); ++s) {
                const std::string where = fmt::format("{}.states[{}]", layerWhere, s);
                AnimatorState state = ReadState(stateList[s], where);
                if (IsAnyState(state.name)) {
                    Fail(where, fmt::format("\"{}\" is reserved for any-state transitions", state.name));
                }
                if (layer.FindState(state.name) >= 0) {
                    Fail(where, fmt::format("state \"{}\" is declared twice", state.name));
                }
                layer.states.push_back(std::move(state));
            }

            // The first state is the fallback; states[0] exists because an empty list has already
            // failed.
            const std::string defaultName = OptionalString(item, "defaultState", layerWhere, layer.states[0].name);
            layer.defaultState = layer.FindState(defaultName);
            if (layer.defaultState < 0) {
                Fail(layerWhere, fmt::format("default state \"{}\" is not one of its states", defaultName));
            }

            const json& transitionList = OptionalArray(item, "transitions", layerWhere);
            for (size_t t = 0; t < transitionList.size(); ++t) {
                const std::string where = fmt::format("{}.transitions[{}]", layerWhere, t);
                const json& entry = transitionList[t];
                if (!entry.is_object()) {
                    Fail(where, "must be an object");
                }
                AnimatorTransition transition;
                const std::string fromName = RequireString(entry, "from", where);
                // Any-state transitions skip the lookup and leave "from" at its initial value. The
                // name cannot clash with a real state, since the loop above refuses it.
                if (!IsAnyState(fromName)) {
                    transition.from = layer.FindState(fromName);
                    if (transition.from < 0) {
                        Fail(where, fmt::format("unknown state \"{}\"", fromName));
                    }
                }
                const std::string toName = RequireString(entry, "to", where);
                // There is no any-state case for the target, so "Any State" here fails as an
                // unknown state.
                transition.to = layer.FindState(toName);
                if (transition.to < 0) {
                    Fail(where, fmt::format("unknown state \"{}\"", toName));
                }
                // Giving an exitTime is enough to switch it on: 0.75 alone means true and 0.75.
                // "hasExitTime": true alone means an exit time of 1, one full play. An explicit
                // false wins over a given exitTime, which is still checked.
                transition.hasExitTime = OptionalBool(entry, "hasExitTime", where, Find(entry, "exitTime") != nullptr);
                transition.exitTime = OptionalNumber(entry, "exitTime", where, 1);
                if (transition.exitTime < 0) {
                    Fail(where, "\"exitTime\" must not be negative");
                }
                transition.canTransitionToSelf = OptionalBool(entry, "canTransitionToSelf", where, true);

                const json& conditionList = OptionalArray(entry, "conditions", where);
                for (size_t c = 0; c < conditionList.size(); ++c) {
                    const std::string conditionWhere = fmt::format("{}.conditions[{}]", where, c);
                    const json& conditionItem = conditionList[c];
                    if (!conditionItem.is_object()) {
                        Fail(conditionWhere, "must be an object");
                    }
                    AnimatorCondition condition;
                    const std::string parameterName = RequireString(conditionItem, "parameter", conditionWhere);
                    // Stored as an index, so testing a condition needs no lookup by name.
                    condition.parameter = controller->FindParameter(parameterName);
                    if (condition.parameter < 0) {
                        Fail(conditionWhere, fmt::format("unknown parameter \"{}\"", parameterName));
                    }
                    const std::string modeText = RequireString(conditionItem, "mode", conditionWhere);
                    auto mode = ParseMode(modeText);
                    if (!mode) {
                        Fail(conditionWhere, fmt::format("unknown mode \"{}\"", modeText));
                    }
                    const auto type = controller->parameters[static_cast<size_t>(condition.parameter)].type;
                    if (!ModeFits(*mode, type)) {
                        Fail(conditionWhere, fmt::format("mode {} does not apply to {} parameter \"{}\"", modeText,
                                                         ToString(type), parameterName));
                    }
                    condition.mode = *mode;
                    // Read for every mode, so a threshold that is not a number is a fault even
                    // beside If or IfNot.
                    condition.threshold = OptionalNumber(conditionItem, "threshold", conditionWhere, 0);
                    transition.conditions.push_back(condition);
                }
                if (transition.conditions.empty() && !transition.hasExitTime) {
                    Fail(where, "has neither conditions nor an exit time, so it would fire every frame");
                }
                layer.transitions.push_back(std::move(transition));
            }
            // Puts any-state transitions first while keeping file order within both groups, the
            // order in which an Animator tries them. For example Idle to Run, any to Hit, Run to
            // Idle, any to Die becomes any to Hit, any to Die, Idle to Run, Run to Idle. From here
            // on, positions may differ from the transitions[t] of error messages.
            std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                                  [](const AnimatorTransition& t) { return t.from == AnimatorTransition::kAnyState; });

            // Compares with the layers stored so far, so it must run before the push, or the layer
            // would match itself. State names, by contrast, may repeat across layers.
            for (const AnimatorControllerLayer& other : controller->layers) {
                if (other.name == layer.name) {
                    Fail(layerWhere, fmt::format("layer \"{}\" is declared twice", layer.name));
                }
            }
            controller->layers.push_back(std::move(layer));
        }
    } catch (const ParseFault& fault) {
        Log::Error("AnimatorController '{}': {}: {}", name, fault.where, fault.what);
        return nullptr;
    } catch (const json::exception& error) {
        // A number out of range for its type, for one.
        Log::Error("AnimatorController '{}': {}", name, error.what());
        return nullptr;
    }
    return controller;
}

} // namespace engine

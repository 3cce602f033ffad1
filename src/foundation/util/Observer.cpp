/*
 * Holds one value and one listener list per progress channel, and decides whether a table's
 * trigger row is met. Setting or increasing a value stores it first and then calls the channel's
 * listeners. IsActive takes two paths: stage enter and complete, tutorial, uniform and equipment
 * triggers ask a source function registered from outside, while the other channels compare their
 * stored value with the row's number. Everything lives in one static State, so a source must be
 * set before its triggers can hold.
 */
#include "foundation/util/Observer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// A channel enters the map on first touch, with value 0. The four functions are empty until their
// setter is called, and IsActive tests for that before using one.
struct State {
    // Node-based, so a listener that touches another channel never moves the one being called.
    std::map<ObserveType, Observer::ObserveData> channels;
    std::function<std::optional<std::string>()> runningStageKey;
    std::function<std::vector<std::string>()> availableTutorialKeys;
    std::function<int()> ownedUniformCount;
    std::function<std::vector<Observer::EquipmentProgress>()> ownedEquipment;
};

// Built on first use, so static initialisers in other files can reach it whatever the load order.
State& Current() {
    static State state;
    return state;
}

// The variable exists for the registration its initialiser makes. This reset swaps in a new State,
// which drops the sources as well as the channels, so each source has to be set again afterwards;
// Observer::Reset keeps them.
const bool registered = engine::Runtime::RegisterReset("Observer", [] { Current() = State{}; });

std::string_view Name(ObserveType type) {
    std::string_view name = engine::EnumToName(type);
    return name.empty() ? std::string_view("unknown channel") : name;
}

bool MissingSource(ObserveType type, std::string_view what) {
    engine::Log::Error("Observer: IsActive({}) needs {}, and nothing reports it yet", Name(type), what);
    return false;
}

// Reads the first text only. An empty result has been logged already, so IsActive just answers
// false.
std::optional<float> FloatTrigger(ObserveType type, const std::vector<std::string>& texts) {
    if (texts.empty()) {
        engine::Log::Error("Observer: IsActive({}) has no trigger value", Name(type));
        return std::nullopt;
    }
    std::optional<float> number = engine::Format::TryParseFloat(texts.front());
    if (!number) {
        engine::Log::Error("Observer: IsActive({}) trigger value '{}' is not a number", Name(type), texts.front());
    }
    return number;
}

std::optional<int> IntTrigger(ObserveType type, const std::vector<std::string>& texts) {
    if (texts.empty()) {
        engine::Log::Error("Observer: IsActive({}) has no trigger value", Name(type));
        return std::nullopt;
    }
    std::optional<int> number = engine::Format::TryParseInt(texts.front());
    if (!number) {
        engine::Log::Error("Observer: IsActive({}) trigger value '{}' is not a whole number", Name(type),
                           texts.front());
    }
    return number;
}

// Touching a channel makes it, empty.
Observer::ObserveData& Channel(ObserveType type) {
    return Current().channels[type];
}

} // namespace

float Observer::GetValue(ObserveType type) {
    return Channel(type).value;
}

void Observer::SetValue(ObserveType type, float value) {
    ObserveData& data = Channel(type);
    data.value = value;
    // Nothing may use data after Invoke: a listener can call Reset, which destroys the channel it
    // refers to.
    data.onChangedData.Invoke(value);
}

void Observer::IncreaseValue(ObserveType type) {
    ObserveData& data = Channel(type);
    data.value += 1;
    data.onChangedData.Invoke(data.value);
}

void Observer::AddListener(ObserveType type, std::function<void(float)> listener) {
    if (listener) {
        Channel(type).onChangedData.Add(std::move(listener));
    }
}

void Observer::AddListener(ObserveType type, const engine::Object* owner, std::function<void(float)> listener) {
    if (listener) {
        Channel(type).onChangedData.Add(owner, std::move(listener));
    }
}

void Observer::InvokeEvent(ObserveType type) {
    Channel(type).onChangedData.Invoke(0);
}

// WatchAds is not in the list, so its value carries over from stage to stage.
void Observer::OnChangeStage() {
    for (ObserveType type : {ObserveType::ReceiveProductCount, ObserveType::LevelUpProductCount,
                             ObserveType::StageCompleteRate, ObserveType::UpgradeStore}) {
        Channel(type).value = 0;
    }
}

void Observer::Reset() {
    Current().channels.clear();
}

bool Observer::IsActive(ObserveType type, const std::vector<std::string>& values) {
    std::vector<std::string> texts;
    // Dropping empty texts moves later ones forward: {"", "5"} becomes {"5"}, so the positions
    // used below count filled texts only.
    std::copy_if(values.begin(), values.end(), std::back_inserter(texts),
                 [](const std::string& text) { return !text.empty(); });
    const State& state = Current();

    switch (type) {
        case ObserveType::StageEnter:
        case ObserveType::StageComplete: {
            if (!state.runningStageKey) {
                return MissingSource(type, "the running stage");
            }
            const std::optional<std::string> stageKey = state.runningStageKey();
            // One matching text is enough; no running stage, or no texts, answers false.
            return stageKey && std::find(texts.begin(), texts.end(), *stageKey) != texts.end();
        }
        case ObserveType::TutorialComplete: {
            if (texts.empty()) {
                engine::Log::Error("Observer: IsActive({}) names no tutorial", Name(type));
                return false;
            }
            if (!state.availableTutorialKeys) {
                return MissingSource(type, "the tutorial list");
            }
            const std::vector<std::string> available = state.availableTutorialKeys();
            // Complete here means not in the available list, so a key that was never listed also
            // counts as complete.
            return std::find(available.begin(), available.end(), texts.front()) == available.end();
        }
        case ObserveType::UniformCount: {
            const std::optional<int> needed = IntTrigger(type, texts);
            if (!needed) {
                return false;
            }
            if (!state.ownedUniformCount) {
                return MissingSource(type, "the owned uniforms");
            }
            return state.ownedUniformCount() >= *needed;
        }
        case ObserveType::UpgradeEquipment: {
            if (texts.size() < 2) {
                engine::Log::Error("Observer: IsActive({}) needs a grade and an upgrade count", Name(type));
                return false;
            }
            if (!state.ownedEquipment) {
                return MissingSource(type, "the owned equipment");
            }
            const std::vector<EquipmentProgress> pieces = state.ownedEquipment();
            // A single piece must match both texts exactly: with {"Common", "3"} a Common piece at
            // 3 holds, one at 4 does not.
            return std::any_of(pieces.begin(), pieces.end(), [&](const EquipmentProgress& piece) {
                return engine::EnumToName(piece.grade) == texts[0] && std::to_string(piece.upgradeCount) == texts[1];
            });
        }
        case ObserveType::ReceiveProductCount:
        case ObserveType::LevelUpProductCount:
        case ObserveType::StageCompleteRate:
        case ObserveType::UpgradeStore:
        case ObserveType::WatchAds:
            break;
    }
    // Reaching the number is enough: a row of "10" holds at 10 and at 12. An untouched channel
    // reads 0.
    const std::optional<float> needed = FloatTrigger(type, texts);
    return needed && GetValue(type) >= *needed;
}

// An empty function takes the source away again, and IsActive then logs and answers false.
void Observer::SetRunningStageKeySource(std::function<std::optional<std::string>()> source) {
    Current().runningStageKey = std::move(source);
}

void Observer::SetAvailableTutorialKeysSource(std::function<std::vector<std::string>()> source) {
    Current().availableTutorialKeys = std::move(source);
}

void Observer::SetOwnedUniformCountSource(std::function<int()> source) {
    Current().ownedUniformCount = std::move(source);
}

void Observer::SetOwnedEquipmentSource(std::function<std::vector<EquipmentProgress>()> source) {
    Current().ownedEquipment = std::move(source);
}

/*
 * Keeps one process-wide list of named layers, where a layer's index is the value that draw order
 * compares and its id is a counter value that later inserts leave alone. Lookups by name share
 * FindLayer, a linear search. The built-in pair is in place from the first access, so no explicit
 * Initialize is needed before use.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <set>

namespace engine {
namespace {

struct Layer {
    std::string name;
    int id;
};

struct SortingLayerState {
    std::vector<Layer> layers; // bottom to top
    int nextId = 0;
    std::set<std::string, std::less<>> warned;
};

SortingLayerState& S() {
    static SortingLayerState state = [] {
        SortingLayerState s;
        s.layers = {{std::string(SortingLayers::kDefault), 0}, {std::string(SortingLayers::kTop), 1}};
        s.nextId = 2;
        return s;
    }();
    return state;
}

// A reset drops added layers and the memory of warned names, so neither carries over into what
// runs next.
const bool registered = Runtime::RegisterReset(
    "SortingLayers", [] { SortingLayers::Initialize(); }, Runtime::Phase::Engine);

// The pointer leads into the vector, so it holds only until the next Add or Initialize;
// GetLayerValueFromName subtracts the vector's start from it to get the position.
const Layer* FindLayer(std::string_view name) {
    auto& layers = S().layers;
    auto it = std::find_if(layers.begin(), layers.end(), [&](const Layer& l) { return l.name == name; });
    return it != layers.end() ? &*it : nullptr;
}

} // namespace

void SortingLayers::Initialize() {
    auto& s = S();
    s.layers = {{std::string(kDefault), 0}, {std::string(kTop), 1}};
    s.nextId = 2;
    s.warned.clear();
}

int SortingLayers::Add(std::string name, int position) {
    if (name.empty()) {
        Log::Error("A sorting layer needs a name");
        return -1;
    }
    if (const Layer* existing = FindLayer(name)) {
        return existing->id;
    }
    auto& s = S();
    int count = static_cast<int>(s.layers.size());
    // With only the built-in pair, position 1 puts the new layer between them with id 2 and moves
    // "Top" to value 2, its id still 1; -1 or 5 becomes 2, the end.
    int at = position < 0 || position > count ? count : position;
    s.layers.insert(s.layers.begin() + at, Layer{std::move(name), s.nextId});
    return s.nextId++;
}

bool SortingLayers::Exists(std::string_view name) {
    return FindLayer(name) != nullptr;
}

int SortingLayers::NameToId(std::string_view name) {
    const Layer* layer = FindLayer(name);
    return layer != nullptr ? layer->id : -1;
}

std::string SortingLayers::IdToName(int id) {
    for (const Layer& layer : S().layers) {
        if (layer.id == id) {
            return layer.name;
        }
    }
    return {};
}

int SortingLayers::GetLayerValueFromName(std::string_view name) {
    if (const Layer* layer = FindLayer(name)) {
        return static_cast<int>(layer - S().layers.data());
    }
    // Draw order asks every frame; one line per bad name is enough to find it.
    if (S().warned.insert(std::string(name)).second) {
        Log::Warning("Unknown sorting layer '{}'; drawing it on '{}'", name, kDefault);
    }
    // "Default" cannot be removed, so it is always found.
    return static_cast<int>(FindLayer(kDefault) - S().layers.data());
}

std::vector<std::string> SortingLayers::Names() {
    std::vector<std::string> out;
    for (const Layer& layer : S().layers) {
        out.push_back(layer.name);
    }
    return out;
}

} // namespace engine

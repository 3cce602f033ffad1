/*
 * Keeps the table of 32 layer names and turns names into layer numbers and bit masks. Lookups scan
 * the table, and unnamed layers hold empty strings. A registered engine reset puts the two
 * built-in names back, so names set by the game must be set again after it.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <array>

namespace engine {
namespace {

using LayerNames = std::array<std::string, LayerMask::kLayerCount>;

LayerNames DefaultNames() {
    LayerNames names;
    names[0] = "Default";
    names[5] = "UI";
    return names;
}

LayerNames& Names() {
    // Built on first use, so code running during static initialization can already ask for a name.
    static LayerNames names = DefaultNames();
    return names;
}

const bool registered = Runtime::RegisterReset(
    "LayerMask", [] { LayerMask::Initialize(); }, Runtime::Phase::Engine);

} // namespace

void LayerMask::Initialize() {
    Names() = DefaultNames();
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("Layer {} for '{}' is outside 0..{}", layer, name, kLayerCount - 1);
        return false;
    }
    if (name.empty()) {
        Log::Error("Layer {} cannot take an empty name", layer);
        return false;
    }
    int holder = NameToLayer(name);
    // A layer may be given the name it already has.
    if (holder >= 0 && holder != layer) {
        Log::Error("Layer name '{}' already names layer {}", name, holder);
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed layer.
    if (name.empty()) {
        return -1;
    }
    const LayerNames& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return {};
    }
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned bits = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask: unknown layer '{}'", name);
            continue;
        }
        // Default and UI together give 1 | 32 = 33. The shift is unsigned so that layer 31 can set
        // the top bit.
        bits |= 1u << layer;
    }
    return static_cast<int>(bits);
}

} // namespace engine

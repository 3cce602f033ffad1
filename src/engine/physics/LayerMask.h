#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of object layers (GameObject::Layer, 0..31) as bits, plus the project's layer-name table.
// "Default" is layer 0 and "UI" layer 5; the game registers the rest at start-up.
struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int kEverything = ~0;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}   // NOLINT: masks and ints mix freely in game code
    constexpr operator int() const { return value; } // NOLINT

    // False for layers outside 0..31, so a bad layer never matches.
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }
    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << layer) : 0;
    }

    // Back to "Default" and "UI" only.
    static void Initialize();
    // Names a layer; a layer outside 0..31, an empty name or a name that another layer holds is logged and
    // refused. Renaming a layer is allowed.
    static bool SetLayerName(int layer, std::string name);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string LayerToName(int layer);
    // Unknown names are logged and add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names> static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
};

} // namespace engine

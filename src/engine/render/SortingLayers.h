#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The project's sorting layers, bottom to top. A layer has a fixed id (what a renderer could store) and a value,
// its position in the list, which is what draw order compares. "Default" (id 0) and "Top" above it always exist.
class SortingLayers {
public:
    static constexpr std::string_view kDefault = "Default";
    static constexpr std::string_view kTop = "Top";

    // Back to "Default" and "Top" only.
    static void Initialize();
    // Puts a new layer at position (0 = bottom; -1 or past the end = top) and returns its id. An existing name
    // keeps its place and id; an empty name is logged and gives -1.
    static int Add(std::string name, int position = -1);
    static bool Exists(std::string_view name);
    // -1 for an unknown name.
    static int NameToId(std::string_view name);
    // Empty for an unknown id.
    static std::string IdToName(int id);
    // Position bottom to top. An unknown name sorts as "Default" and is logged once per name.
    static int GetLayerValueFromName(std::string_view name);
    static std::vector<std::string> Names();
};

} // namespace engine

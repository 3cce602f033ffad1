#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A named look shared by the graphics that use it: the shader it stands for and its colour properties
// ("_BackgroundColor"). Graphics name their material (Image::materialName); headless runs only keep the data, the
// window backend reads the shader name.
class Material {
public:
    struct ColorProperty {
        std::string name;
        Color value;
    };

    std::string name;
    std::string shader;

    bool HasColor(std::string_view property) const;
    // Clear (all zeros) for a property the material does not have.
    Color GetColor(std::string_view property) const;
    // Adds the property when the material does not have it yet.
    void SetColor(std::string_view property, Color value);
    const std::vector<ColorProperty>& Colors() const { return colors; }

private:
    std::vector<ColorProperty> colors;
};

using MaterialPtr = std::shared_ptr<Material>;

// Reads the .mat.json form: {"name", "shader", "colors": {"_Color": "#RRGGBBAA" or [r, g, b, a]}}. Every field is
// optional; fallbackName names the material when the text does not. A colour that does not read is logged and
// skipped; text that is not a JSON object is logged and gives nullopt.
std::optional<Material> ParseMaterialJson(std::string_view fallbackName, std::string_view text);

} // namespace engine

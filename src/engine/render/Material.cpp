/*
 * Stores a material's colours as a flat list searched by exact name, and builds a material from
 * JSON text. Lookups walk the list from the front, and SetColor either overwrites the entry it
 * finds or appends one, so a name occurs once. The parser goes through SetColor as well, and a bad
 * field costs only that field, not the whole material.
 */
#include "engine/render/Material.h"

#include "engine/assets/MathCodecs.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

bool Material::HasColor(std::string_view property) const {
    return std::any_of(colors.begin(), colors.end(), [&](const ColorProperty& c) { return c.name == property; });
}

Color Material::GetColor(std::string_view property) const {
    for (const ColorProperty& color : colors) {
        if (color.name == property) {
            return color.value;
        }
    }
    return Color::Clear();
}

void Material::SetColor(std::string_view property, Color value) {
    for (ColorProperty& color : colors) {
        if (color.name == property) {
            color.value = value;
            return;
        }
    }
    colors.push_back({std::string(property), value});
}

std::optional<Material> ParseMaterialJson(std::string_view fallbackName, std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value. That is not an object
    // either, so it takes the same way out as a valid array or number.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("Material {}: the file is not a JSON object", fallbackName);
        return std::nullopt;
    }
    Material material;
    // Settled before the colours are read, because the messages below use it. A name of another
    // type counts as absent.
    material.name =
        json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>() : std::string(fallbackName);
    if (json.contains("shader") && json["shader"].is_string()) {
        material.shader = json["shader"].get<std::string>();
    }
    if (json.contains("colors")) {
        const nlohmann::json& colors = json["colors"];
        if (!colors.is_object()) {
            Log::Error("Material {}: \"colors\" is not an object of colour properties", material.name);
        } else {
            for (const auto& [property, value] : colors.items()) {
                // A fresh context for each property, so the error logged is about this colour
                // alone.
                ReadContext context{ReadOptions{}};
                Color color;
                // Reads into a local first; a failed read therefore leaves the material's list
                // untouched.
                if (FieldCodec<Color>::Read(value, color, context)) {
                    material.SetColor(property, color);
                } else {
                    Log::Error("Material {}: colour {} is skipped: {}", material.name, property, context.Error());
                }
            }
        }
    }
    return material;
}

} // namespace engine

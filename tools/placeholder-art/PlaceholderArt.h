#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Texture2D;
} // namespace engine

namespace tools {

// Writes simple pictures for the sprites the content names but has no picture of yet, so the window shows every
// kind of thing before its art exists. What each kind looks like comes from a list of families (families.json
// beside this file): a path pattern, a shape and its colours.
class PlaceholderArt {
public:
    enum class Shape { Floor, Wall, Station, Table, Chair, Figure, Product, Icon, Box };
    enum class Facing { Down, Up, Left, Right };

    struct Family {
        std::string match; // '*' stands for any text, the rest must be as written
        Shape shape = Shape::Box;
        std::string part; // figures: head, hair, body, arm, legs
        engine::Color color;
        engine::Color accent;
        int width = 64;
        int height = 64;
    };

    // Reads the families; nullopt with why filled when the text is not a list of good families.
    static std::optional<std::vector<Family>> ParseFamilies(std::string_view json, std::string& why);
    // The first family whose pattern matches the whole path; null when none does.
    static const Family* FamilyOf(const std::vector<Family>& families, std::string_view spritePath);
    static bool Matches(std::string_view pattern, std::string_view text);
    // Up, Left or Right when the path's last part says so (as a word: "Body_Left", "HeadUp"), else Down.
    static Facing FacingOf(std::string_view spritePath);

    // Sprite paths ("Sprites/...", without extension) that the content's JSON files name, sorted, each once.
    static std::vector<std::string> NamedSpritePaths(const std::string& contentDir);
    // The picture of a family at a size: flat shapes in its two colours on a clear background.
    static engine::Texture2D Draw(const Family& family, Facing facing, int width, int height);

    struct Written {
        std::vector<std::string> written; // sprite paths given a picture
        std::vector<std::string> problems;
    };
    // For every named sprite without a .png: the picture of its family at the size its .sprite.json gives (width
    // and height), else the family's. Existing pictures are never touched.
    static Written WriteMissing(const std::string& contentDir, const std::vector<Family>& families);
};

} // namespace tools

/*
 * Draws simple placeholder pictures for sprites that the content names but has no image for. A
 * JSON list of families maps path patterns to a shape, two colours and a size. WriteMissing
 * gathers sprite paths from the content's JSON files, picks the first matching family for each one
 * without a png, takes the size from a descriptor if there is one, and draws and saves the
 * picture. The facing is read from the sprite's name and changes how figures and chairs look.
 * Paths that match no family or cannot be saved are returned as problems while the rest go on.
 */
#include "PlaceholderArt.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace tools {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Texture2D;

constexpr std::string_view kSpritePrefix = "Sprites/";
// Upper limit in pixels for a side, applied to sizes in families and descriptors and again when
// the picture is created.
constexpr int kMaxSide = 2048;

// The match is exact, including case, so "Floor" is unknown. The caller turns an empty result into
// an error that names the shape.
std::optional<PlaceholderArt::Shape> ShapeOf(const std::string& name) {
    static const std::vector<std::pair<std::string, PlaceholderArt::Shape>> shapes{
        {"floor", PlaceholderArt::Shape::Floor},     {"wall", PlaceholderArt::Shape::Wall},
        {"station", PlaceholderArt::Shape::Station}, {"table", PlaceholderArt::Shape::Table},
        {"chair", PlaceholderArt::Shape::Chair},     {"figure", PlaceholderArt::Shape::Figure},
        {"product", PlaceholderArt::Shape::Product}, {"icon", PlaceholderArt::Shape::Icon},
        {"box", PlaceholderArt::Shape::Box}};
    for (const auto& [text, shape] : shapes) {
        if (text == name) {
            return shape;
        }
    }
    return std::nullopt;
}

// A small painter over a bottom-up picture, in pixels from the bottom-left.
class Canvas {
public:
    explicit Canvas(Texture2D& target) : picture(target) {}

    // Bounds are rounded outwards and cut to the picture, so a partly covered pixel is painted
    // whole: x from 1.2 to 3.1 fills columns 1, 2 and 3. Reversed bounds that leave no pixels
    // paint nothing. Pixels are replaced, not blended, so later shapes cover earlier ones.
    void Rect(float x0, float y0, float x1, float y1, Color c) {
        for (int y = Lo(y0); y < Hi(y1, picture.Height()); ++y) {
            for (int x = Lo(x0); x < Hi(x1, picture.Width()); ++x) {
                picture.SetPixel(x, y, c);
            }
        }
    }
    void Ellipse(float cx, float cy, float rx, float ry, Color c) {
        // Written as a negation so that a NaN radius is refused along with zero and negative ones.
        // Callers rely on this when they subtract a line width from a small radius.
        if (!(rx > 0 && ry > 0)) {
            return;
        }
        for (int y = Lo(cy - ry); y < Hi(cy + ry, picture.Height()); ++y) {
            for (int x = Lo(cx - rx); x < Hi(cx + rx, picture.Width()); ++x) {
                // The distance is measured from the pixel's centre, hence the half, and scaled by
                // the radius so that the edge lies at one.
                const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
                const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1) {
                    picture.SetPixel(x, y, c);
                }
            }
        }
    }
    // An outline of `width` pixels just inside the rectangle.
    void Frame(float x0, float y0, float x1, float y1, float width, Color c) {
        // Four strips that overlap at the corners, which is harmless because they share one
        // colour.
        Rect(x0, y0, x1, y0 + width, c);
        Rect(x0, y1 - width, x1, y1, c);
        Rect(x0, y0, x0 + width, y1, c);
        Rect(x1 - width, y0, x1, y1, c);
    }

private:
    static int Lo(float v) { return std::max(0, static_cast<int>(std::floor(v))); }
    static int Hi(float v, int limit) { return std::min(limit, static_cast<int>(std::ceil(v))); }
    Texture2D& picture;
};

// Draws one body part filling the whole picture, with coordinates as fractions of its size so that
// proportions hold at any resolution. The part name picks the branch, and an unknown or empty part
// is drawn as a torso.
void DrawFigure(Canvas& canvas, const PlaceholderArt::Family& family, PlaceholderArt::Facing facing, float w, float h) {
    using Facing = PlaceholderArt::Facing;
    const Color c = family.color;
    const Color a = family.accent;
    // Which side the figure looks to: -1 left, 1 right, 0 towards or away from the player.
    const float side = facing == Facing::Left ? -1.0f : facing == Facing::Right ? 1.0f : 0.0f;
    if (family.part == "head") {
        canvas.Ellipse(w / 2, h / 2, w * 0.42f, h * 0.42f, c);
        // Eyes show the facing: two when looking at the player, one shifted towards the side in
        // profile, none from behind.
        if (facing == Facing::Down) {
            canvas.Ellipse(w * 0.36f, h * 0.45f, w * 0.06f, h * 0.06f, a);
            canvas.Ellipse(w * 0.64f, h * 0.45f, w * 0.06f, h * 0.06f, a);
        } else if (facing != Facing::Up) {
            canvas.Ellipse(w / 2 + side * w * 0.22f, h * 0.45f, w * 0.06f, h * 0.06f, a);
        }
    } else if (family.part == "hair") {
        canvas.Ellipse(w / 2, h * 0.62f, w * 0.44f, h * 0.3f, c);
        if (facing == Facing::Up) {
            canvas.Ellipse(w / 2, h * 0.45f, w * 0.4f, h * 0.3f, c);
        } else if (facing != Facing::Down) {
            // In profile the hair hangs behind the head, opposite to the side looked to. Facing
            // left, side is -1 and the strip is centred at 0.92 of the width, on the right.
            canvas.Rect(w / 2 - side * w * 0.42f - w * 0.08f, h * 0.3f, w / 2 - side * w * 0.42f + w * 0.08f, h * 0.62f,
                        c);
        }
        canvas.Rect(w * 0.1f, h * 0.78f, w * 0.9f, h * 0.82f, a);
    } else if (family.part == "arm") {
        canvas.Rect(w * 0.2f, h * 0.2f, w * 0.8f, h, c);
        canvas.Ellipse(w / 2, h * 0.15f, w * 0.35f, h * 0.12f, a);
    } else if (family.part == "legs") {
        // Seen from the front or behind, the legs are parted by 0.16 of the width. In profile the
        // gap is zero and they meet in the middle.
        const float gap = side == 0 ? w * 0.08f : 0;
        canvas.Rect(w * 0.15f, h * 0.15f, w / 2 - gap, h, c);
        canvas.Rect(w / 2 + gap, h * 0.15f, w * 0.85f, h, c);
        // The feet shift by a twentieth of the width towards the side looked to, and stay centred
        // under the legs otherwise.
        canvas.Rect(w * 0.1f + side * w * 0.05f, 0, w * 0.45f + side * w * 0.05f, h * 0.18f, a);
        canvas.Rect(w * 0.55f + side * w * 0.05f, 0, w * 0.9f + side * w * 0.05f, h * 0.18f, a);
    } else {
        // The torso, with a stripe down the front, or on the side the figure looks to.
        canvas.Rect(w * 0.12f, 0, w * 0.88f, h * 0.9f, c);
        canvas.Ellipse(w / 2, h * 0.9f, w * 0.38f, h * 0.1f, c);
        if (facing == Facing::Down) {
            canvas.Rect(w * 0.44f, 0, w * 0.56f, h * 0.85f, a);
        } else if (facing != Facing::Up) {
            // Both positions keep the stripe inside the torso, which spans 0.12 to 0.88: the left
            // one covers 0.12 to 0.24 and the right one 0.76 to 0.88.
            const float x = side < 0 ? w * 0.12f : w * 0.76f;
            canvas.Rect(x, 0, x + w * 0.12f, h * 0.85f, a);
        }
    }
}

} // namespace

// A '*' stands for any run of characters, including none and including slashes, and the whole text
// must match. For "a*bc" against "abbc", the star first takes nothing and "b" matches, then "c"
// fails on the second "b". The star is widened by one character, and "bc" matches the rest.
bool PlaceholderArt::Matches(std::string_view pattern, std::string_view text) {
    // Iterative glob with backtracking to the last '*'.
    size_t p = 0;
    size_t t = 0;
    size_t star = std::string_view::npos;
    size_t resume = 0;
    while (t < text.size()) {
        // Tested before the literal comparison, so a '*' in the pattern is a wildcard even where
        // the text holds a '*' too.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star swallows one more character and matching restarts just
            // after it. Earlier stars need no second try, as a later one can absorb whatever they
            // could.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, so whatever pattern remains must be stars that match nothing.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// All or nothing: the first bad entry fills why with its index and the whole list is refused. On
// success why is left as it was.
std::optional<std::vector<PlaceholderArt::Family>> PlaceholderArt::ParseFamilies(std::string_view json,
                                                                                 std::string& why) {
    // Exceptions are turned off, so broken JSON gives a discarded value. That is not an object and
    // fails the check below like any other wrong root.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (!root.is_object() || !root.contains("families") || !root["families"].is_array()) {
        why = "not an object with a \"families\" list";
        return std::nullopt;
    }
    std::vector<Family> families;
    for (size_t i = 0; i < root["families"].size(); ++i) {
        const nlohmann::json& entry = root["families"][i];
        const std::string where = "family " + std::to_string(i);
        if (!entry.is_object() || !entry.contains("match") || !entry["match"].is_string() || !entry.contains("shape") ||
            !entry["shape"].is_string()) {
            why = where + ": needs a text \"match\" and \"shape\"";
            return std::nullopt;
        }
        Family family;
        family.match = entry["match"].get<std::string>();
        std::optional<Shape> shape = ShapeOf(entry["shape"].get<std::string>());
        if (!shape) {
            why = where + ": unknown shape " + entry["shape"].get<std::string>();
            return std::nullopt;
        }
        family.shape = *shape;
        // The part is optional, and a value that is not text is ignored instead of reported.
        if (entry.contains("part") && entry["part"].is_string()) {
            family.part = entry["part"].get<std::string>();
        }
        // Both colours go through the same checks, with the pointer choosing the field to fill.
        // Each is required, and the message names the key at fault.
        for (const auto& [key, out] :
             {std::pair<const char*, Color*>{"color", &family.color}, {"accent", &family.accent}}) {
            if (!entry.contains(key) || !entry[key].is_string()) {
                why = where + ": needs a colour \"" + key + "\"";
                return std::nullopt;
            }
            std::optional<Color> parsed = engine::RichText::ParseColor(entry[key].get<std::string>());
            if (!parsed) {
                why = where + ": " + key + " is not a colour";
                return std::nullopt;
            }
            *out = *parsed;
        }
        if (entry.contains("size")) {
            const nlohmann::json& size = entry["size"];
            // The order matters: the list and its length are checked before its elements, and
            // their type before their value is read.
            if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
                size[0].get<int>() < 1 || size[1].get<int>() < 1 || size[0].get<int>() > kMaxSide ||
                size[1].get<int>() > kMaxSide) {
                why = where + ": size must be [width, height] in 1.." + std::to_string(kMaxSide);
                return std::nullopt;
            }
            family.width = size[0].get<int>();
            family.height = size[1].get<int>();
        }
        families.push_back(std::move(family));
    }
    return families;
}

// The first match in list order wins, so a narrow pattern has to stand before a broad one that
// also covers it. The result points into the given vector and is valid while that is unchanged.
// Null means no match.
const PlaceholderArt::Family* PlaceholderArt::FamilyOf(const std::vector<Family>& families,
                                                       std::string_view spritePath) {
    for (const Family& family : families) {
        if (Matches(family.match, spritePath)) {
            return &family;
        }
    }
    return nullptr;
}

PlaceholderArt::Facing PlaceholderArt::FacingOf(std::string_view spritePath) {
    // Just the last path segment is searched, so a folder called "Left" has no influence.
    std::string_view name = spritePath.substr(
        spritePath.find_last_of('/') == std::string_view::npos ? 0 : spritePath.find_last_of('/') + 1);
    // A direction counts as a word: after a separator or a small letter, and ending the name or a word.
    for (const auto& [word, facing] : {std::pair<std::string_view, Facing>{"Up", Facing::Up},
                                       {"Left", Facing::Left},
                                       {"Right", Facing::Right},
                                       {"Down", Facing::Down}}) {
        // Words are tried in the order of the list, not of the name, so "DownLeft" gives Left. The
        // search goes on after a rejected hit, because the same word may appear again later in the
        // name.
        for (size_t at = name.find(word); at != std::string_view::npos; at = name.find(word, at + 1)) {
            const size_t end = at + word.size();
            // A small letter after the word means it is part of a longer one: "Upper" is not Up,
            // while "Left2" and "Left_a" are Left. The cast is needed because islower is undefined
            // for negative char values.
            const bool endsWord = end == name.size() || !std::islower(static_cast<unsigned char>(name[end]));
            if (endsWord) {
                return facing;
            }
        }
    }
    return Facing::Down;
}

// The set removes duplicates and sorts the paths, so the result does not depend on the order in
// which the file system lists files.
std::vector<std::string> PlaceholderArt::NamedSpritePaths(const std::string& contentDir) {
    std::set<std::string> found;
    std::error_code error;
    // Errors end the walk instead of throwing. A missing folder gives an empty list, and a failure
    // midway keeps what was found so far.
    for (fs::recursive_directory_iterator it(contentDir, error), end; !error && it != end; it.increment(error)) {
        // Sprite descriptors end in ".sprite.json" and so are searched as well.
        if (!it->is_regular_file() || it->path().extension() != ".json") {
            continue;
        }
        std::ifstream in(it->path());
        std::stringstream text;
        text << in.rdbuf();
        // A file that is not valid JSON becomes a discarded value, neither text nor a container,
        // and adds nothing.
        const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
        // Every text value that is a sprite path: {"asset": "Sprites/..."} in templates, "sprite" in tiles, and
        // whatever tables name.
        std::vector<const nlohmann::json*> pending{&root};
        // Walks the tree with a stack of its own, so deep nesting does not use up the call stack.
        // The pointers refer into root, which outlives the loop.
        while (!pending.empty()) {
            const nlohmann::json* node = pending.back();
            pending.pop_back();
            if (node->is_string()) {
                const std::string& value = node->get_ref<const std::string&>();
                // Something must follow the prefix, and a dot anywhere rules the text out. So
                // "Sprites/UI/Coin" is taken, but "Sprites/UI/Coin.png" and paths with ".." are
                // not.
                if (value.starts_with(kSpritePrefix) && value.size() > kSpritePrefix.size() &&
                    value.find("..") == std::string::npos && value.find('.') == std::string::npos) {
                    found.insert(value);
                }
            } else if (node->is_structured()) {
                // Iterating an object yields its values, so a path used as a key is not collected.
                for (const auto& child : *node) {
                    pending.push_back(&child);
                }
            }
        }
    }
    return {found.begin(), found.end()};
}

// The size is clamped, so zero or negative sides still give a picture of at least one pixel.
// Shapes are painted from back to front with y growing upwards.
Texture2D PlaceholderArt::Draw(const Family& family, Facing facing, int width, int height) {
    Texture2D picture(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide), engine::TextureFormat::RGBA32);
    Canvas canvas(picture);
    const float w = static_cast<float>(picture.Width());
    const float h = static_cast<float>(picture.Height());
    // Lines are a sixteenth of the shorter side but at least one pixel: 4 for a 64 by 128 picture,
    // 1 for 10 by 10.
    const float line = std::max(1.0f, std::min(w, h) / 16);
    const Color c = family.color;
    const Color a = family.accent;
    switch (family.shape) {
        case Shape::Floor:
            canvas.Rect(0, 0, w, h, c);
            canvas.Frame(0, 0, w, h, line, a);
            break;
        case Shape::Wall: {
            canvas.Rect(0, 0, w, h, c);
            // Courses of bricks, every other one offset by half a brick.
            const float course = std::max(2.0f, h / 8);
            int row = 0;
            for (float y = 0; y < h; y += course, ++row) {
                canvas.Rect(0, y, w, y + line, a);
                const float brick = w / 2;
                // With a width of 64 a brick is 32 wide: even rows have joints at 0 and 32, odd
                // rows at 16 and 48.
                for (float x = (row % 2) * brick / 2; x < w; x += brick) {
                    canvas.Rect(x, y, x + line, y + course, a);
                }
            }
            break;
        }
        case Shape::Station:
            // The body is painted first, as the counter top and the front panel lie over it.
            canvas.Rect(0, 0, w, h * 0.8f, c);
            canvas.Rect(0, h * 0.7f, w, h * 0.85f, a); // the counter top
            canvas.Rect(w * 0.3f, h * 0.2f, w * 0.7f, h * 0.55f, a);
            canvas.Frame(0, 0, w, h * 0.8f, line, a);
            break;
        case Shape::Table:
            canvas.Rect(w * 0.1f, 0, w * 0.2f, h * 0.6f, a);
            canvas.Rect(w * 0.8f, 0, w * 0.9f, h * 0.6f, a);
            canvas.Rect(0, h * 0.55f, w, h * 0.9f, c);
            canvas.Frame(0, h * 0.55f, w, h * 0.9f, line, a);
            break;
        case Shape::Chair:
            canvas.Rect(w * 0.15f, 0, w * 0.25f, h * 0.45f, a);
            canvas.Rect(w * 0.75f, 0, w * 0.85f, h * 0.45f, a);
            canvas.Rect(w * 0.1f, h * 0.4f, w * 0.9f, h * 0.55f, c);
            // Facing the player, the chair shows a thin strip in place of the back, so that little
            // is drawn above the seat.
            if (facing != Facing::Down) {
                canvas.Rect(w * 0.15f, h * 0.55f, w * 0.85f, h, c); // the back, seen from behind or the side
                canvas.Frame(w * 0.15f, h * 0.55f, w * 0.85f, h, line, a);
            } else {
                canvas.Rect(w * 0.1f, h * 0.55f, w * 0.9f, h * 0.65f, a);
            }
            break;
        case Shape::Figure:
            DrawFigure(canvas, family, facing, w, h);
            break;
        case Shape::Product:
            canvas.Ellipse(w / 2, h / 2, w * 0.4f, h * 0.4f, a);
            // The smaller ellipse leaves a ring of the accent colour as an outline. In a tiny
            // picture its radius falls to zero or below, it is skipped, and the product is plain
            // accent.
            canvas.Ellipse(w / 2, h / 2, w * 0.4f - line, h * 0.4f - line, c);
            canvas.Ellipse(w * 0.38f, h * 0.62f, w * 0.08f, h * 0.08f, {1, 1, 1, 0.8f});
            break;
        case Shape::Icon:
            canvas.Rect(w * 0.08f, h * 0.08f, w * 0.92f, h * 0.92f, a);
            // Inset by one line on each side, so the accent rectangle beneath stays visible as a
            // border.
            canvas.Rect(w * 0.08f + line, h * 0.08f + line, w * 0.92f - line, h * 0.92f - line, c);
            canvas.Ellipse(w / 2, h / 2, w * 0.2f, h * 0.2f, a);
            break;
        case Shape::Box:
            canvas.Rect(0, 0, w, h, c);
            canvas.Frame(0, 0, w, h, line, a);
            canvas.Rect(0, 0, w, h * 0.08f, a);
            break;
    }
    return picture;
}

// Existing pictures are kept, so a second run draws just what is still absent. One failed sprite
// does not stop the others: it goes to the problems and the loop goes on.
PlaceholderArt::Written PlaceholderArt::WriteMissing(const std::string& contentDir,
                                                     const std::vector<Family>& families) {
    Written result;
    for (const std::string& path : NamedSpritePaths(contentDir)) {
        const fs::path png = fs::path(contentDir) / (path + ".png");
        std::error_code error;
        if (fs::exists(png, error)) {
            continue;
        }
        const Family* family = FamilyOf(families, path);
        // Checked before any folder is made, so an unmatched path leaves no trace on disk.
        if (family == nullptr) {
            result.problems.push_back(path + ": no family matches");
            continue;
        }
        // The family gives the default size, and a descriptor next to the picture may replace
        // either side.
        int width = family->width;
        int height = family->height;
        const fs::path descriptor = fs::path(contentDir) / (path + ".sprite.json");
        if (fs::exists(descriptor, error)) {
            std::ifstream in(descriptor);
            std::stringstream text;
            text << in.rdbuf();
            const nlohmann::json fields = nlohmann::json::parse(text.str(), nullptr, false);
            // A side that is absent, not a number or outside 1 to 2048 keeps the family's value,
            // independently of the other one. Fractions are rounded, so 127.6 becomes 128.
            auto side = [&](const char* key, int& out) {
                if (fields.is_object() && fields.contains(key) && fields[key].is_number() &&
                    fields[key].get<double>() >= 1 && fields[key].get<double>() <= kMaxSide) {
                    out = static_cast<int>(std::lround(fields[key].get<double>()));
                }
            };
            side("width", width);
            side("height", height);
        }
        // Sprite paths may be nested, so the folders above the png are made first.
        fs::create_directories(png.parent_path(), error);
        if (Draw(*family, FacingOf(path), width, height).SavePng(png.string())) {
            result.written.push_back(path);
        } else {
            result.problems.push_back(path + ": cannot write " + png.string());
        }
    }
    return result;
}

} // namespace tools

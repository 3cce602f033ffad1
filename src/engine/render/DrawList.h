#pragma once

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Camera;

// A corner of a drawn triangle: where it lands in the list's space (pixels, origin bottom-left, y up) and where it
// samples its picture (0..1, v = 0 the picture's bottom row).
struct DrawVertex {
    Vector2 position;
    Vector2 uv;
};

// A piece of text laid out by whoever paints it, with a real font: its runs go on lines split at '\n', the block
// is placed in rect by alignment, each line at fontSize * lineSpacing below the last. Sizes are in list pixels.
struct DrawLabel {
    std::vector<RichText::Run> runs;
    Color color = Color::White(); // of runs without a colour of their own
    float fontSize = 14;
    float lineSpacing = 1;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Rect rect;
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;
    Color underlayColor = Color::Clear();
    Vector2 underlayOffset;
};

// One thing to paint: triangles of a picture (or of a flat colour when picture is empty) multiplied by color, or
// a label. clip, when set, is the rectangle outside which nothing of it shows (masks).
struct DrawItem {
    enum class Kind { Mesh, Label };
    Kind kind = Kind::Mesh;
    std::vector<DrawVertex> vertices; // Mesh: three per triangle
    std::string picture;              // Mesh: the picture's file path
    std::string spriteName;           // Mesh: for messages
    Color color = Color::White();
    DrawLabel label; // Label
    std::optional<Rect> clip;
};

// What a frame shows, back to front, built from the scene graph in DrawOrder's order. The window backend and the
// software renderer both paint this, so the two agree on what is over what and where.
struct DrawList {
    int width = 0;
    int height = 0;
    Color background = Color::Black();
    std::vector<DrawItem> items;

    // What a camera sees, into a width x height target: the target's height spans 2 * orthographicSize and its
    // width follows at square pixels. Each visible renderer of DrawOrder::Visible() in turn: a sprite renderer's
    // sprite around its pivot through the transform, mirrored by the flips and tinted by its colour; a tilemap's
    // tiles in cell order through each cell's matrix, untinted. A sprite without a picture is a flat rectangle of
    // the renderer's colour, or with placeholders on, of PlaceholderLook's colour for its name times the
    // renderer's colour with its initials on top.
    static DrawList OfCamera(const Camera& camera, int width, int height, bool placeholders);
    // The whole screen (Screen::Width() x Screen::Height()): what the main camera sees, with placeholders, cleared
    // with its background (black without a camera), then every canvas of DrawOrder::CanvasBatches() on top.
    // Images: a flat rectangle without a sprite, the sprite stretched (Simple; preserveAspect fits it), nine-sliced
    // by its border (Sliced), repeated at its native size (Tiled) or cut by the fill amount (Filled: horizontal,
    // vertical, radial); texts as labels at the canvas's scale. A Mask clips its children to its rect, and hides
    // its own graphic when showMaskGraphic is off.
    static DrawList OfScreen();
};

} // namespace engine

#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <optional>

namespace engine {

class Texture2D;
struct DrawLabel;

// Turns a label into a picture with the DejaVu fonts through SDL_ttf, for both painters: the window uploads it as a
// texture and the software renderer blends it, so text looks the same in either. Needs no display.
class TextRasterizer {
public:
    struct Result {
        std::shared_ptr<Texture2D> picture; // RGBA32, rows bottom-up, not premultiplied
        Vector2 origin;                     // where its bottom-left pixel goes, in target pixels
    };

    // The label laid out as DrawLabel says, at `scale` target pixels per list pixel: underlay, then outline, then
    // the coloured runs. Nullopt when there is nothing to show or no font (logged once).
    static std::optional<Result> Rasterize(const DrawLabel& label, float scale);
    // True once the font could be opened.
    static bool HasFont();

    // Closes the cached fonts; the next call opens them again.
    static void Reset();
};

} // namespace engine

#pragma once

#include "engine/backend/TextureCache.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct DrawLabel;
struct DrawList;

// Paints a DrawList with SDL's 2D renderer, fitted into the renderer's output with black bars: triangles through
// SDL_RenderGeometry with a texture per sprite picture (loaded by SDL_image once, kept while the painter lives),
// labels as textures made by TextRasterizer (kept while they are shown), masks as clip rectangles. The software
// renderer paints the same list, so both show the same thing in the same order.
class SdlPainter {
public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void Paint(const DrawList& list);
    size_t PictureCount() const { return pictures.Size(); }
    size_t LabelCount() const { return labels.Size(); }

private:
    struct LabelTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        Vector2 origin; // bottom-left, in output pixels from the label box's bottom-left
    };

    SDL_Texture* PictureOf(const std::string& path, const std::string& spriteName);
    const LabelTexture& LabelOf(const DrawLabel& label, float scale);

    SDL_Renderer* renderer;
    TextureCache<SDL_Texture*> pictures;
    TextureCache<LabelTexture> labels;
};

} // namespace engine

/*
 * Draws a DrawList into the output of an SDL renderer, item by item in list order, so later items
 * cover earlier ones. Paint fits the list into the output, clears it, fills the background and
 * then draws each item under its own clip, taking textures from two caches that create them on
 * first use. Positions stay y up until the last moment and are flipped against the output height
 * where SDL needs them. The finished frame is not presented here; that is left to the caller.
 */
#include "engine/backend/SdlPainter.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/ViewFit.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <vector>

namespace engine {
namespace {

SDL_Color ToSdl(Color c) {
    return {Texture2D::ToByte(c.r), Texture2D::ToByte(c.g), Texture2D::ToByte(c.b), Texture2D::ToByte(c.a)};
}

// A label's look as a cache key: the same text in the same style and box size at the same scale is the same
// texture, wherever the box is (a label that moves is not made again each frame).
std::string KeyOf(const DrawLabel& label, float scale) {
    // The scale comes first because the text is rasterized for the output's size: after a window
    // resize the same label needs a new texture. The box's x and y are left out on purpose, so
    // anything new that changes the pixels has to be added here or a stale texture is shown.
    std::string key = fmt::format("{}|{}|{}|{}|{}|{},{}|{},{},{},{}|{}|{},{},{},{}|{},{}", scale, label.fontSize,
                                  label.lineSpacing, label.bold, static_cast<int>(label.alignment), label.rect.width,
                                  label.rect.height, label.color.r, label.color.g, label.color.b, label.color.a,
                                  label.outlineWidth, label.outlineColor.r, label.outlineColor.g, label.outlineColor.b,
                                  label.outlineColor.a, label.underlayOffset.x, label.underlayOffset.y);
    key += fmt::format("|{},{},{},{}", label.underlayColor.r, label.underlayColor.g, label.underlayColor.b,
                       label.underlayColor.a);
    for (const auto& run : label.runs) {
        if (run.color) {
            key += fmt::format("|#{},{},{},{}", run.color->r, run.color->g, run.color->b, run.color->a);
        } else {
            // A run without a colour of its own gets its own mark, so it never shares a key with a
            // run that sets one.
            key += "|-";
        }
        // The length in front keeps run borders clear whatever the text holds: "ab" becomes 2:ab,
        // and a "|-" inside a text cannot pass for the start of another run.
        key += fmt::format("{}:{}", run.text.size(), run.text);
    }
    return key;
}

// The output rectangle (y down) of a clip in list pixels, inside the picture's area.
SDL_Rect ClipRect(const ViewFit& fit, const std::optional<Rect>& clip) {
    const Rect area = fit.ClipInTarget(clip);
    // The edges are rounded, not the width, so two clips that share an edge meet on the same
    // pixel. Edges at 10.4 and 20.6 become 10 and 21, a width of 11.
    const int x0 = static_cast<int>(std::lround(area.XMin()));
    const int x1 = static_cast<int>(std::lround(area.XMax()));
    // The flip swaps the edges: with a target height of 720, an area from y 100 to 300 gets top
    // 420 and bottom 620.
    const int top = fit.targetHeight - static_cast<int>(std::lround(area.YMax()));
    const int bottom = fit.targetHeight - static_cast<int>(std::lround(area.YMin()));
    return {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
}

} // namespace

// The renderer is borrowed and never destroyed here, so it has to outlive the painter. Both
// release functions check for null because a failed load or rasterization stays in its cache as an
// entry without a texture.
SdlPainter::SdlPainter(SDL_Renderer* sdlRenderer)
    : renderer(sdlRenderer), pictures([](SDL_Texture*& texture) {
          if (texture != nullptr) {
              SDL_DestroyTexture(texture);
          }
      }),
      labels([](LabelTexture& label) {
          if (label.texture != nullptr) {
              SDL_DestroyTexture(label.texture);
          }
      }) {}

SdlPainter::~SdlPainter() {
    // Before the renderer goes: its textures die with it.
    pictures.Clear();
    labels.Clear();
}

// Null means "draw in plain colour", both for an item without a picture and for a file that failed
// to load. The sprite's name is used for the warning alone, so when several sprites share a path,
// the one that asked first is named.
SDL_Texture* SdlPainter::PictureOf(const std::string& path, const std::string& spriteName) {
    if (path.empty()) {
        return nullptr;
    }
    return pictures.Get(path, [&]() -> SDL_Texture* {
        SDL_Texture* texture = IMG_LoadTexture(renderer, path.c_str());
        if (texture == nullptr) {
            Log::Warning("SdlPainter: sprite '{}' drawn as a solid rectangle: {} ({})", spriteName, path,
                         IMG_GetError());
            return nullptr;
        }
        // SDL takes the blend mode of textured drawing from the texture, so the mode Paint sets on
        // the renderer does not cover it.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return texture;
    });
}

// The reference points into the cache and holds until the entry is dropped, which happens at the
// end of Paint at the earliest.
const SdlPainter::LabelTexture& SdlPainter::LabelOf(const DrawLabel& label, float scale) {
    return labels.Get(KeyOf(label, scale), [&]() {
        LabelTexture made;
        DrawLabel atOrigin = label;
        // Rasterizing at the origin makes the result independent of where the label stands, which
        // is what lets the key ignore the position. Paint adds the position back.
        atOrigin.rect.x = 0;
        atOrigin.rect.y = 0;
        std::optional<TextRasterizer::Result> text = TextRasterizer::Rasterize(atOrigin, scale);
        if (!text) {
            // The empty entry is cached too, so text that gives no picture is not rasterized again
            // every frame; Paint sees the null texture and draws nothing.
            return made;
        }
        const Texture2D& picture = *text->picture;
        // RGBA32 means the bytes lie in the order R, G, B, A on every platform, four to a pixel.
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                 picture.Width(), picture.Height());
        if (texture == nullptr) {
            Log::Warning("SdlPainter: cannot make a {}x{} label texture ({})", picture.Width(), picture.Height(),
                         SDL_GetError());
            return made;
        }
        // The picture runs bottom-up; a texture top-down.
        const int rowBytes = picture.Width() * 4;
        std::vector<uint8_t> rows(picture.RawData().size());
        // With three rows, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        for (int y = 0; y < picture.Height(); ++y) {
            std::copy_n(picture.RawData().begin() + static_cast<ptrdiff_t>(y) * rowBytes, rowBytes,
                        rows.begin() + static_cast<ptrdiff_t>(picture.Height() - 1 - y) * rowBytes);
        }
        SDL_UpdateTexture(texture, nullptr, rows.data(), rowBytes);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        made = {texture, picture.Width(), picture.Height(), text->origin};
        return made;
    });
}

void SdlPainter::Paint(const DrawList& list) {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const ViewFit fit = ViewFit::Of(list.width, list.height, outputWidth, outputHeight);
    // Has to come before the first LabelOf, so that labels drawn now are stamped with this frame
    // and not the one before.
    labels.NextFrame();

    SDL_RenderSetClipRect(renderer, nullptr);
    // Without blending, the bars and the background replace whatever the last frame left; blending
    // is turned on again before the items.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect area = ClipRect(fit, std::nullopt);
    const SDL_Color background = ToSdl(list.background);
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
    SDL_RenderFillRect(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    std::vector<SDL_Vertex> vertices;
    for (const DrawItem& item : list.items) {
        const SDL_Rect clip = ClipRect(fit, item.clip);
        // Skipping here also avoids making textures for items that are wholly masked. A label that
        // stays masked is not marked as used, so it ages out of the cache.
        if (clip.w <= 0 || clip.h <= 0) {
            continue;
        }
        SDL_RenderSetClipRect(renderer, &clip);
        if (item.kind == DrawItem::Kind::Label) {
            const LabelTexture& label = LabelOf(item.label, fit.scale);
            if (label.texture != nullptr) {
                // This is the picture's bottom-left corner with y up, while SDL wants the top-left
                // with y down. With an output height of 720, an origin at y 100 and a picture 30
                // high, the top lands at 590.
                const Vector2 origin = fit.ToTarget(item.label.rect.Min()) + label.origin;
                const SDL_FRect where{origin.x,
                                      static_cast<float>(outputHeight) - origin.y - static_cast<float>(label.height),
                                      static_cast<float>(label.width), static_cast<float>(label.height)};
                SDL_RenderCopyF(renderer, label.texture, nullptr, &where);
            }
            continue;
        }
        SDL_Texture* texture = PictureOf(item.picture, item.spriteName);
        const SDL_Color color = ToSdl(item.color);
        vertices.clear();
        for (const DrawVertex& v : item.vertices) {
            // The same flip as for labels: at an output height of 720, y 100 becomes 620, and a v
            // of 0.25 becomes 0.75.
            const Vector2 at = fit.ToTarget(v.position);
            // Textures run top-down, the list's v bottom-up.
            vertices.push_back(
                SDL_Vertex{{at.x, static_cast<float>(outputHeight) - at.y}, color, {v.uv.x, 1.0f - v.uv.y}});
        }
        if (!vertices.empty()) {
            // Without an index list, every three vertices in a row form one triangle. A null
            // texture leaves the item's colour alone.
            SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    // A label not shown for a second is gone (its text changed); pictures stay.
    labels.DropUnusedFor(60);
}

} // namespace engine

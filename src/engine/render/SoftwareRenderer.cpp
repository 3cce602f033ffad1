#include "engine/render/SoftwareRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// World units of the view's bottom-left corner and the size of one (square) pixel.
struct View {
    float left = 0;
    float bottom = 0;
    float unitsPerPixel = 0;
};

// Where a sprite's own space lands in the world: world = origin + x * axisX + y * axisY, with (x, y) in world
// units around the sprite's pivot.
struct Placement {
    Vector2 origin;
    Vector2 axisX;
    Vector2 axisY;
};

struct Paint {
    const Sprite* sprite = nullptr;
    const Texture2D* picture = nullptr; // null: a solid rectangle
    Color tint = Color::White();
    bool flipX = false;
    bool flipY = false;
};

void Blend(uint8_t* dst, bool hasAlpha, float r, float g, float b, float a) {
    if (a >= 1.0f) {
        dst[0] = Texture2D::ToByte(r);
        dst[1] = Texture2D::ToByte(g);
        dst[2] = Texture2D::ToByte(b);
        if (hasAlpha) {
            dst[3] = 255;
        }
        return;
    }
    const float keep = 1.0f - a;
    dst[0] = Texture2D::ToByte(r * a + dst[0] / 255.0f * keep);
    dst[1] = Texture2D::ToByte(g * a + dst[1] / 255.0f * keep);
    dst[2] = Texture2D::ToByte(b * a + dst[2] / 255.0f * keep);
    if (hasAlpha) {
        dst[3] = Texture2D::ToByte(a + dst[3] / 255.0f * keep);
    }
}

void DrawQuad(Texture2D& target, const View& view, const Placement& place, const Paint& paint) {
    const Vector2 size = paint.sprite->WorldSize();
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    const float det = place.axisX.x * place.axisY.y - place.axisY.x * place.axisX.y;
    if (det == 0.0f || !std::isfinite(det)) {
        return; // scaled to nothing
    }
    const Vector2 pivot = paint.sprite->pivot;
    // The flips mirror about the pivot, so the drawn rectangle is the mirrored one.
    float xMin = -pivot.x * size.x;
    float xMax = (1.0f - pivot.x) * size.x;
    float yMin = -pivot.y * size.y;
    float yMax = (1.0f - pivot.y) * size.y;
    if (paint.flipX) {
        const float was = xMin;
        xMin = -xMax;
        xMax = -was;
    }
    if (paint.flipY) {
        const float was = yMin;
        yMin = -yMax;
        yMax = -was;
    }

    // Pixel box of the transformed corners, clipped to the picture.
    float loX = INFINITY;
    float loY = INFINITY;
    float hiX = -INFINITY;
    float hiY = -INFINITY;
    for (Vector2 corner : std::array<Vector2, 4>{Vector2{xMin, yMin}, {xMax, yMin}, {xMin, yMax}, {xMax, yMax}}) {
        Vector2 world = place.origin + place.axisX * corner.x + place.axisY * corner.y;
        float px = (world.x - view.left) / view.unitsPerPixel;
        float py = (world.y - view.bottom) / view.unitsPerPixel;
        loX = std::min(loX, px);
        loY = std::min(loY, py);
        hiX = std::max(hiX, px);
        hiY = std::max(hiY, py);
    }
    const float maxX = static_cast<float>(target.Width());
    const float maxY = static_cast<float>(target.Height());
    if (!(hiX > 0 && hiY > 0 && loX < maxX && loY < maxY)) {
        return; // off the view (or NaN from a broken transform)
    }
    const int x0 = static_cast<int>(std::floor(std::max(loX, 0.0f)));
    const int y0 = static_cast<int>(std::floor(std::max(loY, 0.0f)));
    const int x1 = static_cast<int>(std::ceil(std::min(hiX, maxX)));
    const int y1 = static_cast<int>(std::ceil(std::min(hiY, maxY)));

    const Texture2D* picture = paint.picture;
    const int texW = picture != nullptr ? picture->Width() : 1;
    const int texH = picture != nullptr ? picture->Height() : 1;
    const int texBytes = picture != nullptr ? picture->BytesPerPixel() : 0;
    const bool texAlpha = picture != nullptr && picture->Format() == TextureFormat::RGBA32;
    const uint8_t* texels = picture != nullptr ? picture->RawData().data() : nullptr;
    const int dstBytes = target.BytesPerPixel();
    const bool dstAlpha = target.Format() == TextureFormat::RGBA32;
    uint8_t* dstData = target.RawData().data();

    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            // Sample at the pixel centre, in the sprite's own space.
            Vector2 world{view.left + (static_cast<float>(px) + 0.5f) * view.unitsPerPixel,
                          view.bottom + (static_cast<float>(py) + 0.5f) * view.unitsPerPixel};
            Vector2 d = world - place.origin;
            float lx = (d.x * place.axisY.y - place.axisY.x * d.y) / det;
            float ly = (place.axisX.x * d.y - d.x * place.axisX.y) / det;
            if (paint.flipX) {
                lx = -lx;
            }
            if (paint.flipY) {
                ly = -ly;
            }
            const float u = lx / size.x + pivot.x;
            const float v = ly / size.y + pivot.y;
            if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)) {
                continue;
            }
            Color c = paint.tint;
            if (texels != nullptr) {
                // Both pictures run bottom-up, so v = 0 is texel row 0.
                const int tx = std::min(static_cast<int>(u * static_cast<float>(texW)), texW - 1);
                const int ty = std::min(static_cast<int>(v * static_cast<float>(texH)), texH - 1);
                const uint8_t* t =
                    texels + (static_cast<size_t>(ty) * static_cast<size_t>(texW) + static_cast<size_t>(tx)) *
                                 static_cast<size_t>(texBytes);
                c.r *= t[0] / 255.0f;
                c.g *= t[1] / 255.0f;
                c.b *= t[2] / 255.0f;
                if (texAlpha) {
                    c.a *= t[3] / 255.0f;
                }
            }
            if (!(c.a > 0.0f)) {
                continue;
            }
            uint8_t* dst =
                dstData + (static_cast<size_t>(py) * static_cast<size_t>(target.Width()) + static_cast<size_t>(px)) *
                              static_cast<size_t>(dstBytes);
            Blend(dst, dstAlpha, c.r, c.g, c.b, c.a);
        }
    }
}

Placement PlacementOf(const Transform& transform) {
    Vector2 origin = transform.TransformPoint({0, 0});
    return {origin, Vector2(transform.TransformPoint({1, 0})) - origin,
            Vector2(transform.TransformPoint({0, 1})) - origin};
}

Placement PlacementOf(const Tilemap& map, Vector3Int cell) {
    Vector2 origin = map.TilePointToWorld(cell, {0, 0});
    return {origin, Vector2(map.TilePointToWorld(cell, {1, 0})) - origin,
            Vector2(map.TilePointToWorld(cell, {0, 1})) - origin};
}

} // namespace

const Texture2D* SoftwareRenderer::PictureOf(const Sprite& sprite) {
    if (sprite.imagePath.empty()) {
        return nullptr;
    }
    auto found = pictures.find(sprite.imagePath);
    if (found == pictures.end()) {
        std::shared_ptr<const Texture2D> picture = Texture2D::LoadPng(sprite.imagePath);
        if (!picture) {
            Log::Warning("SoftwareRenderer: sprite '{}' drawn as a solid rectangle", sprite.name);
        }
        found = pictures.emplace(sprite.imagePath, std::move(picture)).first;
    }
    return found->second.get();
}

std::shared_ptr<Texture2D> SoftwareRenderer::Render(const Camera& camera, int width, int height, TextureFormat format) {
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide) {
        Log::Warning("SoftwareRenderer: {}x{} is not a picture size", width, height);
        return nullptr;
    }
    auto target = std::make_shared<Texture2D>(width, height, format);
    target->Fill(camera.backgroundColor);
    if (!(camera.orthographicSize > 0.0f)) {
        return target; // sees nothing
    }

    // The target's height spans 2 * orthographicSize; its width follows at square pixels.
    const Vector3 eye = camera.Position();
    const float unitsPerPixel = 2.0f * camera.orthographicSize / static_cast<float>(height);
    const View view{eye.x - unitsPerPixel * static_cast<float>(width) * 0.5f, eye.y - camera.orthographicSize,
                    unitsPerPixel};

    for (Renderer* renderer : DrawOrder::Visible()) {
        if (auto* spriteRenderer = dynamic_cast<SpriteRenderer*>(renderer)) {
            const Sprite& sprite = *spriteRenderer->sprite;
            Paint paint{&sprite, PictureOf(sprite), spriteRenderer->color, spriteRenderer->flipX,
                        spriteRenderer->flipY};
            DrawQuad(*target, view, PlacementOf(*spriteRenderer->GetTransform()), paint);
        } else if (auto* tilemapRenderer = dynamic_cast<TilemapRenderer*>(renderer)) {
            const Tilemap& map = *tilemapRenderer->GetTilemap();
            for (Vector3Int cell : map.TileCells()) {
                TilePtr tile = map.GetTile(cell);
                if (tile == nullptr || tile->sprite == nullptr) {
                    continue; // marker tiles draw nothing
                }
                Paint paint{tile->sprite.get(), PictureOf(*tile->sprite), Color::White(), false, false};
                DrawQuad(*target, view, PlacementOf(map, cell), paint);
            }
        }
    }
    return target;
}

} // namespace engine

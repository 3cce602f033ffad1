/*
 * Flattens the scene into a list of picture triangles and text labels in target pixels. World
 * renderers and canvas graphics are both reduced to a Quad, an affine map of the unit square, and
 * the fill, slice and tile code then works in fractions of that square and leaves rotation,
 * mirroring and scale to the map. World points go through a View first, while canvas corners are
 * taken as pixels already. Nothing is sorted by depth here: items are appended in the order
 * DrawOrder gives, and that order is the painting order.
 */
#include "engine/render/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/PlaceholderLook.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// More pieces than this for one tiled image draws it stretched instead: a tiny tile must not cost a frame.
constexpr int kMaxTiles = 4096;
// Placeholder initials smaller than this are unreadable and left out.
constexpr float kMinInitialsPixels = 6;

// World units of the view's bottom-left corner and the size of one (square) pixel.
struct View {
    float left = 0;
    float bottom = 0;
    float unitsPerPixel = 1;

    // Drops z, since depth has no effect on where an orthographic view puts a point. With left =
    // -10 and unitsPerPixel = 0.02, world x = 0 lands on pixel 500.
    Vector2 ToPixels(Vector3 world) const {
        return {(world.x - left) / unitsPerPixel, (world.y - bottom) / unitsPerPixel};
    }
};

// An affine map of the unit square (u, v) onto list pixels: origin + u * axisU + v * axisV.
struct Quad {
    Vector2 origin;
    Vector2 axisU;
    Vector2 axisV;

    Vector2 At(float u, float v) const { return origin + axisU * u + axisV * v; }
    // The upright box around the quad. Taking the minimum and maximum over the four corners keeps
    // it right when an axis points left or down, as with a flipped sprite; for a rotated quad it
    // is larger than the quad itself.
    Rect Bounds() const {
        std::array<Vector2, 4> corners{At(0, 0), At(1, 0), At(0, 1), At(1, 1)};
        float x0 = corners[0].x;
        float x1 = corners[0].x;
        float y0 = corners[0].y;
        float y1 = corners[0].y;
        for (Vector2 c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        return Rect::MinMax(x0, y0, x1, y1);
    }
};

// The part `place` of the quad (in its unit square) showing the part `uv` of the picture, as two triangles.
void AddPiece(DrawItem& item, const Quad& quad, Rect place, Rect uv) {
    // Corners run around the rectangle from its bottom-left, and position and uv must keep the
    // same order or the picture would be twisted.
    const std::array<DrawVertex, 4> corners{
        DrawVertex{quad.At(place.XMin(), place.YMin()), {uv.XMin(), uv.YMin()}},
        DrawVertex{quad.At(place.XMax(), place.YMin()), {uv.XMax(), uv.YMin()}},
        DrawVertex{quad.At(place.XMax(), place.YMax()), {uv.XMax(), uv.YMax()}},
        DrawVertex{quad.At(place.XMin(), place.YMax()), {uv.XMin(), uv.YMax()}},
    };
    // Both triangles share the diagonal from corner 0 to corner 2. A mirrored quad reverses their
    // winding.
    for (int index : {0, 1, 2, 0, 2, 3}) {
        item.vertices.push_back(corners[static_cast<size_t>(index)]);
    }
}

constexpr Rect kWhole{0, 0, 1, 1};

// Leaves the vertices to the caller. A null sprite leaves picture empty, which paints the
// triangles in the flat colour.
DrawItem MeshOf(const Sprite* sprite, Color color) {
    DrawItem item;
    item.kind = DrawItem::Kind::Mesh;
    if (sprite != nullptr) {
        item.picture = sprite->imagePath;
        item.spriteName = sprite->name;
    }
    item.color = color;
    return item;
}

// A sprite without a picture: its own colour under the tint, and its initials when they are big enough to read.
void AddPlaceholder(DrawList& list, const Sprite& sprite, const Quad& quad, Color tint, std::optional<Rect> clip) {
    const Color own = PlaceholderLook::ColorOf(sprite.name);
    DrawItem fill = MeshOf(&sprite, {own.r * tint.r, own.g * tint.g, own.b * tint.b, own.a * tint.a});
    fill.clip = clip;
    AddPiece(fill, quad, kWhole, kWhole);
    // Chosen from the tinted colour, because that is what the initials are painted over.
    const Color labelColor = PlaceholderLook::LabelColorOn(fill.color);
    list.items.push_back(std::move(fill));

    const Rect box = quad.Bounds();
    // Initials take 35% of the shorter side: a 100 x 40 box gives 14 pixels. Boxes with a shorter
    // side under about 17.2 pixels fall below the limit and keep just the fill.
    const float fontSize = std::min(box.width, box.height) * 0.35f;
    // Written as a negated comparison so that a NaN size also ends here.
    if (!(fontSize >= kMinInitialsPixels)) {
        return;
    }
    DrawItem label;
    label.kind = DrawItem::Kind::Label;
    label.label.runs = {{PlaceholderLook::Initials(sprite.name), std::nullopt}};
    // Alpha comes from the tint alone, so the initials fade with the renderer but not with the
    // placeholder colour's own alpha.
    label.label.color = {labelColor.r, labelColor.g, labelColor.b, tint.a};
    label.label.fontSize = fontSize;
    label.label.bold = true;
    label.label.alignment = TextAnchor::MiddleCenter;
    label.label.rect = box;
    label.clip = clip;
    // Pushed after the fill, since later items paint over earlier ones.
    list.items.push_back(std::move(label));
}

void AddSprite(DrawList& list, const Sprite& sprite, const Quad& quad, Color tint, bool placeholders,
               std::optional<Rect> clip = std::nullopt) {
    // With placeholders off, a sprite without a picture carries on below and becomes a mesh with
    // an empty picture, so a flat rectangle of the tint.
    if (sprite.imagePath.empty() && placeholders) {
        AddPlaceholder(list, sprite, quad, tint, clip);
        return;
    }
    DrawItem item = MeshOf(&sprite, tint);
    item.clip = clip;
    AddPiece(item, quad, kWhole, kWhole);
    list.items.push_back(std::move(item));
}

// The sprite's rectangle around its pivot, mirrored about the pivot by the flips, through `toWorld` (a point in
// world units relative to the pivot to the world) and the view.
template <class ToWorld>
Quad SpriteQuad(const Sprite& sprite, bool flipX, bool flipY, const View& view, ToWorld toWorld) {
    const Vector2 size = sprite.WorldSize();
    const float fx = flipX ? -1.0f : 1.0f;
    const float fy = flipY ? -1.0f : 1.0f;
    // Measures from the pivot before flipping, so the pivot stays in place. With width 2 and pivot
    // 0.25, u = 0..1 spans -0.5..1.5; flipped it spans 0.5..-1.5, and the axis running left
    // mirrors the picture.
    auto at = [&](float u, float v) {
        return view.ToPixels(toWorld(Vector2{(u - sprite.pivot.x) * size.x * fx, (v - sprite.pivot.y) * size.y * fy}));
    };
    // Three mapped corners fix the whole quad. This holds only while toWorld is affine, because
    // the fourth corner is inferred from the other three.
    const Vector2 origin = at(0, 0);
    return {origin, at(1, 0) - origin, at(0, 1) - origin};
}

// Needs DrawOrder::Visible() to yield sprite renderers with a sprite and tilemap renderers with a
// tilemap, as both pointers are dereferenced straight away. Other renderer types add nothing.
void AddWorld(DrawList& list, const View& view, bool placeholders) {
    for (Renderer* renderer : DrawOrder::Visible()) {
        if (auto* spriteRenderer = dynamic_cast<SpriteRenderer*>(renderer)) {
            const Sprite& sprite = *spriteRenderer->sprite;
            const Vector2 size = sprite.WorldSize();
            // Also skips NaN sizes, for which both comparisons are false.
            if (!(size.x > 0 && size.y > 0)) {
                continue;
            }
            const Transform* transform = spriteRenderer->GetTransform();
            Quad quad = SpriteQuad(sprite, spriteRenderer->flipX, spriteRenderer->flipY, view, [&](Vector2 p) {
                return transform->TransformPoint({p.x, p.y, 0});
            });
            AddSprite(list, sprite, quad, spriteRenderer->color, placeholders);
        } else if (auto* tilemapRenderer = dynamic_cast<TilemapRenderer*>(renderer)) {
            const Tilemap& map = *tilemapRenderer->GetTilemap();
            for (Vector3Int cell : map.TileCells()) {
                TilePtr tile = map.GetTile(cell);
                if (tile == nullptr || tile->sprite == nullptr) {
                    continue; // marker tiles draw nothing
                }
                const Vector2 size = tile->sprite->WorldSize();
                if (!(size.x > 0 && size.y > 0)) {
                    continue;
                }
                Quad quad = SpriteQuad(*tile->sprite, false, false, view, [&](Vector2 p) {
                    return map.TilePointToWorld(cell, {p.x, p.y, 0});
                });
                AddSprite(list, *tile->sprite, quad, Color::White(), placeholders);
            }
        }
    }
}

// Derives the scale from the target's own height, not from Camera::Aspect(), which follows the
// screen. With orthographicSize 5 and a 1000 x 500 target, a pixel is 10 / 500 = 0.02 units, and
// the view starts 10 units left of and 5 below the camera. The height must not be zero, which
// OfCamera checks first.
View ViewOf(const Camera& camera, int width, int height) {
    const Vector3 eye = camera.Position();
    const float unitsPerPixel = 2.0f * camera.orthographicSize / static_cast<float>(height);
    return {eye.x - unitsPerPixel * static_cast<float>(width) * 0.5f, eye.y - camera.orthographicSize, unitsPerPixel};
}

// --- canvas ---

Quad RectQuad(const RectTransform& rect) {
    // Bottom-left, top-left, top-right, bottom-right.
    const auto corners = rect.GetWorldCorners();
    // The u axis runs to the bottom-right corner and the v axis to the top-left one, so a rotated
    // rect keeps its rotation.
    const Vector2 origin{corners[0].x, corners[0].y};
    return {origin, Vector2{corners[3].x, corners[3].y} - origin, Vector2{corners[1].x, corners[1].y} - origin};
}

// An empty optional means no clipping at all. Rects that don't overlap must therefore give an
// empty rect instead: 0..10 against 20..30 gives x0 = 20 and x1 = max(20, 10) = 20, a zero width
// that hides everything.
std::optional<Rect> Intersect(std::optional<Rect> a, Rect b) {
    if (!a) {
        return b;
    }
    const float x0 = std::max(a->XMin(), b.XMin());
    const float y0 = std::max(a->YMin(), b.YMin());
    const float x1 = std::max(x0, std::min(a->XMax(), b.XMax()));
    const float y1 = std::max(y0, std::min(a->YMax(), b.YMax()));
    return Rect::MinMax(x0, y0, x1, y1);
}

// The masks above the graphic's object (not on it: a mask's own graphic is its shape) clip it.
std::optional<Rect> ClipOf(const GameObject* object) {
    // Walks up to the root and narrows the clip at each active mask, so nested masks combine. A
    // rotated mask clips to its upright bounding box, as a clip is a plain rectangle.
    std::optional<Rect> clip;
    for (const GameObject* node = object->Parent(); node != nullptr; node = node->Parent()) {
        const auto* mask = node->GetComponent<Mask>();
        const auto* rect = dynamic_cast<const RectTransform*>(node->GetTransform());
        if (mask != nullptr && mask->IsActiveAndEnabled() && rect != nullptr) {
            clip = Intersect(clip, RectQuad(*rect).Bounds());
        }
    }
    return clip;
}

// Pieces of the radial fill, in the unit square: a fan from the centre through the square's corners the sweep
// passes, so the cut edge is exact.
void AddRadial(DrawItem& item, const Quad& quad, const Image& image) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const int origin = std::clamp(image.fillOrigin, 0, 3);
    Vector2 centre{0.5f, 0.5f};
    float start = 0; // degrees
    float range = 360;
    // Angles are in degrees, counterclockwise from +x, so a clockwise sweep counts down.
    const float turn = image.fillClockwise ? -1.0f : 1.0f;
    switch (image.fillMethod) {
        case Image::FillMethod::Radial90: {
            // Bottom-left, top-left, top-right, bottom-right.
            static constexpr std::array<Vector2, 4> corners{Vector2{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr std::array<float, 4> inward{45, -45, -135, 135};
            centre = corners[static_cast<size_t>(origin)];
            // The inward angle is the diagonal into the square, and the sweep starts half its
            // range before it. For the bottom-left corner turning clockwise, that is 45 + 45 = 90,
            // straight up, ending at 0 along the bottom edge.
            start = inward[static_cast<size_t>(origin)] - turn * 45;
            range = 90;
            break;
        }
        case Image::FillMethod::Radial180: {
            // Bottom, left, top, right.
            static constexpr std::array<Vector2, 4> edges{Vector2{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr std::array<float, 4> inward{90, 0, -90, 180};
            centre = edges[static_cast<size_t>(origin)];
            // The same with half of 180. From the bottom edge turning clockwise, the sweep starts
            // at 90 + 90 = 180, pointing left, and passes over the top to the right.
            start = inward[static_cast<size_t>(origin)] - turn * 90;
            range = 180;
            break;
        }
        default: {
            // Bottom, right, top, left: the sweep starts pointing at that edge.
            static constexpr std::array<float, 4> toward{-90, 0, 90, 180};
            start = toward[static_cast<size_t>(origin)];
            break;
        }
    }
    const float sweep = range * image.FillAmount();
    if (!(sweep > 0)) {
        return;
    }
    // Where a ray from the centre leaves the unit square.
    auto exitPoint = [&](float degrees) {
        const float radians = degrees * kPi / 180.0f;
        Vector2 d{std::cos(radians), std::sin(radians)};
        // The nearest side the ray is heading for wins. Tiny components are skipped not just to
        // avoid dividing by zero: when the centre lies on an edge and the ray runs along it, a
        // rounding error pointing outwards would give t = 0 and collapse the point onto the
        // centre.
        float t = INFINITY;
        if (std::fabs(d.x) > 1e-6f) {
            t = std::min(t, ((d.x > 0 ? 1.0f : 0.0f) - centre.x) / d.x);
        }
        if (std::fabs(d.y) > 1e-6f) {
            t = std::min(t, ((d.y > 0 ? 1.0f : 0.0f) - centre.y) / d.y);
        }
        // Clamping removes rounding that would put the point, and so its uv, just outside the
        // picture.
        return Vector2{std::clamp(centre.x + d.x * t, 0.0f, 1.0f), std::clamp(centre.y + d.y * t, 0.0f, 1.0f)};
    };
    std::vector<float> steps{0, sweep}; // degrees past the start, in the turning direction
    // Each square corner inside the sweep needs its own step, or a triangle would cut straight
    // across it.
    for (Vector2 corner : {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        const Vector2 d = corner - centre;
        // A Radial90 centre is itself a corner and has no direction from the centre.
        if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) {
            continue;
        }
        float degrees = std::atan2(d.y, d.x) * 180.0f / kPi;
        // Adding 720 keeps the value positive, because fmod keeps the sign of its input. Turning
        // clockwise from 90, the corner at 45 gives (45 - 90) * -1 = 45 past the start, and the
        // one at 135 gives 315.
        float past = std::fmod((degrees - start) * turn + 720.0f, 360.0f);
        // Strict limits leave out corners lying exactly on the start or the end, which are steps
        // already and would add empty triangles.
        if (past > 0 && past < sweep) {
            steps.push_back(past);
        }
    }
    // The corners were visited in a fixed order, and the fan needs them in turning order. A
    // quarter of a full clockwise circle from the top has steps 0, 45 and 90, which makes two
    // triangles: top middle to top-right corner, then to right middle.
    std::sort(steps.begin(), steps.end());
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const Vector2 a = exitPoint(start + turn * steps[i]);
        const Vector2 b = exitPoint(start + turn * steps[i + 1]);
        for (Vector2 p : {centre, a, b}) {
            // The same point serves as place and uv, so the fill uncovers the picture without
            // moving or stretching it.
            item.vertices.push_back({quad.At(p.x, p.y), p});
        }
    }
}

// Needs a sprite with a positive pixelsPerUnit and a rect with positive sides, all divided by
// here; AddImage checks them. The border rect holds left in x, bottom in y, right in width and top
// in height.
void AddSliced(DrawItem& item, const Quad& quad, const Image& image, Vector2 rectSize) {
    const Sprite& sprite = *image.GetSprite();
    Canvas* canvas = image.GetCanvas();
    const float reference = canvas != nullptr ? canvas->ReferencePixelsPerUnit() : 100.0f;
    const float unitsPerPixel = reference / sprite.pixelsPerUnit; // canvas units per sprite pixel
    // Borders as fractions of the rect, shrunk together when the rect is smaller than they are.
    float left = sprite.border.x * unitsPerPixel / rectSize.x;
    float right = sprite.border.width * unitsPerPixel / rectSize.x;
    float bottom = sprite.border.y * unitsPerPixel / rectSize.y;
    float top = sprite.border.height * unitsPerPixel / rectSize.y;
    // Left 0.8 and right 0.4 are scaled by 1 / 1.2 to about 0.67 and 0.33. They keep their
    // proportion and the middle column shrinks to nothing.
    if (left + right > 1) {
        const float k = 1 / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > 1) {
        const float k = 1 / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const std::array<float, 4> xs{0, left, 1 - right, 1};
    const std::array<float, 4> ys{0, bottom, 1 - top, 1};
    // Picture fractions come from the unshrunk border, so a squeezed corner still shows its full
    // part of the picture.
    const std::array<float, 4> us{0, sprite.border.x / sprite.sizePixels.x,
                                  1 - sprite.border.width / sprite.sizePixels.x, 1};
    const std::array<float, 4> vs{0, sprite.border.y / sprite.sizePixels.y,
                                  1 - sprite.border.height / sprite.sizePixels.y, 1};
    for (size_t j = 0; j < 3; ++j) {
        for (size_t i = 0; i < 3; ++i) {
            // Skips columns and rows without size, such as those of a side that has no border.
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j]) {
                AddPiece(item, quad, Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                         Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]));
            }
        }
    }
}

// On false the item is untouched, so the caller can still add the stretched picture to it.
bool AddTiled(DrawItem& item, const Quad& quad, const Image& image, Vector2 rectSize) {
    const Vector2 tile = image.NativeSize();
    if (!(tile.x > 0 && tile.y > 0)) {
        return false;
    }
    const float stepU = tile.x / rectSize.x;
    const float stepV = tile.y / rectSize.y;
    // Counted before any piece is added, with cut tiles rounded up: a 100 wide rect and a 30 wide
    // tile give ceil(3.33) = 4 columns.
    if (std::ceil(1 / stepU) * std::ceil(1 / stepV) > kMaxTiles) {
        return false;
    }
    for (float v = 0; v < 1; v += stepV) {
        for (float u = 0; u < 1; u += stepU) {
            const float u1 = std::min(u + stepU, 1.0f);
            const float v1 = std::min(v + stepV, 1.0f);
            // Tiles start at the bottom-left, and the last ones are cut, not squeezed. In that 100
            // by 30 case the fourth column covers 0.9..1 and shows the left third of the picture,
            // 0.1 / 0.3.
            AddPiece(item, quad, Rect::MinMax(u, v, u1, v1), Rect::MinMax(0, 0, (u1 - u) / stepU, (v1 - v) / stepV));
        }
    }
    return true;
}

void AddImage(DrawList& list, const Image& image, const Quad& quad, Vector2 rectSize, std::optional<Rect> clip) {
    const Color color = image.DrawColor();
    const SpritePtr& sprite = image.GetSprite();
    if (sprite == nullptr) {
        DrawItem item = MeshOf(nullptr, color);
        item.clip = clip;
        AddPiece(item, quad, kWhole, kWhole);
        list.items.push_back(std::move(item));
        return;
    }
    // Canvas images get the placeholder for a missing picture whatever their type, so fill,
    // slicing and tiling don't affect it.
    if (sprite->imagePath.empty()) {
        AddPlaceholder(list, *sprite, quad, color, clip);
        return;
    }
    DrawItem item = MeshOf(sprite.get(), color);
    item.clip = clip;
    const bool hasBorder =
        sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.width > 0 || sprite->border.height > 0;
    switch (image.type) {
        case Image::Type::Sliced:
            if (hasBorder && sprite->pixelsPerUnit > 0 && rectSize.x > 0 && rectSize.y > 0) {
                AddSliced(item, quad, image, rectSize);
            } else {
                AddPiece(item, quad, kWhole, kWhole);
            }
            break;
        case Image::Type::Tiled:
            if (!(rectSize.x > 0 && rectSize.y > 0) || !AddTiled(item, quad, image, rectSize)) {
                AddPiece(item, quad, kWhole, kWhole);
            }
            break;
        case Image::Type::Filled: {
            const float amount = image.FillAmount();
            // For straight fills, 1 means the right or top side; other values fill from the left
            // or bottom.
            const bool fromFar = image.fillOrigin == 1;
            if (image.fillMethod == Image::FillMethod::Horizontal) {
                // Used for both place and uv, so the picture is cut, not squeezed. An amount of
                // 0.25 from the far side shows 0.75..1 of both.
                Rect part = fromFar ? Rect::MinMax(1 - amount, 0, 1, 1) : Rect::MinMax(0, 0, amount, 1);
                if (amount > 0) {
                    AddPiece(item, quad, part, part);
                }
            } else if (image.fillMethod == Image::FillMethod::Vertical) {
                Rect part = fromFar ? Rect::MinMax(0, 1 - amount, 1, 1) : Rect::MinMax(0, 0, 1, amount);
                if (amount > 0) {
                    AddPiece(item, quad, part, part);
                }
            } else {
                AddRadial(item, quad, image);
            }
            break;
        }
        case Image::Type::Simple:
            if (image.preserveAspect && sprite->sizePixels.x > 0 && sprite->sizePixels.y > 0 && rectSize.x > 0 &&
                rectSize.y > 0) {
                const float spriteAspect = sprite->sizePixels.x / sprite->sizePixels.y;
                const float rectAspect = rectSize.x / rectSize.y;
                Rect part = kWhole;
                // The rect is wider than the sprite, so the height fits and the width is centred.
                // A square sprite in a 2:1 rect gets w = 0.5 and covers 0.25..0.75.
                if (rectAspect > spriteAspect) {
                    const float w = spriteAspect / rectAspect;
                    part = Rect::MinMax(0.5f - w / 2, 0, 0.5f + w / 2, 1);
                } else {
                    const float h = rectAspect / spriteAspect;
                    part = Rect::MinMax(0, 0.5f - h / 2, 1, 0.5f + h / 2);
                }
                AddPiece(item, quad, part, kWhole);
            } else {
                AddPiece(item, quad, kWhole, kWhole);
            }
            break;
    }
    // A fill amount of zero adds no vertices, and such an item is dropped.
    if (!item.vertices.empty()) {
        list.items.push_back(std::move(item));
    }
}

void AddText(DrawList& list, const Text& text, const Quad& quad, std::optional<Rect> clip) {
    if (text.PlainText().empty()) {
        return;
    }
    Canvas* canvas = text.GetCanvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    // Colour tags replace the text's colour, but the fades of canvas groups and transitions still apply.
    const float fade = CanvasGroup::GroupAlpha(text.GetGameObject()) * text.CrossFadeColor().a;
    DrawItem item;
    item.kind = DrawItem::Kind::Label;
    DrawLabel& label = item.label;
    label.runs = text.Runs();
    // Works on the label's copy of the runs. Runs without a colour are left unset and take
    // label.color when painted.
    for (RichText::Run& run : label.runs) {
        if (run.color) {
            run.color->a *= fade;
        }
    }
    label.color = text.DrawColor();
    // Font size, outline width and underlay offset are scaled to match the quad's pixels.
    // lineSpacing is not, being a multiple of the font size.
    label.fontSize = static_cast<float>(text.FontSize()) * scale;
    label.lineSpacing = text.LineSpacing();
    label.bold = text.bold;
    label.alignment = text.alignment;
    // A label is laid out in an upright rectangle, so a rotated text gets its bounding box and is
    // not turned.
    label.rect = quad.Bounds();
    label.outlineColor = text.outlineColor;
    label.outlineColor.a *= fade;
    label.outlineWidth = text.outlineWidth * scale;
    label.underlayColor = text.underlayColor;
    label.underlayColor.a *= fade;
    label.underlayOffset = text.underlayOffset * scale;
    item.clip = clip;
    list.items.push_back(std::move(item));
}

void AddCanvases(DrawList& list) {
    for (const DrawBatch& batch : DrawOrder::CanvasBatches()) {
        for (Graphic* graphic : batch.graphics) {
            const GameObject* object = graphic->GetGameObject();
            // Skips just the mask's own graphic. Its children are visited as graphics of their own
            // and still find this mask in ClipOf.
            if (const auto* mask = object->GetComponent<Mask>();
                mask != nullptr && mask->IsActiveAndEnabled() && !mask->showMaskGraphic) {
                continue;
            }
            const RectTransform* rect = graphic->GetRectTransform();
            if (rect == nullptr) {
                continue;
            }
            const Quad quad = RectQuad(*rect);
            const std::optional<Rect> clip = ClipOf(object);
            if (auto* image = dynamic_cast<Image*>(graphic)) {
                // The size is passed in the rect's own units, which the slice and tile code
                // divides by to get fractions, while the quad carries the size in pixels.
                AddImage(list, *image, quad, rect->GetRect().Size(), clip);
            } else if (auto* text = dynamic_cast<Text*>(graphic)) {
                AddText(list, *text, quad, clip);
            }
        }
    }
}

} // namespace

// Size and background are filled in before the early return, so a view that sees nothing still
// gives a target that can be cleared. The negated test also turns away a NaN orthographicSize.
DrawList DrawList::OfCamera(const Camera& camera, int width, int height, bool placeholders) {
    DrawList list;
    list.width = width;
    list.height = height;
    list.background = camera.backgroundColor;
    if (width <= 0 || height <= 0 || !(camera.orthographicSize > 0.0f)) {
        return list; // sees nothing
    }
    AddWorld(list, ViewOf(camera, width, height), placeholders);
    return list;
}

DrawList DrawList::OfScreen() {
    const int width = Screen::Width();
    const int height = Screen::Height();
    DrawList list;
    if (const Camera* camera = Camera::Main()) {
        list = OfCamera(*camera, width, height, true);
    }
    // Set again after the camera branch, because without a main camera the list still has zero
    // width and height.
    list.width = width;
    list.height = height;
    // Must follow the world items, or the world would cover the canvases.
    AddCanvases(list);
    return list;
}

} // namespace engine

/*
 * Paints a draw list into a texture on the CPU. Render and RenderScreen check the size, create the
 * target and pass a list to Paint, which fits the list's view into the target, lays down the
 * background and then draws the items in list order, each over the ones before. An item is either
 * a label, rasterized and copied, or a run of triangles; both are cut to whole-pixel bounds and
 * end in Blend. Sprite pictures are loaded on first use and kept by path in the renderer.
 */
#include "engine/render/SoftwareRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/ViewFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace engine {
namespace {

// Pixel bounds [x0, x1) x [y0, y1) that painting may touch.
struct Bounds2 {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// Mixes a colour with straight alpha over the pixel at dst, which must have three writable bytes,
// or four with hasAlpha. Black at alpha 0.25 over white leaves 0.75 in each channel. An opaque
// colour replaces the pixel without reading it.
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
        // Coverage adds up without passing 1: half over half gives 0.5 + 0.5 * 0.5 = 0.75.
        dst[3] = Texture2D::ToByte(a + dst[3] / 255.0f * keep);
    }
}

Bounds2 ClipBounds(const Texture2D& target, const ViewFit& fit, const std::optional<Rect>& clip) {
    Bounds2 b{0, 0, target.Width(), target.Height()};
    const Rect area = fit.ClipInTarget(clip);
    // Pixels whose centres lie inside the area.
    b.x0 = std::max(b.x0, static_cast<int>(std::ceil(area.XMin() - 0.5f)));
    // An area from 10.2 to 12.7 gives ceil(9.7) = 10 and ceil(12.2) = 13, so pixels 10, 11 and 12.
    // Lower and upper ends round the same way, so areas that meet at an edge share no pixel.
    b.y0 = std::max(b.y0, static_cast<int>(std::ceil(area.YMin() - 0.5f)));
    b.x1 = std::min(b.x1, static_cast<int>(std::ceil(area.XMax() - 0.5f)));
    b.y1 = std::min(b.y1, static_cast<int>(std::ceil(area.YMax() - 0.5f)));
    return b;
}

// Twice the signed area of the triangle a, b, p: positive when p lies to the left of the line from
// a to b with y up, zero when it is on the line.
float Edge(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Left edges (going down, for a counter-clockwise triangle) and bottom edges (going right) own the pixel centres
// that lie exactly on them, so triangles that share an edge never paint a pixel twice.
bool OwnsTies(Vector2 from, Vector2 to) {
    const float dy = to.y - from.y;
    return dy < 0 || (dy == 0 && to.x > from.x);
}

// Tests each pixel centre in the triangle's box against the three edges and, with a picture,
// multiplies the colour by the nearest texel. Without a picture the uv values are not used and the
// colour is painted flat.
void FillTriangle(Texture2D& target, const Bounds2& bounds, std::array<Vector2, 3> p, std::array<Vector2, 3> uv,
                  Color color, const Texture2D* picture) {
    float area = Edge(p[0], p[1], p[2]);
    if (!(std::fabs(area) > 1e-12f)) {
        return; // degenerate, or NaN from a broken transform
    }
    // The inside test and the tie rule below expect counter-clockwise corners. The uv values are
    // swapped along with the points, so each corner keeps its own.
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(uv[1], uv[2]);
        area = -area;
    }
    const float loX = std::min({p[0].x, p[1].x, p[2].x});
    const float hiX = std::max({p[0].x, p[1].x, p[2].x});
    const float loY = std::min({p[0].y, p[1].y, p[2].y});
    const float hiY = std::max({p[0].y, p[1].y, p[2].y});
    // Rejects triangles off the bounds while the numbers are still floats, since a far-off extent
    // might not fit the int casts below. The margin of one pixel leaves close cases to the exact
    // test.
    if (!(hiX > static_cast<float>(bounds.x0) - 1 && loX < static_cast<float>(bounds.x1) + 1 &&
          hiY > static_cast<float>(bounds.y0) - 1 && loY < static_cast<float>(bounds.y1) + 1)) {
        return;
    }
    // The box only limits the loops and may be a little too large; the edge tests decide what is
    // painted.
    const int x0 = std::max(bounds.x0, static_cast<int>(std::floor(loX)));
    const int x1 = std::min(bounds.x1, static_cast<int>(std::ceil(hiX)) + 1);
    const int y0 = std::max(bounds.y0, static_cast<int>(std::floor(loY)));
    const int y1 = std::min(bounds.y1, static_cast<int>(std::ceil(hiY)) + 1);
    const bool tie0 = OwnsTies(p[1], p[2]);
    const bool tie1 = OwnsTies(p[2], p[0]);
    const bool tie2 = OwnsTies(p[0], p[1]);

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
            const Vector2 q{static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f};
            // Each weight belongs to the corner opposite its edge, and the three add up to area.
            // At p[0] itself w0 equals area and the others are 0, so the division below yields
            // exactly uv[0].
            const float w0 = Edge(p[1], p[2], q);
            const float w1 = Edge(p[2], p[0], q);
            const float w2 = Edge(p[0], p[1], q);
            if (w0 < 0 || w1 < 0 || w2 < 0 || (w0 == 0 && !tie0) || (w1 == 0 && !tie1) || (w2 == 0 && !tie2)) {
                continue;
            }
            Color c = color;
            if (texels != nullptr) {
                const float u = (w0 * uv[0].x + w1 * uv[1].x + w2 * uv[2].x) / area;
                const float v = (w0 * uv[0].y + w1 * uv[1].y + w2 * uv[2].y) / area;
                // Both pictures run bottom-up, so v = 0 is texel row 0.
                const int tx = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(texW))), 0, texW - 1);
                // With 4 rows, v = 0.6 gives row 2, while v = 1 gives 4, one past the end, which
                // the clamp brings back to row 3.
                const int ty = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(texH))), 0, texH - 1);
                // Rows are taken as tightly packed, with no padding between them.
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
            // Written as a negation so that a NaN alpha is skipped along with zero.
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

// The text is rasterized at the fit's scale, so its pixels are copied one to one and only the
// offset is added to its origin.
void PaintLabel(Texture2D& target, const Bounds2& bounds, const ViewFit& fit, const DrawLabel& label) {
    std::optional<TextRasterizer::Result> text = TextRasterizer::Rasterize(label, fit.scale);
    if (!text) {
        return;
    }
    const Texture2D& glyphs = *text->picture;
    // Rounded once for the whole label, so the glyphs keep their spacing and the text moves by
    // half a pixel at most.
    const int left = static_cast<int>(std::lround(text->origin.x + fit.offsetX));
    const int bottom = static_cast<int>(std::lround(text->origin.y + fit.offsetY));
    const int dstBytes = target.BytesPerPixel();
    const bool dstAlpha = target.Format() == TextureFormat::RGBA32;
    const std::vector<uint8_t>& source = glyphs.RawData();
    for (int y = 0; y < glyphs.Height(); ++y) {
        const int py = bottom + y;
        if (py < bounds.y0 || py >= bounds.y1) {
            continue;
        }
        for (int x = 0; x < glyphs.Width(); ++x) {
            const int px = left + x;
            if (px < bounds.x0 || px >= bounds.x1) {
                continue;
            }
            // The step of 4 and the alpha read from s[3] depend on the glyph picture being RGBA32.
            const uint8_t* s =
                source.data() +
                (static_cast<size_t>(y) * static_cast<size_t>(glyphs.Width()) + static_cast<size_t>(x)) * 4;
            if (s[3] == 0) {
                continue;
            }
            uint8_t* dst = target.RawData().data() +
                           (static_cast<size_t>(py) * static_cast<size_t>(target.Width()) + static_cast<size_t>(px)) *
                               static_cast<size_t>(dstBytes);
            Blend(dst, dstAlpha, s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f);
        }
    }
}

// Both render calls ask this before they create the target, and return null when it fails.
bool GoodSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide) {
        Log::Warning("SoftwareRenderer: {}x{} is not a picture size", width, height);
        return false;
    }
    return true;
}

} // namespace

// Null means "paint it flat", either for an empty path or for a picture that did not load. The
// pointer is borrowed: the cache entry keeps the texture alive.
const Texture2D* SoftwareRenderer::PictureOf(const std::string& path, const std::string& spriteName) {
    if (path.empty()) {
        return nullptr;
    }
    auto found = pictures.find(path);
    if (found == pictures.end()) {
        std::shared_ptr<const Texture2D> picture = Texture2D::LoadPng(path);
        if (!picture) {
            Log::Warning("SoftwareRenderer: sprite '{}' drawn as a solid rectangle", spriteName);
        }
        // A failed load is stored as null too, so the file is tried and the warning logged once
        // per path, not on each paint.
        found = pictures.emplace(path, std::move(picture)).first;
    }
    return found->second.get();
}

void SoftwareRenderer::Paint(const DrawList& list, Texture2D& target) {
    if (target.IsEmpty()) {
        return;
    }
    const ViewFit fit = ViewFit::Of(list.width, list.height, target.Width(), target.Height());
    const Rect area = fit.TargetRect();
    // When the fitted view does not cover the target, the rest stays black and the background goes
    // only into the view's rectangle. Its two triangles share the diagonal from Min to Max, and
    // the tie rule paints the pixels there once, which matters for a translucent background.
    if (area.width >= static_cast<float>(target.Width()) && area.height >= static_cast<float>(target.Height())) {
        target.Fill(list.background);
    } else {
        target.Fill(Color::Black());
        FillTriangle(target, ClipBounds(target, fit, std::nullopt),
                     {area.Min(), {area.XMax(), area.YMin()}, area.Max()}, {}, list.background, nullptr);
        FillTriangle(target, ClipBounds(target, fit, std::nullopt),
                     {area.Min(), area.Max(), {area.XMin(), area.YMax()}}, {}, list.background, nullptr);
    }
    for (const DrawItem& item : list.items) {
        const Bounds2 bounds = ClipBounds(target, fit, item.clip);
        // Comes before the picture lookup, so an item that is clipped away does not load its file.
        if (bounds.x0 >= bounds.x1 || bounds.y0 >= bounds.y1) {
            continue;
        }
        if (item.kind == DrawItem::Kind::Label) {
            PaintLabel(target, bounds, fit, item.label);
            continue;
        }
        const Texture2D* picture = PictureOf(item.picture, item.spriteName);
        // Each three vertices form a triangle and an incomplete rest is ignored: 7 vertices draw
        // the triangles at 0 and 3.
        for (size_t i = 0; i + 2 < item.vertices.size(); i += 3) {
            const DrawVertex* v = &item.vertices[i];
            FillTriangle(target, bounds,
                         {fit.ToTarget(v[0].position), fit.ToTarget(v[1].position), fit.ToTarget(v[2].position)},
                         {v[0].uv, v[1].uv, v[2].uv}, item.color, picture);
        }
    }
}

std::shared_ptr<Texture2D> SoftwareRenderer::Render(const Camera& camera, int width, int height, TextureFormat format) {
    if (!GoodSize(width, height)) {
        return nullptr;
    }
    auto target = std::make_shared<Texture2D>(width, height, format);
    Paint(DrawList::OfCamera(camera, width, height, false), *target);
    return target;
}

std::shared_ptr<Texture2D> SoftwareRenderer::RenderScreen(int width, int height, TextureFormat format) {
    if (!GoodSize(width, height)) {
        return nullptr;
    }
    auto target = std::make_shared<Texture2D>(width, height, format);
    // This list is built without the requested size, so matching the two is left to the fit in
    // Paint.
    Paint(DrawList::OfScreen(), *target);
    return target;
}

} // namespace engine

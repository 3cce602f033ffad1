#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Camera;
struct DrawList;
struct Sprite;

// Paints in memory what the window backend paints on screen, for screenshots and tests: both paint a DrawList,
// so the two agree on what is drawn over what and where.
//
// Render: what one camera sees (DrawList::OfCamera without placeholders), the world only, as when a camera renders
// into an off-screen target: the target's own aspect decides the visible width (2 * orthographicSize * width /
// height); at the screen's size this is exactly Camera::WorldToScreenPoint. RenderScreen: the whole screen as the
// player sees it (DrawList::OfScreen: the main camera's world, placeholders and the UI canvases), fitted into the
// target with black bars when the aspects differ.
//
// Painting: the background, then every item back to front. Triangles are filled where pixel centres fall inside
// (shared edges belong to one triangle), sampling the picture's nearest texel, multiplied by the item's colour and
// alpha-blended over what is there. An item whose picture cannot be read is a solid rectangle of its colour.
// Labels are drawn by TextRasterizer. Rows are bottom-up, as Texture2D documents: pixel (0, 0) is the bottom-left.
class SoftwareRenderer {
public:
    // Null (logged) for a size outside 1..Texture2D::kMaxSide.
    std::shared_ptr<Texture2D> Render(const Camera& camera, int width, int height,
                                      TextureFormat format = TextureFormat::RGBA32);
    std::shared_ptr<Texture2D> RenderScreen(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    // Paints a list into the target, fitted as ViewFit says (the list's size into the target's).
    void Paint(const DrawList& list, Texture2D& target);

    // Pictures are decoded on first use and kept per image path for the renderer's life; this forgets them
    // (after the files changed).
    void ClearCache() { pictures.clear(); }
    size_t CachedPictureCount() const { return pictures.size(); }

private:
    // Null for an item without a readable picture; a failed read is cached too, so it is logged once.
    const Texture2D* PictureOf(const std::string& path, const std::string& spriteName);

    std::unordered_map<std::string, std::shared_ptr<const Texture2D>> pictures;
};

} // namespace engine

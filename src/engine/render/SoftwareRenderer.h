#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Camera;
struct Sprite;

// Draws the world as a camera sees it into a picture in memory, for screenshots and tests; the window backend
// keeps its own drawing. The UI canvas is not drawn.
//
// The target's own aspect decides the visible width (2 * orthographicSize * width / height), as when a camera
// renders into an off-screen target; at the screen's size this is exactly Camera::WorldToScreenPoint. The
// picture is cleared with the camera's background colour, then every renderer of DrawOrder::Visible() is drawn
// back to front whatever its z (the camera keeps no clip planes): a sprite renderer's sprite, or a tilemap's
// tiles in cell order. Each sprite's whole picture is stretched over its world rectangle (size / pixelsPerUnit
// around the pivot) through the transform or the tile's cell matrix, sampled at pixel centres with the nearest
// texel, mirrored by the flips, multiplied by the renderer's colour (tiles: white) and alpha-blended over what is
// there. A sprite without a picture, or whose picture cannot be read, is a solid rectangle of that colour.
// Rows are bottom-up, as Texture2D documents: pixel (0, 0) is the bottom-left of the view.
class SoftwareRenderer {
public:
    // Null (logged) for a size outside 1..Texture2D::kMaxSide.
    std::shared_ptr<Texture2D> Render(const Camera& camera, int width, int height,
                                      TextureFormat format = TextureFormat::RGBA32);

    // Pictures are decoded on first use and kept per image path for the renderer's life; this forgets them
    // (after the files changed).
    void ClearCache() { pictures.clear(); }
    size_t CachedPictureCount() const { return pictures.size(); }

private:
    // Null for a sprite without a readable picture; a failed read is cached too, so it is logged once.
    const Texture2D* PictureOf(const Sprite& sprite);

    std::unordered_map<std::string, std::shared_ptr<const Texture2D>> pictures;
};

} // namespace engine

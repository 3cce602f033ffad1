#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/render/Renderer.h"

namespace engine {

class Tilemap;

// Draws the Tilemap on the same object as one unit of draw order.
class TilemapRenderer : public Renderer {
public:
    std::string_view TypeName() const override { return "TilemapRenderer"; }
    static const FieldList<TilemapRenderer>& Fields();

    Tilemap* GetTilemap() const;
    bool IsVisible() const override;
    // The cell bounds' corners in world space.
    Bounds GetBounds() const override;
};

} // namespace engine

/*
 * Tells whether the Tilemap on the same object has anything to draw and which world box its cells
 * cover. The map is looked up and measured anew on each call, so changed tiles count at once.
 */
#include "engine/render/TilemapRenderer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Tilemap.h"

#include <algorithm>

namespace engine {

Tilemap* TilemapRenderer::GetTilemap() const {
    return GetComponent<Tilemap>();
}

bool TilemapRenderer::IsVisible() const {
    const Tilemap* tilemap = GetTilemap();
    return Renderer::IsVisible() && tilemap != nullptr && tilemap->TileCount() > 0;
}

Bounds TilemapRenderer::GetBounds() const {
    const Tilemap* tilemap = GetTilemap();
    if (tilemap == nullptr || tilemap->TileCount() == 0) {
        // Without tiles the box shrinks to a point at the object's position.
        return {GetTransform()->Position(), Vector3::Zero()};
    }
    BoundsInt cells = tilemap->CellBounds();
    Vector3Int lo = cells.Min();
    Vector3Int hi = cells.Max();
    Bounds box = Bounds::MinMax(tilemap->CellToWorld(lo), tilemap->CellToWorld(lo));
    // Under a rotated transform any corner can be the outermost, so all four are taken in. They
    // share lo.z, so the box spans the cells' lowest layer only.
    for (Vector3Int corner :
         {Vector3Int{hi.x, lo.y, lo.z}, Vector3Int{lo.x, hi.y, lo.z}, Vector3Int{hi.x, hi.y, lo.z}}) {
        box.Encapsulate(tilemap->CellToWorld(corner));
    }
    return box;
}

const FieldList<TilemapRenderer>& TilemapRenderer::Fields() {
    static const auto list = FieldList<TilemapRenderer>()
                                 .Add("sortingLayerName", &Renderer::sortingLayerName)
                                 .Add("sortingOrder", &Renderer::sortingOrder);
    return list;
}

} // namespace engine

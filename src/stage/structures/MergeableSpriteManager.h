#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "stage/map/CellHash.h"
#include "stage/structures/MergeableType.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class SpriteRenderer;
}

class CraftingStation;

// Picks the piece of a mergeable sprite set for every registered cell from its same-set neighbours, so that an
// upgrade station and its crafting stations draw as one counter. A sprite path is mergeable when its last "_" part
// names a MergeableType ("Sprites/Structure/Counter_Single"); the set is the path before that part, and the piece
// shown is the set followed by "_" and the MergeableType of the neighbours found.
class MergeableSpriteManager {
public:
    struct MergeSpriteData {
        std::string BasePath;
        engine::Ref<engine::SpriteRenderer> Renderer;
        MergeableType Type = MergeableType::Single;
    };

    static bool IsMergeableSprite(std::string_view path);

    // Registers the cell's piece as Single. A second piece on a cell already registered is refused with an error
    // line: one cell shows one piece.
    void SetData(std::string_view path, engine::Vector2Int cell, engine::SpriteRenderer* renderer);
    // Every mergeable footprint piece of a station that has just been revealed, then RefreshSprites.
    void AddStructure(const CraftingStation& station);
    // Adds each piece's same-set straight neighbours to its type and gives its renderer the matching sprite.
    void RefreshSprites();

    const MergeSpriteData* Find(engine::Vector2Int cell) const;
    std::size_t Count() const { return mergeableDataByCell.size(); }

private:
    std::unordered_map<engine::Vector2Int, MergeSpriteData, CellHash> mergeableDataByCell;
};

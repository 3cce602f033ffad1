#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Math.h"
#include "foundation/resources/ObjectType.h"
#include "foundation/util/Direction.h"

#include <optional>
#include <string>
#include <vector>

// One placed thing of a stage layout: a structure, a marker, a cell of a parent, or an employee.
struct EditorStructureData {
    // One footprint entry: the cell a model sprite stands on and the sprite's resource path ("" for none).
    struct ModelData {
        engine::Vector2Int cell;
        std::string path;

        static const engine::FieldList<ModelData>& Fields();
    };

    // Identity within the layout; children name their parent by it.
    int uniqueIndex = 0;
    std::string key;
    // A decimal integer on a child record (its parent's uniqueIndex); anything else on a parent record.
    std::string customKey;
    engine::Vector2Int cell;
    Direction direction = Direction::Left;
    ObjectType type = ObjectType::CustomerChair;
    std::vector<ModelData> modelDatas;

    // The parent's index when customKey is an integer in decimal text (spaces around it and a sign allowed).
    std::optional<int> ParentIndex() const;
    bool IsChild() const { return ParentIndex().has_value(); }

    static const engine::FieldList<EditorStructureData>& Fields();
};

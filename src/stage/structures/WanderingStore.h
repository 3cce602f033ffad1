#pragma once

#include "stage/structures/StructureBase.h"

// The wandering merchant's stand. It keeps the model of its template, so its footprint stays empty and the map
// blocks only its anchor cell.
class WanderingStore : public StructureBase {
public:
    std::string_view TypeName() const override { return "WanderingStore"; }
    static const engine::FieldList<WanderingStore>& Fields();

    void InitModelRenderers(const std::vector<EditorStructureData::ModelData>& modelDatas) override;
    // The stand draws as one group: its first child's sorting group takes the order.
    void RefreshSortingOrder(int sortingOrder) override;
};

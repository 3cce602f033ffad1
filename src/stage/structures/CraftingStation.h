#pragma once

#include "stage/structures/StructureBase.h"

class UpgradeStation;

// Where employees make an upgrade station's product; a child of the station in the layout.
class CraftingStation : public StructureBase {
public:
    std::string_view TypeName() const override { return "CraftingStation"; }
    static const engine::FieldList<CraftingStation>& Fields();

    // Where the employee stands to work: one cell in front of the station, the way it faces.
    engine::Vector2Int EnterCell() const;
    UpgradeStation* Parent() const { return parent.Get(); }
    void OnSetParent(UpgradeStation* station);

private:
    engine::Ref<UpgradeStation> parent;
};

#pragma once

#include "stage/structures/StructureBase.h"

#include <vector>

class CustomerChair;

// A customer table with its chairs and the order spot they share. A table named by a stage-upgrade row starts
// hidden; the bought upgrade shows it.
class CustomerTable : public StructureBase {
public:
    std::string_view TypeName() const override { return "CustomerTable"; }
    static const engine::FieldList<CustomerTable>& Fields();

    void Init(const EditorStructureData& structureData) override;
    void SetChild(StructureBase* structure) override;

    engine::Vector2Int TableSpotCell() const { return tableSpotCell; }
    // Also given to every chair already there, so the order of the records in the file does not matter.
    void SetTableSpotCell(engine::Vector2Int spotCell);
    std::vector<CustomerChair*> ChairList() const;
    int ChairCount() const { return static_cast<int>(chairs.size()); }
    // Shows the table at once (a stage upgrade re-applied at stage entry).
    void UnlockImmediate() { SetActive(true); }

private:
    engine::Vector2Int tableSpotCell;
    std::vector<engine::Ref<CustomerChair>> chairs;
};

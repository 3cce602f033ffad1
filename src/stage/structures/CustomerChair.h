#pragma once

#include "stage/structures/StructureBase.h"

// A chair of a customer table: a cell a route may end on but never cross.
class CustomerChair : public StructureBase {
public:
    std::string_view TypeName() const override { return "CustomerChair"; }
    static const engine::FieldList<CustomerChair>& Fields();

    void Init(const EditorStructureData& structureData) override;

    bool IsEmpty() const { return isEmpty; }
    engine::Vector2Int TableSpotCell() const { return tableSpotCell; }
    void SetTableSpotCell(engine::Vector2Int spotCell) { tableSpotCell = spotCell; }

private:
    bool isEmpty = true;
    engine::Vector2Int tableSpotCell;
};

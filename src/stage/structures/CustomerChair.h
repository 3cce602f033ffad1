#pragma once

#include "stage/structures/StructureBase.h"

// A chair of a customer table: a cell a route may end on but never cross. Taken from EnterCustomer to
// ExitCustomer.
class CustomerChair : public StructureBase {
public:
    std::string_view TypeName() const override { return "CustomerChair"; }
    static const engine::FieldList<CustomerChair>& Fields();

    void Init(const EditorStructureData& structureData) override;
    // A chair seen from behind draws over its sitter; one on the top row draws behind the wall; any other draws
    // with the cell above it, so that the sitter in front covers it.
    void RefreshSortingOrder(int sortingOrder) override;

    bool IsEmpty() const { return isEmpty; }
    void EnterCustomer() { isEmpty = false; }
    // Frees the chair and tells the stage, whose waiting desk customers may take it.
    void ExitCustomer();
    engine::Vector2Int TableSpotCell() const { return tableSpotCell; }
    void SetTableSpotCell(engine::Vector2Int spotCell) { tableSpotCell = spotCell; }

private:
    bool isEmpty = true;
    engine::Vector2Int tableSpotCell;
};

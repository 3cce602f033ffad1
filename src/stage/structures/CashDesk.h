#pragma once

#include "stage/structures/StructureBase.h"

#include <vector>

// The desk customers queue at. Its queue cells come from the layout's CashDeskPath records, in file order; the
// first is the head, where a customer orders.
class CashDesk : public StructureBase {
public:
    std::string_view TypeName() const override { return "CashDesk"; }
    static const engine::FieldList<CashDesk>& Fields();

    const std::vector<engine::Vector2Int>& PathList() const { return pathList; }
    void AddPathCell(engine::Vector2Int pathCell) { pathList.push_back(pathCell); }
    // The cell across the desk from the queue head: the cashier's spot. The desk's own cell while it has no queue
    // cell (layouts are refused without one).
    engine::Vector2Int GetOrderProductCell() const;

private:
    std::vector<engine::Vector2Int> pathList;
};

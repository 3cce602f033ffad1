#pragma once

#include "stage/structures/StructureBase.h"

// A shelf where made products wait: employees put them down at the serve cell and take them at the receive cell.
class ProductTable : public StructureBase {
public:
    std::string_view TypeName() const override { return "ProductTable"; }
    static const engine::FieldList<ProductTable>& Fields();

    engine::Vector2Int ServeCell() const { return serveCell; }
    engine::Vector2Int ReceiveCell() const { return receiveCell; }
    void SetServeCell(engine::Vector2Int value) { serveCell = value; }
    void SetReceiveCell(engine::Vector2Int value) { receiveCell = value; }

private:
    engine::Vector2Int serveCell;
    engine::Vector2Int receiveCell;
};

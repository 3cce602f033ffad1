#include "stage/structures/CashDesk.h"

#include "engine/assets/Reflection.h"

const engine::FieldList<CashDesk>& CashDesk::Fields() {
    static const engine::FieldList<CashDesk> none;
    return none;
}

engine::Vector2Int CashDesk::GetOrderProductCell() const {
    if (pathList.empty()) {
        return cell;
    }
    return cell * 2 - pathList.front();
}

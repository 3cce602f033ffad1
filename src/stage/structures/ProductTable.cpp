#include "stage/structures/ProductTable.h"

#include "engine/assets/Reflection.h"

const engine::FieldList<ProductTable>& ProductTable::Fields() {
    static const engine::FieldList<ProductTable> none;
    return none;
}

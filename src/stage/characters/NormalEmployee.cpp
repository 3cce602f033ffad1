#include "stage/characters/NormalEmployee.h"

#include "engine/assets/Reflection.h"

const engine::FieldList<NormalEmployee>& NormalEmployee::Fields() {
    static const engine::FieldList<NormalEmployee> none;
    return none;
}

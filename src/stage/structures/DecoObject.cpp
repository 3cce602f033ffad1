/*
 * Supplies an empty field list for decorations, adding no other behaviour.
 */
#include "stage/structures/DecoObject.h"

#include "engine/assets/Reflection.h"

const engine::FieldList<DecoObject>& DecoObject::Fields() {
    static const engine::FieldList<DecoObject> none;
    return none;
}

#pragma once

#include "stage/structures/StructureBase.h"

// Decoration: it only blocks its footprint.
class DecoObject : public StructureBase {
public:
    std::string_view TypeName() const override { return "DecoObject"; }
    static const engine::FieldList<DecoObject>& Fields();
};

/*
 * Translates at each call, so callers get a fresh string.
 */
#include "foundation/data/NamedRow.h"

#include "foundation/data/TableText.h"

namespace Table {

std::string NamedRow::name() const {
    return Dataset::TableText::Translate(nameKey);
}

} // namespace Table

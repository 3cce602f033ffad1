/*
 * Translates the key at each call, so nothing is cached in the row.
 */
#include "foundation/data/DescribedRow.h"

#include "foundation/data/TableText.h"

namespace Table {

std::string DescribedRow::description() const {
    return Dataset::TableText::Translate(descriptionKey);
}

} // namespace Table

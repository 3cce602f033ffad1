#pragma once

#include "engine/core/EnumTraits.h"

#include <string>
#include <type_traits>

namespace Table {

// The id every row has, bound to the JSON key "key" (the row lists it in its own field list). A text key is the
// row id as written; an enumeration key reads a member name, gives that name back as the id ("AddNewEmployee")
// and starts as the enumeration's zero member.
template <class K> struct KeyedRow {
    K key{};

    std::string GetKey() const {
        if constexpr (std::is_enum_v<K>) {
            return std::string(engine::EnumToName(key));
        } else {
            return key;
        }
    }
};

} // namespace Table

#pragma once

#include "engine/core/TypeName.h"

#include <string>

namespace Table {

// "StageInfoGameData" for Dataset::StageInfoGameData: the table messages name row classes without their namespace.
template <class T> std::string ShortTypeName() {
    const std::string full = engine::TypeName<T>();
    const std::size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

} // namespace Table

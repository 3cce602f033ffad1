#pragma once

#include "engine/assets/Reflection.h"

#include <nlohmann/json.hpp>

namespace Dataset {

// A table cell kept as the JSON it was written as, for members whose type belongs to a subsystem not built yet
// (the sound names of audio). That subsystem reads it into its own type.
struct RawTableValue {
    nlohmann::json value;

    bool IsMissing() const { return value.is_null(); }
};

} // namespace Dataset

template <> struct engine::FieldCodec<Dataset::RawTableValue> {
    static bool Read(const nlohmann::json& in, Dataset::RawTableValue& out, ReadContext&) {
        out.value = in;
        return true;
    }
    static nlohmann::ordered_json Write(const Dataset::RawTableValue& value, const WriteOptions&) {
        return nlohmann::ordered_json(value.value);
    }
};

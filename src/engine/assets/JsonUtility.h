#pragma once

#include "engine/assets/Reflection.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

// The platform's JSON utility form of a reflected type: its stored fields in declaration order, enums as numbers,
// nested structs as objects, vectors as arrays, floats in their shortest round-trip text. Read-only fields are not
// written. Malformed text or a bad value is logged and leaves the caller's data as it was.
class JsonUtility {
public:
    template <Reflected T> static std::string ToJson(const T& value, bool pretty = false) {
        WriteOptions options;
        options.includeReadOnly = false;
        return Dump(WriteFields(value, options), pretty);
    }

    // Members the text leaves out keep T's defaults.
    template <Reflected T> static std::optional<T> FromJson(std::string_view text) {
        T value{};
        if (!ReadInto(text, value, typeid(T))) {
            return std::nullopt;
        }
        return value;
    }

    // Reads over `target`: members the text leaves out keep their current values. On failure `target` is unchanged
    // when T can be copied (a scratch copy takes the read); otherwise it may hold the members read before the fault.
    template <Reflected T> static bool FromJsonOverwrite(std::string_view text, T& target) {
        if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
            T scratch = target;
            if (!ReadInto(text, scratch, typeid(T))) {
                return false;
            }
            target = std::move(scratch);
            return true;
        } else {
            return ReadInto(text, target, typeid(T));
        }
    }

private:
    template <Reflected T> static bool ReadInto(std::string_view text, T& target, const std::type_info& type) {
        nlohmann::json json;
        if (!Parse(text, type, json)) {
            return false;
        }
        ReadContext context(Options());
        if (!T::Fields().Read(json, target, context)) {
            LogReadFailure(type, context.Error());
            return false;
        }
        return true;
    }

    static std::string Dump(const nlohmann::ordered_json& json, bool pretty);
    static bool Parse(std::string_view text, const std::type_info& type, nlohmann::json& out);
    static ReadOptions Options();
    static void LogReadFailure(const std::type_info& type, const std::string& error);
};

} // namespace engine

/*
 * Keeps track of where in a JSON value a read stands and turns JSON numbers into C++ ones. Field
 * lists and the vector codec lengthen one path string on the way down, and the scopes they hold
 * cut it back on the way up, so a failure deep inside can name its place. The numeric codecs take
 * a wide value from the helpers here first, then check it against their own type's range.
 */
#include "engine/assets/Reflection.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace engine {

bool ReadContext::Fail(std::string_view problem) {
    if (error.empty()) {
        error = path.empty() ? std::string(problem) : fmt::format("field '{}': {}", path, problem);
    }
    return false;
}

ReadContext::Scope ReadContext::EnterField(std::string_view name) {
    // Taken before the dot is added, so the scope removes dot and name together: "rewards[2]"
    // grows to "rewards[2].amount" and shrinks back to 10 characters. Nested scopes must end in
    // reverse order for the lengths to fit.
    const std::size_t previous = path.size();
    if (!path.empty()) {
        path += '.';
    }
    path += name;
    return Scope(*this, previous);
}

ReadContext::Scope ReadContext::EnterIndex(std::size_t index) {
    const std::size_t previous = path.size();
    path += fmt::format("[{}]", index);
    return Scope(*this, previous);
}

namespace detail {

bool FailWrongType(ReadContext& context, std::string_view expected, const nlohmann::json& in) {
    return context.Fail(fmt::format("expected {}, got {}", expected, in.type_name()));
}

bool ReadWholeNumber(const nlohmann::json& in, ReadContext& context, WholeNumber& out) {
    // The parser stores non-negative integers as unsigned.
    if (in.is_number_unsigned()) {
        const auto value = in.get<std::uint64_t>();
        // Only values above int64's maximum are flagged unsigned; 5 comes back signed, 2^63
        // unsigned.
        out.isUnsigned = value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        out.unsignedValue = value;
        out.signedValue = out.isUnsigned ? 0 : static_cast<std::int64_t>(value);
        return true;
    }
    if (in.is_number_integer()) {
        out.isUnsigned = false;
        out.signedValue = in.get<std::int64_t>();
        return true;
    }
    if (in.is_number_float()) {
        const double value = in.get<double>();
        // A float spelling of a whole number passes, so 3.0 reads as 3 while 3.5 fails.
        if (!std::isfinite(value) || std::trunc(value) != value) {
            return context.Fail(fmt::format("expected a whole number, got {}", in.dump()));
        }
        // 2^63 and 2^64 are exact in a double; the bounds are checked before the casts so they are defined.
        constexpr double twoTo63 = 9223372036854775808.0;
        constexpr double twoTo64 = 18446744073709551616.0;
        // The upper bound is strict because int64's maximum has no exact double, the next one up
        // being 2^63; -2^63 is itself a valid int64.
        if (value >= -twoTo63 && value < twoTo63) {
            out.isUnsigned = false;
            out.signedValue = static_cast<std::int64_t>(value);
            return true;
        }
        if (value >= twoTo63 && value < twoTo64) {
            out.isUnsigned = true;
            out.unsignedValue = static_cast<std::uint64_t>(value);
            return true;
        }
        return FailOutOfRange(context, in, "of a 64-bit integer");
    }
    return FailWrongType(context, "a whole number", in);
}

bool FailOutOfRange(ReadContext& context, const nlohmann::json& in, std::string_view range) {
    return context.Fail(fmt::format("{} is out of range {}", in.dump(), range));
}

std::string RangeText(std::int64_t min, std::uint64_t max) {
    return fmt::format("[{}, {}]", min, max);
}

bool ReadFloatingNumber(const nlohmann::json& in, ReadContext& context, double& out) {
    if (!in.is_number()) {
        return FailWrongType(context, "a number", in);
    }
    out = in.get<double>();
    return true;
}

double ShortestFloatAsDouble(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    // fmt writes a float's shortest round-trip digits; from_chars reads them back without the C locale.
    const std::string text = fmt::format("{}", value);
    // Starts as the plain widening, which from_chars leaves untouched if it cannot parse the text.
    double result = static_cast<double>(value);
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

} // namespace detail
} // namespace engine

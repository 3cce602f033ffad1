/*
 * Converts vectors, colours and matrices between JSON and the engine's math types. The vector and
 * colour codecs hand a list of member names and a matching list of members to ReadMembers and
 * WriteMembers, which pass each number to the scalar codec. Colours also accept hex text, and
 * matrices have their own loop over 16 numbers. Each reader works on temporaries and stores them
 * at the end, so a failed read leaves the target as it was.
 */
#include "engine/assets/MathCodecs.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fmt/format.h>
#include <string>
#include <string_view>

namespace engine {
namespace {

struct Member {
    const char* name;
    void* target;
};

// One reader for every math type: members are floats or ints, read by the scalar codecs so range and
// whole-number checks match the rest of the reflection.
template <class Scalar, std::size_t N>
bool ReadMembers(const nlohmann::json& in, const std::array<const char*, N>& names,
                 const std::array<Scalar*, N>& members, std::size_t minimumArray, ReadContext& context) {
    if (in.is_array()) {
        if (in.size() < minimumArray || in.size() > N) {
            const std::string expected =
                minimumArray == N ? fmt::format("{}", N) : fmt::format("{} to {}", minimumArray, N);
            return context.Fail(fmt::format("expected an array of {} numbers, got {}", expected, in.size()));
        }
        // Starting from the current values lets a short array leave the tail alone: reading [1, 2]
        // over a Vector3 of (5, 6, 7) gives (1, 2, 7).
        std::array<Scalar, N> values{};
        for (std::size_t i = 0; i < N; ++i) {
            values[i] = *members[i];
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            const ReadContext::Scope scope = context.EnterIndex(i);
            if (!FieldCodec<Scalar>::Read(in[i], values[i], context)) {
                return false;
            }
        }
        // Reached when every element has been read, so a bad third number can't leave the first
        // two changed.
        for (std::size_t i = 0; i < N; ++i) {
            *members[i] = values[i];
        }
        return true;
    }
    if (!in.is_object()) {
        return detail::FailWrongType(context, "an object or an array", in);
    }
    // Unknown names are refused before any value is read, so a misspelt member is reported instead
    // of being passed over as a missing one.
    for (const auto& [key, value] : in.items()) {
        bool known = false;
        for (const char* name : names) {
            known = known || key == name;
        }
        if (!known) {
            return context.Fail(fmt::format("unknown member '{}' (expected {})", key, fmt::join(names, ", ")));
        }
    }
    std::array<Scalar, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = *members[i];
        // A member the object leaves out keeps its current value: {"y": 3} over (1, 2) gives (1,
        // 3), and an empty object changes nothing.
        if (const auto found = in.find(names[i]); found != in.end()) {
            const ReadContext::Scope scope = context.EnterField(names[i]);
            if (!FieldCodec<Scalar>::Read(*found, values[i], context)) {
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < N; ++i) {
        *members[i] = values[i];
    }
    return true;
}

template <class Scalar, std::size_t N>
nlohmann::ordered_json WriteMembers(const std::array<const char*, N>& names, const std::array<Scalar, N>& values,
                                    const WriteOptions& options) {
    // The ordered object keeps members in the order they are added, so output follows the name
    // list instead of the alphabet: a colour is written r, g, b, a.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < N; ++i) {
        out[names[i]] = FieldCodec<Scalar>::Write(values[i], options);
    }
    return out;
}

// Names and member pointers are matched by position, so the lists passed with these must keep the
// same order.
constexpr std::array<const char*, 2> kXY{"x", "y"};
constexpr std::array<const char*, 3> kXYZ{"x", "y", "z"};
constexpr std::array<const char*, 4> kRGBA{"r", "g", "b", "a"};

bool ReadHexColour(std::string_view text, Color& out, ReadContext& context) {
    const auto fail = [&] {
        return context.Fail(fmt::format("expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"{}\"", text));
    };
    if (text.size() != 7 && text.size() != 9) {
        return fail();
    }
    // Alpha starts at 255, so the six-digit form is opaque.
    std::array<std::uint8_t, 4> bytes{0, 0, 0, 255};
    // Each turn reads two digits after the first character. Seven characters give three turns and
    // nine give four, so "#FF8000" fills 255, 128, 0 and leaves alpha alone.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const char* begin = text.data() + 1 + i * 2;
        const auto [end, error] = std::from_chars(begin, begin + 2, bytes[i], 16);
        // The end is checked as well because from_chars stops quietly at the first character that
        // isn't a digit: "1G" would otherwise be taken as 1.
        if (error != std::errc() || end != begin + 2) {
            return fail();
        }
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

} // namespace

bool FieldCodec<Vector2>::Read(const nlohmann::json& in, Vector2& out, ReadContext& context) {
    return ReadMembers<float, 2>(in, kXY, {&out.x, &out.y}, 2, context);
}

nlohmann::ordered_json FieldCodec<Vector2>::Write(const Vector2& value, const WriteOptions& options) {
    return WriteMembers<float, 2>(kXY, {value.x, value.y}, options);
}

bool FieldCodec<Vector3>::Read(const nlohmann::json& in, Vector3& out, ReadContext& context) {
    // Two numbers are enough, so a flat position can be given as [x, y] and z keeps its value.
    return ReadMembers<float, 3>(in, kXYZ, {&out.x, &out.y, &out.z}, 2, context);
}

nlohmann::ordered_json FieldCodec<Vector3>::Write(const Vector3& value, const WriteOptions& options) {
    return WriteMembers<float, 3>(kXYZ, {value.x, value.y, value.z}, options);
}

bool FieldCodec<Vector2Int>::Read(const nlohmann::json& in, Vector2Int& out, ReadContext& context) {
    return ReadMembers<int, 2>(in, kXY, {&out.x, &out.y}, 2, context);
}

nlohmann::ordered_json FieldCodec<Vector2Int>::Write(const Vector2Int& value, const WriteOptions& options) {
    return WriteMembers<int, 2>(kXY, {value.x, value.y}, options);
}

bool FieldCodec<Vector3Int>::Read(const nlohmann::json& in, Vector3Int& out, ReadContext& context) {
    return ReadMembers<int, 3>(in, kXYZ, {&out.x, &out.y, &out.z}, 2, context);
}

nlohmann::ordered_json FieldCodec<Vector3Int>::Write(const Vector3Int& value, const WriteOptions& options) {
    return WriteMembers<int, 3>(kXYZ, {value.x, value.y, value.z}, options);
}

bool FieldCodec<Color>::Read(const nlohmann::json& in, Color& out, ReadContext& context) {
    if (in.is_string()) {
        return ReadHexColour(in.get_ref<const std::string&>(), out, context);
    }
    // Three numbers are enough here, and alpha then keeps the value it had. This differs from the
    // six-digit hex form, which sets it to opaque.
    return ReadMembers<float, 4>(in, kRGBA, {&out.r, &out.g, &out.b, &out.a}, 3, context);
}

nlohmann::ordered_json FieldCodec<Color>::Write(const Color& value, const WriteOptions& options) {
    return WriteMembers<float, 4>(kRGBA, {value.r, value.g, value.b, value.a}, options);
}

bool FieldCodec<Matrix4x4>::Read(const nlohmann::json& in, Matrix4x4& out, ReadContext& context) {
    if (!in.is_array() || in.size() != 16) {
        return context.Fail(fmt::format("expected an array of 16 numbers, row by row, got {}", in.dump()));
    }
    // Filled apart from `out`, so an element that fails partway doesn't leave a half-read matrix
    // behind.
    Matrix4x4 result;
    for (std::size_t i = 0; i < 16; ++i) {
        const ReadContext::Scope scope = context.EnterIndex(i);
        float value = 0;
        if (!FieldCodec<float>::Read(in[i], value, context)) {
            return false;
        }
        // Elements come row by row: index 6 lands in row 1, column 2.
        result.Set(static_cast<int>(i / 4), static_cast<int>(i % 4), value);
    }
    out = result;
    return true;
}

nlohmann::ordered_json FieldCodec<Matrix4x4>::Write(const Matrix4x4& value, const WriteOptions& options) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // Rows form the outer loop to match the order Read expects; swapping the loops would make a
    // matrix come back transposed.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out.push_back(FieldCodec<float>::Write(value.Get(row, column), options));
        }
    }
    return out;
}

} // namespace engine

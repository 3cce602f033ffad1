#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class E> struct EnumEntry {
    E value;
    std::string_view name;
};

// Names and values of an enumeration. Either declare them next to the enum with TINDLEBY_ENUM / TINDLEBY_FLAGS /
// TINDLEBY_MEMBER_ENUM, or specialise this template by hand:
//
//   template <> struct engine::EnumTraits<Dataset::Grade> {
//       static constexpr std::array<EnumEntry<Dataset::Grade>, 2> entries{{{Dataset::Grade::C, "C"}, ...}};
//       static constexpr bool isFlags = false;           // optional
//       static constexpr std::string_view typeName = "Grade"; // optional, used in error texts
//   };
template <class E> struct EnumTraits {};

namespace detail {

template <class E, std::size_t N> struct EnumDeclaration {
    std::string_view typeName;
    std::array<EnumEntry<E>, N> entries;
    bool isFlags;
};

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// The macros pass the enumerators twice: once as values (so explicit values come for free) and once as the text of
// the argument list, which is split on commas here into the names.
template <class E, class... V>
constexpr EnumDeclaration<E, sizeof...(V)> DeclareEnum(std::string_view typeName, std::string_view names, bool isFlags,
                                                       V... values) {
    static_assert(sizeof...(V) > 0, "an enum declaration needs at least one enumerator");
    EnumDeclaration<E, sizeof...(V)> declaration{typeName, {}, isFlags};
    const E list[] = {values...};
    std::size_t index = 0;
    while (true) {
        const std::size_t comma = names.find(',');
        if (index >= sizeof...(V)) {
            throw std::logic_error("enum declaration has more names than values");
        }
        declaration.entries[index] = {list[index], TrimSpaces(names.substr(0, comma))};
        ++index;
        if (comma == std::string_view::npos) {
            break;
        }
        names.remove_prefix(comma + 1);
    }
    if (index != sizeof...(V)) {
        throw std::logic_error("enum declaration has fewer names than values");
    }
    return declaration;
}

} // namespace detail

// Picks up declarations made with the macros below, found by argument-dependent lookup in the enum's own scope.
template <class E>
requires requires {
    TindlebyEnumDeclaration(std::type_identity<E>{});
}
struct EnumTraits<E> {
    static constexpr auto declaration = TindlebyEnumDeclaration(std::type_identity<E>{});
    static constexpr auto entries = declaration.entries;
    static constexpr bool isFlags = declaration.isFlags;
    static constexpr std::string_view typeName = declaration.typeName;
};

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    {std::span<const EnumEntry<E>>(EnumTraits<E>::entries)};
};

template <ReflectedEnum E> constexpr std::span<const EnumEntry<E>> EnumEntries() {
    return std::span<const EnumEntry<E>>(EnumTraits<E>::entries);
}

template <ReflectedEnum E> constexpr bool EnumIsFlags() {
    if constexpr (requires { EnumTraits<E>::isFlags; }) {
        return EnumTraits<E>::isFlags;
    } else {
        return false;
    }
}

template <ReflectedEnum E> constexpr std::string_view EnumTypeName() {
    if constexpr (requires { EnumTraits<E>::typeName; }) {
        return EnumTraits<E>::typeName;
    } else {
        return "enum";
    }
}

// The declared name of a value, or an empty view for a value that has none (also a combination of flags).
template <ReflectedEnum E> constexpr std::string_view EnumToName(E value) {
    for (const EnumEntry<E>& entry : EnumEntries<E>()) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return {};
}

// Exact by default. A flags enum also takes a comma-separated list of names ("Coin, Gem").
template <ReflectedEnum E> constexpr std::optional<E> EnumFromName(std::string_view name, bool ignoreCase = false) {
    const auto find = [ignoreCase](std::string_view wanted) -> std::optional<E> {
        for (const EnumEntry<E>& entry : EnumEntries<E>()) {
            if (ignoreCase ? detail::EqualsIgnoreCase(entry.name, wanted) : entry.name == wanted) {
                return entry.value;
            }
        }
        return std::nullopt;
    };
    if constexpr (EnumIsFlags<E>()) {
        if (name.find(',') != std::string_view::npos) {
            using U = std::underlying_type_t<E>;
            U combined = 0;
            while (true) {
                const std::size_t comma = name.find(',');
                const std::optional<E> part = find(detail::TrimSpaces(name.substr(0, comma)));
                if (!part) {
                    return std::nullopt;
                }
                combined = static_cast<U>(combined | static_cast<U>(*part));
                if (comma == std::string_view::npos) {
                    return static_cast<E>(combined);
                }
                name.remove_prefix(comma + 1);
            }
        }
    }
    return find(detail::TrimSpaces(name));
}

// Only declared values, so a stray number in a table is caught. A flags enum takes any combination of its
// declared bits, and zero.
template <ReflectedEnum E, std::integral N> constexpr std::optional<E> EnumFromNumber(N number) {
    using U = std::underlying_type_t<E>;
    if constexpr (std::same_as<N, bool>) {
        return std::nullopt;
    } else {
        if (!std::in_range<U>(number)) {
            return std::nullopt;
        }
        const U raw = static_cast<U>(number);
        if constexpr (EnumIsFlags<E>()) {
            using Bits = std::make_unsigned_t<U>;
            Bits declared = 0;
            for (const EnumEntry<E>& entry : EnumEntries<E>()) {
                declared = static_cast<Bits>(declared | static_cast<Bits>(static_cast<U>(entry.value)));
            }
            if ((static_cast<Bits>(raw) & static_cast<Bits>(~declared)) != 0) {
                return std::nullopt;
            }
            return static_cast<E>(raw);
        } else {
            for (const EnumEntry<E>& entry : EnumEntries<E>()) {
                if (static_cast<U>(entry.value) == raw) {
                    return entry.value;
                }
            }
            return std::nullopt;
        }
    }
}

} // namespace engine

#define TINDLEBY_DETAIL_ENUM(prefix, E, flags, ...)                                                                    \
    prefix constexpr auto TindlebyEnumDeclaration(::std::type_identity<E>) {                                           \
        using enum E;                                                                                                  \
        return ::engine::detail::DeclareEnum<E>(#E, #__VA_ARGS__, flags, __VA_ARGS__);                                 \
    }

// Declares an enum's names at namespace scope, in the enum's own namespace, after the enum:
//   enum class Direction { Left, Right, Front, Back };
//   TINDLEBY_ENUM(Direction, Left, Right, Front, Back)
// Values are read from the enumerators themselves, so explicit values need no extra form:
//   enum class Currency { Coin = 1, Gem = 5 };
//   TINDLEBY_ENUM(Currency, Coin, Gem)
#define TINDLEBY_ENUM(E, ...) TINDLEBY_DETAIL_ENUM(, E, false, __VA_ARGS__)

// As TINDLEBY_ENUM for a bit-flag enum: numbers may combine declared bits, names may be listed "A, B".
#define TINDLEBY_FLAGS(E, ...) TINDLEBY_DETAIL_ENUM(, E, true, __VA_ARGS__)

// For an enum declared inside a class: use inside the class body, after the enum.
#define TINDLEBY_MEMBER_ENUM(E, ...) TINDLEBY_DETAIL_ENUM(friend, E, false, __VA_ARGS__)

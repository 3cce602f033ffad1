#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Dataset {

// Chapter and stage numbers sit at fixed places of their keys as three digits ("STAGE001002", "CHAP001").
struct KeyDigits {
    static constexpr std::size_t Count = 3;

    // The three characters at `at`, or empty when the key is too short.
    static std::string Text(std::string_view key, std::size_t at) {
        return key.size() >= at + Count ? std::string(key.substr(at, Count)) : std::string();
    }

    // The number the three characters at `at` spell, or none when they are missing or not all digits.
    static std::optional<int> Number(std::string_view key, std::size_t at) {
        if (key.size() < at + Count) {
            return std::nullopt;
        }
        int value = 0;
        for (const char c : key.substr(at, Count)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        return value;
    }
};

} // namespace Dataset

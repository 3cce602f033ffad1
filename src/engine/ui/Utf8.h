#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The few UTF-8 operations the UI needs: counting and cutting at code points, and telling wide (CJK) glyphs
// apart for the text metric. An invalid byte counts as one code point (U+FFFD), so bad text is measured, not
// dropped.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    static std::vector<char32_t> Decode(std::string_view text, bool* valid = nullptr);
    static bool IsValid(std::string_view text);
    static size_t CountCodePoints(std::string_view text);
    // The longest prefix of at most maxCodePoints code points.
    static std::string_view Truncate(std::string_view text, size_t maxCodePoints);
    // Byte offset where the code point ending at byte `end` starts.
    static size_t PreviousCodePointStart(std::string_view text, size_t end);
    // Han, kana, Hangul and full-width forms: glyphs about as wide as they are tall.
    static bool IsWide(char32_t codePoint);
};

} // namespace engine

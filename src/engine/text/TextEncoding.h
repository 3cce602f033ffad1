#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Conversions between the game's UTF-8 text and the UTF-16 and Base64 forms that stored snapshots use.
class TextEncoding {
public:
    // Each ill-formed UTF-8 subsequence becomes one U+FFFD (the Unicode "maximal subpart" rule).
    static std::u16string Utf8ToUtf16(std::string_view text);
    // Unpaired surrogates become U+FFFD.
    static std::string Utf16ToUtf8(std::u16string_view text);

    // Little-endian code units, no byte-order mark.
    static std::string Utf16LEBytes(std::u16string_view text);
    // Nullopt with a warning for an odd byte count.
    static std::optional<std::u16string> FromUtf16LEBytes(std::string_view bytes);

    // RFC 4648 alphabet with '=' padding, no line breaks.
    static std::string Base64Encode(std::string_view bytes);
    // Whitespace (space, tab, CR, LF) anywhere is skipped. Nullopt with a warning for any other character outside
    // the alphabet, a length that is not a whole number of groups, or padding anywhere but the last group's end.
    static std::optional<std::string> Base64Decode(std::string_view text);
};

} // namespace engine

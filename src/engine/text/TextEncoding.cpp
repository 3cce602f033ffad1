/*
 * Converts text between UTF-8 and UTF-16, UTF-16 text to and from little-endian bytes, and bytes
 * to and from Base64. Malformed UTF-8 or UTF-16 does not fail a conversion between the two: U+FFFD
 * takes its place. The byte and Base64 decoders instead log a warning and return an empty
 * optional. To carry UTF-16 text as Base64, Utf16LEBytes feeds Base64Encode, and Base64Decode
 * feeds FromUtf16LEBytes on the way back. Both Base64 directions rest on one alphabet, from which
 * the decode table is built at compile time.
 */
#include "engine/text/TextEncoding.h"

#include "engine/core/Log.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// Code points from U+10000 up become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// bits 0x3D give D83D and whose low ten bits 0x200 give DE00. The value is not checked here, so
// callers must pass a valid code point.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Picks the shortest form for the code point, with six bits in each byte after the first: U+20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries stay -1 for bytes outside the alphabet, '=' among them, which is how the decoder detects
// bad symbols.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) {
        entry = -1;
    }
    for (size_t i = 0; i < Alphabet.size(); ++i) {
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr std::array<int8_t, 256> DecodeTable = MakeDecodeTable();

bool IsBase64Space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::u16string TextEncoding::Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes, and a
    // four-byte one yields two.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        // The range of the second byte rules out overlong forms, surrogates and values past U+10FFFF.
        unsigned char low = 0x80;
        // These bounds apply to the second byte only; later bytes take the full 80 to BF range.
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            // Covers stray continuation bytes, C0 and C1, which could only begin overlong forms,
            // and F5 to FF, which lie past U+10FFFF.
            out.push_back(static_cast<char16_t>(Replacement));
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++j) {
            if (j >= text.size()) {
                complete = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[j]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            // j stays on the offending byte so that it is read again as a lead. E2 82 41 gives one
            // U+FFFD and then "A"; ED A0 80, an encoded surrogate, gives three U+FFFD, since A0
            // and 80 are then refused as leads.
            if (next < min || next > max) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (complete) {
            AppendUtf16(out, cp);
        } else {
            // The valid prefix is dropped as one unit; the byte that broke it starts the next sequence.
            out.push_back(static_cast<char16_t>(Replacement));
        }
        i = j;
    }
    return out;
}

std::string TextEncoding::Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // The i + 1 test comes before both reads of the next unit, so a high surrogate at the end
        // of the text falls through to the replacement branch.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            // The low surrogate is already part of cp; without this step it would be written again
            // as U+FFFD.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, Replacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// Writes the low byte first and adds no byte-order mark: U+20AC becomes AC 20. Surrogates are not
// checked in either direction, so unpaired ones survive a round trip, unlike through UTF-8.
std::string TextEncoding::Utf16LEBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::optional<std::u16string> TextEncoding::FromUtf16LEBytes(std::string_view bytes) {
    if (bytes.size() % 2 != 0) {
        Log::Warning("TextEncoding: {} bytes is not a whole number of UTF-16 code units", bytes.size());
        return std::nullopt;
    }
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2) {
        // Going through unsigned char matters where char is signed: a byte from 80 up would
        // otherwise sign-extend and set the upper bits of the unit.
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    return text;
}

std::string TextEncoding::Base64Encode(std::string_view bytes) {
    std::string out;
    // The exact output size, counting a partial group as a full one: 4 bytes give (4 + 2) / 3 * 4
    // = 8 symbols.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = (static_cast<unsigned char>(bytes[i]) << 16) |
                               (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                               static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(Alphabet[(group >> 18) & 0x3F]);
        out.push_back(Alphabet[(group >> 12) & 0x3F]);
        out.push_back(Alphabet[(group >> 6) & 0x3F]);
        out.push_back(Alphabet[group & 0x3F]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The one or two last bytes sit at the top of the 24-bit group with zeros below, so the
        // same shifts apply. "Ma" becomes "TWE=" and "M" becomes "TQ==".
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        out.push_back(Alphabet[(group >> 18) & 0x3F]);
        out.push_back(Alphabet[(group >> 12) & 0x3F]);
        out.push_back(rest == 2 ? Alphabet[(group >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> TextEncoding::Base64Decode(std::string_view text) {
    // Whitespace is removed first, so the group check and the symbol index in the warning below
    // count only the remaining symbols.
    std::string symbols;
    symbols.reserve(text.size());
    for (const char c : text) {
        if (!IsBase64Space(c)) {
            symbols.push_back(c);
        }
    }
    if (symbols.size() % 4 != 0) {
        Log::Warning("TextEncoding: Base64 text of {} symbols is not a whole number of groups", symbols.size());
        return std::nullopt;
    }
    size_t padding = 0;
    // At most two '=' count as padding. A third, or one earlier in the text, is left among the
    // data symbols and fails the table lookup. Empty input stops on the size test and decodes to
    // an empty string.
    while (padding < 2 && padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') {
        ++padding;
    }
    std::string bytes;
    bytes.reserve(symbols.size() / 4 * 3);
    uint32_t group = 0;
    const size_t dataSymbols = symbols.size() - padding;
    for (size_t i = 0; i < dataSymbols; ++i) {
        const int8_t value = DecodeTable[static_cast<unsigned char>(symbols[i])];
        if (value < 0) {
            Log::Warning("TextEncoding: '{}' at symbol {} is not Base64", symbols[i], i);
            return std::nullopt;
        }
        group = (group << 6) | static_cast<uint32_t>(value);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<char>(group >> 16));
            bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
            bytes.push_back(static_cast<char>(group & 0xFF));
            // Clearing the group leaves only the bits of the last, incomplete group for the
            // padding step after the loop.
            group = 0;
        }
    }
    // Bits left over in a padded group are ignored, as the platform's decoder does.
    if (padding == 1) {
        // Three symbols hold 18 bits, of which the top 16 are data: "TWE=" gives 4D 61. With two
        // '=' there are 12 bits and the top 8 are data, so "TQ==" gives 4D.
        bytes.push_back(static_cast<char>(group >> 10));
        bytes.push_back(static_cast<char>((group >> 2) & 0xFF));
    } else if (padding == 2) {
        bytes.push_back(static_cast<char>(group >> 4));
    }
    return bytes;
}

} // namespace engine

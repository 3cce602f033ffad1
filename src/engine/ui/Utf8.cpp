/*
 * Decodes UTF-8 strictly and answers the text questions built on it. SequenceAt checks one
 * sequence, Walk steps through the text and hands each code point with its byte offset and length
 * to a visitor, and the public functions are mostly small visitors. A malformed byte becomes one
 * U+FFFD and advances a single byte, so decoding picks up again at the next good sequence.
 */
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence at i, or 0 when the bytes there are not one.
size_t SequenceAt(std::string_view text, size_t i, char32_t& out) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t length;
    char32_t cp;
    if (c < 0x80) {
        out = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        // Leads 0xC0 and 0xC1 are excluded: they could only spell values below 0x80, which take
        // one byte.
        length = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; this also keeps the loop below in
    // bounds.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(next)) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    out = cp;
    return length;
}

// The visitor returns false to stop early; the result then vouches only for the part walked.
template <class F> bool Walk(std::string_view text, F&& visit) {
    bool valid = true;
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        size_t length = SequenceAt(text, i, cp);
        if (length == 0) {
            valid = false;
            cp = Utf8::kReplacement;
            // E2 82 41 therefore yields U+FFFD twice and then 'A', three code points.
            length = 1;
        }
        if (!visit(cp, i, length)) {
            break;
        }
        i += length;
    }
    return valid;
}

} // namespace

std::vector<char32_t> Utf8::Decode(std::string_view text, bool* valid) {
    std::vector<char32_t> out;
    // Each code point uses at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    bool ok = Walk(text, [&](char32_t cp, size_t, size_t) {
        out.push_back(cp);
        return true;
    });
    if (valid != nullptr) {
        *valid = ok;
    }
    return out;
}

bool Utf8::IsValid(std::string_view text) {
    return Walk(text, [](char32_t, size_t, size_t) { return true; });
}

size_t Utf8::CountCodePoints(std::string_view text) {
    size_t count = 0;
    Walk(text, [&](char32_t, size_t, size_t) {
        ++count;
        return true;
    });
    return count;
}

std::string_view Utf8::Truncate(std::string_view text, size_t maxCodePoints) {
    size_t count = 0;
    size_t end = 0;
    Walk(text, [&](char32_t, size_t start, size_t length) {
        // Stops before the code point that would exceed the limit, so end never splits a sequence;
        // a limit of 0 gives an empty view.
        if (count == maxCodePoints) {
            return false;
        }
        ++count;
        end = start + length;
        return true;
    });
    return text.substr(0, end);
}

// Scans forward from the beginning, so the cost grows with end. For "a" plus a two-byte character,
// end 3 gives 1; end 0 gives 0.
size_t Utf8::PreviousCodePointStart(std::string_view text, size_t end) {
    size_t start = 0;
    Walk(text.substr(0, end), [&](char32_t, size_t at, size_t) {
        start = at;
        return true;
    });
    return start;
}

bool Utf8::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || // Hangul Jamo leading consonants
           (c >= 0x2E80 && c <= 0xA4CF) || // CJK radicals, punctuation, kana, Bopomofo, Han, Yi
           (c >= 0xAC00 && c <= 0xD7A3) || // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) || // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) || // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) || // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) || // full-width signs
           (c >= 0x20000 && c <= 0x3FFFD); // Han extensions
}

} // namespace engine

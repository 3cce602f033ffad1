/*
 * Pins the conversions between UTF-8, UTF-16, UTF-16LE bytes and Base64, and ends by chaining them
 * into the snapshot format and back. The two Unicode conversions return a string whatever the
 * input and put U+FFFD in place of ill-formed parts. Decoding from Base64 or from UTF-16LE bytes
 * returns an optional instead, which is empty on bad input, with one warning logged that the tests
 * count through LogCapture.
 */
#include "engine/text/TextEncoding.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {

TEST(TextEncodingTest, Utf8DecodesToUtf16CodeUnits) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string expected;
    };
    // U+1F600 shows the surrogate arithmetic: less 0x10000 it is 0xF600, whose upper ten bits 0x3D
    // give D83D and lower ten bits 0x200 give DE00. E0 may not be followed by 80, so that input
    // yields three replacements, while F0 9F 98 is a valid start cut short and yields one. The
    // literal before "A" is split because A is a hex digit and would extend the \x98 escape.
    const Case cases[] = {
        {"ascii", "Aa1", u"Aa1"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xED\x95\x9C", u"\uD55C"},
        {"four bytes make a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        // Ill-formed input: one U+FFFD per maximal ill-formed subpart, then decoding resumes.
        {"lone continuation", "\x80", u"\uFFFD"},
        {"truncated at end", "a\xC3", u"a\uFFFD"},
        {"broken by ascii", "\xC3(", u"\uFFFD("},
        {"overlong three", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong two", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated four", "\xF0\x9F\x98", u"\uFFFD"},
        {"truncated four then ascii",
         "\xF0\x9F\x98"
         "A",
         u"\uFFFDA"},
        {"never valid", "\xFF\xFE", u"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextEncoding::Utf8ToUtf16(c.utf8), c.expected) << c.name;
    }
}

TEST(TextEncodingTest, Utf16EncodesToUtf8AndReplacesLoneSurrogates) {
    EXPECT_EQ(TextEncoding::Utf16ToUtf8(u"A\u00E9\uD55C\xD83D\xDE00"), "A\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80");
    EXPECT_EQ(TextEncoding::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(TextEncoding::Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
    // Two surrogates in the wrong order do not form a pair, so each is replaced by itself.
    EXPECT_EQ(TextEncoding::Utf16ToUtf8(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // The unit after a lone high surrogate is not consumed with it: the x survives.
    EXPECT_EQ(TextEncoding::Utf16ToUtf8(u"\xD83Dx"), "\xEF\xBF\xBDx");
    const std::string text = "caf\xC3\xA9 \xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x98\x80";
    EXPECT_EQ(TextEncoding::Utf16ToUtf8(TextEncoding::Utf8ToUtf16(text)), text);
}

TEST(TextEncodingTest, Utf16LittleEndianBytes) {
    // The low byte comes first, so U+D55C is stored as 5C D5. The explicit length 6 is needed
    // because the text contains nul bytes, at which a plain literal would end.
    EXPECT_EQ(TextEncoding::Utf16LEBytes(u"A\u00E9\uD55C"), std::string("A\0\xE9\0\x5C\xD5", 6));
    EXPECT_EQ(TextEncoding::FromUtf16LEBytes(std::string("A\0\xE9\0\x5C\xD5", 6)), u"A\u00E9\uD55C");
    EXPECT_EQ(TextEncoding::FromUtf16LEBytes(""), u"");
    // Three bytes cannot be split into two-byte units, so the result is empty rather than a
    // shortened text.
    LogCapture capture;
    EXPECT_FALSE(TextEncoding::FromUtf16LEBytes(std::string("A\0B", 3)).has_value());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

TEST(TextEncodingTest, Base64MatchesTheStandardVectors) {
    // FB FF splits into the six-bit values 62, 63 and 60, so this row covers both symbols of the
    // alphabet, + and /, next to the letters and digits.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF", "+/8="},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(TextEncoding::Base64Encode(bytes), text) << bytes;
        EXPECT_EQ(TextEncoding::Base64Decode(text), bytes) << text;
    }
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    // Every byte value, at lengths leaving 0, 1 and 2 bytes in the last group.
    for (size_t length = 0; length <= all.size(); length += 37) {
        // Takes the tail, so short lengths hold the high values: 37 bytes are 219 to 255. This
        // exercises chars that are negative where char is signed.
        const std::string bytes = all.substr(all.size() - length);
        EXPECT_EQ(TextEncoding::Base64Decode(TextEncoding::Base64Encode(bytes)), bytes) << length;
    }
}

TEST(TextEncodingTest, Base64DecodingSkipsWhitespaceAndRejectsTheRest) {
    EXPECT_EQ(TextEncoding::Base64Decode("Zm9v\r\nYmFy"), "foobar");
    // Whitespace is skipped even between the two padding signs.
    EXPECT_EQ(TextEncoding::Base64Decode(" Zg = =\t"), "f");
    // Bits past the last byte are not checked, as the platform's decoder does not check them either.
    EXPECT_EQ(TextEncoding::Base64Decode("Zh=="), "f");
    // Padding is required and may stand only at the end of the last group, nothing may follow it,
    // and the URL alphabet's - and _ are refused.
    const char* bad[] = {"Zg=", "Zg", "Z===", "====", "Zg==Zg==", "Zm9-", "Zm9_", "Zm=v", "Zm9v!", "\xC3\xA9Zm9"};
    for (const char* text : bad) {
        // A new capture for each text, so the count of one warning belongs to that text alone.
        LogCapture capture;
        EXPECT_FALSE(TextEncoding::Base64Decode(text).has_value()) << text;
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1u) << text;
    }
}

// The cloud snapshot: JSON text as UTF-16LE without a byte-order mark, then Base64.
TEST(TextEncodingTest, SnapshotEncodingRoundTrips) {
    // The bytes are 7B 00 7D 00: the first three give "ewB9" and the last one "AA==".
    EXPECT_EQ(TextEncoding::Base64Encode(TextEncoding::Utf16LEBytes(TextEncoding::Utf8ToUtf16("{}"))), "ewB9AA==");
    const std::string json = "{\"stringDataList\":[{\"key\":\"name\",\"value\":\"\xEA\xB9\x80 \xF0\x9F\x98\x80\"}]}";
    const std::string snapshot =
        TextEncoding::Base64Encode(TextEncoding::Utf16LEBytes(TextEncoding::Utf8ToUtf16(json)));
    // Decoding undoes the steps in reverse order, and each optional is tested before the next step
    // dereferences it.
    const std::optional<std::string> bytes = TextEncoding::Base64Decode(snapshot);
    ASSERT_TRUE(bytes.has_value());
    const std::optional<std::u16string> units = TextEncoding::FromUtf16LEBytes(*bytes);
    ASSERT_TRUE(units.has_value());
    EXPECT_EQ(TextEncoding::Utf16ToUtf8(*units), json);
}

} // namespace engine

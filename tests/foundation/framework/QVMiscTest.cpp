/*
 * Pins the small helpers of QVMisc: number, time and byte texts, character escapes, range checks,
 * random draws, shuffles and file access. Most are plain calls compared with a fixed answer, with
 * the odd inputs next to the usual ones. The shuffles are judged over many runs, as a single
 * result says little about them. The file helpers need a real data folder, so only that last test
 * uses the engine fixture.
 */
#include "foundation/framework/QVMisc.h"

#include "engine/core/Log.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The last digit picks the suffix, except when the last two digits are 11, 12 or 13: 21 gives "st"
// but 111 gives "th". A negative number is written without a suffix.
TEST(QVMiscTest, OrdinalsAndSuffixes) {
    struct Case {
        int num;
        const char* ordinal;
        const char* suffix;
    };
    for (const Case& c : std::vector<Case>{{1, "1st", "st"},
                                           {2, "2nd", "nd"},
                                           {3, "3rd", "rd"},
                                           {4, "4th", "th"},
                                           {11, "11th", "th"},
                                           {12, "12th", "th"},
                                           {13, "13th", "th"},
                                           {21, "21st", "st"},
                                           {111, "111th", "th"},
                                           {112, "112th", "th"},
                                           {0, "0th", "th"},
                                           {-3, "-3", ""}}) {
        EXPECT_EQ(QVMisc::ToOrdinal(c.num), c.ordinal) << c.num;
        EXPECT_EQ(QVMisc::GetOrdinalSuffix(c.num), c.suffix) << c.num;
    }
}

TEST(QVMiscTest, TimeAndNumberTexts) {
    // 3661 is 1 hour, 1 minute and 1 second. The next line has 360000 / 3600 = 100 hours, which
    // are neither wrapped into days nor cut to two digits; a negative time is shown as zero.
    EXPECT_EQ(QVMisc::ToTimeString(3661), "01:01:01");
    EXPECT_EQ(QVMisc::ToTimeString(360000), "100:00:00");
    EXPECT_EQ(QVMisc::ToTimeString(59), "00:00:59");
    EXPECT_EQ(QVMisc::ToTimeString(-5), "00:00:00");
    EXPECT_EQ(QVMisc::ToNumberString(1234567), "1,234,567");
    EXPECT_EQ(QVMisc::ToNumberString(0), "0");
}

TEST(QVMiscTest, HexAndBase64RoundTrips) {
    // Output uses capital digits, while hex2Byte below also takes small ones, so a text may come
    // back from a round trip in another case.
    EXPECT_EQ(QVMisc::byte2Hex({0x0A, 0xFF}), "0AFF");
    EXPECT_EQ(QVMisc::byte2Hex({}), "");
    EXPECT_EQ(QVMisc::hex2Byte("0aff"), (std::vector<uint8_t>{0x0A, 0xFF}));
    engine::LogCapture capture;
    EXPECT_TRUE(QVMisc::hex2Byte("abc").empty()) << "odd length";
    EXPECT_TRUE(QVMisc::hex2Byte("zz").empty()) << "not hex";
    // One warning for each refused text; the caller itself just gets an empty list.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);

    // Eight bytes are two groups of three and a rest of two, hence the single "=" at the end.
    EXPECT_EQ(QVMisc::EncodeBase64("Tindleby"), "VGluZGxlYnk=");
    EXPECT_EQ(QVMisc::DecodeBase64("VGluZGxlYnk="), "Tindleby");
    EXPECT_EQ(QVMisc::DecodeBase64("not base64!"), "");
    EXPECT_EQ(QVMisc::DecodeBase64(QVMisc::EncodeBase64("카페 ☕")), "카페 ☕");
}

TEST(QVMiscTest, NonAsciiEscapes) {
    EXPECT_EQ(QVMisc::EncodeNonAsciiCharacters("a€b"), "a\\u20acb");
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00, which gives d83d and de00. Decoding has to join the two again into
    // one character.
    EXPECT_EQ(QVMisc::EncodeNonAsciiCharacters("😀"), "\\ud83d\\ude00") << "one escape per UTF-16 unit";
    EXPECT_EQ(QVMisc::DecodeEncodedNonAsciiCharacters("a\\u20acb"), "a€b");
    EXPECT_EQ(QVMisc::DecodeEncodedNonAsciiCharacters("\\ud83d\\ude00"), "😀");
    EXPECT_EQ(QVMisc::DecodeEncodedNonAsciiCharacters("\\uzzzz and \\u12"), "\\uzzzz and \\u12") << "left as written";
    EXPECT_TRUE(QVMisc::IsLatinString(""));
    EXPECT_TRUE(QVMisc::IsLatinString("Plain text 123"));
    // One accented letter is enough for a false answer, so this does not tell whether a text is in
    // Latin script.
    EXPECT_FALSE(QVMisc::IsLatinString("café"));
}

TEST(QVMiscTest, BetweenIntBounds) {
    // The first flag includes the lower bound and the second the upper one. Here 5 sits on the
    // lower bound with its flag off.
    EXPECT_FALSE(QVMisc::BetweenInt(5, 5, 10, false, true));
    EXPECT_TRUE(QVMisc::BetweenInt(10, 5, 10, true, true));
    EXPECT_FALSE(QVMisc::BetweenInt(10, 5, 10, true, false));
    EXPECT_TRUE(QVMisc::BetweenInt(5, 5, 10, true, false));
}

TEST(QVMiscTest, RandomHelpersStayInRange) {
    for (int i = 0; i < 200; ++i) {
        int safe = QVMisc::SafeRandom();
        EXPECT_GE(safe, 0);
        EXPECT_LT(safe, 1000000);
        // The upper limit is excluded: 3 to 7 can give 3, 4, 5 or 6.
        int r = QVMisc::RandomRange(3, 7);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 7);
    }
}

// A shuffle that hands the list back unchanged, or always moves it the same way, keeps every element and so
// passes a check of the elements alone: each shuffle here must also move things, and put every element at every
// place across many runs.
TEST(QVMiscTest, ShufflesKeepEveryElementAndReallyShuffle) {
    struct Case {
        const char* name;
        // Takes the input and returns the result, so the two helpers that shuffle in place are
        // wrapped around a copy and can be checked by the same loop.
        std::function<std::vector<int>(const std::vector<int>&, uint32_t run)> shuffle;
    };
    const std::vector<Case> cases{
        {"ShuffleList",
         [](const std::vector<int>& list, uint32_t run) {
             // A new seed for each run; with one fixed seed all 200 results would be the same.
             engine::Random::InitState(run); // drawn from the engine's seeded source
             return QVMisc::ShuffleList(list);
         }},
        {"Shuffle",
         [](const std::vector<int>& list, uint32_t) {
             std::vector<int> copy = list;
             QVMisc::Shuffle(copy);
             return copy;
         }},
        {"ShuffleListObject",
         [](const std::vector<int>& list, uint32_t) {
             std::vector<int> copy = list;
             QVMisc::ShuffleListObject(copy);
             return copy;
         }},
    };
    // The values run from 0 to 3 in order, so a value can serve as an index into seen, and a
    // sorted result can be compared directly with the input.
    const std::vector<int> input{0, 1, 2, 3};
    constexpr uint32_t kRuns = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int unchanged = 0;
        // seen[place][value]: how often the value ended at that place.
        std::vector<std::vector<int>> seen(input.size(), std::vector<int>(input.size(), 0));
        for (uint32_t run = 1; run <= kRuns; ++run) {
            std::vector<int> result = c.shuffle(input, run);
            ASSERT_EQ(result.size(), input.size());
            for (size_t place = 0; place < result.size(); ++place) {
                ++seen[place][static_cast<size_t>(result[place])];
            }
            // Has to be counted before the sort below, after which every good result equals the
            // input. With 24 possible orders, about 8 of the 200 runs are expected here, against a
            // limit of 50.
            unchanged += result == input ? 1 : 0;
            std::sort(result.begin(), result.end());
            ASSERT_EQ(result, input) << "run " << run << " lost or doubled an element";
        }
        // A fair shuffle of four leaves about 1 in 24 as it was; none of these bounds fails by chance in practice.
        EXPECT_LT(unchanged, static_cast<int>(kRuns) / 4) << "the list mostly came back unchanged";
        for (size_t place = 0; place < input.size(); ++place) {
            for (size_t value = 0; value < input.size(); ++value) {
                // Each value should reach each place about 50 times in 200 runs, so a zero points
                // to a shuffle that cannot put it there.
                EXPECT_GT(seen[place][value], 0) << value << " never reached place " << place;
            }
        }
    }

    // Seeded, ShuffleList repeats itself, and this seed moves the list.
    const std::vector<int> eight{1, 2, 3, 4, 5, 6, 7, 8};
    engine::Random::InitState(7);
    const std::vector<int> first = QVMisc::ShuffleList(eight);
    // Seeding again puts the random source back to the same start, without which the second call
    // would go on from where the first ended.
    engine::Random::InitState(7);
    EXPECT_EQ(QVMisc::ShuffleList(eight), first);
    EXPECT_NE(first, eight);

    engine::Random::InitState(7);
    std::vector<int> repeated{1, 1, 2, 2, 2, 3};
    std::vector<int> shuffled = QVMisc::ShuffleList(repeated);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, repeated) << "equal elements are all kept, and the shuffle ends";

    std::vector<int> list{4, 5, 6};
    // The address is compared, so the helper must return the caller's own list and not a copy of
    // it.
    EXPECT_EQ(&QVMisc::ShuffleListObject(list), &list) << "shuffled in place";
    std::vector<int> empty;
    EXPECT_TRUE(QVMisc::ShuffleListObject(empty).empty());
    EXPECT_TRUE(QVMisc::ShuffleList(empty).empty());
    QVMisc::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(QVMiscTest, PictureUrlNamesTheType) {
    EXPECT_EQ(QVMisc::GetFacebookPictureURL(int64_t{42}, FBPictureType::Square),
              "http://graph.social.example/42/picture?type=Square");
}

using QVMiscFileTest = testing_support::EngineFixture;

// Paths are taken relative to the data folder. Reading and removing work below it, while a path
// that leads out of it is refused with a warning.
TEST_F(QVMiscFileTest, FileHelpersStayInsideTheDataFolder) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(DataDir()) / "shots");
    { std::ofstream(fs::path(DataDir()) / "shots" / "a.jpg") << "12345"; }
    // The stream that wrote the file was a temporary, already destroyed and therefore flushed, so
    // all five bytes are counted.
    EXPECT_EQ(QVMisc::GetFileSize("shots/a.jpg"), 5);
    EXPECT_EQ(QVMisc::GetFileSize("shots/missing.jpg"), 0);

    engine::LogCapture capture;
    // The answer is 0 just as for a missing file, so only the log shows that the path was refused.
    EXPECT_EQ(QVMisc::GetFileSize("../outside"), 0);
    QVMisc::RemoveDirecotry("");
    QVMisc::RemoveDirecotry("..");
    EXPECT_TRUE(fs::exists(DataDir())) << "the data folder itself is never removed";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "outside the data folder"));

    QVMisc::RemoveFile("shots/a.jpg");
    EXPECT_FALSE(fs::exists(fs::path(DataDir()) / "shots" / "a.jpg"));
    QVMisc::RemoveDirecotry("shots");
    EXPECT_FALSE(fs::exists(fs::path(DataDir()) / "shots"));
    // Removing one subfolder must leave its neighbours in the data folder alone.
    EXPECT_TRUE(fs::exists(fs::path(DataDir()) / "prefs.db"));
}

} // namespace

/*
 * Builds WAVE and Ogg Vorbis files byte by byte in memory and checks the length, channels and
 * frequency that AudioClip reads from their headers. Small writers append little-endian fields to
 * a buffer; MakeWav and OggPage assemble these into whole files, which go straight to FromBytes or
 * through a temporary folder to FromFile. Bytes that cannot be decoded must still give a named
 * clip of length 0 plus a warning, while a file that cannot be opened gives null. Each expected
 * warning is read from a log capture, which is renewed or cleared between cases so that messages
 * do not carry over.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace engine {
namespace {

using Buffer = std::vector<uint8_t>;

void Put(Buffer& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}
// Writes the low width bytes, lowest first, whatever the host's byte order: 44100 is 0xAC44, so a
// width of 4 gives 44 AC 00 00. Higher bytes are dropped, and width must not exceed 8.
void PutLe(Buffer& out, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// The defaults describe 16-bit mono PCM at 44100 Hz, or 88200 bytes a second. Designated
// initializers in the cases must name fields in this order, so moving a field can break them.
struct WavShape {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bitsPerSample = 16;
    // Number of zero bytes really written as samples, whatever size the header declares.
    uint32_t dataBytes = 0;
    uint32_t declaredDataBytes = 0;   // 0: the real size
    const char* chunkBeforeData = ""; // a LIST chunk's body; odd-sized to test padding
    // Any negative value leaves the fact chunk out; 0 would write one that declares no samples.
    int64_t factSamples = -1;
    // 0 means the rate is computed from the sample rate and block size, which suits PCM but not
    // compressed formats.
    uint32_t byteRateOverride = 0;
};

Buffer MakeWav(const WavShape& shape) {
    // Whole bytes per sample frame: 2 for 16-bit mono. For the 4-bit case 1 * 4 / 8 rounds down to
    // 0, so the byte rate is 0 as well and the length has to come from the fact chunk.
    const uint16_t blockAlign = static_cast<uint16_t>(shape.channels * shape.bitsPerSample / 8);
    Buffer body;
    Put(body, "WAVE");
    Put(body, "fmt ");
    // The size of the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes. It must change if a
    // field is added.
    PutLe(body, 16, 4);
    PutLe(body, shape.format, 2);
    PutLe(body, shape.channels, 2);
    PutLe(body, shape.rate, 4);
    PutLe(body, shape.byteRateOverride != 0 ? shape.byteRateOverride : shape.rate * blockAlign, 4);
    PutLe(body, blockAlign, 2);
    PutLe(body, shape.bitsPerSample, 2);
    if (shape.factSamples >= 0) {
        Put(body, "fact");
        PutLe(body, 4, 4);
        PutLe(body, static_cast<uint64_t>(shape.factSamples), 4);
    }
    if (const std::string list = shape.chunkBeforeData; !list.empty()) {
        Put(body, "LIST");
        // The declared size leaves out the padding byte. RIFF chunks start at even offsets, so a
        // reader that trusted the size alone would look for the data chunk one byte too early.
        PutLe(body, list.size(), 4);
        Put(body, list);
        if (list.size() % 2 == 1) {
            body.push_back(0);
        }
    }
    Put(body, "data");
    // May promise more than is written below, which is how the cut-short and streaming cases are
    // made.
    PutLe(body, shape.declaredDataBytes != 0 ? shape.declaredDataBytes : shape.dataBytes, 4);
    body.insert(body.end(), shape.dataBytes, 0);
    Buffer file;
    Put(file, "RIFF");
    // Counts the bytes really present after this field, even when the data chunk declares a
    // different size.
    PutLe(file, body.size(), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

struct WavCase {
    std::string label;
    WavShape shape;
    float length;
    int channels;
    int frequency;
    bool warns;
};

TEST(AudioClipTest, ReadsTheLengthOfGeneratedWaveHeaders) {
    // PCM lengths are data bytes over bytes per second: 288000 / (48000 * 3) is 2 s for the 24-bit
    // case. With a fact chunk it is samples over rate, 22050 / 44100 = 0.5 s; without one, 16000
    // bytes at 16000 a second make 1 s. The two wrong sizes fall back on the bytes present, so
    // 8820 / 88200 gives 0.1 s.
    const std::vector<WavCase> cases = {
        {"16-bit mono, 1 s", {.dataBytes = 88200}, 1, 1, 44100, false},
        {"8-bit stereo 22050 Hz, 0.5 s",
         {.channels = 2, .rate = 22050, .bitsPerSample = 8, .dataBytes = 22050},
         0.5f,
         2,
         22050,
         false},
        {"32-bit float stereo, 0.25 s",
         {.format = 3, .channels = 2, .bitsPerSample = 32, .dataBytes = 88200},
         0.25f,
         2,
         44100,
         false},
        {"extensible 24-bit, 2 s",
         {.format = 0xFFFE, .rate = 48000, .bitsPerSample = 24, .dataBytes = 288000},
         2,
         1,
         48000,
         false},
        {"an odd-sized chunk before the data is padded",
         {.dataBytes = 44100, .chunkBeforeData = "INFOISFTabc"},
         0.5f,
         1,
         44100,
         false},
        {"compressed, length from the fact chunk",
         {.format = 0x11, .bitsPerSample = 4, .dataBytes = 1000, .factSamples = 22050},
         0.5f,
         1,
         44100,
         false},
        {"compressed without fact, length from the byte rate",
         {.format = 0x55, .rate = 44100, .dataBytes = 16000, .byteRateOverride = 16000},
         1,
         1,
         44100,
         false},
        {"data cut short: what is there plays", {.dataBytes = 44100, .declaredDataBytes = 88200}, 0.5f, 1, 44100, true},
        {"streaming size 0xFFFFFFFF", {.dataBytes = 8820, .declaredDataBytes = 0xFFFFFFFF}, 0.1f, 1, 44100, true},
        {"empty data", {.dataBytes = 0}, 0, 1, 44100, false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const Buffer bytes = MakeWav(c.shape);
        auto clip = AudioClip::FromBytes("Coin", bytes);
        ASSERT_NE(clip, nullptr) << c.label;
        EXPECT_EQ(clip->Name(), "Coin") << c.label;
        EXPECT_NEAR(clip->Length(), c.length, 1e-5) << c.label;
        EXPECT_EQ(clip->Channels(), c.channels) << c.label;
        EXPECT_EQ(clip->Frequency(), c.frequency) << c.label;
        // An exact count, so a clean header that warns fails just as a damaged one that stays
        // silent or warns twice.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1u : 0u) << c.label;
    }
}

// An Ogg page with the given packets, each laced whole into this page. The checksum is left 0: it is not read.
Buffer OggPage(uint8_t headerType, uint64_t granule, uint32_t serial, uint32_t sequence,
               const std::vector<Buffer>& packets) {
    Buffer lacing;
    Buffer body;
    for (const Buffer& packet : packets) {
        size_t left = packet.size();
        // Ogg stores a packet's length as a run of 255s closed by a smaller value: 600 bytes
        // become 255, 255, 90.
        while (left >= 255) {
            lacing.push_back(255);
            left -= 255;
        }
        // Added even when nothing is left: a packet of exactly 255 bytes needs the closing 0, or
        // it would seem to continue on the next page.
        lacing.push_back(static_cast<uint8_t>(left));
        body.insert(body.end(), packet.begin(), packet.end());
    }
    Buffer page;
    Put(page, "OggS");
    page.push_back(0);
    page.push_back(headerType);
    PutLe(page, granule, 8);
    PutLe(page, serial, 4);
    PutLe(page, sequence, 4);
    PutLe(page, 0, 4);
    // One byte holds the number of lacing values, so the packets of a page may need at most 255 of
    // them together.
    page.push_back(static_cast<uint8_t>(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    page.insert(page.end(), body.begin(), body.end());
    return page;
}

// Gives a 30-byte packet whose version starts at byte 7, after the type byte and "vorbis". The
// bad-version test overwrites that byte by its index, so the layout must stay in step.
Buffer VorbisIdentification(uint8_t channels, uint32_t rate) {
    Buffer packet;
    packet.push_back(1);
    Put(packet, "vorbis");
    PutLe(packet, 0, 4); // version
    packet.push_back(channels);
    PutLe(packet, rate, 4);
    PutLe(packet, 0, 4); // bitrates: maximum, nominal, minimum
    PutLe(packet, 0, 4);
    PutLe(packet, 0, 4);
    packet.push_back(0xB8);
    packet.push_back(1); // framing
    return packet;
}

Buffer Concat(const std::vector<Buffer>& parts) {
    Buffer out;
    for (const Buffer& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// A missing file gives an empty buffer rather than an error, so callers must check the size.
// Stream buffer iterators copy raw bytes without skipping whitespace.
Buffer ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Buffer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Keeps expected warnings off the console for a scope (Info is the console's default level).
struct QuietConsole {
    QuietConsole() { Log::SetConsoleLevel(LogLevel::Error); }
    // Sets a fixed level instead of one saved earlier, so with nested scopes the inner one would
    // bring Info back for the rest of the outer.
    ~QuietConsole() { Log::SetConsoleLevel(LogLevel::Info); }
    // A copy's destructor would raise the console level again before the scope ends.
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;
};

const std::string kChime = std::string(TINDLEBY_TEST_FIXTURES) + "/audio/Chime.ogg";

TEST(AudioClipTest, ReadsOggVorbisLengthFromTheLastGranule) {
    LogCapture log;
    auto chime = AudioClip::FromFile(kChime); // 11025 samples at 22050 Hz, from the reference encoder
    ASSERT_NE(chime, nullptr);
    EXPECT_EQ(chime->Name(), "Chime");
    EXPECT_EQ(chime->Path(), kChime);
    EXPECT_EQ(chime->Samples(), 11025);
    EXPECT_FLOAT_EQ(chime->Length(), 0.5f);
    EXPECT_EQ(chime->Channels(), 1);
    EXPECT_EQ(chime->Frequency(), 22050);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    // Pages of another logical stream and pages on which no packet ends do not count.
    const Buffer audio(40, 0x55);
    // Serial 7 is the Vorbis stream and 9 a foreign one. The last granule that counts is 96000,
    // and 96000 / 48000 is 2 s; taking the foreign 500000 would give over 10 s. A granule with all
    // bits set is Ogg's mark for a page on which no packet ends.
    const Buffer built = Concat({
        OggPage(0x02, 0, 7, 0, {VorbisIdentification(2, 48000)}),
        OggPage(0x02, 0, 9, 0, {Buffer(30, 1)}),
        OggPage(0x00, 72000, 7, 1, {audio}),
        OggPage(0x00, 500000, 9, 1, {audio}),
        OggPage(0x01, ~uint64_t{0}, 7, 2, {audio}),
        OggPage(0x04, 96000, 7, 3, {audio}),
    });
    auto two = AudioClip::FromBytes("Theme", built);
    EXPECT_FLOAT_EQ(two->Length(), 2);
    EXPECT_EQ(two->Channels(), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

struct BadCase {
    std::string label;
    Buffer bytes;
    // A fragment of the warning, enough to tell which check turned the bytes down.
    std::string expectedLog;
};

TEST(AudioClipTest, UndecodableBytesLoadAsASilentNamedClipWithAWarning) {
    const Buffer ident = OggPage(0x02, 0, 7, 0, {VorbisIdentification(1, 44100)});
    Buffer opusHead;
    Put(opusHead, "OpusHead");
    // Pads to 30 bytes, the length of a Vorbis identification packet, so the refusal rests on the
    // content and not on the size.
    opusHead.resize(30, 1);
    WavShape noChannels;
    noChannels.channels = 0;
    noChannels.dataBytes = 100;
    Buffer noData;
    Put(noData, "RIFF");
    PutLe(noData, 4, 4);
    Put(noData, "WAVE");
    // Extends the bare 12-byte header with an 8-byte fmt chunk, half of what MakeWav writes. The
    // RIFF size stays at 4, so the expected message also shows that the reader looks beyond that
    // size.
    Buffer shortFmt = noData;
    Put(shortFmt, "fmt ");
    PutLe(shortFmt, 8, 4);
    PutLe(shortFmt, 1, 8);
    Buffer badVersion = VorbisIdentification(1, 44100);
    // The lowest byte of the version field, turning version 0 into 1.
    badVersion[7] = 1;

    // The last case has a valid first page, then a granule with just the top bit set: negative as
    // a signed number, yet not the -1 that means no packet ends.
    const std::vector<BadCase> cases = {
        {"empty", {}, "neither a WAVE nor an Ogg"},
        {"text", Buffer{'h', 'e', 'l', 'l', 'o'}, "neither a WAVE nor an Ogg"},
        {"RIFF but not WAVE", Buffer{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "neither"},
        {"WAVE without chunks", noData, "no fmt chunk"},
        {"fmt chunk too short", shortFmt, "fmt chunk is too short"},
        {"no channels", MakeWav(noChannels), "no channels"},
        {"Ogg header cut short", Buffer{'O', 'g', 'g', 'S', 0, 2, 0}, "no complete first Ogg page"},
        {"Opus, not Vorbis", OggPage(0x02, 0, 3, 0, {opusHead}), "not Vorbis"},
        {"Vorbis version 1", OggPage(0x02, 0, 3, 0, {badVersion}), "version is not 0"},
        {"granule out of range", Concat({ident, OggPage(0x04, uint64_t{1} << 63, 7, 1, {Buffer(5, 0)})}),
         "out of range"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        auto clip = AudioClip::FromBytes("Broken", c.bytes);
        ASSERT_NE(clip, nullptr) << c.label;
        EXPECT_EQ(clip->Name(), "Broken") << c.label;
        EXPECT_FLOAT_EQ(clip->Length(), 0) << c.label;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.expectedLog)) << c.label << ": expected " << c.expectedLog;
    }
}

TEST(AudioClipTest, TruncatedAndDamagedFilesNeverReadPastTheirBytes) {
    const Buffer chime = ReadFile(kChime);
    // A missing or tiny fixture would let the loops below pass after hardly any work.
    ASSERT_GT(chime.size(), 1000u);
    WavShape shape;
    shape.dataBytes = 400;
    // Seven characters, so the prefixes also cut through a padded chunk.
    shape.chunkBeforeData = "INFOabc";
    const Buffer wav = MakeWav(shape);

    // Every prefix gives a length no longer than the whole file's. A wave's samples come last, so each of its
    // prefixes lacks something and says so; an Ogg file cut at a page boundary is a shorter valid file.
    LogCapture log;
    const QuietConsole quiet; // thousands of expected warnings; the capture still sees them
    for (const Buffer* whole : {&chime, &wav}) {
        const float full = AudioClip::FromBytes("Whole", *whole)->Length();
        for (size_t size = 0; size < whole->size(); ++size) {
            // Without this the count of 1 below would add up over earlier prefixes.
            log.Clear();
            auto clip = AudioClip::FromBytes("Cut", std::span(whole->data(), size));
            ASSERT_NE(clip, nullptr);
            EXPECT_LE(clip->Length(), full) << size;
            // The pointer tells which file is being cut; the Ogg one has no fixed warning count.
            if (whole == &wav) {
                EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "prefix of " << size << " bytes";
            }
        }
        // Every header byte flipped, one at a time: any answer, no fault (the sanitizer build checks reads).
        for (size_t at = 0; at < std::min<size_t>(whole->size(), 128); ++at) {
            // A fresh copy each time, so just one byte differs from the good file.
            Buffer damaged = *whole;
            damaged[at] ^= 0xFF;
            auto clip = AudioClip::FromBytes("Flipped", damaged);
            ASSERT_NE(clip, nullptr);
            EXPECT_GE(clip->Length(), 0);
        }
    }

    // Garbage after the last page keeps the length read so far.
    Buffer trailing = chime;
    Put(trailing, "not a page at all, just bytes");
    log.Clear();
    EXPECT_FLOAT_EQ(AudioClip::FromBytes("Trailing", trailing)->Length(), 0.5f);
    // Trailing bytes bring a warning but not a silent clip: the length above is still 0.5 s.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no Ogg page at byte"));
}

TEST(AudioClipTest, FromFileNamesTheClipAfterTheFileAndTellsTheKindByItsBytes) {
    testing_support::TempDir dir;
    WavShape shape;
    shape.dataBytes = 44100;
    const Buffer wav = MakeWav(shape);
    WriteFile(dir.String() + "/Coin Drop.wav", wav);
    // WAVE bytes under an .ogg name: the 0.5 s expected below can be read only if the extension is
    // ignored.
    WriteFile(dir.String() + "/Misnamed.ogg", wav);
    // Matches neither signature, so the file opens and yields a silent clip, in contrast to the
    // missing file below, which yields null.
    WriteFile(dir.String() + "/Noise.ogg", Buffer(64, 0xAB));

    auto coin = AudioClip::FromFile(dir.String() + "/Coin Drop.wav");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Name(), "Coin Drop");
    EXPECT_FLOAT_EQ(coin->Length(), 0.5f);
    EXPECT_FLOAT_EQ(AudioClip::FromFile(dir.String() + "/Misnamed.ogg")->Length(), 0.5f);

    LogCapture log;
    auto noise = AudioClip::FromFile(dir.String() + "/Noise.ogg");
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(noise->Name(), "Noise");
    EXPECT_FLOAT_EQ(noise->Length(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioClip 'Noise'"));

    log.Clear();
    EXPECT_EQ(AudioClip::FromFile(dir.String() + "/Missing.wav"), nullptr);
    EXPECT_EQ(AudioClip::FromFile(dir.String()), nullptr) << "a folder is not a clip";
    // One warning for the missing file and one for the folder.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(AudioClipTest, MakeGivesATestClip) {
    auto clip = AudioClip::Make("Click", 0.25f, 2, 48000);
    EXPECT_EQ(clip->Name(), "Click");
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
    // Samples are counted per channel: 0.25 s at 48000 Hz is 12000, not doubled for stereo.
    EXPECT_EQ(clip->Samples(), 12000);
    EXPECT_FLOAT_EQ(AudioClip::Make("Negative", -1)->Length(), 0);
}

} // namespace
} // namespace engine

/*
 * Works out how long a sound plays from the headers of its file, without decoding any audio.
 * FromFile loads the bytes and hands them to FromBytes, which picks the WAVE or the Ogg reader by
 * the leading bytes. Both readers walk the data block by block through Bytes and answer with a
 * Result: a shape, perhaps with a note, or a problem. FromBytes logs the note or problem and
 * copies the shape into the clip; after a problem the clip keeps its name and zeros.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Little-endian reads that answer nothing past the end, so a short file can never be over-read.
class Bytes {
public:
    explicit Bytes(std::span<const uint8_t> data) : bytes(data) {}

    size_t Size() const { return bytes.size(); }
    // Subtracts instead of adding offset and count, because a sum of large values could wrap
    // around and pass. With 10 bytes, offset 8 and count 4 fail, as only 2 are left.
    bool Has(uint64_t offset, uint64_t count) const { return offset <= bytes.size() && count <= bytes.size() - offset; }
    bool Matches(uint64_t offset, std::string_view text) const {
        return Has(offset, text.size()) && std::equal(text.begin(), text.end(), bytes.begin() + offset,
                                                      [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; });
    }
    // Runs from the last byte down to the first, so the bytes 44 AC 00 00 give 0xAC44, which is
    // 44100. Widths up to 8 fit the result.
    std::optional<uint64_t> Read(uint64_t offset, int width) const {
        if (!Has(offset, static_cast<uint64_t>(width))) {
            return std::nullopt;
        }
        uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i) {
            value = (value << 8) | bytes[offset + static_cast<uint64_t>(i)];
        }
        return value;
    }
    // Has no range check of its own: the caller must have covered the offset with Has first.
    uint8_t At(uint64_t offset) const { return bytes[offset]; }

private:
    std::span<const uint8_t> bytes;
};

struct Decoded {
    int channels = 0;
    int frequency = 0;
    int64_t samples = 0;
};

// The reason it could not be read, or the stream's shape.
struct Result {
    // Empty when reading failed; problem then says why.
    std::optional<Decoded> decoded;
    std::string problem;
    std::string note; // read, but something was off (a truncated file)
};

Result Fault(std::string problem) {
    return Result{std::nullopt, std::move(problem), {}};
}

// Walks the chunks, each a 4-byte tag, a 4-byte size and a body, and keeps the fields that lead to
// a length. A data chunk found before fmt is remembered while the walk goes on in search of fmt.
Result ReadWav(const Bytes& in) {
    std::optional<uint64_t> format, channels, rate, byteRate, blockAlign, factSamples;
    std::optional<uint64_t> dataBytes;
    std::string note;
    uint64_t pos = 12;
    while (in.Has(pos, 8)) {
        const uint64_t size = *in.Read(pos + 4, 4);
        const uint64_t body = pos + 8;
        const uint64_t available = in.Size() - body;
        if (in.Matches(pos, "fmt ")) {
            // Both tests are needed: size is what the file claims, available is what is there.
            // Past them the five reads below all have a value, so a set format later vouches for
            // channels, rate, byteRate and blockAlign too.
            if (size < 16 || available < 16) {
                return Fault("its fmt chunk is too short");
            }
            format = in.Read(body, 2);
            channels = in.Read(body + 2, 2);
            rate = in.Read(body + 4, 4);
            byteRate = in.Read(body + 8, 4);
            blockAlign = in.Read(body + 12, 2);
        } else if (in.Matches(pos, "fact") && size >= 4) {
            factSamples = in.Read(body, 4);
        } else if (in.Matches(pos, "data")) {
            dataBytes = std::min(size, available);
            if (size > available) {
                note = fmt::format("its data is cut short ({} of {} bytes)", available, size);
            }
            if (format) {
                break; // the usual order; anything after the samples does not matter
            }
        }
        // A size of 5 moves on by 8 + 5 + 1 = 14. Being 32 bits wide, size cannot wrap pos; one
        // that points past the end just ends the loop.
        pos = body + size + (size & 1); // chunks are padded to even sizes
    }
    if (!format) {
        return Fault("it has no fmt chunk");
    }
    if (!dataBytes) {
        return Fault("it has no data chunk");
    }
    if (*channels == 0 || *rate == 0) {
        return Fault("its fmt chunk gives no channels or no sample rate");
    }
    Decoded decoded;
    decoded.channels = static_cast<int>(*channels);
    // The cap keeps the cast to int in range.
    decoded.frequency = static_cast<int>(std::min<uint64_t>(*rate, 1u << 30));
    // PCM, float, A-law, mu-law and extensible carry whole frames of blockAlign bytes; compressed formats give
    // their sample count in a fact chunk, or at least an average byte rate.
    const bool framed = *format == 1 || *format == 3 || *format == 6 || *format == 7 || *format == 0xFFFE;
    if (framed && *blockAlign > 0) {
        // With 4-byte frames (16-bit stereo), 176400 bytes give 44100 samples per channel.
        decoded.samples = static_cast<int64_t>(*dataBytes / *blockAlign);
    } else if (factSamples) {
        decoded.samples = static_cast<int64_t>(*factSamples);
    } else if (*byteRate > 0) {
        // Multiplies first so the division loses no more than a fraction of a sample: 8000 bytes
        // at rate 44100 and 16000 bytes a second give 22050.
        decoded.samples = static_cast<int64_t>(*dataBytes * *rate / *byteRate);
    } else {
        return Fault(fmt::format("its format {} gives no way to tell its length", *format));
    }
    return Result{decoded, {}, note};
}

// Walks the pages, each a 27-byte header, a table of segment sizes and a body. The first page
// fixes the stream and its shape; later pages of that stream only replace lastGranule, whose final
// value is the sample count. Damage after the first page ends the walk with a note and keeps the
// count reached so far.
Result ReadOgg(const Bytes& in) {
    constexpr uint64_t kHeaderSize = 27;
    constexpr uint64_t kNoGranule = ~uint64_t{0}; // a page on which no packet ends
    std::optional<uint64_t> serial;
    Decoded decoded;
    uint64_t lastGranule = 0;
    std::string note;
    uint64_t pos = 0;
    while (in.Has(pos, kHeaderSize)) {
        if (!in.Matches(pos, "OggS") || in.At(pos + 4) != 0) {
            note = fmt::format("it holds no Ogg page at byte {}", pos);
            break;
        }
        const uint64_t granule = *in.Read(pos + 6, 8);
        const uint64_t pageSerial = *in.Read(pos + 14, 4);
        const uint64_t segments = in.At(pos + 26);
        if (!in.Has(pos + kHeaderSize, segments)) {
            note = "its last page is cut short";
            break;
        }
        // The header stores no body size; it is the sum of the segment table, so entries 255, 255
        // and 10 make 520 bytes.
        uint64_t bodySize = 0;
        for (uint64_t i = 0; i < segments; ++i) {
            bodySize += in.At(pos + kHeaderSize + i);
        }
        const uint64_t body = pos + kHeaderSize + segments;
        if (!in.Has(body, bodySize)) {
            note = "its last page is cut short";
            break;
        }
        if (!serial) {
            // The identification header: 0x01 "vorbis", version 0, channels, sample rate.
            if (bodySize < 30 || !in.Matches(body, "\x01vorbis")) {
                return Fault("its first Ogg stream is not Vorbis");
            }
            if (*in.Read(body + 7, 4) != 0) {
                return Fault("its Vorbis version is not 0");
            }
            decoded.channels = in.At(body + 11);
            decoded.frequency = static_cast<int>(std::min<uint64_t>(*in.Read(body + 12, 4), 1u << 30));
            if (decoded.channels == 0 || decoded.frequency == 0) {
                return Fault("its Vorbis header gives no channels or no sample rate");
            }
            serial = pageSerial;
        } else if (pageSerial == *serial && granule != kNoGranule) {
            // Pages of other streams are passed over, and so is the no-packet marker, which would
            // otherwise read as an enormous length.
            lastGranule = granule;
        }
        pos = body + bodySize;
    }
    if (!serial) {
        return Fault("it has no complete first Ogg page");
    }
    // Granules past 2^62 are damage, not audio: hours at any rate a phone plays.
    if (lastGranule > (uint64_t{1} << 62)) {
        return Fault("its last granule position is out of range");
    }
    decoded.samples = static_cast<int64_t>(lastGranule);
    // A note already set tells why the walk stopped, so it is not overwritten.
    if (decoded.samples == 0 && note.empty()) {
        note = "it has no audio pages";
    }
    return Result{decoded, {}, note};
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, float lengthSeconds, int channels, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    // Written so that NaN, like a negative length, ends up as 0.
    clip->length = lengthSeconds > 0 ? lengthSeconds : 0;
    clip->channels = channels;
    clip->frequency = frequency;
    clip->samples = static_cast<int64_t>(static_cast<double>(clip->length) * frequency);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::span<const uint8_t> bytes) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    const Bytes in(bytes);
    Result result;
    if (in.Matches(0, "RIFF") && in.Matches(8, "WAVE")) {
        result = ReadWav(in);
    } else if (in.Matches(0, "OggS")) {
        result = ReadOgg(in);
    } else {
        result = Fault("it is neither a WAVE nor an Ogg file");
    }
    if (!result.decoded) {
        Log::Warning("AudioClip '{}': cannot tell its length, loaded as silent: {}", clip->name, result.problem);
        return clip;
    }
    if (!result.note.empty()) {
        Log::Warning("AudioClip '{}': {}", clip->name, result.note);
    }
    clip->channels = result.decoded->channels;
    clip->frequency = result.decoded->frequency;
    clip->samples = result.decoded->samples;
    // Cannot divide by zero, since both readers turn down a rate of 0.
    clip->length = static_cast<float>(static_cast<double>(clip->samples) / clip->frequency);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        Log::Warning("AudioClip: no file at {}", path);
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Warning("AudioClip: cannot read {}", path);
        return nullptr;
    }
    auto clip = FromBytes(std::filesystem::path(path).stem().string(), bytes);
    // FromBytes knows only the name ("Hit" for "Sfx/Hit.wav"), so the path is added here.
    clip->path = path;
    return clip;
}

} // namespace engine

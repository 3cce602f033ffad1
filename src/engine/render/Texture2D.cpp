/*
 * Holds a picture's bytes and moves them between memory, encoded PNG or JPEG data, and files. Two
 * row orders meet here: pixels keeps the bottom row first while the stb codecs work top row first,
 * so Decode flips on the way in and RowsTopDown on the way out. SavePng is EncodeToPNG followed by
 * a file write; LoadPng is a file read and a signature check in front of Decode. Codec and file
 * failures are logged and come back as empty bytes, false or null, whereas a size out of range
 * throws from the constructor.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

// The one copy of the stb codecs in the program. Static linkage keeps them private to this file; only the
// formats the game reads are compiled in; every read goes through memory, so no stdio paths.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS (1 << 15)
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// Were stb's limit the larger, a file could pass the decoder and then make the constructor throw
// in the middle of Decode.
static_assert(STBI_MAX_DIMENSIONS == Texture2D::kMaxSide);

// stb may deliver one file in several pieces, so each call appends to what is there. The context
// is the encoder's own output vector.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool HasPngSignature(std::span<const uint8_t> bytes) {
    // The size is tested first so that memcmp never reads past the end of a short input.
    static constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= sizeof signature && std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

} // namespace

Texture2D::Texture2D(int widthValue, int heightValue, TextureFormat formatValue)
    : width(widthValue), height(heightValue), format(formatValue) {
    // This must come before the casts below, which would turn a negative side into a huge size.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        throw std::invalid_argument("Texture2D: size out of range");
    }
    // Widened before multiplying: 32768 x 32768 in RGBA32 is 4,294,967,296 bytes, more than an int
    // holds.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel()), 0);
}

uint8_t Texture2D::ToByte(float channel) {
    // NaN counts as 0 rather than reaching the cast.
    if (!(channel > 0.0f)) {
        return 0;
    }
    // Half a byte step rounds up: 0.5 gives 127.5 and so 128. Anything above 1, infinity included,
    // gives 255.
    return static_cast<uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color::Clear();
    }
    const uint8_t* p = pixels.data() + Offset(x, y);
    // RGB24 has no fourth byte: p[3] would be the next pixel's red, or lie past the end at the
    // last pixel.
    return Color::FromBytes(p[0], p[1], p[2], format == TextureFormat::RGBA32 ? p[3] : 255);
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    uint8_t* p = pixels.data() + Offset(x, y);
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    if (format == TextureFormat::RGBA32) {
        p[3] = ToByte(color.a);
    }
}

void Texture2D::Fill(Color color) {
    const uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    const size_t stride = static_cast<size_t>(BytesPerPixel());
    for (size_t at = 0; at < pixels.size(); at += stride) {
        // The stride picks how much of the four bytes is copied, so RGB24 takes three and leaves
        // the alpha out.
        std::memcpy(pixels.data() + at, bytes, stride);
    }
}

std::vector<uint8_t> Texture2D::RowsTopDown() const {
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(BytesPerPixel());
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        // With a height of 3, row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
        std::memcpy(flipped.data() + static_cast<size_t>(height - 1 - y) * rowBytes, pixels.data() + Offset(0, y),
                    rowBytes);
    }
    return flipped;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (IsEmpty()) {
        Log::Warning("Texture2D.EncodeToPNG: the picture is empty");
        return out;
    }
    std::vector<uint8_t> rows = RowsTopDown();
    // The last argument is the distance between rows in bytes; rows are packed without padding, so
    // it is just the row's own size.
    if (stbi_write_png_to_func(AppendBytes, &out, width, height, BytesPerPixel(), rows.data(),
                               width * BytesPerPixel()) == 0) {
        Log::Error("Texture2D.EncodeToPNG: encoding {}x{} failed", width, height);
        // Drops whatever was already appended, because callers such as SavePng take empty bytes as
        // the sign of failure.
        out.clear();
    }
    return out;
}

bool Texture2D::SavePng(const std::string& path) const {
    std::vector<uint8_t> png = EncodeToPNG();
    // Encoding comes before opening the file, which truncates it, so a failed encode leaves an
    // existing file untouched.
    if (png.empty()) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so a full disk may show only here; the stream is
    // tested afterwards for that reason.
    out.close();
    if (!out) {
        Log::Error("Texture2D.SavePng: cannot write {}", path);
        return false;
    }
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    std::vector<uint8_t> out;
    if (IsEmpty()) {
        Log::Warning("Texture2D.EncodeToJPG: the picture is empty");
        return out;
    }
    std::vector<uint8_t> rows = RowsTopDown();
    // stb reads 0 as "its default"; the engine's range is 1..100 with nothing special.
    int clamped = std::clamp(quality, 1, 100);
    // The true pixel size is passed even for RGBA32, so that stb steps over the alpha byte it
    // leaves out.
    if (stbi_write_jpg_to_func(AppendBytes, &out, width, height, BytesPerPixel(), rows.data(), clamped) == 0) {
        Log::Error("Texture2D.EncodeToJPG: encoding {}x{} failed", width, height);
        out.clear();
    }
    return out;
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const uint8_t> bytes) {
    // stb takes the length as an int, so larger inputs are turned away before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        Log::Warning("Texture2D.Decode: {} bytes is not a picture", bytes.size());
        return nullptr;
    }
    const int length = static_cast<int>(bytes.size());
    int w = 0;
    int h = 0;
    int channels = 0;
    // Reads just the header, because the file's channel count decides which layout to ask for in
    // the full load.
    if (stbi_info_from_memory(bytes.data(), length, &w, &h, &channels) == 0) {
        Log::Warning("Texture2D.Decode: not a readable picture ({})", stbi_failure_reason());
        return nullptr;
    }
    // Grey with alpha and RGBA keep their alpha; grey and RGB become RGB24.
    const bool alpha = channels == 2 || channels == 4;
    const int wanted = alpha ? 4 : 3;
    // Afterwards channels still tells the file's own count, not the converted one, so the row size
    // below comes from wanted. The buffer is stb's and is freed once its rows are copied.
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, wanted);
    if (decoded == nullptr) {
        Log::Warning("Texture2D.Decode: broken picture ({})", stbi_failure_reason());
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h, alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(wanted);
    for (int y = 0; y < h; ++y) {
        // File row 0 is the top; ours is the bottom.
        std::memcpy(texture->pixels.data() + texture->Offset(0, h - 1 - y), decoded + static_cast<size_t>(y) * rowBytes,
                    rowBytes);
    }
    stbi_image_free(decoded);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("Texture2D.LoadPng: cannot open '{}'", path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Decode would accept a JPEG too; this check holds the method to PNG, and also catches an
    // empty file.
    if (!HasPngSignature(bytes)) {
        Log::Warning("Texture2D.LoadPng: '{}' is not a PNG file", path);
        return nullptr;
    }
    auto texture = Decode(bytes);
    if (!texture) {
        // Decode has already logged the reason but does not know the path, which this adds.
        Log::Warning("Texture2D.LoadPng: '{}' could not be decoded", path);
    }
    return texture;
}

} // namespace engine

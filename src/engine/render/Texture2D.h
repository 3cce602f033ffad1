#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { RGB24, RGBA32 };

// An 8-bit-per-channel picture in memory, one level (no mip chain). Rows run bottom-up: pixel (0, 0) is the
// bottom-left corner and the first row of RawData() is the bottom row, so picture coordinates grow the same way
// as Screen and world coordinates. PNG and JPEG store the top row first; loading and encoding flip for it.
class Texture2D {
public:
    // Larger sides are refused: the renderer and encoders keep sizes in int arithmetic, and a bad file must not
    // ask for gigabytes.
    static constexpr int kMaxSide = 1 << 15;

    Texture2D() = default;
    // Every byte zero: black, and transparent in RGBA32. A side outside 0..kMaxSide is a programming error
    // (std::invalid_argument).
    Texture2D(int width, int height, TextureFormat format);

    int Width() const { return width; }
    int Height() const { return height; }
    TextureFormat Format() const { return format; }
    int BytesPerPixel() const { return format == TextureFormat::RGB24 ? 3 : 4; }
    bool IsEmpty() const { return width == 0 || height == 0; }

    // width * height * BytesPerPixel() bytes, R, G, B[, A] per pixel, bottom row first.
    const std::vector<uint8_t>& RawData() const { return pixels; }
    std::vector<uint8_t>& RawData() { return pixels; }

    // Outside the picture reads Color::Clear(). RGB24 reads alpha 1.
    Color GetPixel(int x, int y) const;
    // Channels are clamped to 0..1 and rounded to the nearest byte; RGB24 drops alpha. Outside the picture
    // nothing happens.
    void SetPixel(int x, int y, Color color);
    void Fill(Color color);

    // Encoded file bytes; empty (and logged) for an empty picture. JPEG keeps no alpha; quality is clamped to
    // 1..100.
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
    // Encodes and writes a PNG file; false, logged, when the picture is empty or the file cannot be written.
    bool SavePng(const std::string& path) const;

    // Decodes a PNG or JPEG file image. A picture with alpha becomes RGBA32, anything else (grey included)
    // RGB24. Bytes that are not a readable picture are logged and give null.
    static std::shared_ptr<Texture2D> Decode(std::span<const uint8_t> bytes);
    // Reads and decodes a PNG file; a missing, unreadable or broken file is logged and gives null.
    static std::shared_ptr<Texture2D> LoadPng(const std::string& path);

    static uint8_t ToByte(float channel);

private:
    size_t Offset(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
               static_cast<size_t>(BytesPerPixel());
    }
    // Top-row-first copy for the encoders.
    std::vector<uint8_t> RowsTopDown() const;

    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA32;
    std::vector<uint8_t> pixels;
};

} // namespace engine

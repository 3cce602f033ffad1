/*
 * Covers the Texture2D pixel store and its PNG and JPEG conversions. Pixels are held as tightly
 * packed bytes with the bottom row first, so the tests check both GetPixel and the raw bytes to
 * catch a flipped or reordered picture. Encoding followed by decoding must return the same size
 * and, for PNG, the same bytes. Failures take two forms: unreadable input gives null with a
 * warning, while an invalid size makes the constructor throw.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Quadrants.png is 2x2 RGBA, written top row first: red, green / blue, white at alpha 128.
// Grey.png is 3x1 grey without alpha: 0, 128, 255.
const std::string kPictures = std::string(TINDLEBY_TEST_FIXTURES) + "/pictures";

// Formats a colour as byte values for failure messages, so it can be compared directly with the
// FromBytes arguments in the tests.
std::string Describe(Color c) {
    return "(" + std::to_string(Texture2D::ToByte(c.r)) + ", " + std::to_string(Texture2D::ToByte(c.g)) + ", " +
           std::to_string(Texture2D::ToByte(c.b)) + ", " + std::to_string(Texture2D::ToByte(c.a)) + ")";
}

// Binary mode keeps newline bytes from being translated on Windows. An empty vector still creates
// the file, with length zero.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stream buffer iterators copy the bytes unformatted, whitespace included. A file that cannot be
// opened gives an empty vector, so callers check the size before using the content.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Texture2DTest, LoadPngPutsTheFilesTopRowLast) {
    auto picture = Texture2D::LoadPng(kPictures + "/Quadrants.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 2);
    EXPECT_EQ(picture->Height(), 2);
    EXPECT_EQ(picture->Format(), TextureFormat::RGBA32);
    struct Case {
        int x;
        int y;
        Color expected;
    };
    // The file's second row, blue and white, is expected at y = 0 and its first row, red and
    // green, at y = 1. Four different colours also expose a left-right swap.
    const Case cases[] = {
        {0, 0, Color::FromBytes(0, 0, 255)},
        {1, 0, Color::FromBytes(255, 255, 255, 128)},
        {0, 1, Color::FromBytes(255, 0, 0)},
        {1, 1, Color::FromBytes(0, 255, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture->GetPixel(c.x, c.y), c.expected) << c.x << ", " << c.y;
    }
    // The raw bytes follow the same rows: bottom row first.
    const std::vector<uint8_t>& raw = picture->RawData();
    // 2 x 2 pixels of 4 bytes each. The assertion stops the test before the iterator range below
    // could run past a shorter buffer.
    ASSERT_EQ(raw.size(), 16u);
    EXPECT_EQ((std::vector<uint8_t>(raw.begin(), raw.begin() + 4)), (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST(Texture2DTest, GreyWithoutAlphaLoadsAsRgb) {
    auto picture = Texture2D::LoadPng(kPictures + "/Grey.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Format(), TextureFormat::RGB24);
    // Each grey value is repeated for red, green and blue. The 3 pixel row takes exactly 9 bytes,
    // so rows carry no padding.
    EXPECT_EQ(picture->RawData(), (std::vector<uint8_t>{0, 0, 0, 128, 128, 128, 255, 255, 255}));
    EXPECT_EQ(picture->GetPixel(1, 0), Color::FromBytes(128, 128, 128, 255)) << "RGB reads opaque";
}

TEST(Texture2DTest, BrokenFilesAreLoggedAndGiveNull) {
    testing_support::TempDir dir;
    std::vector<uint8_t> png = ReadFile(kPictures + "/Quadrants.png");
    // Makes sure that cutting at 40 bytes really shortens the file and that the range below stays
    // inside the vector.
    ASSERT_GT(png.size(), 40u);
    const std::string truncated = dir.String() + "/Truncated.png";
    // The first 40 bytes hold the signature and the complete 25 byte IHDR chunk, then stop 7 bytes
    // into what follows. The signature check therefore passes and decoding itself has to fail.
    WriteFile(truncated, std::vector<uint8_t>(png.begin(), png.begin() + 40));
    const std::string jpeg = dir.String() + "/Picture.png";
    Texture2D solid(4, 4, TextureFormat::RGB24);
    // A valid JPEG under a .png name: LoadPng must judge the content, not the extension.
    WriteFile(jpeg, solid.EncodeToJPG());
    const std::string empty = dir.String() + "/Empty.png";
    WriteFile(empty, {});

    struct Case {
        std::string path;
        const char* logged;
    };
    const Case cases[] = {
        {dir.String() + "/Missing.png", "cannot open"},
        {std::string(TINDLEBY_TEST_FIXTURES) + "/assets/Sprites/Broken.png", "not a PNG file"},
        {empty, "not a PNG file"},
        {jpeg, "not a PNG file"},
        {truncated, "could not be decoded"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a warning from an earlier file cannot satisfy a later
        // one.
        LogCapture capture;
        EXPECT_EQ(Texture2D::LoadPng(c.path), nullptr) << c.path;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.logged)) << c.path;
    }

    LogCapture capture;
    const std::vector<uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(Texture2D::Decode(garbage), nullptr);
    EXPECT_EQ(Texture2D::Decode({}), nullptr);
    // One warning for the garbage and one for the empty input.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
}

TEST(Texture2DTest, SetPixelRoundsClampsAndIgnoresOutside) {
    Texture2D rgba(3, 2, TextureFormat::RGBA32);
    EXPECT_EQ(rgba.GetPixel(2, 1), Color::Clear()) << "a new picture is zero";
    rgba.SetPixel(2, 1, {0.5f, 1.5f, -1.0f, 0.2f});
    // The offset is (y * width + x) * 4 + channel, here 20 for red. 0.5 * 255 = 127.5 rounds up to
    // 128, and 0.2 * 255 gives 51 for alpha; 1.5 and -1 are clamped to 255 and 0.
    EXPECT_EQ(rgba.RawData()[(1 * 3 + 2) * 4 + 0], 128);
    EXPECT_EQ(rgba.RawData()[(1 * 3 + 2) * 4 + 1], 255);
    EXPECT_EQ(rgba.RawData()[(1 * 3 + 2) * 4 + 2], 0);
    EXPECT_EQ(rgba.RawData()[(1 * 3 + 2) * 4 + 3], 51);

    const std::vector<uint8_t> before = rgba.RawData();
    // One step past each edge. Without a check on x itself, (3, 0) would compute index 3 and land
    // on pixel (0, 1), inside the buffer but in the wrong row.
    const std::pair<int, int> outside[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}};
    for (auto [x, y] : outside) {
        rgba.SetPixel(x, y, Color::White());
        EXPECT_EQ(rgba.GetPixel(x, y), Color::Clear()) << x << ", " << y;
    }
    EXPECT_EQ(rgba.RawData(), before) << "writes outside the picture land nowhere";

    Texture2D rgb(1, 1, TextureFormat::RGB24);
    rgb.SetPixel(0, 0, {0.2f, 0.4f, 0.6f, 0.0f});
    EXPECT_EQ(rgb.RawData(), (std::vector<uint8_t>{51, 102, 153}));
    // The alpha of 0 passed to SetPixel has no byte to go to, so reading gives 1.
    EXPECT_EQ(rgb.GetPixel(0, 0).a, 1.0f) << "RGB keeps no alpha";
}

TEST(Texture2DTest, PngRoundTripKeepsEveryByte) {
    for (TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBA32}) {
        Texture2D picture(3, 2, format);
        for (size_t i = 0; i < picture.RawData().size(); ++i) {
            // Steps of 13 wrapped to a byte do not repeat within the 24 bytes used at most, so
            // swapped channels, pixels or rows would be noticed. In RGBA32, byte 20 is 267 and
            // wraps to 11.
            picture.RawData()[i] = static_cast<uint8_t>(i * 13 + 7);
        }
        std::vector<uint8_t> png = picture.EncodeToPNG();
        ASSERT_GE(png.size(), 8u);
        // The second byte of the PNG signature is the letter P.
        EXPECT_EQ(png[1], 'P');
        auto back = Texture2D::Decode(png);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Format(), format);
        EXPECT_EQ(back->Width(), 3);
        EXPECT_EQ(back->Height(), 2);
        EXPECT_EQ(back->RawData(), picture.RawData()) << (format == TextureFormat::RGB24 ? "RGB24" : "RGBA32");
    }
}

// JPEG is lossy, so flat areas are compared with a margin; the margin is far below the gap between the colours.
TEST(Texture2DTest, JpegKeepsSizeOrientationAndColours) {
    Texture2D picture(32, 16, TextureFormat::RGBA32);
    const Color bottomLeft = Color::FromBytes(200, 30, 30);
    const Color bottomRight = Color::FromBytes(30, 30, 200);
    const Color top = Color::FromBytes(30, 200, 30);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Green fills the upper half, y 8 to 15; below it red and blue meet at x = 16. A
            // vertical or horizontal flip would change the sampled colours.
            picture.SetPixel(x, y, y >= 8 ? top : (x < 16 ? bottomLeft : bottomRight));
        }
    }
    std::vector<uint8_t> jpeg = picture.EncodeToJPG();
    ASSERT_GE(jpeg.size(), 2u);
    // FF D8 is the marker that starts a JPEG stream.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    auto back = Texture2D::Decode(jpeg);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 32);
    EXPECT_EQ(back->Height(), 16);
    EXPECT_EQ(back->Format(), TextureFormat::RGB24) << "JPEG keeps no alpha";
    struct Case {
        int x;
        int y;
        Color expected;
    };
    // The samples stay a few pixels away from the colour borders that could affect them, because
    // compression can smear colours across an edge.
    for (const Case& c : {Case{4, 3, bottomLeft}, Case{27, 3, bottomRight}, Case{16, 12, top}}) {
        Color got = back->GetPixel(c.x, c.y);
        // 0.06 is about 15 byte levels, against a gap of 170 between the channel values 30 and
        // 200.
        EXPECT_NEAR(got.r, c.expected.r, 0.06f) << c.x << ", " << c.y << " got " << Describe(got);
        EXPECT_NEAR(got.g, c.expected.g, 0.06f) << c.x << ", " << c.y << " got " << Describe(got);
        EXPECT_NEAR(got.b, c.expected.b, 0.06f) << c.x << ", " << c.y << " got " << Describe(got);
    }
}

TEST(Texture2DTest, JpegQualityIsClampedAndPassedOn) {
    // Detail that low quality throws away, so the quality shows in the size.
    Texture2D picture(32, 32, TextureFormat::RGB24);
    for (size_t i = 0; i < picture.RawData().size(); ++i) {
        picture.RawData()[i] = static_cast<uint8_t>((i * 7919) % 251);
    }
    std::vector<uint8_t> low = picture.EncodeToJPG(1);
    std::vector<uint8_t> high = picture.EncodeToJPG(100);
    EXPECT_LT(low.size(), high.size());
    // Comparing whole byte vectors works because encoding the same pixels at the same quality
    // gives the same output. Values below 1 end at 1 and values above 100 end at 100.
    EXPECT_EQ(picture.EncodeToJPG(0), low) << "0 is the lowest quality, not the encoder's default";
    EXPECT_EQ(picture.EncodeToJPG(-20), low);
    EXPECT_EQ(picture.EncodeToJPG(500), high);
    EXPECT_NE(picture.EncodeToJPG(), low);
}

TEST(Texture2DTest, EmptyPicturesEncodeToNothingAndBadSizesThrow) {
    LogCapture capture;
    Texture2D empty;
    EXPECT_TRUE(empty.EncodeToPNG().empty());
    // A side of zero is allowed in the constructor, unlike a negative one; the picture just has
    // nothing to encode, and each attempt logs one warning.
    EXPECT_TRUE(Texture2D(0, 5, TextureFormat::RGB24).EncodeToJPG().empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);

    const std::pair<int, int> badSizes[] = {
        {-1, 1}, {1, -1}, {Texture2D::kMaxSide + 1, 1}, {1, Texture2D::kMaxSide + 1}};
    for (auto [w, h] : badSizes) {
        EXPECT_THROW(Texture2D(w, h, TextureFormat::RGBA32), std::invalid_argument) << w << "x" << h;
    }
}

} // namespace
} // namespace engine

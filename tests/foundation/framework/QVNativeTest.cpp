/*
 * Checks that a camera's view can be captured as a texture and saved as a JPEG in the data folder.
 * SetUp builds a small scene with known colours at known world positions, so the tests can work
 * out single pixels by arithmetic. Capture turns that scene into a texture, and SaveImage writes
 * it to disk and answers the path, or an empty string when it refuses. Effects on disk are judged
 * by listing the folder and decoding the file again.
 */
#include "foundation/framework/QVNative.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "foundation/framework/QVSingleton.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode prevents newline translation of the JPEG bytes. A file that cannot be opened gives
// an empty vector, not an exception.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists direct entries only, without entering subfolders. The set makes two listings comparable
// whatever order the iterator gives.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A camera over 20 x 10 world units with a red square left of centre and the fixture picture to its right.
class QVNativeTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::GameObject* eye = engine::GameObject::Create("Camera");
        camera = eye->AddComponent<engine::Camera>();
        // Half the view height: 5 gives 10 units from bottom to top, and the 2:1 shape of a 20 x
        // 10 capture widens that to 20 units.
        camera->orthographicSize = 5;
        camera->backgroundColor = engine::Color::FromBytes(0, 0, 0);

        auto plain = std::make_shared<engine::Sprite>();
        plain->sizePixels = {400, 400};
        engine::GameObject* square = engine::GameObject::Create("Square");
        square->GetTransform()->SetPosition({-4, 0});
        auto* renderer = square->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = plain;
        renderer->color = engine::Color::FromBytes(255, 0, 0);

        // Quadrants.png over 4 x 4 units: red, green on top; blue, half-transparent white below.
        auto pictured = std::make_shared<engine::Sprite>();
        // 2 pixels at 0.5 pixels per unit make 4 units, so each source pixel covers a 2 x 2 block
        // of a 20 x 10 capture.
        pictured->sizePixels = {2, 2};
        pictured->pixelsPerUnit = 0.5f;
        pictured->imagePath = std::string(TINDLEBY_TEST_FIXTURES) + "/pictures/Quadrants.png";
        engine::GameObject* picture = engine::GameObject::Create("Picture");
        picture->GetTransform()->SetPosition({4, 0});
        picture->AddComponent<engine::SpriteRenderer>()->sprite = pictured;
    }

    engine::Camera* camera = nullptr;
};

TEST_F(QVNativeTest, CaptureIsAnRgbPictureOfTheRequestedSize) {
    auto shot = QVNative::Instance()->Capture(camera, 20, 10);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 20);
    EXPECT_EQ(shot->Height(), 10);
    EXPECT_EQ(shot->Format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(shot->RawData().size(), 20u * 10u * 3u);
    // Pixel (px, py) covers world [px - 10, px - 9] x [py - 5, py - 4].
    EXPECT_EQ(shot->GetPixel(0, 0), engine::Color::Black());
    // This pixel covers x -5 to -4 and y -1 to 0, inside the square centred on (-4, 0). Rows count
    // from the bottom, so row 3 below falls in the picture's lower half and row 6 in its upper
    // half.
    EXPECT_EQ(shot->GetPixel(5, 4), engine::Color::FromBytes(255, 0, 0));
    EXPECT_EQ(shot->GetPixel(12, 3), engine::Color::FromBytes(0, 0, 255));
    EXPECT_EQ(shot->GetPixel(15, 6), engine::Color::FromBytes(0, 255, 0));
    EXPECT_EQ(shot->GetPixel(15, 3), engine::Color::FromBytes(128, 128, 128)) << "white at alpha 128 over black";
}

TEST_F(QVNativeTest, CaptureWithoutCameraOrSizeGivesNull) {
    engine::LogCapture capture;
    EXPECT_EQ(QVNative::Instance()->Capture(nullptr, 20, 10), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no camera"));
    EXPECT_EQ(QVNative::Instance()->Capture(camera, 0, 10), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "nothing captured at 0x10"));
}

TEST_F(QVNativeTest, SaveImageWritesAJpegIntoTheDataFolderAndReplacesIt) {
    QVNative* native = QVNative::Instance();
    std::string path = native->SaveImage(native->Capture(camera, 20, 10), "share shot");
    EXPECT_EQ(fs::path(path), fs::path(DataDir()) / "share shot.jpg");
    auto saved = engine::Texture2D::Decode(ReadFile(path));
    ASSERT_TRUE(saved) << "a decodable JPEG";
    EXPECT_EQ(saved->Width(), 20);
    EXPECT_EQ(saved->Height(), 10);
    // Lossy, but the flat middle of the red square stays clearly red.
    engine::Color middle = saved->GetPixel(6, 5);
    EXPECT_GT(middle.r, 0.8f);
    EXPECT_LT(middle.g, 0.2f);

    // The new size proves the replacement, since 8 x 4 cannot come from the first file.
    EXPECT_EQ(native->SaveImage(native->Capture(camera, 8, 4), "share shot"), path);
    auto replaced = engine::Texture2D::Decode(ReadFile(path));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->Width(), 8);
    EXPECT_EQ(replaced->Height(), 4);
    EXPECT_FALSE(FilesIn(DataDir()).contains("share shot.jpg.partial")) << "no half-written file left behind";
}

TEST_F(QVNativeTest, SaveImageRefusesNamesThatLeaveTheDataFolder) {
    QVNative* native = QVNative::Instance();
    auto shot = native->Capture(camera, 20, 10);
    // A null picture is refused as well, so without this stop the names below could give an empty
    // path for the wrong reason.
    ASSERT_TRUE(shot);
    const std::set<std::string> before = FilesIn(DataDir());
    // The last name needs its explicit length, because a plain literal would end at the NUL and
    // become just "a". "up.." shows that two dots are refused at the end of a longer name too.
    const std::string names[] = {
        "", "shots/today", "..", "../escape", "up..", "C:\\shots\\today", "/tmp/escape", std::string("a\0b", 3),
    };
    for (const std::string& name : names) {
        engine::LogCapture capture;
        EXPECT_EQ(native->SaveImage(shot, name), "") << name;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "refused file name")) << name;
    }
    EXPECT_EQ(FilesIn(DataDir()), before);
    // This is where "../escape" would land, one level above the folder that the listing covers.
    EXPECT_FALSE(fs::exists(fs::path(DataDir()).parent_path() / "escape.jpg"));

    engine::LogCapture capture;
    EXPECT_EQ(native->SaveImage(nullptr, "empty"), "");
    EXPECT_EQ(native->SaveImage(std::make_shared<engine::Texture2D>(), "empty"), "");
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);
    EXPECT_EQ(FilesIn(DataDir()), before);
}

} // namespace

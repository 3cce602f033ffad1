/*
 * Checks how an orthographic camera maps screen pixels to world units and back, which camera
 * counts as the main one, and how the global Screen handles its size, safe area and listeners.
 * Cameras take their pixel size and aspect from Screen, so the conversion tests set the resolution
 * first. Screen's state is static and outlives any single camera; starting the engine puts it back
 * to 1080 x 1920 and drops its listeners.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <ostream>

namespace engine {
namespace {

using CameraTest = testing_support::EngineFixture;

// The tag is set before the camera is added, so the component finds its object already tagged.
Camera* AddCamera(const std::string& name, const std::string& tag) {
    GameObject* object = GameObject::Create(name);
    object->SetTag(tag);
    return object->AddComponent<Camera>();
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // The first three cameras come before the real one and each fails for a different reason:
    // wrong tag, disabled component, inactive object. Picking simply the first camera, or the
    // first with the tag, would return one of them.
    AddCamera("ui", "Untagged");
    AddCamera("disabled", "MainCamera")->SetEnabled(false);
    AddCamera("inactive", "MainCamera")->GetGameObject()->SetActive(false);
    Camera* main = AddCamera("main", "MainCamera");
    Camera* later = AddCamera("later", "MainCamera");
    EXPECT_EQ(Camera::Main(), main);
    // The answer follows the current state of the objects, so deactivating the first match hands
    // over to the next.
    main->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), later);
}

// The z of a screen point is its distance in front of the camera: with the camera at z -10, a
// screen z of 10 lands on world z 0 and a screen z of 0 on the camera's own plane.
struct ConversionCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    float orthographicSize;
    Vector3 cameraPosition;
    Vector3 screen;
    Vector3 world;

    // GoogleTest finds this function by argument lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }
};

class CameraConversionTest : public testing_support::EngineFixture,
                             public testing::WithParamInterface<ConversionCase> {};

// OffScreen worked through: x 1200 of 800 is 1.5, one full width right of the centre, and the
// width is 2 * 2 * 800 / 600 = 16 / 3 units, so world x is 3 + 16 / 3. Points outside the screen
// are extrapolated, not clamped.
TEST_P(CameraConversionTest, ScreenAndWorldRoundTrip) {
    const ConversionCase& c = GetParam();
    Screen::SetResolution(c.screenWidth, c.screenHeight);
    Camera* camera = AddCamera("main", "MainCamera");
    camera->orthographicSize = c.orthographicSize;
    camera->GetTransform()->SetPosition(c.cameraPosition);

    Vector3 world = camera->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(world.x, c.world.x, 1e-4);
    EXPECT_NEAR(world.y, c.world.y, 1e-4);
    EXPECT_NEAR(world.z, c.world.z, 1e-4);
    Vector3 back = camera->WorldToScreenPoint(world);
    // Looser than the world check because errors grow with the scale: in the portrait cases one
    // unit is 1920 / 10 = 192 pixels.
    EXPECT_NEAR(back.x, c.screen.x, 1e-2);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2);
    EXPECT_NEAR(back.z, c.screen.z, 1e-4);
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraConversionTest,
    testing::Values(
        // The default portrait phone: 5 units up and down, 5 * 1080 / 1920 = 2.8125 across.
        ConversionCase{"PortraitCentre", 1080, 1920, 5, {0, 0, -10}, {540, 960, 10}, {0, 0, 0}},
        ConversionCase{"PortraitBottomLeft", 1080, 1920, 5, {0, 0, -10}, {0, 0, 10}, {-2.8125f, -5, 0}},
        ConversionCase{"PortraitTopRight", 1080, 1920, 5, {0, 0, -10}, {1080, 1920, 10}, {2.8125f, 5, 0}},
        ConversionCase{"MovedAndZoomedLandscape", 800, 600, 2, {3, 4, -10}, {0, 0, 0}, {3 - 8.0f / 3, 2, -10}},
        ConversionCase{"MovedAndZoomedCentre", 800, 600, 2, {3, 4, -10}, {400, 300, 10}, {3, 4, 0}},
        ConversionCase{"OffScreen", 800, 600, 2, {3, 4, -10}, {1200, -300, 5}, {3 + 16.0f / 3, 0, -5}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CameraTest, SizeAndAspectFollowTheScreen) {
    Camera* camera = AddCamera("main", "MainCamera");
    EXPECT_EQ(camera->PixelWidth(), 1080);
    EXPECT_EQ(camera->PixelHeight(), 1920);
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5625f);
    camera->GetTransform()->SetPosition({1, 1, -10});
    camera->orthographicSize = 4;
    // The camera isn't touched after this call, so its aspect has to come from the current screen.
    Screen::SetResolution(1600, 800);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2);
    // Half the height is 4 and half the width 4 * 2 = 8, around (1, 1): x from -7 to 9 and y from
    // -3 to 5. The top-right corner, (9, 5), is therefore viewport (1, 1).
    EXPECT_EQ(camera->WorldRect(), Rect::MinMax(-7, -3, 9, 5));
    Vector3 viewport = camera->WorldToViewportPoint({9, 5, 0});
    EXPECT_FLOAT_EQ(viewport.x, 1);
    EXPECT_FLOAT_EQ(viewport.y, 1);
}

using ScreenTest = testing_support::EngineFixture;

TEST_F(ScreenTest, DefaultsToAPortraitPhoneAndRejectsBadSizes) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1080, 1920}));

    Screen::SetSafeArea({0, 100, 1080, 1700});
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 100, 1080, 1700}));
    // Reaches from -50 to 1950 across and from 1800 to 2300 up, so it is cut on three sides.
    Screen::SetSafeArea({-50, 1800, 2000, 500});
    EXPECT_EQ(Screen::SafeArea(), Rect::MinMax(0, 1800, 1080, 1920)) << "clipped to the screen";

    LogCapture log;
    // This rect lies wholly to the right of the 1080 pixel screen, so clipping would leave
    // nothing. It is refused with a warning, as is the zero width, and the earlier values stay.
    Screen::SetSafeArea({2000, 0, 10, 10});
    Screen::SetResolution(0, 600);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::SafeArea(), Rect::MinMax(0, 1800, 1080, 1920));

    Screen::SetResolution(1920, 1080);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1920, 1080})) << "a new screen is safe all over";
}

TEST_F(ScreenTest, ResolutionListenersHearRealChangesAndEndWithTheRun) {
    int heard = 0;
    Screen::resolutionChanged.Add([&heard] { ++heard; });
    Screen::SetResolution(1080, 1920);
    EXPECT_EQ(heard, 0) << "the same size is no change";
    Screen::SetResolution(1920, 1080);
    EXPECT_EQ(heard, 1);
    Screen::SetResolution(-1, 1080);
    EXPECT_EQ(heard, 1) << "a refused size changes nothing";

    // A listener from one run must not be called in the next, where what it captured is gone.
    ASSERT_TRUE(Engine::Initialize({DataDir(), ""}));
    // A real change from the restored default size, so a listener that survived the restart would
    // raise the count to 2.
    Screen::SetResolution(640, 480);
    EXPECT_EQ(heard, 1);
}

// Each test starts from the defaults whatever the one before set.
TEST_F(ScreenTest, EngineStartRestoresTheDefaults) {
    Screen::SetResolution(640, 480);
    ASSERT_TRUE(Engine::Initialize({DataDir(), ""}));
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
}

} // namespace
} // namespace engine

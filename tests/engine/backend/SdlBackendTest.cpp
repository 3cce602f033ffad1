#include "engine/backend/SdlBackend.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// The window on SDL's dummy video driver, which needs no display, so this runs on any machine, as root too. The
// events are pushed into SDL's own queue, as the system would put them there, and come out of the engine's input
// in the frame the window polls them.
class SdlBackendTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        WindowOptions options;
        options.mute = true;
        std::string why;
        window = SdlBackend::Open(options, why);
        ASSERT_NE(window, nullptr) << why;
        Engine::SetBackend(window.get());
    }
    void TearDown() override {
        Engine::SetBackend(backend.get());
        window.reset();
        ::unsetenv("SDL_VIDEODRIVER");
        EngineFixture::TearDown();
    }

    static void PushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void PushWheel(float x, float y, Uint32 direction) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.direction = direction;
        event.wheel.preciseX = x;
        event.wheel.preciseY = y;
        event.wheel.x = static_cast<Sint32>(x);
        event.wheel.y = static_cast<Sint32>(y);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    std::unique_ptr<SdlBackend> window;
};

// The camera keys reach the game only as engine keys: a key the window maps wrongly would pan the wrong way or
// not at all.
TEST_F(SdlBackendTest, CameraKeysBecomeEngineKeysHeldUntilReleased) {
    struct Case {
        const char* name;
        SDL_Keycode sdlKey;
        KeyCode key;
    };
    const std::vector<Case> cases{
        {"up", SDLK_UP, KeyCode::UpArrow},
        {"down", SDLK_DOWN, KeyCode::DownArrow},
        {"left", SDLK_LEFT, KeyCode::LeftArrow},
        {"right", SDLK_RIGHT, KeyCode::RightArrow},
        {"w", SDLK_w, KeyCode::W},
        {"a", SDLK_a, KeyCode::A},
        {"s", SDLK_s, KeyCode::S},
        {"d", SDLK_d, KeyCode::D},
        {"+", SDLK_PLUS, KeyCode::Plus},
        {"= (+ without shift)", SDLK_EQUALS, KeyCode::Plus},
        {"keypad +", SDLK_KP_PLUS, KeyCode::Plus},
        {"-", SDLK_MINUS, KeyCode::Minus},
        {"keypad -", SDLK_KP_MINUS, KeyCode::Minus},
        {"backspace is back", SDLK_BACKSPACE, KeyCode::Escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PushKey(SDL_KEYDOWN, c.sdlKey);
        Step();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        // The system's key repeat is no new press, and the key stays held.
        PushKey(SDL_KEYDOWN, c.sdlKey, 1);
        Step(3);
        EXPECT_FALSE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        PushKey(SDL_KEYUP, c.sdlKey);
        Step();
        EXPECT_FALSE(Input::GetKey(c.key));
    }
}

TEST_F(SdlBackendTest, TheWheelBecomesTheFramesScrollDeltaAwayFromThePlayerPositive) {
    PushWheel(0, 1.5f, SDL_MOUSEWHEEL_NORMAL);
    PushWheel(0.5f, 1, SDL_MOUSEWHEEL_NORMAL);
    Step();
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 2.5f) << "a frame's notches add up";
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().x, 0.5f);
    Step();
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 0) << "gone the frame after";
    // A system set to "natural" scrolling reports flipped values: the same finger movement zooms the same way.
    PushWheel(0, -2, SDL_MOUSEWHEEL_FLIPPED);
    Step();
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 2);
}

} // namespace
} // namespace engine

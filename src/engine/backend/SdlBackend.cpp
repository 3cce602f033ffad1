/*
 * Runs the game in an SDL window: PollInput turns queued events into engine input, Render paints
 * the screen's draw list and presents it, and NextFrameDelta sleeps until the next frame is due. A
 * pointer event goes from window coordinates through ToScreen to the game's screen, then through
 * touches, which gives the finger number to inject. CurrentFit is worked out anew on each use, so
 * a resized window needs no handling of its own. Open builds the parts step by step, and the
 * destructor takes down whichever of them exist.
 */
#include "engine/backend/SdlBackend.h"

#include "engine/audio/AudioDevice.h"
#include "engine/backend/SdlAudioDevice.h"
#include "engine/backend/SdlPainter.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Clock.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace engine {
namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Several keys share a code, so Backspace acts as Escape and the = key as plus. A key without a
// code gives nullopt, and Handle drops it.
std::optional<KeyCode> KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_w:
            return KeyCode::W;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_s:
            return KeyCode::S;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return KeyCode::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return KeyCode::Minus;
        default:
            return std::nullopt;
    }
}

// The window's first size, shrunk (keeping the aspect) to fit the display it opens on.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return;
    }
    // Room for the title bar and borders.
    const double room = std::min(usable.w * 0.95 / width, usable.h * 0.9 / height);
    // Only ever shrinks, by one factor for both sides. For 540 x 960 on a usable area of 1366 x
    // 768, room is min(2.40, 0.72) = 0.72, which gives 388 x 691.
    if (room < 1) {
        width = std::max(1, static_cast<int>(width * room));
        height = std::max(1, static_cast<int>(height * room));
    }
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(const WindowOptions& options, std::string& why) {
    // The program's own quit signals stay its own: SDL would turn them into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Touches come as touches and clicks as clicks: no synthetic copies of either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Linear filtering for scaled textures. SDL applies the hint when a texture is created, so it
    // is set before the painter exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = std::string("SDL video does not start: ") + SDL_GetError();
        return nullptr;
    }
    // From here an early return destroys backend, whose destructor copes with members that are
    // still null and shuts SDL down. why is filled before that, while SDL's error text is still
    // there.
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
    FitToDisplay(width, height);
    backend->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (backend->window == nullptr) {
        why = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    backend->renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer SDL's software one is tried; only if that fails too does
    // Open give up.
    if (backend->renderer == nullptr) {
        backend->renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (backend->renderer == nullptr) {
        why = std::string("no renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(backend->renderer, &info);
    backend->rendererName = info.name != nullptr ? info.name : "?";
    backend->painter = std::make_unique<SdlPainter>(backend->renderer);
    // The window runs in real time, on the real clock.
    backend->previousClock = Clock::Set(nullptr);
    // A missing sound device does not fail Open: audio stays null and the window runs without it.
    if (!options.mute) {
        std::string noSound;
        backend->audio = SdlAudioDevice::Open(noSound);
        if (backend->audio) {
            AudioDevice::SetCurrent(backend->audio.get());
        } else {
            Log::Warning("SdlBackend: {}; the game plays without sound", noSound);
        }
    }
    Log::Info("SdlBackend: a {}x{} window, drawn by the {} renderer{}", width, height, backend->rendererName,
              options.mute ? ", muted" : "");
    return backend;
}

// The order matters: the engine lets go of the audio device before it is deleted, the painter goes
// while its renderer still lives, and the renderer goes before its window.
SdlBackend::~SdlBackend() {
    if (audio) {
        AudioDevice::SetCurrent(nullptr);
        audio.reset();
    }
    painter.reset();
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    // Null when Open failed before it swapped the clock or when the swap handed none back; either
    // way the current clock is left alone.
    if (previousClock) {
        Clock::Set(previousClock);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

ViewFit SdlBackend::CurrentFit() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return ViewFit::Of(Screen::Width(), Screen::Height(), width, height);
}

// Works in two steps, from window coordinates to output pixels and from there to the game's
// screen. In a window 540 wide with 1080 output pixels, sx is 2, so x = 100 becomes pixel 200
// before the fit maps it. The result is not clamped; callers check or clamp it.
Vector2 SdlBackend::ToScreen(Vector2 windowPoint) const {
    const ViewFit fit = CurrentFit();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    // Window coordinates to output pixels (the same but on a high-density display).
    const float sx = windowWidth > 0 ? static_cast<float>(fit.targetWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(fit.targetHeight) / static_cast<float>(windowHeight) : 1.0f;
    return fit.WindowToSource({windowPoint.x * sx, windowPoint.y * sy});
}

// A press on a bar is refused, while Move and Release clamp such a point, so a drag that began on
// the picture can leave it and still end properly.
void SdlBackend::Press(TouchTracker::Source source, Vector2 windowPoint) {
    const Vector2 at = ToScreen(windowPoint);
    if (!CurrentFit().Shows(at)) {
        return; // on a bar: nothing of the game is there
    }
    if (std::optional<int> finger = touches.Press(source, at)) {
        Input::InjectTouch(*finger, TouchPhase::Began, at);
    }
}

void SdlBackend::Move(TouchTracker::Source source, Vector2 windowPoint) {
    const Vector2 at = CurrentFit().ClampToSource(ToScreen(windowPoint));
    if (std::optional<int> finger = touches.Move(source, at)) {
        Input::InjectTouch(*finger, TouchPhase::Moved, at);
    }
}

void SdlBackend::Release(TouchTracker::Source source, Vector2 windowPoint) {
    const Vector2 at = CurrentFit().ClampToSource(ToScreen(windowPoint));
    // Passes the final position through Move while the tracker still has the touch down; after
    // touches.Release it would be too late.
    if (touches.IsDown(source)) {
        Move(source, windowPoint);
    }
    if (std::optional<int> finger = touches.Release(source)) {
        Input::InjectTouch(*finger, TouchPhase::Ended, at);
    }
}

// The release of a button or finger may not reach a window that has lost the focus, so without
// this a touch could stay down.
void SdlBackend::CancelTouches() {
    for (const auto& [finger, at] : touches.ReleaseAll()) {
        Input::InjectTouch(finger, TouchPhase::Canceled, at);
    }
}

void SdlBackend::Handle(const SDL_Event& event) {
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                CancelTouches();
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                Application::Pause(true); // as a phone does when the game goes to the background
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                Application::Pause(false);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL_TOUCH_MOUSEID marks mouse events that SDL made from touches; skipping them keeps
            // one finger from counting as two touches.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                Press(TouchTracker::kMouse, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                Move(TouchTracker::kMouse, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                Release(TouchTracker::kMouse, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEWHEEL: {
            // With a flipped direction SDL reports the opposite sign, and multiplying by -1 turns
            // it back.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::InjectScroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 of the window.
            const TouchTracker::Source source{event.tfinger.touchId, event.tfinger.fingerId};
            // An x of 0.25 in a window 540 wide becomes 135, in the same coordinates the mouse
            // uses, so both can share Press, Move and Release.
            const Vector2 at{event.tfinger.x * static_cast<float>(windowWidth),
                             event.tfinger.y * static_cast<float>(windowHeight)};
            if (event.type == SDL_FINGERDOWN) {
                Press(source, at);
            } else if (event.type == SDL_FINGERMOTION) {
                Move(source, at);
            } else {
                Release(source, at);
            }
            break;
        }
        case SDL_KEYDOWN:
            // SDL repeats the event while a key is held; only the first one counts as a press.
            if (event.key.repeat == 0) {
                if (std::optional<KeyCode> key = KeyOf(event.key.keysym.sym)) {
                    Input::InjectKeyDown(*key);
                }
            }
            break;
        case SDL_KEYUP:
            if (std::optional<KeyCode> key = KeyOf(event.key.keysym.sym)) {
                Input::InjectKeyUp(*key);
            }
            break;
        default:
            break;
    }
}

void SdlBackend::PollInput() {
    SDL_Event event;
    // Empties the whole queue, so no event waits for a later frame.
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
}

void SdlBackend::Render() {
    painter->Paint(DrawList::OfScreen());
    SDL_RenderPresent(renderer);
}

double SdlBackend::NextFrameDelta() {
    const double wait = pacer.WaitBefore(SteadySeconds());
    if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    // The clock is read again because a sleep can overrun, and the delta must cover the time that
    // really passed. The target frame rate given here sets when the following frame is due, so a
    // change to it first shows in the next wait.
    return pacer.Begin(SteadySeconds(), Application::TargetFrameRate());
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    // Painted but not yet presented: the back buffer's content is undefined after
    // SDL_RenderPresent, so the pixels are read first and the picture is shown afterwards.
    painter->Paint(DrawList::OfScreen());
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    if (width <= 0 || height <= 0) {
        Log::Error("SdlBackend: the window has no pixels to save");
        return false;
    }
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, which the three-byte copy
    // below relies on.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), width * 4) != 0) {
        Log::Error("SdlBackend: cannot read the window's pixels: {}", SDL_GetError());
        return false;
    }
    SDL_RenderPresent(renderer);
    Texture2D picture(width, height, TextureFormat::RGB24);
    std::vector<uint8_t>& out = picture.RawData();
    for (int y = 0; y < height; ++y) {
        // Read top-down, kept bottom-up.
        const uint8_t* from = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        // With a height of 960, row 0 of the window lands in row 959 of the texture.
        uint8_t* to = out.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            // Takes red, green and blue and leaves out alpha, going from 4 bytes a pixel to 3.
            std::memcpy(to + static_cast<size_t>(x) * 3, from + static_cast<size_t>(x) * 4, 3);
        }
    }
    return picture.SavePng(path);
}

} // namespace engine

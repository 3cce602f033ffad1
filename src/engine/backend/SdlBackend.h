#pragma once

#include "engine/backend/FramePacer.h"
#include "engine/backend/TouchTracker.h"
#include "engine/core/Engine.h"
#include "engine/render/ViewFit.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class IClock;
class SdlAudioDevice;
class SdlPainter;

struct WindowOptions {
    // The window's first size; the game's 1080 x 1920 screen is scaled into it, keeping its aspect.
    int width = 540;
    int height = 960;
    // No sound device is opened: the headless recorder takes the sounds.
    bool mute = false;
    std::string title = "Tindleby";
};

// The desktop backend: a window drawn with SDL's 2D renderer (accelerated where the machine has it, else SDL's
// software renderer, as under Xvfb), the mouse and touch screens as touches, the keyboard, sound through SDL_mixer
// and frames paced at Application::TargetFrameRate() on the real clock.
//
// The game's screen stays 1080 x 1920 whatever the window's size: it is scaled to fit the window, with black bars
// where the aspects differ, and pointer positions are mapped back onto it (ViewFit). The mouse is one touch: a
// press of the left button begins it, moves while pressed move it, the release ends it; a press on a bar is
// ignored, and a drag that leaves the picture stays at its edge. Touch-screen fingers are touches of their own
// (the first one down is finger 0, as the mouse is). Escape, Backspace and the system's back key are the back key;
// the arrows, W A S D, + and - and the wheel are engine input for the game's camera. A window that loses the focus
// cancels the touches that are down; closing it ends the run.
class SdlBackend : public Backend {
public:
    // Null, with why filled, when SDL cannot start its video or open a window.
    static std::unique_ptr<SdlBackend> Open(const WindowOptions& options, std::string& why);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollInput() override;
    void Render() override;
    bool QuitRequested() const override { return quit; }
    double NextFrameDelta() override;
    bool IsInteractive() const override { return true; }
    // The window's pixels, painted afresh from the scene as it is now.
    bool SaveScreenshot(const std::string& path) override;

    // The renderer SDL picked ("opengl", "software", ...).
    const std::string& RendererName() const { return rendererName; }

private:
    SdlBackend() = default;
    void Handle(const SDL_Event& event);
    // The fit of the screen into the renderer's output, and a window point (in window coordinates, which differ
    // from output pixels on a high-density display) on the game's screen.
    ViewFit CurrentFit() const;
    Vector2 ToScreen(Vector2 windowPoint) const;
    void Press(TouchTracker::Source source, Vector2 windowPoint);
    void Move(TouchTracker::Source source, Vector2 windowPoint);
    void Release(TouchTracker::Source source, Vector2 windowPoint);
    void CancelTouches();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    std::unique_ptr<SdlAudioDevice> audio;
    std::shared_ptr<IClock> previousClock;
    TouchTracker touches;
    FramePacer pacer;
    std::string rendererName;
    bool quit = false;
};

} // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/GamePads.h"
#include "platform/render/Input.h"
#include "platform/util/Image.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace gg {

// What the window opens with.
struct WindowOptions {
    std::string title = "Goo Garrison";
    int width = 1280, height = 720;
    bool resizable = true;
};

// The game's one window. Without a display (no DISPLAY / WAYLAND_DISPLAY) it falls back to
// SDL's offscreen driver, so that CI can still draw and take pictures.
class Window {
public:
    static std::unique_ptr<Window> Create(const WindowOptions& options = {}, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue. The returned buffer is reused and valid until the next call.
    // F11 toggles fullscreen here and is not passed on.
    const std::vector<InputEvent>& PollEvents();

    // The picture the desktop shows for the window (title bar, task switcher).
    void SetIcon(const Image& icon);
    // An image as SDL takes it, over `pixels` (which must outlive it); null when it has none.
    static SDL_Surface* IconSurface(const Image& icon, std::vector<Rgba>& pixels);

    void ToggleFullscreen();
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    bool QuitRequested() const { return quitRequested_; }
    bool Focused() const { return focused_; }
    bool Offscreen() const { return offscreen_; }

    int Width() const;   // window pixels
    int Height() const;
    Letterbox ViewLetterbox() const;  // in window pixels, as pointer positions are

    SDL_Window* Native() const { return window_; }

private:
    Window() = default;
    void Translate(const SDL_Event& e);
    void PushPointer(InputKind kind, int pointer, Vec2 windowPos, bool down, std::uint32_t time);
    int AcquireFinger(std::int64_t touch, std::int64_t finger);
    int FindFinger(std::int64_t touch, std::int64_t finger) const;
    void ReleaseFinger(int id);

    SDL_Window* window_ = nullptr;
    bool offscreen_ = false;
    bool quitRequested_ = false;
    bool focused_ = true;
    bool mouseDown_ = false;
    struct Finger {
        std::int64_t touch = 0, finger = 0;
        int id = 0;
    };
    std::vector<Finger> fingers_;
    std::vector<InputEvent> events_;
    GamePads pads_;
};

}  // namespace gg

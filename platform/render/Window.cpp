/*
 * Opens the SDL window and turns SDL's event queue into the game's own InputEvents. Create picks a
 * video driver, opens the window and starts the pads. From then on PollEvents empties events_ and
 * hands each queued SDL event to Translate, which appends at most one InputEvent for it. Mouse and
 * touch both go through PushPointer, which maps window positions into the view through the current
 * letterbox. Focus, the held mouse button and the list of fingers outlast a poll, since later
 * events are read against them.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gg {

// Translate stores SDL key codes in InputEvent::key unchanged, so the keys constants must equal
// SDL's; a mismatch stops the build.
static_assert(keys::Escape == SDLK_ESCAPE && keys::Return == SDLK_RETURN && keys::Backspace == SDLK_BACKSPACE);
static_assert(keys::Tab == SDLK_TAB && keys::Space == SDLK_SPACE && keys::F11 == SDLK_F11);
static_assert(keys::Shift == SDLK_LSHIFT);
static_assert(keys::Left == SDLK_LEFT && keys::Right == SDLK_RIGHT && keys::Up == SDLK_UP && keys::Down == SDLK_DOWN);

namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// On success the video subsystem stays initialised until ~Window gives it back.
SDL_Window* OpenWindow(const WindowOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, o.width), std::max(1, o.height), flags);
    // Undo the init, so that a second attempt starts the subsystem afresh and can choose another
    // driver.
    if (!w) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return w;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    // A mouse must not also show up as a touch (mobile default), or one click is two pointers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads these hints when it acts on them, so they are set before a window or renderer
    // exists.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    std::unique_ptr<Window> win(new Window());
    win->window_ = OpenWindow(options);
    // Only a missing display leads to the offscreen driver; with a display, the failure goes to
    // the caller.
    if (!win->window_ && !HasDisplay()) {
        // Copied now, because the second attempt can overwrite SDL's error text.
        const std::string first = SDL_GetError();
        // Override priority beats a driver named in the environment, and it must be set before
        // OpenWindow initialises video again.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        win->window_ = OpenWindow(options);
        if (!win->window_ && error) *error = first + "; offscreen driver: " + SDL_GetError();
    } else if (!win->window_ && error) {
        *error = SDL_GetError();
    }
    if (!win->window_) return nullptr;
    // Ask for the driver in use, so offscreen_ is also true when the first attempt already chose
    // it.
    const char* driver = SDL_GetCurrentVideoDriver();
    win->offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
    win->events_.reserve(64);
    win->pads_.Start();  // without controller support the game still plays by mouse and keys
    return win;
}

// The window goes before the subsystem it belongs to. window_ is null when Create failed, and
// OpenWindow has then already balanced its init.
Window::~Window() {
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

Letterbox Window::ViewLetterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A minimised window has no view: every pointer is outside.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return {};
    return ComputeLetterbox(w, h);
}

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// The surface borrows the memory of `pixels`, which is overwritten even when the result is null.
SDL_Surface* Window::IconSurface(const Image& icon, std::vector<Rgba>& pixels) {
    pixels = icon.Pixels();
    // SDL reads width times height pixels, so a buffer of another size is refused. Widening before
    // the multiplication keeps large sizes from overflowing int.
    if (icon.empty() || pixels.size() != std::size_t(icon.width) * std::size_t(icon.height)) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), icon.width, icon.height, 32, icon.width * int(sizeof(Rgba)),
                                              SDL_PIXELFORMAT_RGBA32);
}

void Window::SetIcon(const Image& icon) {
    // Declared outside the if, so the pixels outlive the surface that points at them.
    std::vector<Rgba> pixels;
    if (SDL_Surface* surface = IconSurface(icon, pixels)) {
        SDL_SetWindowIcon(window_, surface);  // SDL keeps its own copy
        SDL_FreeSurface(surface);
    }
}

void Window::ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

void Window::SetFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

const std::vector<InputEvent>& Window::PollEvents() {
    // Keeps the capacity, and also starts a new round for the one-Quit check in Translate.
    events_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
    return events_;
}

// Positions outside the view are still reported, with inView false, so a release there is not
// lost.
void Window::PushPointer(InputKind kind, int pointer, Vec2 windowPos, bool down, std::uint32_t time) {
    InputEvent ev;
    ev.kind = kind;
    ev.pointer = pointer;
    Vec2 view;
    ev.inView = WindowToView(ViewLetterbox(), windowPos, view);
    ev.x = view.x;
    ev.y = view.y;
    ev.down = down;
    ev.timeMs = time;
    events_.push_back(ev);
}

int Window::FindFinger(std::int64_t touch, std::int64_t finger) const {
    for (const Finger& f : fingers_)
        if (f.touch == touch && f.finger == finger) return f.id;
    // No clash with a real finger, as ids start at 1.
    return -1;
}

// Gives a new finger the lowest free id: with 1, 2 and 3 down and 2 lifted, the next finger gets
// 2.
int Window::AcquireFinger(std::int64_t touch, std::int64_t finger) {
    if (int id = FindFinger(touch, finger); id >= 0) return id;  // a missed finger-up
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back({touch, finger, id});
    return id;
}

void Window::ReleaseFinger(int id) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == id; });
}

void Window::Translate(const SDL_Event& e) {
    auto simple = [&](InputKind k) {
        InputEvent ev;
        ev.kind = k;
        ev.timeMs = e.common.timestamp;
        events_.push_back(ev);
    };
    auto focus = [&](bool gained) {
        // Minimising usually also loses focus; report each change once.
        if (focused_ == gained) return;
        focused_ = gained;
        simple(gained ? InputKind::FocusGained : InputKind::FocusLost);
    };
    auto quit = [&] {
        // Closing the last window sends both a close and a quit; one Quit per poll is enough.
        const bool already = std::any_of(events_.begin(), events_.end(),
                                         [](const InputEvent& ev) { return ev.kind == InputKind::Quit; });
        quitRequested_ = true;
        if (!already) simple(InputKind::Quit);
    };
    auto fingerPos = [&] {
        // Finger positions are normalised to the window.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // Scaled to the units mouse positions use: x 0.5 in a window 1280 wide gives 640.
        return Vec2{e.tfinger.x * float(w), e.tfinger.y * float(h)};
    };

    switch (e.type) {
    case SDL_QUIT:
        quit();
        break;
    case SDL_WINDOWEVENT:
        // Events of another window must not close or resize this one.
        if (e.window.windowID != SDL_GetWindowID(window_)) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: focus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: focus(true); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            InputEvent ev;
            ev.kind = InputKind::Resized;
            ev.width = e.window.data1;
            ev.height = e.window.data2;
            ev.timeMs = e.window.timestamp;
            events_.push_back(ev);
            break;
        }
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive again as synthetic mouse events; the finger events already count.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // Remembered for motion events, which report it as `down`; dragging with another button
        // therefore reads as not down.
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        PushPointer(mouseDown_ ? InputKind::PointerDown : InputKind::PointerUp, kMousePointer,
                    {float(e.button.x), float(e.button.y)}, mouseDown_, e.button.timestamp);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        PushPointer(InputKind::PointerMove, kMousePointer, {float(e.motion.x), float(e.motion.y)}, mouseDown_,
                    e.motion.timestamp);
        break;
    case SDL_FINGERDOWN: {
        const int id = AcquireFinger(e.tfinger.touchId, e.tfinger.fingerId);
        PushPointer(InputKind::PointerDown, id, fingerPos(), true, e.tfinger.timestamp);
        break;
    }
    case SDL_FINGERMOTION: {
        // Motion or release of a finger whose press was never seen is dropped, so a pointer cannot
        // move or end before it began.
        const int id = FindFinger(e.tfinger.touchId, e.tfinger.fingerId);
        if (id >= 0) PushPointer(InputKind::PointerMove, id, fingerPos(), true, e.tfinger.timestamp);
        break;
    }
    case SDL_FINGERUP: {
        const int id = FindFinger(e.tfinger.touchId, e.tfinger.fingerId);
        if (id < 0) break;
        PushPointer(InputKind::PointerUp, id, fingerPos(), false, e.tfinger.timestamp);
        // Frees the id for the next finger once its PointerUp is queued.
        ReleaseFinger(id);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        if (e.key.keysym.sym == SDLK_F11) {
            // Key repeats are skipped, or holding F11 would keep flipping the mode.
            if (down && !e.key.repeat) ToggleFullscreen();
            break;
        }
        InputEvent ev;
        ev.kind = InputKind::Key;
        // Both shift keys arrive as the left one, the only one keys::Shift matches.
        ev.key = e.key.keysym.sym == SDLK_RSHIFT ? int(SDLK_LSHIFT) : e.key.keysym.sym;
        ev.down = down;
        ev.repeat = e.key.repeat != 0;
        ev.timeMs = e.key.timestamp;
        events_.push_back(ev);
        break;
    }
    default: {
        InputEvent ev;
        // Whatever the cases above don't take is offered to the pads, which fill `ev` and tell
        // whether it counts.
        if (pads_.Translate(e, ev)) events_.push_back(ev);
        break;
    }
    }
}

}  // namespace gg

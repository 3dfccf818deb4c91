#include "platform/engine/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <thread>
#include <utility>

#include "platform/ads/Advertising.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Application.h"
#include "platform/core/Events.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Controls.h"
#include "platform/engine/InputLog.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Input.h"
#include "platform/render/Window.h"
#include "platform/util/Threads.h"

namespace gg {

int StepShownFrame(Scene& scene, float dt, const std::function<void(Scene&, long)>& beforeFrame, long n) {
    // Faster battles run whole frames more often, never longer ones.
    const int speed = std::clamp(Application::gameSpeed, 1, 3);
    int ran = 0;
    for (int k = 0; k < speed && !SceneManager::LoadPending() && !InputLog::Finished(); ++k) {
        // A replay's input for this frame comes first: it may pause or resume the game.
        InputLog::BeginFrame(scene);
        if (Application::paused) {
            scene.PausedFrame();
            InputLog::EndFrame();
            break;
        }
        if (beforeFrame) beforeFrame(scene, n);
        AdvanceGameAndAdverts(scene, dt);
        InputLog::EndFrame();
        ++ran;
        if (Application::paused) break;
    }
    return ran;
}

namespace {

// A piece of start-up run beside the main thread; joined when needed, and at the latest when it
// goes out of scope.
class Beside {
public:
    explicit Beside(std::function<void()> work) {
        if (work && !kThreads) {
            try {
                work();
            } catch (...) {
                failed_ = std::current_exception();
            }
        } else if (work)
            thread_ = std::thread([this, work = std::move(work)] {
                try {
                    work();
                } catch (...) {
                    failed_ = std::current_exception();
                }
            });
    }
    ~Beside() { Join(); }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    // Waits for it; false (with its message on standard error) when it threw.
    bool Join() {
        if (thread_.joinable()) thread_.join();
        if (!failed_) return true;
        try {
            std::rethrow_exception(std::exchange(failed_, nullptr));
        } catch (const std::exception& e) {
            std::cerr << "goo-garrison: " << e.what() << "\n";
        } catch (...) {
            std::cerr << "goo-garrison: start-up failed\n";
        }
        return false;
    }

private:
    std::thread thread_;
    std::exception_ptr failed_;
};

}  // namespace

// What a run holds between its frames.
struct WindowHost::Running {
    Options opt;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    AudioMixer mixer;
    std::unique_ptr<Beside> openingSound;
    long n = 0;
    Uint64 last = 0;
    double freq = 1;
    double owed = 0;  // paced steps: real time not stepped yet
    bool advertWas = false;
    bool fullscreenShown = false;
    bool replaying = false;
    AudioMixer& Sound() {
        if (openingSound) openingSound->Join();
        return mixer;
    }
};

WindowHost::WindowHost() = default;
WindowHost::~WindowHost() = default;

int WindowHost::Run(const Options& opt) {
    if (!Start(opt)) return 1;
    while (Frame()) {
    }
    return Finish();
}

bool WindowHost::Start(const Options& opt) {
    // Opening the window and its renderer (GL) takes longer than building the scene; both at once.
    Image icon;
    Beside drawingIcon(opt.icon ? std::function<void()>([&] { icon = opt.icon(); }) : std::function<void()>());
    Beside preparing(opt.prepare);
    std::string error;
    auto window = Window::Create({}, &error);
    if (!window) {
        std::cerr << "goo-garrison: cannot open a window: " << error << "\n";
        return false;
    }
    auto renderer = Renderer::Create(*window, &error, opt.renderer);
    if (!renderer) {
        std::cerr << "goo-garrison: cannot draw: " << error << "\n";
        return false;
    }
    if (!preparing.Join()) return false;
    if (drawingIcon.Join()) window->SetIcon(icon);
    if (window->Offscreen() && opt.frames < 0)
        std::cerr << "goo-garrison: no display found, so nothing can be shown; drawing offscreen "
                     "(add --frames N --screenshot FILE for a picture, or use --headless)\n";
    run_ = std::make_unique<Running>();
    Running& r = *run_;
    r.opt = opt;
    r.window = std::move(window);
    r.renderer = std::move(renderer);
    // The sound device opens beside the first frame (it can take a tenth of a second); the mixer
    // keeps the voices started meanwhile and plays them once it is open.
    AudioMixer::SetCurrent(&r.mixer);
    InstallGameAudioClock();
    const bool useDevice = !r.window->Offscreen();
    r.openingSound = std::make_unique<Beside>([&mixer = r.mixer, useDevice] { mixer.Open(useDevice); });
    // The area the game draws in is always the letterboxed 16:9 view.
    Screen::width = int(kViewWidth);
    Screen::height = int(kViewHeight);
    r.last = SDL_GetPerformanceCounter();
    r.freq = double(SDL_GetPerformanceFrequency());
    r.fullscreenShown = r.window->IsFullscreen();
    // A replay's own input stands in for the player's; the window can still be closed.
    r.replaying = InputLog::Replaying();
    return true;
}

bool WindowHost::Frame() {
    Running& r = *run_;
    const Options& opt = r.opt;
    if (!(opt.frames < 0 || r.n < opt.frames)) return false;
    Scene* scene = SceneManager::current();
    if (!scene) return false;
    bool quit = false;
    for (const InputEvent& e : r.window->PollEvents()) {
        switch (e.kind) {
            case InputKind::Quit: quit = true; break;
            case InputKind::FocusLost:
            case InputKind::FocusGained: {
                if (r.replaying) break;
                const bool focused = e.kind == InputKind::FocusGained;
                InputLog::Focus(focused);
                if (TakeFocus(*scene, focused)) r.Sound().SetPaused(focused ? r.advertWas : true);
                break;
            }
            case InputKind::Key:
                // Auto-repeats change nothing in the game, so records leave them out.
                if (r.replaying || e.repeat) break;
                InputLog::Key(e.key, e.down);
                TakeKey(e.key, e.down, e.repeat);
                break;
            case InputKind::PadButton:
                if (r.replaying) break;
                InputLog::PadButton(e.control, e.down);
                TakePadButton(e.control, e.down);
                break;
            case InputKind::PadAxis:
                if (r.replaying) break;
                InputLog::PadAxis(e.control, e.value);
                TakePadAxis(e.control, e.value);
                break;
            case InputKind::PointerDown:
            case InputKind::PointerUp:
            case InputKind::PointerMove: {
                if (r.replaying) break;
                if (e.kind == InputKind::PointerDown && !e.inView) break;
                if (e.kind == InputKind::PointerMove && !e.down && !Controls::mouseAims) break;
                PointerInput::Kind k = e.kind == InputKind::PointerDown ? PointerInput::Kind::Down
                                       : e.kind == InputKind::PointerUp ? PointerInput::Kind::Up
                                                                        : PointerInput::Kind::Move;
                const PointerInput in{k, e.pointer, {e.x, kViewHeight - e.y}};
                // A playing advert takes the pointer; the game sees none of it.
                if (AdvertisingService* ads = Advertising::Current(); ads && ads->Playing()) {
                    InputLog::AdvertPointer(in);
                    ads->Pointer(in);
                } else {
                    scene->QueuePointerEvent(in);
                }
                break;
            }
            default: break;
        }
    }
    if (quit || Application::quitRequested) return false;
    // F11 changes the window itself; the game's choice follows it. A window that refuses a
    // change shows its real state here next frame.
    if (r.window->IsFullscreen() != r.fullscreenShown) Application::fullscreen = r.fullscreenShown = r.window->IsFullscreen();
    if (Application::fullscreen != r.fullscreenShown) {
        r.window->SetFullscreen(Application::fullscreen);
        r.fullscreenShown = Application::fullscreen;
    }

    Uint64 now = SDL_GetPerformanceCounter();
    const double real = double(now - r.last) / r.freq;
    float dt = opt.fixedFrameTime || opt.paced ? 1.0f / 60.0f : float(real);
    r.last = now;
    // Paced: as many whole 1/60 s steps as the clock has run (a stall is not caught up on).
    int steps = 1;
    if (opt.paced) {
        r.owed = std::min(r.owed + real, 0.25);
        steps = int(r.owed * 60.0);
        r.owed -= steps / 60.0;
    }
    AdvertisingService* ads = Advertising::Current();
    // While the window is in the background an advert waits too.
    for (int i = 0; i < steps; ++i)
        if (Application::paused || r.replaying || !(InBackground() && ads && ads->Playing())) StepShownFrame(*scene, dt, beforeFrame, r.n);
    // The game's sounds stand still with its clock while an advert plays or the game is paused.
    const bool hush = (ads && ads->Playing()) || Application::paused;
    if (!InBackground() && hush != r.advertWas) r.Sound().SetPaused(hush);
    r.advertWas = hush;
    if (r.renderer->BeginFrame()) {
        DrawScene(*scene, *r.renderer);
        if (ads && ads->Playing()) ads->Draw(*r.renderer);
        r.renderer->EndFrame();
    }
    if (++r.n == 1) r.Sound();
    bool stopNow = stop && stop(*scene, r.n);
    SceneManager::ApplyPendingLoad();
    if (stopNow) return false;

    // Pace to the target frame rate when vertical sync is off (a browser paces frames itself).
    if (Application::targetFrameRate > 0 && !opt.fixedFrameTime && !opt.browserPaced) {
        double budget = 1.0 / Application::targetFrameRate;
        double spent = double(SDL_GetPerformanceCounter() - now) / r.freq;
        if (spent < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
    }
    return true;
}

int WindowHost::Finish() {
    Running& r = *run_;
    std::string error;
    int rc = 0;
    if (!r.opt.screenshot.empty() && !r.renderer->SavePng(r.opt.screenshot, &error)) {
        std::cerr << "goo-garrison: cannot write the screenshot " << r.opt.screenshot << ": " << error << "\n";
        rc = 1;
    }
    if (Scene* scene = SceneManager::current()) scene->ApplicationQuit();
    SceneManager::Unload();
    r.Sound();
    AudioMixer::SetCurrent(nullptr);
    r.renderer.reset();
    r.window.reset();
    run_.reset();
    return rc;
}

Renderer* WindowHost::CurrentRenderer() const { return run_ ? run_->renderer.get() : nullptr; }

}  // namespace gg

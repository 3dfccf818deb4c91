#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/SceneManager.h"
#include "platform/render/Renderer.h"

namespace gg {

// The game's share of one shown frame: the pause interface alone while paused, otherwise as many
// whole game frames as the battle speed asks (each preceded by beforeFrame). Returns the number
// of game frames run.
int StepShownFrame(Scene& scene, float dt, const std::function<void(Scene&, long)>& beforeFrame, long n);

// Runs the current scene in a real window (or SDL's offscreen driver when there is no display):
// real frame times, mouse and touch as pointers, F11 for fullscreen, pause on focus loss, and
// the application-quit notification when the window closes.
class WindowHost {
public:
    struct Options {
        long frames = -1;            // stop after this many frames; -1 runs until the window closes
        std::string screenshot;      // write the last frame here as PNG
        bool fixedFrameTime = false; // step 1/60 s a frame (repeatable pictures)
        // Run on a second thread while the window and its renderer open (which takes a while),
        // finished before the first frame: building the scene, which never touches SDL. An
        // exception from it ends the run with its message and code 1.
        std::function<void()> prepare;
        // The window's icon, drawn beside its opening too.
        std::function<Image()> icon;
        bool paced = false;          // whole 1/60 s steps at the clock's pace, none longer (input records and replays)
        RenderBackend renderer = RenderBackend::Auto;
        bool browserPaced = false;   // the page calls Frame once a display frame: no waiting here
    };
    WindowHost();
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;
    // Before each frame, with its number (input injection); return true from `stop` to end.
    std::function<void(Scene&, long)> beforeFrame;
    std::function<bool(Scene&, long)> stop;

    // Returns the process exit code: 0, or 1 when the window could not be made.
    int Run(const Options& options);

    // Run in steps, for a host whose loop is not ours (a browser calls back once a frame):
    // Start (false when the window could not be made), Frame until it returns false, Finish
    // (Run's exit code).
    bool Start(const Options& options);
    bool Frame();
    int Finish();
    Renderer* CurrentRenderer() const;

private:
    struct Running;
    std::unique_ptr<Running> run_;
};

}  // namespace gg

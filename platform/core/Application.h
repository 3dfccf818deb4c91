#pragma once

namespace gg {

// Settings the game asks of its host; the windowed host reads them every frame.
struct Application {
    static inline int targetFrameRate = -1;  // frames per second; -1: as fast as the host goes
    static inline int vSyncCount = 1;        // 0: vertical sync off
    static inline bool quitRequested = false;
    // The player's pause: while it is on, hosts run only the pause interface (Scene::PausedFrame).
    // Only a scene that offers a pause menu sets `pausable`; keys and focus loss pause only then.
    static inline bool paused = false;
    static inline bool pausable = false;
    // Game frames per presented frame (the battle speed control): each is a whole frame of the
    // usual length, so a faster game is the same game, only shown less often.
    static inline int gameSpeed = 1;
    // The windowed host follows this every frame; F11 changes it too.
    static inline bool fullscreen = false;
};

// The size of the area the game draws in, in pixels. The windowed host keeps it 16:9 (it
// letterboxes the window); headless hosts leave the default.
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
};

}  // namespace gg

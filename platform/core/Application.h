#pragma once

namespace gg {

// Settings the game asks of its host; the windowed host reads them every frame.
struct Application {
    static inline int targetFrameRate = -1;  // frames per second; -1: as fast as the host goes
    static inline int vSyncCount = 1;        // 0: vertical sync off
    static inline bool quitRequested = false;
};

// The size of the area the game draws in, in pixels. The windowed host keeps it 16:9 (it
// letterboxes the window); headless hosts leave the default.
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
};

}  // namespace gg

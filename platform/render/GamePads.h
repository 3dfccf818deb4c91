#pragma once
// Game controllers through SDL's GameController layer: every controller is opened as it is
// plugged in (also while the game runs) and closed when it goes; their buttons and axes become
// input events. All controllers act as one.
#include <vector>

#include "platform/render/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace gg {

// Responsible for game controllers: opening them as they are plugged in and turning their events
// into the game's input events.
class GamePads {
public:
    // Starts SDL's controller support; false (and no controllers) when it cannot.
    bool Start();
    ~GamePads();
    // Turns one SDL event into an input event; false for events that are not a controller's.
    // Devices plugged in or out are opened or closed here and give no event.
    bool Translate(const SDL_Event& e, InputEvent& out);
    int Open() const { return int(open_.size()); }

private:
    bool started_ = false;
    std::vector<_SDL_GameController*> open_;
};

}  // namespace gg

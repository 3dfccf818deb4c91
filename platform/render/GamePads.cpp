/*
 * Keeps SDL's game controllers open while they are plugged in and turns their button and axis
 * events into input events that do not say which controller sent them.
 */
#include "platform/render/GamePads.h"

#include <SDL.h>

#include <algorithm>

namespace gg {

bool GamePads::Start() {
    if (started_) return true;
    // SDL counts subsystem starts, so starting once matches the destructor's single quit.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Controllers already plugged in arrive as added-device events too.
    return started_;
}

GamePads::~GamePads() {
    for (auto* c : open_) SDL_GameControllerClose(c);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamePads::Translate(const SDL_Event& e, InputEvent& out) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is a device index here but an instance id on removal, hence the different lookup
        // there.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (c && std::find(open_.begin(), open_.end(), c) == open_.end()) open_.push_back(c);
        return false;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
        if (c) {
            // Off the list before closing, so the destructor does not close it again.
            std::erase(open_, c);
            SDL_GameControllerClose(c);
        }
        return false;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button >= SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1) return false;  // buttons the game has no use for
        // Clears what an earlier event left; `out` stays untouched whenever the result is false.
        out = {};
        out.kind = InputKind::PadButton;
        out.control = e.cbutton.button;
        out.down = e.type == SDL_CONTROLLERBUTTONDOWN;
        out.timeMs = e.cbutton.timestamp;
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return false;
        out = {};
        out.kind = InputKind::PadAxis;
        out.control = e.caxis.axis;
        // Raw values run -32768..32767, so the lowest would land just below -1 without the clamp.
        out.value = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        out.timeMs = e.caxis.timestamp;
        return true;
    default: return false;
    }
}

}  // namespace gg

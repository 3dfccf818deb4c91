#pragma once
// The advertising service: rewarded video adverts behind one small interface, so the game does
// not care which service serves them.
//
// The game initialises the service, asks whether a video is ready for a placement and asks it
// to show one with a result callback. A service that plays over the game also takes the host's
// side: while it plays, the host stops the game's clock and input, advances the service with
// the frame time, hands it the pointer input and draws it over the last game frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Events.h"

namespace gg {

class Renderer;

enum class AdResult { Finished, Skipped, Failed };
const char* AdResultName(AdResult r);

// Responsible for rewarded adverts as the game sees them: readiness per placement, showing one,
// and handing its result back on a later frame.
class AdvertisingService {
public:
    using ResultCallback = std::function<void(AdResult)>;
    virtual ~AdvertisingService() = default;

    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool IsReady(std::string_view placement) const = 0;
    // The callback is called exactly once, from a later Advance (never from inside Show).
    virtual void Show(std::string_view placement, ResultCallback onResult) = 0;

    // Host side.
    virtual bool Playing() const { return false; }
    virtual void Advance(double /*seconds*/) {}
    virtual void Pointer(const PointerInput& /*input*/) {}
    virtual void Draw(Renderer& /*renderer*/) {}
};

// The service the game talks to; null when none is installed (no advert is ever ready then).
class Advertising {
public:
    static AdvertisingService* Current() { return current_.get(); }
    static void Install(std::unique_ptr<AdvertisingService> service) { current_ = std::move(service); }

private:
    static inline std::unique_ptr<AdvertisingService> current_;
};

// One host step: the service's clock moves on; the game's frame runs unless an advert is
// playing. Returns whether the game's frame ran.
bool AdvanceGameAndAdverts(class Scene& scene, float frameTime);

}  // namespace gg

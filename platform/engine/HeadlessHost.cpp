#include "platform/engine/HeadlessHost.h"

#include "platform/ads/Advertising.h"
#include "platform/core/Application.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/InputLog.h"

namespace gg {

long HeadlessHost::Run(long frames) {
    InstallGameAudioClock();
    long n = 0;
    while (frames < 0 || n < frames) {
        Scene* s = SceneManager::current();
        if (!s) break;
        // Headless frames are as fast as the machine goes, so the battle speed changes nothing
        // here; a paused game runs its pause interface only.
        if (InputLog::Finished()) break;
        InputLog::BeginFrame(*s);
        if (Application::paused) {
            s->PausedFrame();
        } else {
            if (beforeFrame) beforeFrame(*s, n);
            AdvanceGameAndAdverts(*s, frameTime);
        }
        InputLog::EndFrame();
        ++n;
        bool stop = (afterFrame && afterFrame(*s, n)) || Application::quitRequested;
        SceneManager::ApplyPendingLoad();
        if (stop) break;
    }
    return n;
}

}  // namespace gg

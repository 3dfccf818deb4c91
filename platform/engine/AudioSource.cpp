/*
 * Makes game time the clock that the audio mixer reads.
 */
#include "platform/engine/AudioSource.h"

namespace gg {

void InstallGameAudioClock() {
    AudioMixer::SetClock([] { return Time::time; });
}

}  // namespace gg

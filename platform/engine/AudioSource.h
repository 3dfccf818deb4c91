#pragma once
#include "platform/audio/AudioMixer.h"
#include "platform/core/Scene.h"

namespace gg {

// A sound source on a scene object. Whether it is playing follows the game clock and the clip's
// length, so headless runs know which sources are busy without an audio device.
class AudioSource : public BehaviourOf<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o) : BehaviourOf<AudioSource>(o), source(o.source), playOnAwake(o.playOnAwake) {}

    SoundSource source;
    bool playOnAwake = false;

    void SetClip(ClipPtr clip) { source.SetClip(std::move(clip)); }
    float volume() const { return source.Volume(); }
    void SetVolume(float v) { source.SetVolume(v); }  // kept within 0..1
    void SetLoop(bool loop) { source.SetLoop(loop); }
    void SetBus(Bus bus) { source.SetBus(bus); }
    void Play() { source.Play(); }
    void Stop() { source.Stop(); }
    bool isPlaying() const { return source.IsPlaying(); }

    void Start() override { if (playOnAwake) Play(); }
    void OnDisable() override { source.Stop(); }
};

// The game clock drives every source's playing state.
void InstallGameAudioClock();

}  // namespace gg

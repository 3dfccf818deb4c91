#pragma once
#include <functional>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Scene.h"

namespace gg {

// A sound source on a scene object. Whether it is playing follows the game clock and the clip's
// length, so headless runs know which sources are busy without an audio device.
class AudioSource : public BehaviourOf<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : BehaviourOf<AudioSource>(o), source(o.source), playOnAwake(o.playOnAwake), ask_(o.ask_) {}

    SoundSource source;
    bool playOnAwake = false;

    void SetClip(ClipPtr clip) {
        ask_ = nullptr;
        source.SetClip(std::move(clip));
    }
    // For a clip still being made elsewhere (long music): `ask` is called once a frame until it
    // gives one, which then plays if the source has been told to play meanwhile. Until then the
    // source has no clip and plays nothing.
    void SetClipWhenReady(std::function<ClipPtr()> ask) {
        source.SetClip(nullptr);
        ask_ = std::move(ask);
        Take();
    }
    bool waitingForClip() const { return static_cast<bool>(ask_); }
    float volume() const { return source.Volume(); }
    void SetVolume(float v) { source.SetVolume(v); }  // kept within 0..1
    void SetLoop(bool loop) { source.SetLoop(loop); }
    void SetBus(Bus bus) { source.SetBus(bus); }
    // `from`: seconds into the clip, also for a clip that arrives later.
    void Play(double from = 0.0) {
        wantsToPlay_ = true;
        from_ = from;
        source.Play(from);
    }
    void Stop() {
        wantsToPlay_ = false;
        source.Stop();
    }
    bool isPlaying() const { return source.IsPlaying(); }
    // The same, against a clock reading taken once for a scan of many sources.
    bool isPlaying(double now) const { return source.IsPlaying(now); }

    void Start() override { if (playOnAwake) Play(); }
    void Update() override { Take(); }
    void OnDisable() override { Stop(); }

private:
    void Take() {
        if (!ask_) return;
        if (ClipPtr clip = ask_()) {
            ask_ = nullptr;
            source.SetClip(std::move(clip));
            if (wantsToPlay_) source.Play(from_);
        }
    }

    std::function<ClipPtr()> ask_;
    bool wantsToPlay_ = false;
    double from_ = 0.0;
};

// The game clock drives every source's playing state.
void InstallGameAudioClock();

}  // namespace gg

#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/audio/Clip.h"

namespace gg {

using VoiceId = std::uint32_t;  // 0 is never a voice

// Each voice plays on a bus whose volume the player sets: the music, or every other sound.
enum class Bus : std::uint8_t { Effects, Music };
inline constexpr int kBuses = 2;

// Plays clips on a fixed set of voices, mixed into the SDL audio callback. When no device can
// be opened (or the host is headless) the mixer still accepts and tracks voices but nothing
// reaches a speaker; nothing in the game fails for lack of sound. Mix() is public so hosts and
// tests can pull samples themselves.
class AudioMixer {
public:
    static constexpr int kVoices = 32;
    static constexpr int kRate = 44100;

    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Tries the default output device when `useDevice` is true. Returns whether a device is
    // playing; false means silent mode, which is not an error. Re-opening closes first (and drops
    // the voices); voices started before the first opening are kept and play once it is open.
    bool Open(bool useDevice = true);
    void Close();
    bool HasDevice() const { return device_ != 0; }
    int SampleRate() const { return rate_; }
    // Holds the device callback back (the voices keep their places); no effect when silent.
    void SetPaused(bool paused);

    // Starts `clip` on a free voice (the oldest one-shot is taken over when all are busy),
    // `from` seconds into it (wrapped for a loop). Returns 0 for a missing or empty clip, or a
    // one-shot started past its end. Volume is clamped to 0..1.
    VoiceId Play(ClipPtr clip, float volume = 1.0f, bool loop = false, Bus bus = Bus::Effects, double from = 0.0);
    // Stopping fades the voice out over a few milliseconds, so it does not click.
    void Stop(VoiceId id);
    void StopAll();
    void SetVolume(VoiceId id, float volume);
    // Whether the mixer still holds the voice. This follows the device, not the game: use
    // SoundSource::IsPlaying for game decisions.
    bool IsActive(VoiceId id) const;
    void SetMasterVolume(float volume);
    float MasterVolume() const;
    // Scales every voice of the bus, playing or started later (clamped to 0..1).
    void SetBusVolume(Bus bus, float volume);
    float BusVolume(Bus bus) const;

    // Mixes `frames` stereo frames (interleaved L, R) into `out`, overwriting it, and moves the
    // voices on. Output is limited to -1..1.
    void Mix(float* out, int frames);

    // The clock sources use to decide what is playing; the engine installs its game clock.
    // Until then a monotonic clock stands in, so a stand-alone tool still behaves.
    static void SetClock(std::function<double()> clock);
    static double Now();

    // The mixer sources play through when they are not given one.
    static void SetCurrent(AudioMixer* mixer);
    static AudioMixer* Current();

private:
    struct Voice {
        VoiceId id = 0;
        ClipPtr clip;
        double position = 0.0;  // in clip samples
        float gain = 0.0f;      // what is applied now; glides towards target to avoid zipper noise
        float target = 0.0f;
        bool loop = false;
        bool stopping = false;
        Bus bus = Bus::Effects;
    };

    static void Callback(void* self, std::uint8_t* stream, int bytes);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void MixLocked(float* out, int frames);

    mutable std::mutex mutex_;
    std::array<Voice, kVoices> voices_{};
    float master_ = 1.0f;
    std::array<float, kBuses> busVolume_{1.0f, 1.0f};
    std::uint32_t device_ = 0;
    bool deviceS16_ = false;
    bool subsystem_ = false;
    int rate_ = kRate;
};

// A sound source as the game's behaviours use it: a clip, a volume, a loop flag and a start
// time. Whether it is playing is decided on the game clock from the clip's length, so headless
// runs and tests know exactly which sources are busy; the device only makes it audible.
//
// A source bound with SetMixer() must not outlive that mixer; unbound sources use
// AudioMixer::Current() at the moment they act.
class SoundSource {
public:
    SoundSource() = default;
    explicit SoundSource(ClipPtr clip, float volume = 1.0f, bool loop = false);
    // A copy takes the settings, not the playback: the copy is silent until played.
    SoundSource(const SoundSource& other);
    SoundSource& operator=(const SoundSource& other);
    SoundSource(SoundSource&& other) noexcept;
    SoundSource& operator=(SoundSource&& other) noexcept;
    ~SoundSource();

    void SetMixer(AudioMixer* mixer) { mixer_ = mixer; }
    // A new clip stops what is playing.
    void SetClip(ClipPtr clip);
    const ClipPtr& Clip() const { return clip_; }
    void SetVolume(float volume);  // clamped to 0..1; a playing source follows at once
    float Volume() const { return volume_; }
    void SetLoop(bool loop) { loop_ = loop; }  // takes effect at the next Play()
    bool Loop() const { return loop_; }
    void SetBus(Bus bus) { bus_ = bus; }  // takes effect at the next Play()
    Bus GetBus() const { return bus_; }

    // Plays from the start of the clip, or `from` seconds into it, restarting if it is already
    // playing.
    void Play(double from = 0.0);
    void Stop();
    bool IsPlaying() const { return IsPlaying(AudioMixer::Now()); }
    bool IsPlaying(double now) const;
    // Seconds since Play(), on the game clock (0 when stopped).
    double Time() const;

private:
    AudioMixer* Target() const { return mixer_ ? mixer_ : AudioMixer::Current(); }
    void Release();

    ClipPtr clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    Bus bus_ = Bus::Effects;
    AudioMixer* mixer_ = nullptr;
    bool playing_ = false;
    bool looping_ = false;  // the loop flag the current playback started with
    double startedAt_ = 0.0;
    VoiceId voice_ = 0;
};

}  // namespace gg

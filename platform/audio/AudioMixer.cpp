/*
 * Mixes sound clips into one clamped stereo stream, pulled by SDL's audio callback or by a direct
 * call to Mix, and gives callers a source object that starts and stops clips. A source asks its
 * mixer for a voice and keeps the returned id; the voice table, the volumes and the output format
 * are guarded by one mutex, since the callback runs on SDL's own thread. Stopping only marks a
 * voice: the mixing loop fades it out and frees its slot. Whether a source is playing is worked
 * out from the clock and not from the voice, so it behaves the same without a device.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <utility>

namespace gg {
namespace {

// Ids are unique across mixers, so a source that stops a voice on a mixer other than the one
// that started it can never silence somebody else's sound.
std::atomic<VoiceId> nextVoiceId{1};

// Zero is never handed out, because it marks a free slot in the voice table and is what Play
// returns when nothing starts.
VoiceId NewVoiceId() {
    VoiceId id = nextVoiceId.fetch_add(1);
    while (id == 0) id = nextVoiceId.fetch_add(1);  // after wrap-around
    return id;
}

// A local static is built on first use, so the order in which other files initialise does not
// matter. While the function is empty, Now falls back to the steady clock.
std::function<double()>& ClockFunction() {
    static std::function<double()> clock;
    return clock;
}

AudioMixer*& CurrentMixer() {
    static AudioMixer* mixer = nullptr;
    return mixer;
}

// NaN must be caught first: std::clamp would pass it through, and a single NaN gain would spoil
// the whole mixed sum.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

constexpr int kDeviceBufferFrames = 512;  // about 12 ms at 44.1 kHz
// Time for a voice's gain to travel the full way between 0 and 1; smaller changes take
// proportionally less.
constexpr double kGainGlideSeconds = 0.005;

}  // namespace

// The device has to be closed first, because its callback holds a raw pointer to this mixer.
AudioMixer::~AudioMixer() {
    Close();
    if (CurrentMixer() == this) CurrentMixer() = nullptr;
}

// Returns true only when a device is running. After false the mixer can still be driven through
// Mix. Opening again goes through Close, which drops the current voices.
bool AudioMixer::Open(bool useDevice) {
    // Voices started before the first opening are kept: they play once the device runs.
    if (device_ != 0 || subsystem_) Close();
    if (!useDevice) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("audio: cannot start SDL audio (%s); running silent", SDL_GetError());
        return false;
    }
    // Records that this mixer owes SDL one matching quit call, which Close pays.
    subsystem_ = true;

    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceBufferFrames;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts the sample format for us; a different rate is resampled by Mix itself.
    std::uint32_t device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        want.format = AUDIO_S16SYS;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (device == 0) {
        SDL_Log("audio: no output device (%s); running silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    {
        // SDL opens devices paused, so the rate and sample format are in place before the first
        // callback reads them.
        std::lock_guard lock(mutex_);
        rate_ = have.freq > 0 ? have.freq : kRate;
        deviceS16_ = have.format == AUDIO_S16SYS;
    }
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
    // Locked only after the device is closed: the callback takes the same mutex, so holding it
    // while SDL waits for that callback would deadlock.
    std::lock_guard lock(mutex_);
    voices_.fill(Voice{});
    rate_ = kRate;
    deviceS16_ = false;
}

void AudioMixer::SetPaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

VoiceId AudioMixer::Play(ClipPtr clip, float volume, bool loop, Bus bus, double from) {
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return 0;
    const double frames = static_cast<double>(clip->frames());
    double start = std::max(0.0, from) * clip->sampleRate;
    // A 2 second loop entered at 5 seconds starts 1 second in, while a one-shot entered at or past
    // its end gets no voice.
    if (loop) start = std::fmod(start, frames);
    if (start >= frames) return 0;
    const VoiceId id = NewVoiceId();
    const float gain = Clamp01(volume);

    std::lock_guard lock(mutex_);
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (v.id == 0) {
            slot = &v;
            break;
        }
    }
    if (!slot) {
        // Take over the oldest voice, preferring one-shots so music keeps going.
        for (Voice& v : voices_) {
            // Ids grow with time, so the smaller id is the older voice. With a loop 3 and
            // one-shots 7 and 5, the choice moves from 3 to 7 and then to 5.
            if (!slot || (slot->loop && !v.loop) || (slot->loop == v.loop && v.id < slot->id)) slot = &v;
        }
    }
    // A loop may start mid-waveform (its tail wraps to the front), and so may a clip entered
    // part-way, so they fade in; a one-shot from its start is heard exactly as made.
    const bool fadeIn = loop || start > 0.0;
    *slot = Voice{id, std::move(clip), start, fadeIn ? 0.0f : gain, gain, loop, false, bus};
    return id;
}

// The voice stays in its slot until the mixing loop has brought its gain down to 0, which avoids a
// click. An id that has already ended is ignored.
void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->stopping = true;
        v->target = 0.0f;
    }
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == 0) continue;
        v.stopping = true;
        v.target = 0.0f;
    }
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    // A stopping voice must keep its target of 0; raising it would keep the fade from finishing
    // and the slot from being freed.
    if (Voice* v = Find(id); v && !v->stopping) v->target = Clamp01(volume);
}

// Still true while a stopped voice is fading out.
bool AudioMixer::IsActive(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = Clamp01(volume);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void AudioMixer::SetBusVolume(Bus bus, float volume) {
    std::lock_guard lock(mutex_);
    busVolume_[std::size_t(bus)] = Clamp01(volume);
}

float AudioMixer::BusVolume(Bus bus) const {
    std::lock_guard lock(mutex_);
    return busVolume_[std::size_t(bus)];
}

void AudioMixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard lock(mutex_);
    MixLocked(out, frames);
}

// The caller must hold the mutex. Id 0 is refused because it would match a free slot.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (id == 0) return nullptr;
    for (Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

// The caller must hold the mutex. Each voice is resampled by linear interpolation and added
// equally to the left and right channels.
void AudioMixer::MixLocked(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    // Largest gain change per frame: at 44100 Hz, 0.005 seconds is 220.5 frames, so about 0.0045.
    const float glide = static_cast<float>(1.0 / (kGainGlideSeconds * rate_));

    for (Voice& v : voices_) {
        if (v.id == 0) continue;
        const AudioClip& s = *v.clip;
        const std::size_t size = s.frames();
        const double n = static_cast<double>(size);
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device advances by 0.5, so
        // every second output frame is interpolated.
        const double step = static_cast<double>(v.clip->sampleRate) / rate_;
        const float scale = master_ * busVolume_[std::size_t(v.bus)];
        bool finished = false;
        for (int f = 0; f < frames; ++f) {
            // Checked before reading, so the index below stays inside the clip. Wrapping with fmod
            // keeps the fraction: position 100.5 in a 100-frame loop becomes 0.5, and the loop
            // does not drift.
            if (v.position >= n) {
                if (!v.loop) {
                    finished = true;
                    break;
                }
                v.position = std::fmod(v.position, n);
            }
            const auto i = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            const float here = s.at(i);
            // Past the last frame a loop blends into its first frame and a one-shot blends into
            // silence.
            const float next = i + 1 < size ? s.at(i + 1) : (v.loop ? s.at(0) : 0.0f);
            const float sample = frac == 0.0f ? here : here + (next - here) * frac;

            // The clamp lets the gain land exactly on its target, so a fade-out really reaches 0
            // and the test below ends the voice.
            v.gain += std::clamp(v.target - v.gain, -glide, glide);
            const float value = sample * v.gain * scale;
            out[2 * f] += value;
            out[2 * f + 1] += value;
            v.position += step;
            if (v.stopping && v.gain <= 0.0f) {
                finished = true;
                break;
            }
        }
        // Clearing the id frees the slot for Play and makes Find forget the voice.
        if (finished) v = Voice{};
    }
    // Clamped after all voices are summed, which also keeps the 16-bit conversion in Callback
    // within range.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(self);
    std::lock_guard lock(mixer->mutex_);
    if (!mixer->deviceS16_) {
        // A stereo float frame takes 8 bytes, so 4096 bytes are 512 frames; in 16-bit form a frame
        // takes 4.
        mixer->MixLocked(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
        return;
    }
    auto* dst = reinterpret_cast<std::int16_t*>(stream);
    int frames = bytes / static_cast<int>(2 * sizeof(std::int16_t));
    float chunk[2 * kDeviceBufferFrames];
    while (frames > 0) {
        // SDL may ask for more frames than the stack buffer holds, so the request is mixed in
        // pieces; voice positions carry over between them.
        const int n = std::min(frames, kDeviceBufferFrames);
        mixer->MixLocked(chunk, n);
        for (int i = 0; i < 2 * n; ++i) *dst++ = static_cast<std::int16_t>(std::lround(chunk[i] * 32767.0f));
        frames -= n;
    }
}

void AudioMixer::SetClock(std::function<double()> clock) { ClockFunction() = std::move(clock); }

double AudioMixer::Now() {
    if (const auto& clock = ClockFunction()) return clock();
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void AudioMixer::SetCurrent(AudioMixer* mixer) { CurrentMixer() = mixer; }
AudioMixer* AudioMixer::Current() { return CurrentMixer(); }

// --- SoundSource -------------------------------------------------------------------------

SoundSource::SoundSource(ClipPtr clip, float volume, bool loop)
    : clip_(std::move(clip)), volume_(Clamp01(volume)), loop_(loop) {}

// Copies the settings but not the playback: a voice belongs to one source, so the copy starts out
// silent.
SoundSource::SoundSource(const SoundSource& other)
    : clip_(other.clip_), volume_(other.volume_), loop_(other.loop_), bus_(other.bus_), mixer_(other.mixer_) {}

SoundSource& SoundSource::operator=(const SoundSource& other) {
    if (this == &other) return *this;
    Release();
    clip_ = other.clip_;
    volume_ = other.volume_;
    loop_ = other.loop_;
    bus_ = other.bus_;
    mixer_ = other.mixer_;
    return *this;
}

// Takes over the running voice. The other source's id is zeroed so that its destructor does not
// stop the sound.
SoundSource::SoundSource(SoundSource&& other) noexcept
    : clip_(std::move(other.clip_)),
      volume_(other.volume_),
      loop_(other.loop_),
      bus_(other.bus_),
      mixer_(other.mixer_),
      playing_(std::exchange(other.playing_, false)),
      looping_(other.looping_),
      startedAt_(other.startedAt_),
      voice_(std::exchange(other.voice_, 0)) {}

SoundSource& SoundSource::operator=(SoundSource&& other) noexcept {
    if (this == &other) return *this;
    Release();
    clip_ = std::move(other.clip_);
    volume_ = other.volume_;
    loop_ = other.loop_;
    bus_ = other.bus_;
    mixer_ = other.mixer_;
    playing_ = std::exchange(other.playing_, false);
    looping_ = other.looping_;
    startedAt_ = other.startedAt_;
    voice_ = std::exchange(other.voice_, 0);
    return *this;
}

SoundSource::~SoundSource() { Release(); }

void SoundSource::Release() {
    if (voice_ != 0) {
        if (AudioMixer* mixer = Target()) mixer->Stop(voice_);
        voice_ = 0;
    }
    playing_ = false;
}

void SoundSource::SetClip(ClipPtr clip) {
    Release();
    clip_ = std::move(clip);
}

void SoundSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    if (voice_ != 0) {
        if (AudioMixer* mixer = Target()) mixer->SetVolume(voice_, volume_);
    }
}

void SoundSource::Play(double from) {
    Release();
    if (!clip_ || clip_->length() <= 0.0) return;  // nothing to play is not playing
    from = std::max(0.0, from);
    if (loop_) from = std::fmod(from, clip_->length());
    else if (from >= clip_->length()) return;
    // With no mixer, or no voice given, the source still counts as playing for the clip's length.
    if (AudioMixer* mixer = Target()) voice_ = mixer->Play(clip_, volume_, loop_, bus_, from);
    playing_ = true;
    // IsPlaying and Time go by the loop flag the voice was started with, not by the current
    // setting.
    looping_ = loop_;
    // As if it had started `from` seconds ago: Time() tells the place in the clip.
    startedAt_ = AudioMixer::Now() - from;
}

void SoundSource::Stop() { Release(); }

bool SoundSource::IsPlaying(double now) const {
    if (!playing_ || !clip_) return false;
    const double elapsed = now - startedAt_;
    // A clock that went backwards belongs to a new scene: whatever played before has ended.
    if (elapsed < 0.0) return false;
    // The game clock is a sum of frame times; the allowance keeps its rounding from holding a
    // source busy for one more frame at exactly the clip's end.
    constexpr double kRounding = 1e-9;
    // A 2 second one-shot entered at 0.5 when the clock reads 10 has a start time of 9.5 and ends
    // at 11.5.
    return looping_ || elapsed < clip_->length() - kRounding;
}

double SoundSource::Time() const {
    if (!IsPlaying()) return 0.0;
    const double elapsed = AudioMixer::Now() - startedAt_;
    return looping_ ? std::fmod(elapsed, clip_->length()) : elapsed;
}

}  // namespace gg

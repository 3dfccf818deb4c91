#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/Clip.h"

// A small synthesiser toolkit for making the game's sounds in code. Everything works on plain
// mono float buffers and is deterministic: noise comes from seeded generators, never from the
// clock, so a sound is the same on every run and every machine.
namespace gg::synth {

constexpr int kSampleRate = 44100;

using Buffer = std::vector<float>;

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class Glide { Exponential, Linear };

// Attack, decay and release in seconds; sustain is the level held between decay and release.
// `curve` > 1 bends decay and release towards a fast-then-slow fall, as plucked and struck
// things sound; 1 is linear.
struct Adsr {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.05;
    double curve = 1.0;

    // Level at t seconds into a note lasting `duration` seconds, release included. It is 0 at
    // t = 0 and falls to 0 at t = duration; when the stages do not fit they shrink together.
    double Level(double t, double duration) const;
};

// One note. The frequency sweeps from `freq` to `freqEnd` over the note (freqEnd 0: no sweep).
// For noise, `freq` is how often a new random value is drawn (values are joined by straight
// lines, so a lower rate sounds duller); 0 or anything at or above the sample rate is white.
struct Tone {
    Wave wave = Wave::Sine;
    double freq = 440.0;
    double freqEnd = 0.0;
    Glide glide = Glide::Exponential;
    double duration = 0.2;
    double amp = 0.5;
    Adsr env{};
    double duty = 0.5;          // pulse width of the square wave, 0..1; the pulse is kept centred on 0
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // as a fraction of the frequency
    std::uint32_t seed = 1;     // noise only
};

// Seeded white noise in -1..1 (xorshift32). A zero seed is replaced, since xorshift sticks at 0.
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    float Next();

private:
    std::uint32_t state_;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);

Buffer Render(const Tone& tone, int rate = kSampleRate);
// A plucked string (Karplus-Strong): a seeded noise burst in a delay line that loses `damping`
// (0..1, higher dies faster and duller) of its brightness on every pass.
Buffer Pluck(double freq, double duration, double damping = 0.3, std::uint32_t seed = 1,
             int rate = kSampleRate);
Buffer Silence(double seconds, int rate = kSampleRate);

// Adds `src` × gain into `dst` from `at` seconds on; `dst` grows to fit.
void MixInto(Buffer& dst, const Buffer& src, double at = 0.0, double gain = 1.0,
             int rate = kSampleRate);
// Like MixInto, but what runs past the end of `dst` wraps round to its start, so a loop
// rendered this way has no seam.
void MixWrapped(Buffer& dst, const Buffer& src, double at, double gain = 1.0, int rate = kSampleRate);
void Gain(Buffer& buf, double gain);
// Multiplies by an envelope stretched over the whole buffer.
void Shape(Buffer& buf, const Adsr& env, int rate = kSampleRate);

// One-pole filters. The cutoff glides (exponentially) from `cutoff` to `cutoffEnd` across the
// buffer; cutoffEnd 0 keeps it fixed.
void LowPass(Buffer& buf, double cutoff, double cutoffEnd = 0.0, int rate = kSampleRate);
void HighPass(Buffer& buf, double cutoff, double cutoffEnd = 0.0, int rate = kSampleRate);

// Feedback echo: `repeats` copies, each `delay` seconds after the last and `feedback` times as
// loud. The buffer grows to hold the tail.
void Echo(Buffer& buf, double delay, double feedback, int repeats, int rate = kSampleRate);

double Peak(const Buffer& buf);
// Scales so the loudest sample has magnitude `peak`; a silent buffer stays silent.
void Normalise(Buffer& buf, double peak = 0.9);
// tanh saturation scaled so that ±1 stays ±1; rounds off peaks instead of cutting them.
void SoftClip(Buffer& buf, double drive = 1.5);
// Linear fades at both ends, so that a buffer starts and ends at exactly zero after filters.
void FadeEdges(Buffer& buf, double fadeIn, double fadeOut, int rate = kSampleRate);

ClipPtr MakeClip(std::string name, Buffer samples, int rate = kSampleRate);

}  // namespace gg::synth

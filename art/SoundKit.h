#pragma once
// Building blocks shared by the sound effects and the music, and the music's own pieces.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/Synth.h"

namespace art::soundkit {

using namespace gg::synth;

inline Tone Note(Wave wave, double hz, double duration, double amp, Adsr env) {
    Tone t;
    t.wave = wave;
    t.freq = hz;
    t.duration = duration;
    t.amp = amp;
    t.env = env;
    return t;
}

// Struck: an instant rise and a fall that is quick at first and long at the end.
inline Adsr Struck(double duration, double curve = 3.0, double attack = 0.002) {
    return {attack, 0.0, 1.0, duration - attack, curve};
}

// A soft-edged note for melodies: gentle onset, a little decay, smooth release.
inline Adsr Soft(double attack = 0.006, double release = 0.04) { return {attack, 0.06, 0.6, release, 2.0}; }

inline void Add(Buffer& out, const Tone& t, double at = 0.0, double gain = 1.0) { MixInto(out, Render(t), at, gain); }

// Two passes of the one-pole filter: square waves keep their character but lose the fizz.
inline void Smooth(Buffer& b, double cutoff) {
    LowPass(b, cutoff);
    LowPass(b, cutoff);
}

// A bell or metal ping: inharmonic partials, the higher ones dying sooner.
Buffer Bell(double hz, double duration, double brightness = 1.0);
// A band of noise: low-passed from `lowFrom` to `lowTo`, then the lows under `high` removed.
Buffer NoiseBand(double duration, double amp, Adsr env, double lowFrom, double lowTo, double high, std::uint32_t seed);
// A short tick of bright noise: clicks, cracks, ratchets and hi-hats.
Buffer Tick(double duration, double amp, double high, std::uint32_t seed);
Buffer Snare(double duration, double amp, std::uint32_t seed);
Buffer Kick();
// Two slightly detuned saws, darkened as they sound.
Buffer Brass(double midi, double duration, double amp, bool vibrato);

// A piece of music as sounds placed in time, made a few seconds at a time into 16-bit samples,
// so that a minute of music never stands in memory as floats. What runs past the end wraps round
// to the start: the piece loops without a seam.
class Score {
public:
    explicit Score(double seconds, int rate = kSampleRate) : seconds_(seconds), rate_(rate) {}
    // `make` is called when its turn comes, on the thread that renders.
    void Add(double at, std::function<Buffer()> make, double gain = 1.0);
    double Seconds() const { return seconds_; }
    int Rate() const { return rate_; }
    // The loudest sample comes out at `peak`.
    std::vector<std::int16_t> Render(double peak) const;

private:
    friend class ScoreRendering;
    struct Part {
        double at;
        double gain;
        std::function<Buffer()> make;
    };
    double seconds_;
    int rate_;
    std::vector<Part> parts_;
};

// A score rendered a few parts at a time, for a caller without threads that must not hold up a
// frame with a whole piece: the same samples as Render, however the steps fall.
class ScoreRendering {
public:
    ScoreRendering(Score score, double peak);
    // Renders until `seconds` have passed (at least one part); true once Take gives the samples.
    bool Step(double seconds);
    std::vector<std::int16_t> Take() { return std::move(out_); }

private:
    enum class Phase { Mixing, Measuring, Scaling, Done };
    void write(std::size_t upTo);
    Score score_;
    double peak_;
    std::vector<const Score::Part*> order_;
    std::vector<std::int16_t> out_;
    std::size_t total_ = 0, chunk_ = 0;
    Phase phase_ = Phase::Mixing;
    // Mixing: the chunk from `from_`, the next part, what is mixed and not yet written (from
    // sample `heldFrom_` on). Measuring and scaling: the next sample.
    std::size_t from_ = 0, next_ = 0, heldFrom_ = 0, at_ = 0;
    Buffer held_;
    int loudest_ = 1;
};

// The music's pieces as scores, and at the level they are rendered to.
inline constexpr double kMusicPeak = 0.6;
Score HomeScore();
Score BattleScore();
Score RaidScore();

// The music: each piece a seamless loop of a minute or more, in bars of four beats.
inline constexpr double kHomeBpm = 96, kBattleBpm = 144, kRaidBpm = 128;
std::vector<std::int16_t> MakeHomeMusic();
std::vector<std::int16_t> MakeBattleMusic();
std::vector<std::int16_t> MakeRaidMusic();

}  // namespace art::soundkit

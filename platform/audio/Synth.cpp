/*
 * Renders notes, noise and plucked strings sample by sample into mono float buffers, which the
 * other functions filter, shape, mix and level in place before MakeClip turns the result into a
 * shared clip. Times arrive in seconds and are converted with the given rate, so one sound must
 * use the same rate throughout. No state outlives a call: phase, filter memory and noise
 * generators are locals, which keeps results repeatable.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gg::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Band-limited step correction; removes most of the aliasing a naive square or saw has at
// high pitches, which is what makes simple synth blips sound harsh.
double PolyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    // Just after the wrap the correction climbs from -1 to 0, and just before it rises from 0 to
    // 1. Added to a square that jumps from -1 to 1, it makes both sides meet at 0 instead of
    // stepping.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Bend(double fraction, double curve) {
    return curve == 1.0 ? fraction : std::pow(fraction, curve);
}

// A target of 0 or less means no sweep. Halfway from 200 to 800 the exponential glide gives 400
// and the linear one 500; a start at or below 0 has no usable ratio, so it goes linear.
double SweepValue(double from, double to, double x, Glide glide) {
    if (to <= 0.0 || to == from) return from;
    if (glide == Glide::Linear || from <= 0.0) return from + (to - from) * x;
    return from * std::pow(to / from, x);
}

double OnePoleCoefficient(double cutoff, int rate) {
    const double c = std::clamp(cutoff, 1.0, rate * 0.49);
    return 1.0 - std::exp(-kTwoPi * c / rate);
}

// y follows the input and holds its low part; `out` picks what to store from the input sample and
// y. Each sample is read into y before it is overwritten, so the filter can work in place.
template <typename Out>
void RunLowPass(Buffer& buf, double cutoff, double cutoffEnd, int rate, Out out) {
    if (buf.empty() || rate <= 0) return;
    const double n = static_cast<double>(buf.size());
    double y = 0.0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double fc = SweepValue(cutoff, cutoffEnd, i / n, Glide::Exponential);
        y += OnePoleCoefficient(fc, rate) * (buf[i] - y);
        buf[i] = static_cast<float>(out(buf[i], y));
    }
}

}  // namespace

double Adsr::Level(double t, double duration) const {
    if (t < 0.0 || t >= duration || duration <= 0.0) return 0.0;
    double a = std::max(attack, 0.0), d = std::max(decay, 0.0), r = std::max(release, 0.0);
    const double total = a + d + r;
    // Attack 0.1, decay 0.2 and release 0.1 in a 0.2 s note are halved to 0.05, 0.1 and 0.05,
    // keeping their proportions.
    if (total > duration) {
        const double s = duration / total;
        a *= s;
        d *= s;
        r *= s;
    }
    const double s = std::clamp(sustain, 0.0, 1.0);
    auto held = [&](double x) {
        // The strict comparisons skip a stage of zero length, so neither division can be by zero.
        if (x < a) return x / a;
        if (x < a + d) return s + (1.0 - s) * Bend(1.0 - (x - a) / d, curve);
        return s;
    };
    const double releaseAt = duration - r;
    if (t < releaseAt || r <= 0.0) return held(t);
    // Release starts from the level held at that moment, so there is no jump.
    return held(releaseAt) * Bend((duration - t) / r, curve);
}

Noise::Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Buffer Render(const Tone& tone, int rate) {
    if (rate <= 0 || !(tone.duration > 0.0)) return {};
    const auto n = static_cast<std::size_t>(std::lround(tone.duration * rate));
    Buffer out(n);
    Noise noise(tone.seed);
    const bool white = tone.freq <= 0.0 || tone.freq >= rate;
    float noiseFrom = noise.Next(), noiseTo = noise.Next();
    const double duty = std::clamp(tone.duty, 0.01, 0.99);

    double phase = 0.0;  // in cycles, 0..1
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double f = SweepValue(tone.freq, tone.freqEnd, t / tone.duration, tone.glide);
        if (tone.vibratoHz > 0.0) f *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        // At most half a cycle per sample: the pitch stays within half the rate, and one
        // subtraction is enough to bring phase back under 1.
        const double dt = std::clamp(f / rate, 0.0, 0.5);

        double v = 0.0;
        switch (tone.wave) {
        case Wave::Sine: v = std::sin(kTwoPi * phase); break;
        case Wave::Square:
            v = phase < duty ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            // The shifted phase is 0 where the pulse falls (duty 0.25, phase 0.25), so the same
            // correction is subtracted at the downward edge.
            v -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
            v -= 2.0 * duty - 1.0;  // a narrow pulse is lopsided; centre it so it carries no DC
            break;
        case Wave::Triangle:  // starts at 0 and rises, like the sine
            v = phase < 0.25 ? 4.0 * phase : phase < 0.75 ? 2.0 - 4.0 * phase : 4.0 * phase - 4.0;
            break;
        case Wave::Saw: v = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
        case Wave::Noise:
            v = white ? noise.Next() : noiseFrom + (noiseTo - noiseFrom) * phase;
            break;
        }
        out[i] = static_cast<float>(v * tone.amp * tone.env.Level(t, tone.duration));

        // White noise leaves phase at 0 and draws per sample, so the wrap below serves pitched
        // waves and joined noise.
        phase += tone.wave == Wave::Noise && white ? 0.0 : dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            if (tone.wave == Wave::Noise) {
                noiseFrom = noiseTo;
                noiseTo = noise.Next();
            }
        }
    }
    return out;
}

Buffer Pluck(double freq, double duration, double damping, std::uint32_t seed, int rate) {
    if (rate <= 0 || !(duration > 0.0) || !(freq > 0.0)) return {};
    const auto n = static_cast<std::size_t>(std::lround(duration * rate));
    // The delay line holds one cycle in whole samples: 440 Hz at 44100 gives 100, not 100.23, so
    // pitch is approximate. Two is the least that leaves a neighbour to average with.
    const auto period = std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(rate / freq)));
    damping = std::clamp(damping, 0.0, 1.0);
    const double keep = 1.0 - 0.01 * damping;
    // Averaging neighbours is the string's loss of treble; an even average loses the most.
    const double blend = 0.5 + 0.45 * (1.0 - damping);
    std::vector<double> line(period);
    Noise noise(seed);
    double smooth = 0.0;
    for (double& s : line) {
        smooth += (1.0 - 0.6 * damping) * (noise.Next() - smooth);  // a duller burst for a duller string
        s = smooth;
    }
    Buffer out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i % period, k = (i + 1) % period;
        out[i] = static_cast<float>(line[j]);
        // Each slot is rewritten right after it is heard, ready for the next pass. The last slot
        // blends with slot 0, which already holds the sample that follows it in the output.
        line[j] = keep * (blend * line[j] + (1.0 - blend) * line[k]);
    }
    return out;
}

Buffer Silence(double seconds, int rate) {
    if (rate <= 0 || !(seconds > 0.0)) return {};
    return Buffer(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f);
}

void MixInto(Buffer& dst, const Buffer& src, double at, double gain, int rate) {
    if (src.empty() || rate <= 0) return;
    const auto start = static_cast<std::size_t>(std::lround(std::max(at, 0.0) * rate));
    // Growing changes the size and may reallocate, so `src` must not be `dst` itself when `at`
    // places it later.
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(src[i] * gain);
}

void MixWrapped(Buffer& dst, const Buffer& src, double at, double gain, int rate) {
    if (src.empty() || dst.empty() || rate <= 0) return;
    const std::size_t n = dst.size();
    const auto start = static_cast<std::size_t>(std::lround(std::max(at, 0.0) * rate)) % n;
    // With 100 samples in dst and a start of 90, a 20-sample src lands on 90 to 99 and then 0 to
    // 9.
    for (std::size_t i = 0; i < src.size(); ++i) dst[(start + i) % n] += static_cast<float>(src[i] * gain);
}

void Gain(Buffer& buf, double gain) {
    for (float& s : buf) s = static_cast<float>(s * gain);
}

void Shape(Buffer& buf, const Adsr& env, int rate) {
    if (rate <= 0) return;
    const double duration = static_cast<double>(buf.size()) / rate;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        buf[i] = static_cast<float>(buf[i] * env.Level(static_cast<double>(i) / rate, duration));
    }
}

void LowPass(Buffer& buf, double cutoff, double cutoffEnd, int rate) {
    RunLowPass(buf, cutoff, cutoffEnd, rate, [](double, double low) { return low; });
}

void HighPass(Buffer& buf, double cutoff, double cutoffEnd, int rate) {
    RunLowPass(buf, cutoff, cutoffEnd, rate, [](double in, double low) { return in - low; });
}

void Echo(Buffer& buf, double delay, double feedback, int repeats, int rate) {
    if (buf.empty() || rate <= 0 || repeats <= 0 || !(delay > 0.0)) return;
    const auto step = static_cast<std::size_t>(std::lround(delay * rate));
    if (step == 0) return;
    // Repeats are made from this untouched copy; mixing buf into itself would echo the echoes.
    // Feedback 0.5 gives gains of 0.5, 0.25, 0.125.
    const Buffer dry = buf;
    double gain = 1.0;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        MixInto(buf, dry, static_cast<double>(step * r) / rate, gain, rate);
    }
}

double Peak(const Buffer& buf) {
    double peak = 0.0;
    for (float s : buf) peak = std::max(peak, static_cast<double>(std::abs(s)));
    return peak;
}

void Normalise(Buffer& buf, double peak) {
    const double p = Peak(buf);
    if (p > 0.0) Gain(buf, peak / p);
}

void SoftClip(Buffer& buf, double drive) {
    if (!(drive > 0.0)) return;
    const double norm = std::tanh(drive);
    // With drive 1.5, 0.5 becomes about 0.70 while 1 stays 1, so quiet parts gain loudness.
    for (float& s : buf) s = static_cast<float>(std::tanh(drive * s) / norm);
}

void FadeEdges(Buffer& buf, double fadeIn, double fadeOut, int rate) {
    if (buf.empty() || rate <= 0) return;
    const std::size_t n = buf.size();
    // The extra sample makes even a zero-length fade silence the edge sample; the minimum keeps a
    // long fade inside the buffer.
    const auto in = std::min(n, static_cast<std::size_t>(std::max(fadeIn, 0.0) * rate) + 1);
    const auto out = std::min(n, static_cast<std::size_t>(std::max(fadeOut, 0.0) * rate) + 1);
    for (std::size_t i = 0; i < in; ++i) buf[i] = static_cast<float>(buf[i] * (static_cast<double>(i) / in));
    for (std::size_t i = 0; i < out; ++i) {
        buf[n - 1 - i] = static_cast<float>(buf[n - 1 - i] * (static_cast<double>(i) / out));
    }
}

ClipPtr MakeClip(std::string name, Buffer samples, int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace gg::synth

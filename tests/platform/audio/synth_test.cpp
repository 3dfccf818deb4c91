/*
 * Checks the sound generator by measuring finished buffers, not by comparing them with stored
 * recordings. Pitch is read from the count of sign changes, loudness from RMS or peak, and length
 * from sample counts at 44100 per second. Rendered tones feed the filter checks, while the shaping
 * steps run on small hand-made buffers whose results can be worked out on paper. Those steps
 * change the buffer in place, so a later check sees what an earlier one left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Synth.h"

namespace gg::synth {
namespace {

// Zero counts as positive, so touching zero on the way up adds one crossing, not two. A steady
// tone crosses twice per cycle: 440 Hz for 0.5 s gives 440.
int ZeroCrossings(const Buffer& b, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (b[i - 1] < 0.0f) != (b[i] < 0.0f);
    return n;
}

double Rms(const Buffer& b) {
    double sum = 0;
    for (float s : b) sum += s * s;
    return b.empty() ? 0.0 : std::sqrt(sum / b.size());
}

TEST(Adsr, StartsAndEndsAtZeroThroughEveryStage) {
    const Adsr env{0.01, 0.02, 0.5, 0.05};
    EXPECT_EQ(env.Level(0.0, 0.2), 0.0);
    EXPECT_NEAR(env.Level(0.01, 0.2), 1.0, 1e-9);
    EXPECT_NEAR(env.Level(0.1, 0.2), 0.5, 1e-9);
    // The release fills the last 0.05 s of the 0.2 s note; 0.175 is halfway through it, so half of
    // the 0.5 sustain is left.
    EXPECT_NEAR(env.Level(0.175, 0.2), 0.25, 1e-9);
    EXPECT_EQ(env.Level(0.2, 0.2), 0.0);
    EXPECT_EQ(env.Level(-1.0, 0.2), 0.0);
    // A note shorter than its stages squeezes them, never jumps.
    const double shortNote = 0.02;
    // prev starts at 0, so a first sample above zero would count as a jump too.
    double prev = 0.0, maxStep = 0.0;
    for (int i = 0; i <= 200; ++i) {
        const double l = env.Level(shortNote * i / 200, shortNote);
        EXPECT_GE(l, 0.0);
        EXPECT_LE(l, 1.0);
        maxStep = std::max(maxStep, std::abs(l - prev));
        prev = l;
    }
    EXPECT_LT(maxStep, 0.1);
}

TEST(Render, EveryWaveHasTheRightPitchAndLengthAndIsRepeatable) {
    struct Case { Wave wave; double freq; };
    const Case cases[] = {{Wave::Sine, 440}, {Wave::Square, 440}, {Wave::Triangle, 440}, {Wave::Saw, 440},
                          {Wave::Noise, 0}};
    for (const Case& c : cases) {
        Tone t;
        t.wave = c.wave;
        t.freq = c.freq;
        t.duration = 0.5;
        t.env = {0.001, 0.0, 1.0, 0.001};
        const Buffer b = Render(t);
        ASSERT_EQ(b.size(), 22050u);
        EXPECT_EQ(b.front(), 0.0f);
        EXPECT_LE(Peak(b), t.amp * 1.1 + 1e-6);
        EXPECT_EQ(Render(t), b) << "same tone, same samples";
        if (c.wave == Wave::Noise) {
            t.seed = 7;
            EXPECT_NE(Render(t), b) << "another seed, other noise";
        } else {
            EXPECT_NEAR(ZeroCrossings(b, 0, b.size()), 440, 6) << static_cast<int>(c.wave);
        }
    }
}

TEST(Render, PitchSweepsAndEmptyTones) {
    Tone t;
    t.freq = 200;
    t.freqEnd = 2000;
    t.duration = 1.0;
    const Buffer up = Render(t);
    const int early = ZeroCrossings(up, 0, 4410), late = ZeroCrossings(up, 39690, 44100);
    EXPECT_NEAR(early, 45, 8);  // 200·10^t averages 225 Hz over the first tenth
    EXPECT_NEAR(late, 357, 30);  // and 1786 Hz over the last
    t.glide = Glide::Linear;
    // Linear averages 290 Hz over the first tenth, about 58 crossings against 45.
    EXPECT_GT(ZeroCrossings(Render(t), 0, 4410), early) << "a linear glide climbs faster at first";
    t.duration = 0;
    EXPECT_TRUE(Render(t).empty());
    EXPECT_TRUE(Render(t, 0).empty());
}

TEST(Filters, PassWhatTheyShouldAndCutTheRest) {
    struct Case { bool low; double toneHz; double minRatio, maxRatio; };
    const Case cases[] = {{true, 100, 0.9, 1.01},  {true, 8000, 0.0, 0.2},
                          {false, 100, 0.0, 0.2},  {false, 8000, 0.85, 1.01}};
    for (const Case& c : cases) {
        Tone t;
        t.freq = c.toneHz;
        t.duration = 0.3;
        Buffer b = Render(t);
        const double before = Rms(b);
        if (c.low) LowPass(b, 1000); else HighPass(b, 1000);
        // The ratio cancels the tone's own amplitude and envelope and leaves the filter's effect.
        const double ratio = Rms(b) / before;
        EXPECT_GE(ratio, c.minRatio) << (c.low ? "low" : "high") << " pass at " << c.toneHz;
        EXPECT_LE(ratio, c.maxRatio) << (c.low ? "low" : "high") << " pass at " << c.toneHz;
    }
}

TEST(Shaping, NormaliseClipFadeAndMix) {
    Buffer b{0.0f, 0.2f, -0.5f, 0.1f};
    Normalise(b, 0.9);
    EXPECT_FLOAT_EQ(Peak(b), 0.9f);
    Buffer silent(10, 0.0f);
    Normalise(silent);
    EXPECT_EQ(Peak(silent), 0.0);

    Buffer loud{-3.0f, -1.0f, 0.0f, 0.5f, 1.0f, 3.0f};
    // Full scale maps to itself; louder input may pass it, but only up to 1 / tanh(2), about
    // 1.037.
    SoftClip(loud, 2.0);
    EXPECT_FLOAT_EQ(loud[1], -1.0f);
    EXPECT_EQ(loud[2], 0.0f);
    EXPECT_FLOAT_EQ(loud[4], 1.0f);
    for (std::size_t i = 1; i < loud.size(); ++i) EXPECT_LE(loud[i - 1], loud[i]);
    EXPECT_LE(Peak(loud), 1.0 / std::tanh(2.0) + 1e-6);

    Buffer dc(100, 0.5f);
    // 0.0005 s is about 22 samples, so sample 50 lies outside both fades.
    FadeEdges(dc, 0.0005, 0.0005);
    EXPECT_EQ(dc.front(), 0.0f);
    EXPECT_EQ(dc.back(), 0.0f);
    EXPECT_FLOAT_EQ(dc[50], 0.5f);

    Buffer dst;
    MixInto(dst, Buffer(10, 0.25f), 20.0 / kSampleRate, 2.0);
    ASSERT_EQ(dst.size(), 30u);
    EXPECT_EQ(dst[19], 0.0f);
    EXPECT_EQ(dst[20], 0.5f);
    // Two repeats 10 samples apart lengthen 30 samples to 50. The 0.5 at 20..29 returns as 0.25,
    // then as 0.125 at 40..49.
    Echo(dst, 10.0 / kSampleRate, 0.5, 2);
    ASSERT_EQ(dst.size(), 50u);
    EXPECT_FLOAT_EQ(dst[45], 0.125f);
}

}  // namespace
}  // namespace gg::synth

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/Synth.h"

namespace gg {
namespace {

ClipPtr RampClip(int samples, int rate = AudioMixer::kRate) {
    std::vector<float> s(samples);
    for (int i = 0; i < samples; ++i) s[i] = 0.5f * std::sin(0.05f * i);
    return synth::MakeClip("ramp", std::move(s), rate);
}

ClipPtr ConstantClip(int samples, float value) {
    return synth::MakeClip("dc", std::vector<float>(samples, value));
}

std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
    std::vector<float> out(2 * frames, 123.0f);  // garbage: Mix must overwrite, not add
    mixer.Mix(out.data(), frames);
    return out;
}

// Sources read a hand-driven game clock, so the tests decide what time it is.
class SourceClock : public ::testing::Test {
protected:
    void SetUp() override { AudioMixer::SetClock([this] { return now; }); }
    void TearDown() override {
        AudioMixer::SetClock(nullptr);
        AudioMixer::SetCurrent(nullptr);
    }
    double now = 10.0;
    ClipPtr clip = ConstantClip(4410, 0.25f);  // 0.1 s
};

TEST(SoundSourceVolume, ClampsToUnitRange) {
    struct Case { float in, out; };
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {2.5f, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        SoundSource source;
        source.SetVolume(c.in);
        EXPECT_FLOAT_EQ(source.Volume(), c.out) << "set " << c.in;
        EXPECT_FLOAT_EQ(SoundSource(nullptr, c.in).Volume(), c.out) << "constructed " << c.in;
    }
    // The fade-out on the title lowers the volume a step per frame below zero.
    SoundSource music;
    for (int i = 0; i < 30; ++i) music.SetVolume(music.Volume() - 0.05f);
    EXPECT_FLOAT_EQ(music.Volume(), 0.0f);
}

TEST_F(SourceClock, PlaysForTheClipLengthOnTheGameClock) {
    SoundSource source(clip);  // no mixer at all: the game still knows what is playing
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    now += 0.099;
    EXPECT_TRUE(source.IsPlaying());
    now += 0.001;
    EXPECT_FALSE(source.IsPlaying());
    now += 5.0;
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SourceClock, ReplayRestartsFromTheBeginning) {
    SoundSource source(clip);
    source.Play();
    now += 0.08;
    source.Play();
    EXPECT_NEAR(source.Time(), 0.0, 1e-12);
    now += 0.08;  // 0.16 s after the first start, 0.08 s into the second
    EXPECT_TRUE(source.IsPlaying());
    now += 0.03;
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SourceClock, EdgeCases) {
    SoundSource looping(clip, 1.0f, true);
    looping.Play();
    now += 3.0;
    EXPECT_TRUE(looping.IsPlaying()) << "a loop plays until stopped";
    looping.Stop();
    EXPECT_FALSE(looping.IsPlaying());

    SoundSource empty;
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying()) << "no clip, nothing playing";
    SoundSource silentClip(synth::MakeClip("none", {}));
    silentClip.Play();
    EXPECT_FALSE(silentClip.IsPlaying());

    SoundSource source(clip, 0.4f);
    source.Play();
    const SoundSource copy = source;
    EXPECT_FALSE(copy.IsPlaying()) << "a copy takes settings, not playback";
    EXPECT_FLOAT_EQ(copy.Volume(), 0.4f);
    EXPECT_EQ(copy.Clip(), clip);

    source.SetClip(ConstantClip(100, 0.1f));
    EXPECT_FALSE(source.IsPlaying()) << "changing the clip stops the old one";

    source.Play();
    now -= 5.0;  // a new scene restarted the clock
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SourceClock, SourcePlaysThroughTheCurrentMixer) {
    AudioMixer mixer;
    mixer.Open(false);
    AudioMixer::SetCurrent(&mixer);
    SoundSource source(ConstantClip(4410, 0.5f), 0.8f, true);
    source.Play();
    std::vector<float> out = MixFrames(mixer, 441);
    EXPECT_LT(out[0], 0.01f) << "music may start mid-wave, so loops fade in";
    EXPECT_FLOAT_EQ(out[2 * 440], 0.4f);

    // Volume changes glide over a few milliseconds instead of stepping, then hold.
    source.SetVolume(0.2f);
    out = MixFrames(mixer, 441);
    EXPECT_GT(out[0], 0.1f);
    EXPECT_LT(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[2 * 440], 0.1f);

    // Restarting replaces the voice instead of stacking a second one.
    source.Play();
    MixFrames(mixer, 441);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.1f);

    source.Stop();
    out = MixFrames(mixer, 441);
    EXPECT_GT(out[0], 0.0f) << "stopping fades, it does not cut";
    EXPECT_LT(out[2], out[0]);
    EXPECT_EQ(out[2 * 100], 0.0f);
}

// The device is held paused so the test, not SDL's thread, pulls the samples.
class DummyDevice : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(mixer.Open(true)) << "the dummy driver always has a device";
        ASSERT_TRUE(mixer.HasDevice());
        mixer.SetPaused(true);
    }
    AudioMixer mixer;
};

TEST_F(DummyDevice, MixingReproducesTheClip) {
    ASSERT_EQ(mixer.SampleRate(), AudioMixer::kRate);
    const ClipPtr clip = RampClip(300);
    const VoiceId id = mixer.Play(clip, 0.5f);
    ASSERT_NE(id, 0u);
    const std::vector<float> out = MixFrames(mixer, 400);
    for (int i = 0; i < 300; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], clip->samples[i] * 0.5f) << "left, frame " << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], clip->samples[i] * 0.5f) << "right, frame " << i;
    }
    for (int i = 300; i < 400; ++i) ASSERT_EQ(out[2 * i], 0.0f) << "after the end, frame " << i;
    EXPECT_FALSE(mixer.IsActive(id)) << "a finished voice is freed";
}

TEST_F(DummyDevice, VoicesAddAndTheSumIsLimited) {
    mixer.Play(ConstantClip(10, 0.3f), 1.0f);
    mixer.Play(ConstantClip(10, 0.2f), 5.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.5f);
    for (int i = 0; i < 5; ++i) mixer.Play(ConstantClip(10, 0.9f));
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 1.0f);
    mixer.SetMasterVolume(0.5f);
    mixer.StopAll();
    MixFrames(mixer, 441);
    mixer.Play(ConstantClip(10, 0.8f));
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.4f);
}

// Music comes back part-way into a piece: the voice starts there without a click (it glides up
// from silence), a loop wraps, and the source's clock tells the place in the clip.
TEST_F(DummyDevice, AClipEnteredPartWayStartsThereAndFadesIn) {
    const ClipPtr clip = RampClip(4410);  // 0.1 s
    struct Case { double from; bool loop; int first; };
    const Case cases[] = {{0.05, false, 2205}, {0.15, true, 2205}};
    for (const Case& c : cases) {
        const VoiceId id = mixer.Play(clip, 1.0f, c.loop, Bus::Music, c.from);
        ASSERT_NE(id, 0u) << c.from;
        const std::vector<float> out = MixFrames(mixer, 400);
        EXPECT_NEAR(out[0], 0.0f, 0.01f) << "no jump at the first sample, from " << c.from;
        EXPECT_FLOAT_EQ(out[2 * 399], clip->samples[size_t(c.first + 399)]) << "from " << c.from;
        mixer.StopAll();
        MixFrames(mixer, 441);
    }
    EXPECT_EQ(mixer.Play(clip, 1.0f, false, Bus::Effects, 0.2), 0u) << "a one-shot past its end plays nothing";

    double now = 5.0;
    AudioMixer::SetClock([&] { return now; });
    SoundSource source(clip, 1.0f, true);
    source.SetMixer(&mixer);
    source.Play(0.25);
    EXPECT_NEAR(source.Time(), 0.05, 1e-9);
    now += 0.02;
    EXPECT_NEAR(source.Time(), 0.07, 1e-9);
    source.Stop();
    AudioMixer::SetClock(nullptr);
}

// The window opens the device beside its first frame: what the game started before then plays
// on the device once it is open; opening again starts afresh.
TEST(AudioMixerOpening, VoicesStartedBeforeTheDeviceOpensPlayOnIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer;
    const VoiceId early = mixer.Play(ConstantClip(100, 0.3f));
    ASSERT_TRUE(mixer.Open(true));
    mixer.SetPaused(true);
    EXPECT_TRUE(mixer.IsActive(early));
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.3f);
    ASSERT_TRUE(mixer.Open(true));
    EXPECT_FALSE(mixer.IsActive(early));
    mixer.Close();
}

TEST(AudioMixerSilent, AcceptsEverythingAndKeepsMusicWhenFull) {
    AudioMixer mixer;
    EXPECT_FALSE(mixer.Open(false));
    EXPECT_FALSE(mixer.HasDevice());
    const VoiceId music = mixer.Play(ConstantClip(1000, 0.1f), 1.0f, true);
    ASSERT_NE(music, 0u);
    // Nobody pulls samples in silent mode, so voices never finish on their own.
    for (int i = 0; i < 3 * AudioMixer::kVoices; ++i) EXPECT_NE(mixer.Play(ConstantClip(50, 0.1f)), 0u);
    EXPECT_TRUE(mixer.IsActive(music));
    EXPECT_EQ(mixer.Play(nullptr), 0u);
    EXPECT_EQ(mixer.Play(synth::MakeClip("empty", {})), 0u);
    mixer.Stop(0);
    mixer.Stop(987654321u);
    mixer.Close();
    EXPECT_FALSE(mixer.IsActive(music));
}

TEST(AudioMixerSilent, ClipsAtAnotherRateAreResampled) {
    AudioMixer mixer;
    mixer.Open(false);
    const ClipPtr clip = synth::MakeClip("half", {0.0f, 0.4f, 0.8f, 0.4f}, AudioMixer::kRate / 2);
    mixer.Play(clip);
    const std::vector<float> out = MixFrames(mixer, 10);
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f};
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << "frame " << i;
}

}  // namespace
}  // namespace gg

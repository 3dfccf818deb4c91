#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "art/SoundKit.h"
#include "art/Sounds.h"

namespace {

struct Expected {
    std::string_view name;
    // Both bounds are inclusive.
    double minSeconds, maxSeconds;
};

// Interface and battle sounds are short; the banners get short tunes.
constexpr Expected kExpected[] = {
    {"confirm", 0.05, 0.6},     {"cancel", 0.05, 0.6},      {"success", 0.05, 0.6},
    {"fail", 0.05, 0.6},        {"skill", 0.05, 0.6},       {"fix", 0.05, 0.6},
    {"equip", 0.05, 0.6},       {"sell", 0.05, 0.6},        {"bow", 0.05, 0.6},
    {"magic", 0.05, 0.6},       {"hit", 0.05, 0.6},         {"coin", 0.05, 0.6},
    {"item", 0.05, 0.6},        {"enemy_pop", 0.05, 0.6},   {"castle_hit", 0.05, 0.6},
    {"squish", 0.05, 0.6},      {"egg_crack", 0.05, 0.6},   {"lever", 0.05, 0.6},
    {"title_tap", 0.05, 0.6},   {"battle_start", 0.7, 1.3}, {"victory", 1.2, 1.8},
    {"defeat", 1.2, 1.8},
};

// Takes absolute values, so a negative swing counts too: samples 0.2 and -0.5 give 0.5.
double Peak(const gg::AudioClip& c) {
    double p = 0;
    for (float s : c.samples) p = std::max(p, static_cast<double>(std::abs(s)));
    return p;
}

// Root mean square: 0.3 and -0.3 give sqrt(0.18 / 2) = 0.3. An empty clip gives 0 rather than
// dividing zero by zero.
double Rms(const gg::AudioClip& c) {
    double sum = 0;
    for (float s : c.samples) sum += s * s;
    return c.samples.empty() ? 0.0 : std::sqrt(sum / c.samples.size());
}

TEST(Sounds, EveryNamedSoundIsAUsableClip) {
    const auto names = art::SoundNames();
    // Equal counts, with each distinct row found below, leave no room for a sound that has no row.
    ASSERT_EQ(names.size(), std::size(kExpected));
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(std::string(e.name));
        EXPECT_NE(std::find(names.begin(), names.end(), e.name), names.end()) << "missing from SoundNames()";
        const gg::ClipPtr clip = art::GetSound(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, e.name);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
        EXPECT_LE(Peak(*clip), 0.99);
        EXPECT_GT(Rms(*clip), 0.03) << "too quiet to hear";
        // Starting or stopping away from zero is an audible click.
        EXPECT_LT(std::abs(clip->samples.front()), 1e-3);
        EXPECT_LT(std::abs(clip->samples.back()), 1e-3);
        // Compares the pointers, not the samples, so an equal copy would fail.
        EXPECT_EQ(art::GetSound(e.name), clip) << "made once, then cached";
    }
}

TEST(Sounds, AreAllDifferent) {
    std::vector<gg::ClipPtr> clips;
    for (std::string_view name : art::SoundNames()) clips.push_back(art::GetSound(name));
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a clip with itself.
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            EXPECT_NE(clips[i]->samples, clips[j]->samples) << clips[i]->name << " and " << clips[j]->name;
        }
    }
}

TEST(Sounds, UnknownNamesGiveNothing) {
    EXPECT_EQ(art::GetSound("no such sound"), nullptr);
    EXPECT_EQ(art::GetSound(""), nullptr);
    EXPECT_EQ(art::GetMusic("confirm"), nullptr) << "sounds and music are separate lists";
}

// A minute or more of each piece in a long session: 16-bit (half a float's memory), never
// clipped, audible, a seamless loop, and not a short loop repeated to fill the time (its opening
// second never comes back sample for sample).
TEST(Music, PiecesAreLongSeamlessLoopsThatDoNotClip) {
    const auto names = art::MusicNames();
    EXPECT_GE(names.size(), 3u) << "the title and home, the battle and the raid";
    for (std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        const gg::ClipPtr music = art::GetMusic(name);
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->samples.empty());
        ASSERT_FALSE(music->samples16.empty()) << "kept as 16-bit samples";
        EXPECT_GE(music->length(), 60.0);
        EXPECT_LE(music->length(), 90.0);
        int clipped = 0;
        double peak = 0, sum = 0;
        for (std::int16_t v : music->samples16) {
            clipped += std::abs(int(v)) >= 32767;
            peak = std::max(peak, std::abs(v) / 32767.0);
            sum += double(v) * v;
        }
        EXPECT_EQ(clipped, 0);
        EXPECT_LE(peak, 0.9) << "room for the effects on top";
        EXPECT_GT(std::sqrt(sum / double(music->frames())) / 32767.0, 0.03) << "too quiet to hear";
        // Wrapping from the last sample to the first must not jump.
        EXPECT_LT(std::abs(music->at(music->frames() - 1) - music->at(0)), 0.05);

        const std::vector<std::int16_t>& v = music->samples16;
        const std::size_t second = std::size_t(music->sampleRate);
        std::size_t repeatsAt = 0;
        for (std::size_t at = second; at + second <= v.size() && !repeatsAt; ++at) {
            std::size_t i = 0;
            while (i < second && std::abs(v[at + i] - v[i]) <= 2) ++i;
            if (i == second) repeatsAt = at;
        }
        EXPECT_EQ(repeatsAt, 0u) << "repeats after " << double(repeatsAt) / second << " s";
    }
}

// Asked without waiting, a piece is made meanwhile and comes on a later ask; an unknown name
// never comes.
TEST(Music, AskedWithoutWaitingComesWhenMade) {
    EXPECT_EQ(art::MusicIfReady("no such piece"), nullptr);
    // Generous: a sanitised build on a loaded machine takes over 30 s to make a piece.
    gg::ClipPtr piece;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (!piece && std::chrono::steady_clock::now() < giveUp) {
        piece = art::MusicIfReady(art::music::Raid);
        if (!piece) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(piece, nullptr) << "made within 4 minutes";
    EXPECT_EQ(piece->name, "raid");
    EXPECT_GE(piece->length(), 60.0);
    EXPECT_EQ(art::MusicIfReady(art::music::Raid), piece) << "the same piece while it is held";
    EXPECT_EQ(art::GetMusic(art::music::Raid), piece);
}

// Without threads a piece is rendered a slice at each ask (once a frame): it takes many asks,
// and comes out as the piece rendered at once does, sample for sample.
TEST(Music, RenderedInSlicesIsThePieceRenderedAtOnce) {
    gg::ClipPtr piece;
    int asks = 0;
    for (; !piece && asks < 1000000; ++asks) piece = art::MusicInSlices(art::music::Battle, 0.0005);
    ASSERT_NE(piece, nullptr);
    EXPECT_GT(asks, 20);
    EXPECT_EQ(piece->name, "battle");
    EXPECT_TRUE(piece->samples16 == art::soundkit::BattleScore().Render(art::soundkit::kMusicPeak)) << "the samples differ";
    EXPECT_EQ(art::MusicInSlices(art::music::Battle, 0.0005), piece) << "the same piece while it is held";
    EXPECT_EQ(art::GetMusic(art::music::Battle), piece);
}

}  // namespace

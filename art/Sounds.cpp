#include "art/Sounds.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/util/MemoryBudget.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/util/Threads.h"
#include "art/DiskCache.h"
#include "art/SoundKit.h"

namespace art {
namespace soundkit {

Buffer Bell(double hz, double duration, double brightness) {
    struct Partial { double ratio, amp, life; };
    static constexpr Partial partials[] = {{1.0, 1.0, 1.0}, {2.76, 0.45, 0.55}, {5.40, 0.22, 0.3}, {8.93, 0.1, 0.18}};
    Buffer b;
    for (const Partial& p : partials) {
        const double life = duration * p.life;
        MixInto(b, Render(Note(Wave::Sine, hz * p.ratio, life, p.amp * (p.ratio > 1 ? brightness : 1.0), Struck(life))));
    }
    return b;
}

Buffer NoiseBand(double duration, double amp, Adsr env, double lowFrom, double lowTo, double high, std::uint32_t seed) {
    Tone t = Note(Wave::Noise, 0.0, duration, amp, env);
    t.seed = seed;
    Buffer b = Render(t);
    LowPass(b, lowFrom, lowTo);
    if (high > 0) HighPass(b, high);
    return b;
}

Buffer Tick(double duration, double amp, double high, std::uint32_t seed) {
    return NoiseBand(duration, amp, Struck(duration, 2.0, 0.0005), 16000, 0, high, seed);
}

Buffer Snare(double duration, double amp, std::uint32_t seed) {
    Buffer b = NoiseBand(duration, amp, Struck(duration, 2.5, 0.001), 7000, 0, 900, seed);
    Add(b, Note(Wave::Triangle, 190, duration * 0.6, amp * 0.4, Struck(duration * 0.6, 2.0)));
    return b;
}

Buffer Kick() {
    Tone t = Note(Wave::Sine, 130, 0.14, 0.9, Struck(0.14, 2.0, 0.002));
    t.freqEnd = 45;
    return Render(t);
}

Buffer Brass(double midi, double duration, double amp, bool vibrato) {
    Buffer b;
    for (double detune : {1.0, 1.004}) {
        Tone t = Note(Wave::Saw, NoteHz(midi) * detune, duration, amp, {0.015, 0.08, 0.7, std::min(0.12, duration * 0.4), 1.5});
        if (vibrato) {
            t.vibratoHz = 5.5;
            t.vibratoDepth = 0.005;
        }
        MixInto(b, Render(t));
    }
    LowPass(b, 3200, 1400);
    return b;
}

}  // namespace soundkit

namespace {

using namespace soundkit;

// --- building blocks ------------------------------------------------------------------

Buffer Finish(Buffer b, double peak) {
    FadeEdges(b, 0.001, 0.004);
    Normalise(b, peak);
    return b;
}

// --- interface ------------------------------------------------------------------------

Buffer MakeConfirm() {
    // Up a fifth: bright and sure.
    Buffer b;
    const double notes[] = {84, 91};
    for (int i = 0; i < 2; ++i) {
        const double at = 0.065 * i, len = i == 0 ? 0.075 : 0.12;
        Tone sq = Note(Wave::Square, NoteHz(notes[i]), len, 0.35, {0.002, 0.04, 0.5, len * 0.6, 2.0});
        sq.duty = 0.25;
        Add(b, sq, at);
        Add(b, Note(Wave::Sine, NoteHz(notes[i] + 12), len, 0.25, Struck(len, 2.0)), at);
    }
    Smooth(b, 6000);
    return Finish(std::move(b), 0.6);
}

Buffer MakeCancel() {
    // Down a fourth, rounder than confirm: it also serves as the plain selection click.
    Buffer b;
    const double notes[] = {79, 74};
    for (int i = 0; i < 2; ++i) {
        const double at = 0.06 * i, len = i == 0 ? 0.07 : 0.1;
        Tone tri = Note(Wave::Triangle, NoteHz(notes[i]), len, 0.5, {0.002, 0.03, 0.5, len * 0.6, 2.0});
        tri.freqEnd = NoteHz(notes[i] - 1);
        Add(b, tri, at);
        Tone sq = Note(Wave::Square, NoteHz(notes[i]), len, 0.12, Struck(len, 2.0));
        sq.duty = 0.5;
        Add(b, sq, at);
    }
    LowPass(b, 5000);
    return Finish(std::move(b), 0.55);
}

Buffer MakeSuccess() {
    // C major arpeggio, the top note left to ring with a little vibrato.
    Buffer b;
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const double len = last ? 0.34 : 0.16;
        Tone sq = Note(Wave::Square, NoteHz(notes[i]), len, 0.3, {0.003, 0.05, 0.55, len * 0.6, 2.0});
        sq.duty = 0.35;
        if (last) {
            sq.vibratoHz = 6.0;
            sq.vibratoDepth = 0.006;
        }
        Add(b, sq, 0.07 * i);
        Add(b, Note(Wave::Sine, NoteHz(notes[i] + 12), len, 0.18, Struck(len)), 0.07 * i);
    }
    Smooth(b, 6000);
    return Finish(std::move(b), 0.7);
}

Buffer MakeFail() {
    // Two low buzzing steps down, slightly detuned so they beat.
    Buffer b;
    struct Step { double at, len, from, to; };
    const Step steps[] = {{0.0, 0.16, NoteHz(55), NoteHz(54)}, {0.15, 0.36, NoteHz(51), NoteHz(45)}};
    for (const Step& s : steps) {
        for (double detune : {1.0, 1.008}) {
            Tone saw = Note(Wave::Saw, s.from * detune, s.len, 0.3, {0.006, 0.05, 0.7, s.len * 0.5, 1.5});
            saw.freqEnd = s.to * detune;
            saw.vibratoHz = 9.0;
            saw.vibratoDepth = 0.01;
            Add(b, saw, s.at);
        }
    }
    LowPass(b, 1400, 500);
    return Finish(std::move(b), 0.65);
}

Buffer MakeSkillUse() {
    // A rising whoosh with sparkles scattered over its tail.
    Buffer b = NoiseBand(0.34, 0.8, {0.14, 0.05, 0.7, 0.15, 2.0}, 500, 5000, 300, 11);
    const double sparkles[][2] = {{0.12, 2637}, {0.17, 3520}, {0.22, 3136}, {0.27, 4186}, {0.31, 3951}};
    for (const auto& s : sparkles) MixInto(b, Bell(s[1], 0.13, 0.3), s[0], 0.35);
    return Finish(std::move(b), 0.6);
}

Buffer MakeFix() {
    // Three hammer blows on metal: a thump, a click and a clink each.
    Buffer b;
    const double blows[][2] = {{0.0, 1180}, {0.15, 1320}, {0.3, 1250}};
    std::uint32_t seed = 21;
    for (const auto& blow : blows) {
        const double at = blow[0];
        Add(b, [] {
            Tone t = Note(Wave::Sine, 220, 0.05, 0.5, Struck(0.05, 2.0));
            t.freqEnd = 110;
            return t;
        }(), at);
        MixInto(b, Tick(0.012, 0.6, 2500, seed++), at);
        MixInto(b, Bell(blow[1], 0.14, 0.8), at, 0.45);
    }
    return Finish(std::move(b), 0.7);
}

Buffer MakeEquip() {
    // A metallic latch: click in, click home.
    Buffer b;
    MixInto(b, Tick(0.01, 0.7, 3000, 31));
    MixInto(b, Bell(2200, 0.07, 0.6), 0.0, 0.4);
    MixInto(b, Tick(0.012, 0.8, 2000, 32), 0.055);
    MixInto(b, Bell(2900, 0.09, 0.8), 0.055, 0.45);
    Add(b, Note(Wave::Triangle, 330, 0.04, 0.3, Struck(0.04, 2.0)), 0.055);
    return Finish(std::move(b), 0.6);
}

Buffer MakeSell() {
    // Coins dropping into a purse.
    Buffer b;
    const double coins[][2] = {{0.0, 2093}, {0.065, 2637}, {0.12, 2349}, {0.19, 3136}};
    std::uint32_t seed = 41;
    for (const auto& c : coins) {
        MixInto(b, Tick(0.006, 0.3, 4000, seed++), c[0]);
        Add(b, Note(Wave::Sine, c[1], 0.2, 0.5, Struck(0.2)), c[0]);
        Add(b, Note(Wave::Sine, c[1] * 1.5, 0.12, 0.2, Struck(0.12)), c[0]);
    }
    return Finish(std::move(b), 0.6);
}

// --- battle ---------------------------------------------------------------------------

Buffer MakeBow() {
    // The string twangs and drops a little; the arrow's whoosh follows.
    Buffer b = Pluck(165, 0.22, 0.35, 51);
    Shape(b, Struck(0.22, 1.5, 0.001));  // the string rings on by itself; end it in time
    LowPass(b, 3500);
    HighPass(b, 80);
    Gain(b, 0.8);
    MixInto(b, NoiseBand(0.2, 0.45, {0.04, 0.03, 0.6, 0.12, 2.0}, 700, 3000, 400, 52), 0.03);
    return Finish(std::move(b), 0.55);
}

Buffer MakeMagic() {
    // A falling zap in two voices a fifth apart, wobbling, with a hiss of sparkle.
    Buffer b;
    for (double ratio : {1.0, 1.5}) {
        Tone t = Note(Wave::Triangle, 1700 * ratio, 0.28, ratio == 1.0 ? 0.5 : 0.3, {0.004, 0.06, 0.6, 0.15, 2.0});
        t.freqEnd = 520 * ratio;
        t.vibratoHz = 28;
        t.vibratoDepth = 0.04;
        Add(b, t);
    }
    MixInto(b, NoiseBand(0.22, 0.25, Struck(0.22, 2.0, 0.01), 12000, 0, 5000, 61), 0.01);
    LowPass(b, 9000);
    return Finish(std::move(b), 0.55);
}

Buffer MakeHit() {
    // A soft thump with a wet edge.
    Buffer b;
    Tone thump = Note(Wave::Sine, 170, 0.13, 0.8, Struck(0.13, 2.0, 0.002));
    thump.freqEnd = 60;
    Add(b, thump);
    MixInto(b, NoiseBand(0.08, 0.6, Struck(0.08, 2.5, 0.001), 2500, 300, 0, 71));
    Tone squelch = Note(Wave::Sine, 420, 0.05, 0.25, Struck(0.05, 2.0));
    squelch.freqEnd = 260;
    Add(b, squelch, 0.01);
    return Finish(std::move(b), 0.7);
}

Buffer MakeCoin() {
    // The classic pickup: a short note and a longer one a fourth above.
    Buffer b;
    Tone first = Note(Wave::Square, NoteHz(83), 0.06, 0.35, {0.001, 0.02, 0.8, 0.01, 1.0});
    Tone second = Note(Wave::Square, NoteHz(88), 0.22, 0.35, {0.001, 0.03, 0.7, 0.16, 2.0});
    Add(b, first);
    Add(b, second, 0.055);
    Add(b, Note(Wave::Sine, NoteHz(100), 0.2, 0.15, Struck(0.2)), 0.055);
    Smooth(b, 6500);
    return Finish(std::move(b), 0.55);
}

Buffer MakeItem() {
    // A quick upward swoop that lands on a bell.
    Buffer b;
    Tone swoop = Note(Wave::Triangle, 520, 0.11, 0.5, {0.01, 0.02, 0.8, 0.03, 1.0});
    swoop.freqEnd = 1400;
    Add(b, swoop);
    MixInto(b, Bell(1760, 0.22, 0.6), 0.095, 0.55);
    MixInto(b, Bell(2637, 0.18, 0.4), 0.12, 0.3);
    return Finish(std::move(b), 0.6);
}

Buffer MakeEnemyPop() {
    // A bubble bursting into a puff.
    Buffer b;
    Tone bubble = Note(Wave::Sine, 280, 0.07, 0.7, {0.002, 0.02, 0.8, 0.02, 1.0});
    bubble.freqEnd = 1200;
    Add(b, bubble);
    MixInto(b, Tick(0.015, 0.6, 1500, 81), 0.065);
    MixInto(b, NoiseBand(0.22, 0.5, Struck(0.22, 2.0, 0.005), 2500, 300, 100, 82), 0.07);
    return Finish(std::move(b), 0.65);
}

Buffer MakeCastleHit() {
    // A heavy blow on the gate: a deep falling thud, rumble and a wooden knock.
    Buffer b;
    Tone thud = Note(Wave::Sine, 95, 0.38, 0.9, Struck(0.38, 2.0, 0.003));
    thud.freqEnd = 38;
    Add(b, thud);
    MixInto(b, NoiseBand(0.25, 0.8, Struck(0.25, 2.5, 0.002), 900, 200, 0, 91));
    Add(b, Note(Wave::Triangle, 210, 0.06, 0.35, Struck(0.06, 2.0)));
    SoftClip(b, 1.4);
    return Finish(std::move(b), 0.85);
}

// A brass-like voice: two detuned saws, darker as the note fades.
Buffer MakeBattleStart() {
    // Da-da-da-DAAA, with a snare under the pick-ups.
    Buffer b;
    const double beat = 0.11;
    for (int i = 0; i < 3; ++i) {
        MixInto(b, Brass(67, beat * 0.85, 0.25, false), beat * i);
        MixInto(b, Snare(0.08, 0.35, 101 + i), beat * i);
    }
    const double at = beat * 3, len = 0.62;
    for (double m : {72.0, 67.0, 64.0}) MixInto(b, Brass(m, len, m == 72 ? 0.25 : 0.14, true), at);
    MixInto(b, Snare(0.2, 0.45, 110), at);
    Tone boom = Note(Wave::Sine, 110, 0.3, 0.5, Struck(0.3, 2.0));
    boom.freqEnd = 55;
    Add(b, boom, at);
    return Finish(std::move(b), 0.8);
}

Buffer MakeVictory() {
    // A bright little tune over a C major chord, ending high.
    Buffer b;
    struct N { double at, len, midi; };
    const N tune[] = {{0.0, 0.11, 67}, {0.12, 0.11, 72}, {0.24, 0.11, 76}, {0.36, 0.22, 79},
                      {0.6, 0.11, 76}, {0.72, 0.7, 84}};
    for (const N& n : tune) {
        Tone t = Note(Wave::Square, NoteHz(n.midi), n.len, 0.25, Soft(0.004, std::min(0.25, n.len * 0.5)));
        t.duty = 0.3;
        if (n.len > 0.5) {
            t.vibratoHz = 5.5;
            t.vibratoDepth = 0.006;
        }
        Add(b, t, n.at);
        Add(b, Note(Wave::Sine, NoteHz(n.midi + 12), n.len, 0.1, Struck(n.len)), n.at);
    }
    for (double m : {60.0, 64.0, 67.0}) {
        Add(b, Note(Wave::Triangle, NoteHz(m), 0.75, 0.12, {0.02, 0.1, 0.7, 0.3, 2.0}), 0.72);
    }
    Add(b, Note(Wave::Triangle, NoteHz(48), 0.36, 0.35, Soft(0.005, 0.1)), 0.0);
    Add(b, Note(Wave::Triangle, NoteHz(43), 0.36, 0.35, Soft(0.005, 0.1)), 0.36);
    Add(b, Note(Wave::Triangle, NoteHz(48), 0.75, 0.35, {0.005, 0.1, 0.7, 0.3, 2.0}), 0.72);
    LowPass(b, 6000);
    return Finish(std::move(b), 0.75);
}

Buffer MakeDefeat() {
    // Four sighing steps down, the last held and wavering.
    Buffer b;
    const double notes[] = {55, 54, 53, 52};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const double len = last ? 0.62 : 0.28;
        for (double detune : {1.0, 1.006}) {
            Tone t = Note(Wave::Saw, NoteHz(notes[i]) * detune, len, 0.25, {0.03, 0.08, 0.7, last ? 0.3 : 0.1, 1.5});
            t.freqEnd = NoteHz(notes[i] - (last ? 0.6 : 0.3)) * detune;
            if (last) {
                t.vibratoHz = 5.0;
                t.vibratoDepth = 0.012;
            }
            Add(b, t, 0.29 * i);
        }
    }
    LowPass(b, 1300, 600);
    return Finish(std::move(b), 0.7);
}

// --- home and creation -----------------------------------------------------------------

Buffer MakeSquish() {
    // A jelly wobble: up, then settling back.
    Buffer b;
    Tone up = Note(Wave::Sine, 230, 0.09, 0.7, {0.005, 0.02, 0.8, 0.03, 1.0});
    up.freqEnd = 540;
    up.vibratoHz = 30;
    up.vibratoDepth = 0.05;
    Add(b, up);
    Tone down = Note(Wave::Sine, 520, 0.09, 0.55, Struck(0.09, 2.0, 0.004));
    down.freqEnd = 330;
    Add(b, down, 0.08);
    MixInto(b, NoiseBand(0.06, 0.2, Struck(0.06, 2.0, 0.003), 1800, 600, 0, 121), 0.0);
    return Finish(std::move(b), 0.6);
}

Buffer MakeEggCrack() {
    // Three cracks, then a little chime as the new slime appears.
    Buffer b;
    const double cracks[][2] = {{0.0, 0.7}, {0.05, 0.45}, {0.09, 0.9}};
    std::uint32_t seed = 131;
    for (const auto& c : cracks) {
        MixInto(b, Tick(0.014, c[1], 1400, seed++), c[0]);
        Add(b, Note(Wave::Triangle, 700 + 400 * c[1], 0.02, 0.2 * c[1], Struck(0.02, 2.0)), c[0]);
    }
    MixInto(b, Bell(NoteHz(88), 0.34, 0.5), 0.15, 0.5);
    MixInto(b, Bell(NoteHz(91), 0.3, 0.5), 0.2, 0.4);
    return Finish(std::move(b), 0.65);
}

Buffer MakeLever() {
    // A ratchet of clicks, then the lever lands with a clunk.
    Buffer b;
    std::uint32_t seed = 141;
    for (int i = 0; i < 4; ++i) {
        const double at = 0.035 * i;
        MixInto(b, Tick(0.008, 0.5, 2500, seed++), at);
        MixInto(b, Bell(1500 + 60 * i, 0.03, 0.4), at, 0.25);
    }
    Tone clunk = Note(Wave::Sine, 150, 0.12, 0.8, Struck(0.12, 2.0));
    clunk.freqEnd = 90;
    Add(b, clunk, 0.16);
    Add(b, Note(Wave::Triangle, 330, 0.05, 0.35, Struck(0.05, 2.0)), 0.16);
    MixInto(b, Tick(0.015, 0.6, 800, seed), 0.16);
    return Finish(std::move(b), 0.65);
}

Buffer MakeTitleTap() {
    // A warm chime of two sine bells a fifth apart.
    Buffer b;
    for (const auto& [midi, at, amp] : {std::tuple{81.0, 0.0, 0.5}, std::tuple{88.0, 0.05, 0.35}}) {
        const double hz = NoteHz(midi);
        const double len = 0.5 - at;
        Add(b, Note(Wave::Sine, hz, len, amp, Struck(len, 2.5, 0.003)), at);
        Add(b, Note(Wave::Sine, hz * 2, len * 0.5, amp * 0.25, Struck(len * 0.5, 2.5, 0.003)), at);
        Add(b, Note(Wave::Sine, hz * 3, len * 0.3, amp * 0.08, Struck(len * 0.3, 2.5, 0.003)), at);
    }
    return Finish(std::move(b), 0.6);
}

// --- catalogue -------------------------------------------------------------------------

using Maker = Buffer (*)();
using Maker16 = std::vector<std::int16_t> (*)();

// Effects are made as floats; music, a minute or more, as 16-bit samples.
struct Entry {
    std::string_view name;
    Maker make;
    Maker16 make16 = nullptr;
    soundkit::Score (*score)() = nullptr;  // music: the piece, for rendering it in slices
};

constexpr Entry kSounds[] = {
    {sound::Confirm, MakeConfirm},   {sound::Cancel, MakeCancel},     {sound::Success, MakeSuccess},
    {sound::Fail, MakeFail},         {sound::SkillUse, MakeSkillUse}, {sound::Fix, MakeFix},
    {sound::Equip, MakeEquip},       {sound::Sell, MakeSell},         {sound::Bow, MakeBow},
    {sound::Magic, MakeMagic},       {sound::Hit, MakeHit},           {sound::Coin, MakeCoin},
    {sound::Item, MakeItem},         {sound::EnemyPop, MakeEnemyPop}, {sound::CastleHit, MakeCastleHit},
    {sound::BattleStart, MakeBattleStart}, {sound::Victory, MakeVictory}, {sound::Defeat, MakeDefeat},
    {sound::Squish, MakeSquish},     {sound::EggCrack, MakeEggCrack}, {sound::Lever, MakeLever},
    {sound::TitleTap, MakeTitleTap},
};

constexpr Entry kMusic[] = {
    {music::Home, nullptr, MakeHomeMusic, HomeScore},
    {music::Battle, nullptr, MakeBattleMusic, BattleScore},
    {music::Raid, nullptr, MakeRaidMusic, RaidScore}};

template <std::size_t N>
constexpr auto NamesOf(const Entry (&entries)[N]) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) names[i] = entries[i].name;
    return names;
}

constexpr auto kSoundNames = NamesOf(kSounds);
constexpr auto kMusicNames = NamesOf(kMusic);

// One cache per list, so a music name can never answer for a sound or the other way round.
// Sounds stay for the run; a music piece only while something holds it (a source playing it),
// since it is read back from the disk cache in a moment.
struct Catalogue {
    std::span<const Entry> entries;
    const char* kind;
    bool keep;
    std::mutex mutex{};
    std::condition_variable madeOne{};
    std::map<std::string, std::weak_ptr<const gg::AudioClip>, std::less<>> cache{};
    std::vector<gg::ClipPtr> kept{};
    std::set<std::string, std::less<>> making{};
    std::set<std::string, std::less<>> reported{};
    // Music asked for without waiting: being made, and made but not yet taken.
    std::set<std::string, std::less<>> inBackground{};
    std::map<std::string, gg::ClipPtr, std::less<>> ready{};
    // Without threads: music being rendered a slice at each ask.
    std::map<std::string, std::unique_ptr<soundkit::ScoreRendering>, std::less<>> slices{};
};

constexpr std::uint64_t kMaxSamples = std::uint64_t(1) << 26;
constexpr std::uint32_t kSixteenBits = 16;  // header b: the payload is 16-bit samples

gg::ClipPtr Made(std::string name, const Entry& e) {
    if (!e.make16) return MakeClip(std::move(name), e.make());
    auto clip = std::make_shared<gg::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = gg::synth::kSampleRate;
    clip->samples16 = e.make16();
    return clip;
}

// Into the disk cache, for the next time it is asked for.
void Store(const Catalogue& catalogue, const gg::AudioClip& made) {
    const std::filesystem::path dir = disk::Directory();
    if (dir.empty()) return;
    const bool sixteen = made.samples.empty();
    disk::Header h;
    h.a = std::uint32_t(made.sampleRate);
    h.b = sixteen ? kSixteenBits : 0;
    h.payloadBytes = made.frames() * (sixteen ? sizeof(std::int16_t) : sizeof(float));
    disk::Write(disk::FileFor(dir, catalogue.kind, made.name), h,
                sixteen ? static_cast<const void*>(made.samples16.data()) : static_cast<const void*>(made.samples.data()));
}

gg::ClipPtr ReadOrMake(const Catalogue& catalogue, const Entry& e) {
    const std::filesystem::path dir = disk::Directory();
    std::string name(e.name);
    if (dir.empty()) return Made(std::move(name), e);
    const std::filesystem::path file = disk::FileFor(dir, catalogue.kind, name);
    auto clip = std::make_shared<gg::AudioClip>();
    disk::Header h;
    const bool sixteen = e.make16 != nullptr;
    const std::size_t width = sixteen ? sizeof(std::int16_t) : sizeof(float);
    bool ok = disk::Read(file, h, [&](const disk::Header& got) -> void* {
        if (got.a == 0 || (got.b == kSixteenBits) != sixteen || got.payloadBytes % width != 0 || got.payloadBytes / width > kMaxSamples) return nullptr;
        const auto n = std::size_t(got.payloadBytes / width);
        if (sixteen) clip->samples16.resize(n);
        else clip->samples.resize(n);
        return sixteen ? static_cast<void*>(clip->samples16.data()) : static_cast<void*>(clip->samples.data());
    });
    if (ok) {
        clip->name = std::move(name);
        clip->sampleRate = int(h.a);
        return clip;
    }
    gg::ClipPtr made = Made(std::move(name), e);
    Store(catalogue, *made);
    return made;
}

const Entry* Find(const Catalogue& catalogue, std::string_view name) {
    for (const Entry& e : catalogue.entries)
        if (e.name == name) return &e;
    return nullptr;
}

void ReportUnknown(Catalogue& catalogue, std::string_view name) {
    if (catalogue.reported.emplace(name).second) std::cerr << "goo-garrison: unknown " << catalogue.kind << " \"" << name << "\"\n";
}

// A clip just made, in the catalogue's cache (the caller holds its lock).
gg::ClipPtr Keep(Catalogue& catalogue, std::string_view name, gg::ClipPtr made) {
    if (!made) return made;
    // Counted while held: a sound for the run, a music piece until the last source lets it go.
    const auto bytes = std::int64_t(made->samples.size() * sizeof(float) + made->samples16.size() * sizeof(std::int16_t));
    gg::MemoryBudget::Add(gg::MemoryBudget::Sounds, bytes);
    if (catalogue.keep) catalogue.kept.push_back(made);
    else made = gg::ClipPtr(made.get(), [held = made, bytes](const gg::AudioClip*) mutable {
        gg::MemoryBudget::Remove(gg::MemoryBudget::Sounds, bytes);
        held.reset();
    });
    catalogue.cache[std::string(name)] = made;
    return made;
}

gg::ClipPtr Lookup(Catalogue& catalogue, std::string_view name) {
    const Entry* entry = nullptr;
    {
        std::unique_lock lock(catalogue.mutex);
        // One being made on another thread is waited for, not made twice.
        catalogue.madeOne.wait(lock, [&] { return catalogue.making.find(name) == catalogue.making.end(); });
        if (auto it = catalogue.cache.find(name); it != catalogue.cache.end())
            if (gg::ClipPtr clip = it->second.lock()) return clip;
        entry = Find(catalogue, name);
        if (!entry) {
            ReportUnknown(catalogue, name);
            return nullptr;
        }
        catalogue.making.emplace(name);
    }
    // Made outside the lock, so that several threads make different sounds at once.
    gg::ClipPtr made = ReadOrMake(catalogue, *entry);
    {
        std::lock_guard lock(catalogue.mutex);
        made = Keep(catalogue, name, std::move(made));
        catalogue.making.erase(catalogue.making.find(name));
    }
    catalogue.madeOne.notify_all();
    return made;
}

// Made on first use, so that looking a sound up during another file's start-up is safe.
Catalogue& SoundCatalogue() {
    // Never destroyed: a background worker may still be making a sound while the program exits.
    static Catalogue& catalogue = *new Catalogue{kSounds, "sound", true};
    return catalogue;
}

Catalogue& MusicCatalogue() {
    static Catalogue& catalogue = *new Catalogue{kMusic, "music", false};
    return catalogue;
}

}  // namespace

// A piece rendered a slice at each ask, as a game without threads asks once a frame: no frame
// waits for a whole minute of music. One read back from the disk cache comes at once.
gg::ClipPtr MusicInSlices(std::string_view name, double seconds) {
    Catalogue& c = MusicCatalogue();
    const Entry* e = Find(c, name);
    std::error_code ec;
    const std::filesystem::path dir = disk::Directory();
    if (!e || !e->score || (!dir.empty() && std::filesystem::exists(disk::FileFor(dir, c.kind, std::string(name)), ec)))
        return Lookup(c, name);  // unknown (said there), or read back
    std::lock_guard lock(c.mutex);
    if (auto it = c.cache.find(name); it != c.cache.end())
        if (gg::ClipPtr clip = it->second.lock()) return clip;
    auto it = c.slices.find(name);
    if (it == c.slices.end()) it = c.slices.emplace(std::string(name), std::make_unique<soundkit::ScoreRendering>(e->score(), soundkit::kMusicPeak)).first;
    if (!it->second->Step(seconds)) return nullptr;
    auto clip = std::make_shared<gg::AudioClip>();
    clip->name = std::string(name);
    clip->sampleRate = gg::synth::kSampleRate;
    clip->samples16 = it->second->Take();
    c.slices.erase(it);
    Store(c, *clip);
    return Keep(c, name, std::move(clip));
}

std::span<const std::string_view> SoundNames() { return kSoundNames; }
std::span<const std::string_view> MusicNames() { return kMusicNames; }

gg::ClipPtr GetSound(std::string_view name) { return Lookup(SoundCatalogue(), name); }
gg::ClipPtr GetMusic(std::string_view name) { return Lookup(MusicCatalogue(), name); }

double MusicPhraseSeconds(std::string_view name) {
    const double bpm = name == music::Home ? kHomeBpm : name == music::Battle ? kBattleBpm : name == music::Raid ? kRaidBpm : 0;
    return bpm > 0 ? 16 * 60.0 / bpm : 0;
}

gg::ClipPtr MusicIfReady(std::string_view name) {
    // Without threads there is no background to make it in: a few milliseconds of it at each ask.
    if constexpr (!gg::kThreads) return MusicInSlices(name, 0.004);
    Catalogue& c = MusicCatalogue();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.ready.find(name); it != c.ready.end()) {
            gg::ClipPtr clip = std::move(it->second);
            c.ready.erase(it);
            return clip;
        }
        if (auto it = c.cache.find(name); it != c.cache.end())
            if (gg::ClipPtr clip = it->second.lock()) return clip;
        if (c.inBackground.count(name)) return nullptr;
        if (!Find(c, name)) {
            ReportUnknown(c, name);
            return nullptr;
        }
        c.inBackground.emplace(name);
    }
    // Held in `ready` until asked for again, so that it outlives its making. Made at a lower
    // priority than the pictures: nothing waits for it, and the first frames should not share
    // their cores with it.
    std::thread([n = std::string(name)] {
#ifdef SYS_gettid  // a system with threads of their own priority
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
        gg::ClipPtr clip = GetMusic(n);
        Catalogue& c = MusicCatalogue();
        std::lock_guard lock(c.mutex);
        c.inBackground.erase(c.inBackground.find(n));
        if (clip) c.ready[n] = std::move(clip);
    }).detach();
    return nullptr;
}

}  // namespace art

// The music: three loops of a minute or more, each in sections (an A, its variation, a B, a
// bridge) so that a long session does not hear the same few bars over and over, and the last
// bar of each leads back into the first.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "art/SoundKit.h"

namespace art::soundkit {

void Score::Add(double at, std::function<Buffer()> make, double gain) {
    parts_.push_back({std::fmod(std::max(at, 0.0), seconds_), gain, std::move(make)});
}

std::vector<std::int16_t> Score::Render(double peak) const {
    ScoreRendering r(*this, peak);
    while (!r.Step(1.0)) {
    }
    return r.Take();
}

// Mixed with room above full scale, then brought to `peak` once the loudest sample is known.
constexpr double kRoom = 4.0;

ScoreRendering::ScoreRendering(Score score, double peak) : score_(std::move(score)), peak_(peak) {
    total_ = static_cast<std::size_t>(std::lround(score_.seconds_ * score_.rate_));
    out_.assign(total_, 0);
    for (const Score::Part& p : score_.parts_) order_.push_back(&p);
    std::stable_sort(order_.begin(), order_.end(), [](const Score::Part* a, const Score::Part* b) { return a->at < b->at; });
    chunk_ = static_cast<std::size_t>(score_.rate_) * 2;
    if (total_ == 0) phase_ = Phase::Done;
}

void ScoreRendering::write(std::size_t upTo) {
    const double toInt = 32767.0 / kRoom;
    const std::size_t n = std::min(upTo - heldFrom_, held_.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::int16_t& o = out_[(heldFrom_ + i) % total_];
        const long v = o + std::lround(held_[i] * toInt);
        o = static_cast<std::int16_t>(std::clamp<long>(v, -32767, 32767));
    }
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(n));
    heldFrom_ = upTo;
}

bool ScoreRendering::Step(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::clamp(seconds, 0.0, 60.0)));
    // Samples measured or scaled between looks at the clock.
    constexpr std::size_t kSamplesAtOnce = 1 << 16;
    while (phase_ != Phase::Done) {
        switch (phase_) {
            case Phase::Mixing: {
                // A part that starts in this chunk, or the chunk written once none is left.
                const std::size_t to = std::min(total_, from_ + chunk_);
                if (next_ < order_.size()) {
                    const Score::Part& p = *order_[next_];
                    const auto start = static_cast<std::size_t>(std::lround(p.at * score_.rate_));
                    if (start < to) {
                        const Buffer b = p.make();
                        const std::size_t offset = start - heldFrom_;
                        if (held_.size() < offset + b.size()) held_.resize(offset + b.size(), 0.0f);
                        for (std::size_t i = 0; i < b.size(); ++i) held_[offset + i] += static_cast<float>(b[i] * p.gain);
                        ++next_;
                        break;
                    }
                }
                write(to);
                from_ += chunk_;
                if (from_ >= total_) {
                    write(heldFrom_ + held_.size());  // the tails that ran past the end, onto the start
                    phase_ = Phase::Measuring;
                }
                break;
            }
            case Phase::Measuring: {
                const std::size_t to = std::min(total_, at_ + kSamplesAtOnce);
                for (; at_ < to; ++at_) loudest_ = std::max(loudest_, std::abs(int(out_[at_])));
                if (at_ == total_) {
                    at_ = 0;
                    phase_ = Phase::Scaling;
                }
                break;
            }
            case Phase::Scaling: {
                const double scale = peak_ * 32767.0 / loudest_;
                const std::size_t to = std::min(total_, at_ + kSamplesAtOnce);
                for (; at_ < to; ++at_) out_[at_] = static_cast<std::int16_t>(std::lround(out_[at_] * scale));
                if (at_ == total_) phase_ = Phase::Done;
                break;
            }
            case Phase::Done: break;
        }
        if (Clock::now() >= end) break;
    }
    return phase_ == Phase::Done;
}

namespace {

// --- writing it down ------------------------------------------------------------------------

// A key: its tonic (MIDI) and mode. Degrees count from 0 (the tonic) and may go below or above
// the octave.
struct Key {
    int tonic;
    bool minor;
    int Midi(int degree, int accidental = 0) const {
        static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
        const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        const int step = degree - octave * 7;
        return tonic + 12 * octave + (minor ? kMinor : kMajor)[step] + accidental;
    }
};

struct Ev {
    double beat, len;  // from the section's start, in beats
    int midi;
};

// A line of eighths: "1" to "7" are the scale's degrees (' an octave up, , down; # and b before
// them raise or lower), "-" holds the note before, "." rests, "|" is a bar line for the eye.
// `shift` moves every note along the scale (a harmony a third below: -2).
std::vector<Ev> Line(const Key& key, std::string_view text, int shift = 0, double step = 0.5) {
    std::vector<Ev> out;
    std::istringstream in{std::string(text)};
    std::string tok;
    double beat = 0;
    bool open = false;  // whether "-" extends the last note
    while (in >> tok) {
        if (tok == "|") continue;
        if (tok == "-") {
            if (open) out.back().len += step;
        } else if (tok == ".") {
            open = false;
        } else {
            std::size_t i = 0;
            int acc = 0;
            for (; i < tok.size() && (tok[i] == '#' || tok[i] == 'b'); ++i) acc += tok[i] == '#' ? 1 : -1;
            int degree = tok[i++] - '1';
            for (; i < tok.size(); ++i) degree += tok[i] == '\'' ? 7 : -7;
            out.push_back({beat, step, key.Midi(degree + shift, acc)});
            open = true;
        }
        beat += step;
    }
    return out;
}

// Chords, one or two to a bar ("1 | 6 | 4 5 | 1"): the triad on that degree of the scale; "M"
// after it makes the third major (the dominant of a minor key).
struct Chord {
    double beat, len;
    int root;            // degree
    int notes[3];        // MIDI, around the tonic
    int bass;            // MIDI, two octaves under the tonic's neighbourhood
};

std::vector<Chord> Chords(const Key& key, std::string_view text) {
    std::vector<Chord> out;
    double beat = 0;
    const std::string barText(text);
    std::size_t from = 0;
    while (from <= barText.size()) {
        std::size_t to = barText.find('|', from);
        if (to == std::string::npos) to = barText.size();
        std::istringstream cells(barText.substr(from, to - from));
        std::vector<std::string> names;
        for (std::string c; cells >> c;) names.push_back(c);
        for (const std::string& n : names) {
            Chord c{};
            c.len = 4.0 / double(names.size());
            c.beat = beat;
            beat += c.len;
            c.root = n[0] - '1';
            const bool major = n.find('M') != std::string::npos;
            for (int k = 0; k < 3; ++k) {
                int m = key.Midi(c.root + 2 * k);
                if (k == 1 && major) m = key.Midi(c.root) + 4;
                while (m > key.tonic + 7) m -= 12;  // a close voicing near the tonic
                while (m < key.tonic - 5) m += 12;
                c.notes[k] = m;
            }
            c.bass = key.Midi(c.root) - 24;
            while (c.bass < key.tonic - 31) c.bass += 12;
            out.push_back(c);
        }
        from = to + 1;
    }
    return out;
}

// --- instruments ----------------------------------------------------------------------------

std::function<Buffer()> SquareLead(int midi, double len, double amp, double duty = 0.25, double cutoff = 3200) {
    return [=] {
        Tone t = Note(Wave::Square, NoteHz(midi), len, amp, {0.01, 0.1, 0.6, std::min(0.1, len * 0.4), 2.0});
        t.duty = duty;
        t.vibratoHz = 5.0;
        t.vibratoDepth = len > 0.4 ? 0.004 : 0.0;
        Buffer b = Render(t);
        Smooth(b, cutoff);
        return b;
    };
}

std::function<Buffer()> Flute(int midi, double len, double amp) {
    return [=] {
        Tone t = Note(Wave::Triangle, NoteHz(midi), len, amp, {0.03, 0.1, 0.75, std::min(0.15, len * 0.4), 1.5});
        t.vibratoHz = 5.5;
        t.vibratoDepth = 0.005;
        return Render(t);
    };
}

std::function<Buffer()> Chime(int midi, double len, double amp, double brightness = 0.6) {
    return [=] {
        Buffer b = Bell(NoteHz(midi), len, brightness);
        Gain(b, amp);
        return b;
    };
}

std::function<Buffer()> Pad(int midi, double len, double amp) {
    return [=] { return Render(Note(Wave::Sine, NoteHz(midi), len, amp, {std::min(0.35, len * 0.3), 0.3, 0.7, std::min(0.5, len * 0.3), 1.5})); };
}

// A soft choir: a sine and a quiet triangle an octave up, slowly swelling.
std::function<Buffer()> Choir(int midi, double len, double amp) {
    return [=] {
        Buffer b = Render(Note(Wave::Sine, NoteHz(midi), len, amp, {len * 0.4, 0.2, 0.8, len * 0.3, 1.5}));
        Tone t = Note(Wave::Triangle, NoteHz(midi + 12), len, amp * 0.25, {len * 0.5, 0.2, 0.8, len * 0.3, 1.5});
        t.vibratoHz = 4.5;
        t.vibratoDepth = 0.006;
        MixInto(b, Render(t));
        LowPass(b, 2500);
        return b;
    };
}

std::function<Buffer()> TriBass(int midi, double len, double amp) {
    return [=] { return Render(Note(Wave::Triangle, NoteHz(midi), len, amp, {0.006, 0.1, 0.6, std::min(0.1, len * 0.4), 2.0})); };
}

std::function<Buffer()> SquareBass(int midi, double len, double amp, double cutoff = 900) {
    return [=] {
        Buffer b = Render(Note(Wave::Square, NoteHz(midi), len, amp, {0.004, 0.05, 0.6, len * 0.3, 2.0}));
        LowPass(b, cutoff);
        return b;
    };
}

std::function<Buffer()> Plucked(int midi, double len, double amp, std::uint32_t seed) {
    return [=] {
        Buffer b = Pluck(NoteHz(midi), len, 0.45, seed);
        Shape(b, Struck(len, 2.0, 0.001));
        LowPass(b, 3000);
        Gain(b, amp);
        return b;
    };
}

std::function<Buffer()> BrassNote(int midi, double len, double amp, bool vibrato = false) {
    return [=] { return Brass(midi, len, amp, vibrato); };
}

std::function<Buffer()> Hat(double amp, std::uint32_t seed, double len = 0.03) {
    return [=] { return Tick(len, amp, 6000, seed); };
}

std::function<Buffer()> SnareHit(double len, double amp, std::uint32_t seed) {
    return [=] { return Snare(len, amp, seed); };
}

std::function<Buffer()> KickHit() {
    return [] { return Kick(); };
}

// A low drum that drops in pitch: the raid's toms and timpani.
std::function<Buffer()> Tom(double hz, double len, double amp) {
    return [=] {
        Tone t = Note(Wave::Sine, hz, len, amp, Struck(len, 2.0, 0.003));
        t.freqEnd = hz * 0.6;
        Buffer b = Render(t);
        MixInto(b, NoiseBand(0.04, amp * 0.3, Struck(0.04, 2.0, 0.001), 2500, 0, 200, std::uint32_t(hz)));
        return b;
    };
}

// --- arranging ------------------------------------------------------------------------------

// A piece under construction: sections are appended bar by bar, on one tempo.
struct Piece {
    double bpm;
    Score score;
    double barsSoFar = 0;
    std::uint32_t seed = 1000;

    Piece(double bpm_, int bars) : bpm(bpm_), score(bars * 4 * 60.0 / bpm_) {}
    double Sec(double beats) const { return beats * 60.0 / bpm; }
    // Seconds at `beat` of the section that starts at bar `bar`.
    double At(double bar, double beat) const { return Sec(bar * 4 + beat); }
    void Melody(double bar, const std::vector<Ev>& line, const std::function<std::function<Buffer()>(int, double)>& voice,
                double gain = 1.0, double echo = 0.0) {
        for (const Ev& e : line) {
            const double len = Sec(e.len) * 0.92;
            score.Add(At(bar, e.beat), voice(e.midi, len), gain);
            // A quiet echo an eighth later gives a melody some room.
            if (echo > 0) score.Add(At(bar, e.beat + 0.5), voice(e.midi, len), gain * echo);
        }
    }
};

std::function<std::function<Buffer()>(int, double)> Voice(std::function<Buffer()> (*make)(int, double, double), double amp) {
    return [make, amp](int midi, double len) { return make(midi, len, amp); };
}

// --- the pieces -----------------------------------------------------------------------------

// Title and home: calm, C major at 96 beats a minute. A, A again higher with a chime answering,
// a B over plucked strings, a quiet bridge on pads and bells that leads home. 28 bars, 70 s.
Score HomePiece() {
    const Key key{72, false};  // melodies around C5
    Piece p(kHomeBpm, 28);
    const char* aChords = "1 | 6 | 4 | 5 | 1 | 6 | 2 | 5";
    const char* a1 = "3 - 5 - 1' - 7 6 | 6 - 3 - 1 - - - | 6 - 1' - 4' - 3' 2' | 2' - - - 7 - 5 - |"
                     "3 - 5 - 1' - 7 6 | 6 - 3 - 6 - 5 4 | 4 - 6 - 2' - 1' 7 | 2' - - - 5 - . .";
    const char* a2Chords = "1 | 6 | 4 | 5 | 1 | 6 | 4 5 | 1";
    const char* a2 = "5 - 1' - 3' - 2' 1' | 1' - 6 - 3 - - - | 4 - 6 - 1' - 6 4 | 5 - 7 - 2' - - - |"
                     "5 - 1' - 3' - 5' 3' | 1' - 6 - 1' - 3' 1' | 1' - 4' - 2' - 7 - | 1' - - - - - . .";
    const char* bChords = "4 | 5 | 3 | 6 | 2 | 5 | 1 | 5";
    const char* b = "6 - - - 5 - 4 - | 5 - - - 2 - - - | 3 - - - 5 - 7 - | 1' - - - 6 - - - |"
                    "4 - - - 6 - 1' - | 7 - - - 2' - 7 - | 1' - - - 3' - 1' - | 7 - - - - - . .";
    const char* cChords = "6 | 3 | 4 | 5";
    const char* c = "1' - - - 7 - 6 - | 5 - - - - - . . | 6 - - - 1' - 4' - | 2' - - - 7 - 5 - ";

    auto lead = [](int m, double len) { return SquareLead(m, len, 0.16); };
    auto pads = [&](double bar, const std::vector<Chord>& chords, double amp) {
        for (const Chord& ch : chords)
            for (int n : ch.notes) p.score.Add(p.At(bar, ch.beat), Pad(n - 12, p.Sec(ch.len), amp));
    };
    // Root, fifth, root, octave: a gentle walk under the tune.
    auto walkingBass = [&](double bar, const std::vector<Chord>& chords) {
        for (const Chord& ch : chords) {
            const int steps[4] = {0, 7, 0, 12};
            for (int i = 0; i < int(ch.len); ++i)
                p.score.Add(p.At(bar, ch.beat + i), TriBass(ch.bass + steps[i % 4], p.Sec(0.9), 0.3));
        }
    };
    auto shaker = [&](double bar, int bars) {
        for (int i = 0; i < bars * 4; ++i) p.score.Add(p.At(bar, i + 0.5), Hat(0.05, p.seed++), 1.0);
    };

    // A: the tune.
    double bar = 0;
    auto ch = Chords(key, aChords);
    p.Melody(bar, Line(key, a1), lead, 1.0, 0.25);
    pads(bar, ch, 0.06);
    walkingBass(bar, ch);
    // A again, higher, a chime answering on the chords.
    bar = 8;
    ch = Chords(key, a2Chords);
    p.Melody(bar, Line(key, a2), lead, 1.0, 0.25);
    for (const Chord& c2 : ch)
        for (int i = 0; i < int(c2.len); ++i) p.score.Add(p.At(bar, c2.beat + i + 0.5), Chime(c2.notes[i % 3] + 12, 0.5, 0.12));
    pads(bar, ch, 0.06);
    walkingBass(bar, ch);
    shaker(bar, 8);
    // B: a flute over plucked strings, the bass in long notes.
    bar = 16;
    ch = Chords(key, bChords);
    p.Melody(bar, Line(key, b), Voice(Flute, 0.22), 1.0, 0.2);
    for (const Chord& c2 : ch) {
        const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int i = 0; i < 8; ++i) p.score.Add(p.At(bar, c2.beat + 0.5 * i), Plucked(c2.notes[order[i]], p.Sec(0.9), 0.32, p.seed++));
        p.score.Add(p.At(bar, c2.beat), TriBass(c2.bass, p.Sec(1.8), 0.3));
        p.score.Add(p.At(bar, c2.beat + 2), TriBass(c2.bass + 7, p.Sec(1.8), 0.26));
    }
    pads(bar, ch, 0.04);
    shaker(bar, 8);
    // Bridge: pads and bells only, then the dominant leads back to the top.
    bar = 24;
    ch = Chords(key, cChords);
    p.Melody(bar, Line(key, c), [](int m, double len) { return Chime(m, std::max(len, 1.2), 0.3, 0.5); });
    pads(bar, ch, 0.09);
    for (const Chord& c2 : ch) p.score.Add(p.At(bar, c2.beat), TriBass(c2.bass, p.Sec(3.6), 0.28));
    return std::move(p.score);
}

// The battle: driving, A minor at the battle's 144 beats a minute. A (the battle's tune), A in
// two voices, a B in the relative major, a half-time bridge, and A once more with the drums at
// full tilt. 40 bars, 66.7 s.
Score BattlePiece() {
    const Key key{69, true};  // melodies around A5
    Piece p(kBattleBpm, 40);
    const char* aChords = "1 | 6 | 3 | 7 | 1 | 6 | 3 | 5M";
    const char* a = "1' 3' 5' - 4' 3' 2' - | 1' - - 6 1' 3' 1' - | 7 3' 5' - 7' - 5' - | 4' - - 2' 7 - 2' - |"
                    "1' 3' 5' - 4' 3' 2' - | 1' - - 6 1' 3' 1' - | 7 3' 5' - 7' - 5' - | 5' - 4' - 2' - #7 -";
    const char* bChords = "6 | 7 | 3 | 3 | 4 | 5 | 1 | 5M";
    const char* b = "3' - - 2' 1' - 7 - | 2' - - 1' 7 - 5 - | 5' - - 4' 3' - 2' - | 3' - - - - - . . |"
                    "4' - - 3' 2' - 1' - | 2' - - 1' 7 - 5 - | 1' - 3' - 5' - 3' - | #7 - - - 2' - . .";
    const char* cChords = "6 | 6 | 7 | 7 | 1 | 1 | 5M | 5M";
    const char* c = "1' - - - - - - - | 3' - - - 1' - - - | 2' - - - - - - - | 4' - - - 2' - - - |"
                    "3' - - - - - 5' - | 1' - - - - - - - | #7 - - - 2' - - - | 4' - - - #7 - - -";

    auto lead = [](int m, double len) { return SquareLead(m, len, 0.14, 0.25, 4000); };
    auto drums = [&](double bar, int bars, bool sixteenths) {
        for (int i = 0; i < bars; ++i)
            for (int beat = 0; beat < 4; ++beat) {
                const double at = bar + i;
                if (beat % 2 == 0) p.score.Add(p.At(at, beat), KickHit(), 0.35);
                else p.score.Add(p.At(at, beat), SnareHit(0.12, 0.22, p.seed++));
                for (int h = 0; h < (sixteenths ? 4 : 2); ++h)
                    if (sixteenths || h == 1) p.score.Add(p.At(at, beat + h * (sixteenths ? 0.25 : 0.5)), Hat(sixteenths ? 0.07 : 0.12, p.seed++));
            }
    };
    // The bass in eighths, jumping the octave.
    auto bass = [&](double bar, const std::vector<Chord>& chords, double cutoff = 900) {
        for (const Chord& ch : chords)
            for (int e = 0; e < int(ch.len * 2); ++e)
                p.score.Add(p.At(bar, ch.beat + 0.5 * e), SquareBass(ch.bass + (e % 2 ? 12 : 0), p.Sec(0.4), 0.18, cutoff));
    };

    double bar = 0;
    auto ch = Chords(key, aChords);
    p.Melody(bar, Line(key, a), lead);
    bass(bar, ch);
    drums(bar, 8, false);
    // A in two voices: the tune and a third under it on a rounder square.
    bar = 8;
    p.Melody(bar, Line(key, a), lead);
    p.Melody(bar, Line(key, a, -2), [](int m, double len) { return SquareLead(m, len, 0.1, 0.5, 2500); });
    bass(bar, ch);
    drums(bar, 8, false);
    // B: brighter, the relative major, an arpeggio climbing under it.
    bar = 16;
    ch = Chords(key, bChords);
    p.Melody(bar, Line(key, b), lead);
    for (const Chord& c2 : ch)
        for (int i = 0; i < 8; ++i) p.score.Add(p.At(bar, c2.beat + 0.5 * i), Plucked(c2.notes[i % 3] + (i >= 4 ? 12 : 0), p.Sec(0.45), 0.25, p.seed++));
    bass(bar, ch, 1200);
    drums(bar, 8, true);
    // Bridge: half time, long brass notes over a held bass.
    bar = 24;
    ch = Chords(key, cChords);
    p.Melody(bar, Line(key, c, 0), [](int m, double len) { return BrassNote(m - 12, len, 0.16, true); });
    for (const Chord& c2 : ch) {
        for (int n : c2.notes) p.score.Add(p.At(bar, c2.beat), Pad(n - 12, p.Sec(c2.len), 0.05));
        p.score.Add(p.At(bar, c2.beat), SquareBass(c2.bass, p.Sec(3.8), 0.16, 600));
    }
    for (int i = 0; i < 8; ++i) {
        p.score.Add(p.At(bar + i, 0), KickHit(), 0.4);
        p.score.Add(p.At(bar + i, 2), SnareHit(0.2, 0.26, p.seed++));
        for (int h = 0; h < 4; ++h) p.score.Add(p.At(bar + i, h + 0.5), Hat(0.08, p.seed++));
    }
    // The last bar of the bridge rolls back into the tune.
    for (int r = 0; r < 8; ++r) p.score.Add(p.At(bar + 7, 2 + r * 0.25), SnareHit(0.08, 0.1 + 0.02 * r, p.seed++));
    // A at full tilt: the tune doubled an octave down.
    bar = 32;
    ch = Chords(key, aChords);
    p.Melody(bar, Line(key, a), lead);
    p.Melody(bar, Line(key, a, -7), [](int m, double len) { return SquareLead(m, len, 0.09, 0.5, 2000); });
    bass(bar, ch);
    drums(bar, 8, true);
    return std::move(p.score);
}

// The boss raid: heavy, D minor at 128 beats a minute. A brass tune over a pounding ostinato,
// a B on a high square, a dark bridge on choir and timpani, the tune again in full, and four
// bars of drums that gather for the top. 36 bars, 67.5 s.
Score RaidPiece() {
    const Key key{62, true};  // the brass around D4
    Piece p(kRaidBpm, 36);
    const char* aChords = "1 | 1 | 6 | 7 | 1 | 1 | 6 | 5M";
    const char* a = "1 - - - 5 - 4 - | 3 - 2 - 1 - - - | 6, - - - 1 - 3 - | 2 - - - 7, - - - |"
                    "1 - - - 5 - 6 - | 7 - 6 - 5 - - - | 3 - - - 2 - 1 - | #7, - - - - - . .";
    const char* bChords = "3 | 7 | 1 | 5M | 6 | 3 | 4 | 5M";
    const char* b = "5' - - - 3' - 1' - | 4' - - - 2' - 7 - | 3' - - - 1' - 5 - | 2' - - - #7 - 5 - |"
                    "3' - - - 1' - 6 - | 5' - - - 3' - 5' - | 6' - - - 4' - 1' - | #7' - - - - - . .";
    const char* cChords = "6 | 6 | 4 | 4 | 6 | 6 | 5M | 5M";
    const char* c = "3' - - - - - 2' - | 1' - - - - - - - | 6 - - - - - 5 - | 4 - - - - - - - |"
                    "3' - - - 4' - 5' - | 6' - - - 5' - 4' - | 3' - - - 2' - 1' - | #7 - - - - - - -";
    const char* turnChords = "6 | 7 | 5M | 5M";

    auto brass = [](int m, double len) { return BrassNote(m, len, 0.2, len > 0.5); };
    // Root eighths with an accent on each beat, the octave on the last eighth.
    auto ostinato = [&](double bar, const std::vector<Chord>& chords, double amp) {
        for (const Chord& ch : chords)
            for (int e = 0; e < int(ch.len * 2); ++e)
                p.score.Add(p.At(bar, ch.beat + 0.5 * e), SquareBass(ch.bass + (e == 7 ? 12 : 0), p.Sec(0.42), e % 2 ? amp * 0.7 : amp, 700));
    };
    auto drums = [&](double bar, int bars, bool full) {
        for (int i = 0; i < bars; ++i) {
            const double at = bar + i;
            p.score.Add(p.At(at, 0), KickHit(), 0.45);
            p.score.Add(p.At(at, 1.5), KickHit(), 0.3);
            p.score.Add(p.At(at, 2.5), KickHit(), 0.3);
            p.score.Add(p.At(at, 1), SnareHit(0.14, 0.24, p.seed++));
            p.score.Add(p.At(at, 3), SnareHit(0.14, 0.24, p.seed++));
            if (full)
                for (int h = 0; h < 8; ++h) p.score.Add(p.At(at, h * 0.5), Hat(h % 2 ? 0.06 : 0.1, p.seed++));
            if (i % 2 == 1) {
                p.score.Add(p.At(at, 3.5), Tom(110, 0.3, 0.35));
                p.score.Add(p.At(at, 3.75), Tom(82, 0.35, 0.35));
            }
        }
    };
    auto stabs = [&](double bar, const std::vector<Chord>& chords) {
        for (const Chord& ch : chords)
            for (int n : ch.notes) {
                p.score.Add(p.At(bar, ch.beat), BrassNote(n - 12, p.Sec(0.4), 0.08));
                p.score.Add(p.At(bar, ch.beat + 1.5), BrassNote(n - 12, p.Sec(0.3), 0.06));
            }
    };

    double bar = 0;
    auto ch = Chords(key, aChords);
    p.Melody(bar, Line(key, a), brass);
    ostinato(bar, ch, 0.2);
    drums(bar, 8, false);
    // B: a high square over the stabs.
    bar = 8;
    ch = Chords(key, bChords);
    p.Melody(bar, Line(key, b), [](int m, double len) { return SquareLead(m, len, 0.12, 0.25, 3500); }, 1.0, 0.2);
    stabs(bar, ch);
    ostinato(bar, ch, 0.18);
    drums(bar, 8, true);
    // Bridge: the drums drop out but for the timpani; a choir, and bells for the tune.
    bar = 16;
    ch = Chords(key, cChords);
    p.Melody(bar, Line(key, c), [](int m, double len) { return Chime(m, std::max(len, 1.0), 0.26, 0.7); });
    for (const Chord& c2 : ch) {
        for (int n : c2.notes) p.score.Add(p.At(bar, c2.beat), Choir(n - 12, p.Sec(c2.len), 0.07));
        p.score.Add(p.At(bar, c2.beat), Tom(73, 0.8, 0.4));
        p.score.Add(p.At(bar, c2.beat + 2.5), Tom(73, 0.5, 0.25));
        p.score.Add(p.At(bar, c2.beat), SquareBass(c2.bass, p.Sec(3.8), 0.14, 500));
    }
    // The tune again, everything in.
    bar = 24;
    ch = Chords(key, aChords);
    p.Melody(bar, Line(key, a), brass);
    p.Melody(bar, Line(key, a, 7), [](int m, double len) { return SquareLead(m, len, 0.08, 0.25, 3000); });
    stabs(bar, ch);
    ostinato(bar, ch, 0.2);
    drums(bar, 8, true);
    // Four bars gathering for the top: stabs, and the snare in ever shorter notes.
    bar = 32;
    ch = Chords(key, turnChords);
    stabs(bar, ch);
    ostinato(bar, ch, 0.2);
    for (int i = 0; i < 4; ++i) {
        p.score.Add(p.At(bar + i, 0), KickHit(), 0.45);
        const int hits = i < 2 ? 4 : i == 2 ? 8 : 16;
        for (int h = 0; h < hits; ++h) p.score.Add(p.At(bar + i, h * 4.0 / hits), SnareHit(0.08, 0.1 + 0.1 * (i * 16 + h) / 64.0, p.seed++));
    }
    p.score.Add(p.At(bar + 3, 3), Tom(110, 0.3, 0.4));
    p.score.Add(p.At(bar + 3, 3.5), Tom(82, 0.35, 0.4));
    return std::move(p.score);
}

}  // namespace

Score HomeScore() { return HomePiece(); }
Score BattleScore() { return BattlePiece(); }
Score RaidScore() { return RaidPiece(); }
std::vector<std::int16_t> MakeHomeMusic() { return HomeScore().Render(kMusicPeak); }
std::vector<std::int16_t> MakeBattleMusic() { return BattleScore().Render(kMusicPeak); }
std::vector<std::int16_t> MakeRaidMusic() { return RaidScore().Render(kMusicPeak); }

}  // namespace art::soundkit

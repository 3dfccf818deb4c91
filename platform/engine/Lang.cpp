/*
 * Puts the game's English texts into the language in use. UseCatalogue splits a catalogue into
 * exact entries and patterns with numbered gaps. Tr tries the exact entries, then texts it has
 * composed before, then the patterns, where each captured piece is translated in its turn before
 * it is filled into the translation. Covers walks a text through the same pattern search to tell
 * what is lacking. All of this shares one state for the whole process, which a change of language
 * replaces as a whole.
 */
#include "platform/engine/Lang.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace gg {
namespace {

// A catalogue key cut at its gaps: literals and gaps alternate, a literal at both ends. "Level
// {0}" gives the literals "Level " and "" around slot 0.
struct Pattern {
    std::vector<std::string> literals;  // one more than slots
    std::vector<int> slots;             // the argument each gap holds
    std::string translation;
};

// Everything that depends on the catalogue in use. The keys with gaps stand in `exact` too, so
// that Format can find them by their own text.
struct State {
    std::string code = "en";
    std::unordered_map<std::string, std::string> exact;
    std::vector<Pattern> patterns;
    std::unordered_map<std::string, std::string> seen;  // composed texts already matched
    bool noting = false;
    std::set<std::string> missing;
};
State& state() {
    static State s;
    return s;
}

// On reaching this size the whole cache is dropped, not its oldest entries.
constexpr std::size_t kSeenLimit = 4096;  // timers and counters make new texts every frame

// Returns whether the key has a gap at all. Only one digit between braces makes a gap: "{10}" and
// "{x}" stay literal text. "{0} / {1}" gives the literals "", " / ", "" and the slots 0, 1.
bool parsePattern(const std::string& key, Pattern& p) {
    std::string lit;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '{' && i + 2 < key.size() && key[i + 1] >= '0' && key[i + 1] <= '9' && key[i + 2] == '}') {
            p.literals.push_back(lit);
            lit.clear();
            p.slots.push_back(key[i + 1] - '0');
            i += 2;
        } else {
            lit += key[i];
        }
    }
    p.literals.push_back(lit);
    return !p.slots.empty();
}

// Each gap takes the shortest non-empty piece that lets the rest match.
bool match(const Pattern& p, std::string_view text, std::size_t at, std::size_t gap, std::vector<std::string>& out) {
    // With every gap filled, the pattern matches only if the text is used up as well.
    if (gap == p.slots.size()) return at == text.size();
    const std::string& next = p.literals[gap + 1];
    const bool last = gap + 1 == p.slots.size();
    // Nothing follows the last gap, so it takes all that is left, which must be at least one
    // character.
    if (last && next.empty()) {
        if (at >= text.size()) return false;
        out[p.slots[gap]] = std::string(text.substr(at));
        return true;
    }
    // If the rest fails, the search goes on one character later with a longer piece. For "{0} s"
    // on "a s b s", the first " s" leaves text over, so the second is tried and the piece becomes
    // "a s b".
    for (std::size_t end = at + 1; end <= text.size(); ++end) {
        if (!next.empty()) {
            end = text.find(next, end);
            if (end == std::string_view::npos) return false;
        }
        out[p.slots[gap]] = std::string(text.substr(at, end - at));
        if (match(p, text, end + next.size(), gap + 1, out)) return true;
    }
    return false;
}

// Gaps may stand in another order than in the English, or repeat: "{1} of {0}" with 3 and 10 gives
// "10 of 3". A gap without an argument vanishes, and braces inside an argument are not read again.
std::string fill(std::string_view form, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < form.size(); ++i) {
        if (form[i] == '{' && i + 2 < form.size() && form[i + 1] >= '0' && form[i + 1] <= '9' && form[i + 2] == '}') {
            const std::size_t k = std::size_t(form[i + 1] - '0');
            if (k < args.size()) out += args[k];
            i += 2;
        } else {
            out += form[i];
        }
    }
    return out;
}

// A piece of a composed text may itself be composed ("Mining: 3 / 10 s" in a longer line); a
// piece is always shorter than its text, and the depth keeps odd catalogues cheap.
constexpr int kDeepest = 3;

// The first pattern that matches, its pieces in `args`; null when none does.
const Pattern* matching(std::string_view text, std::vector<std::string>& args) {
    for (const Pattern& p : state().patterns) {
        // The cheap test of the opening literal spares most patterns the recursive search, which
        // then starts behind it.
        if (text.compare(0, p.literals[0].size(), p.literals[0]) != 0) continue;
        if (match(p, text, p.literals[0].size(), 0, args)) return &p;
    }
    return nullptr;
}

// The whole text goes before its pieces. At the depth limit a piece is still looked up exactly,
// but no longer taken apart.
std::string translated(std::string_view text, int depth) {
    const State& s = state();
    if (auto it = s.exact.find(std::string(text)); it != s.exact.end()) return it->second;
    if (depth >= kDeepest) return std::string(text);
    // A gap's number is a single digit, so ten places hold any of them.
    std::vector<std::string> args(10);
    const Pattern* p = matching(text, args);
    if (!p) return std::string(text);
    for (std::string& a : args) a = translated(a, depth + 1);
    return fill(p->translation, args);
}

}  // namespace

// Use accepts only these codes: a catalogue file for another language is not enough without an
// entry here.
const std::vector<LanguageInfo>& Lang::Known() {
    static const std::vector<LanguageInfo> known = {
        {"de", "Deutsch"}, {"en", "English"}, {"es", "Español"}, {"fr", "Français"}, {"ja", "日本語"},
    };
    return known;
}

bool Lang::IsKnown(std::string_view code) {
    for (const LanguageInfo& l : Known())
        if (code == l.code) return true;
    return false;
}

std::string Lang::KnownList() {
    std::string out;
    for (const LanguageInfo& l : Known()) out += (out.empty() ? "" : ", ") + std::string(l.code);
    return out;
}

std::string Lang::FromEnvironment() {
    // LANGUAGE is a colon-separated list of preferences; the others name one locale (de_DE.UTF-8).
    for (const char* var : {"LANGUAGE", "LC_ALL", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset, and the next one is asked.
        if (!v || !*v) continue;
        std::stringstream list(v);
        std::string item;
        while (std::getline(list, item, ':')) {
            // Cuts off country, encoding and variant: "de_DE.UTF-8" becomes "de".
            const std::string code = item.substr(0, item.find_first_of("_.@-"));
            if (IsKnown(code)) return code;
        }
        // A locale that is set decides even if the game doesn't know it: LC_ALL=C with LANG=de_DE
        // gives no language. A LANGUAGE list without a known code still lets the others speak.
        if (std::string(var) != "LANGUAGE") break;  // C or POSIX: the game's own English
    }
    return {};
}

void Lang::UseCatalogue(std::string_view code, const nlohmann::json& catalogue) {
    State& s = state();
    const bool noting = s.noting;
    // Replacing the whole state also empties `seen`, whose texts are in the former language. Only
    // the noting switch is carried over; the missing texts start afresh.
    s = State{};
    s.noting = noting;
    s.code = std::string(code);
    if (!catalogue.is_object()) return;
    for (auto it = catalogue.begin(); it != catalogue.end(); ++it) {
        if (!it.value().is_string()) continue;
        const std::string& to = it.value().get_ref<const std::string&>();
        if (to.empty()) continue;  // never a blank where English would show
        Pattern p;
        if (parsePattern(it.key(), p)) {
            p.translation = to;
            s.patterns.push_back(std::move(p));
        }
        s.exact[it.key()] = to;
    }
    // The most particular pattern first: "{0} {1} → {2}, {3} {4} → {5}" before "{0} {1} → {2}".
    auto literalSize = [](const Pattern& p) {
        std::size_t n = 0;
        for (const std::string& l : p.literals) n += l.size();
        return n;
    };
    // Sizes are in bytes, and patterns of equal size keep the catalogue's order. matching() takes
    // the first hit, so it relies on this order.
    std::stable_sort(s.patterns.begin(), s.patterns.end(), [&](const Pattern& a, const Pattern& b) { return literalSize(a) > literalSize(b); });
}

bool Lang::Use(std::string_view code, const std::filesystem::path& langDir, std::string* error) {
    // An unknown code is refused before anything changes, so the language in use stays.
    if (!IsKnown(code)) {
        if (error) *error = "unknown language " + std::string(code) + " (known: " + KnownList() + ")";
        return false;
    }
    // With no entries, Tr hands every text back as it came.
    if (code == "en") {
        UseCatalogue("en", nlohmann::json::object());
        return true;
    }
    const std::filesystem::path file = langDir / (std::string(code) + ".json");
    std::ifstream in(file, std::ios::binary);
    nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    // One test for both failures: an unreadable file leaves a null value and malformed JSON a
    // discarded one, as parsing is told not to throw. Either way the former language gives way to
    // English.
    if (!j.is_object()) {
        if (error) *error = file.string() + ": " + (in ? "not a JSON object" : "cannot be read") + "; the game stays in English";
        UseCatalogue("en", nlohmann::json::object());
        return false;
    }
    UseCatalogue(code, j);
    return true;
}

const std::string& Lang::Code() { return state().code; }

std::string Lang::Tr(std::string_view english) {
    State& s = state();
    // Keys with gaps are in `exact` as well, so if it is empty there are no patterns either.
    if (s.exact.empty() || english.empty()) return std::string(english);
    // Noted before the look-ups, so that a text already in `seen` is noted too.
    if (s.noting)
        if (std::string lacking; !Covers(english, &lacking)) s.missing.insert(lacking);
    const std::string key(english);
    if (auto it = s.exact.find(key); it != s.exact.end()) return it->second;
    if (auto it = s.seen.find(key); it != s.seen.end()) return it->second;
    std::string out = translated(english, 0);
    // Texts without a translation are kept here as well, which spares them the pattern search next
    // time.
    if (s.seen.size() >= kSeenLimit) s.seen.clear();
    s.seen.emplace(key, out);
    return out;
}

// Looks up the form itself, gaps included, and puts the arguments in untranslated.
std::string Lang::Format(std::string_view english, const std::vector<std::string>& args) {
    const State& s = state();
    auto it = s.exact.find(std::string(english));
    return fill(it != s.exact.end() ? std::string_view(it->second) : english, args);
}

// Switching off keeps the list, so it can be read afterwards.
void Lang::NoteMissing(bool on) {
    state().noting = on;
    if (on) state().missing.clear();
}

const std::set<std::string>& Lang::Missing() { return state().missing; }

// "1.50k" and "XIV" pass, "Gold" does not. A word is judged at the blank that ends it, the last
// one by the return.
bool Lang::NeedsNoTranslation(std::string_view text) {
    // Each word holds at most one letter (a unit or a suffix of the short notation, a rank) or is
    // a roman numeral.
    int letters = 0;
    bool roman = true;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\n' || c == '\t') {
            if (letters > 1 && !roman) return false;
            letters = 0;
            roman = true;
            ++i;
            continue;
        }
        if (c < 0x80) {
            if (std::isalpha(c)) {
                ++letters;
                roman = roman && (c == 'I' || c == 'V' || c == 'X');
            }
            ++i;
            continue;
        }
        // Beyond ASCII: signs (× · ° – … → ★ and the like) need no words; anything else is a letter.
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // Puts the UTF-8 character together from its bytes: × is C3 97, so 3 shifted by six bits,
        // with 0x17 added, gives 0xD7. The loop stops at the text's end if the character is cut
        // short.
        std::uint32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (std::size_t k = 1; k < len && i + k < text.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        const bool sign = (cp >= 0xA0 && cp <= 0xBF) || cp == 0xD7 || cp == 0xF7 || (cp >= 0x2000 && cp <= 0x2BFF);
        if (!sign) {
            ++letters;
            roman = false;
        }
        i += len;
    }
    return letters <= 1 || roman;
}

// Follows the same steps as translated(), with the same depth limit. `lacking` gets the innermost
// piece that fails, not the whole text, and is left alone on success.
bool Lang::Covers(std::string_view english, std::string* lacking) {
    const State& s = state();
    std::function<bool(std::string_view, int)> covers = [&](std::string_view text, int depth) {
        if (text.empty() || NeedsNoTranslation(text) || s.exact.count(std::string(text))) return true;
        // A file or folder named in a message stays as it is on the disk.
        if (depth > 0 && text.find_first_of(" \n") == std::string_view::npos &&
            (text.find('/') != std::string_view::npos || text.find_last_of('.') < text.size() - 1))
            return true;
        for (const LanguageInfo& l : Known())
            if (text == l.name) return true;  // each language is named in itself
        std::vector<std::string> args(10);
        const Pattern* p = depth < kDeepest ? matching(text, args) : nullptr;
        if (!p) {
            if (lacking) *lacking = std::string(text);
            return false;
        }
        // Only this pattern's own slots are read: the other places may hold pieces left by
        // patterns that failed.
        for (int slot : p->slots)
            if (!covers(args[std::size_t(slot)], depth + 1)) return false;
        return true;
    };
    return covers(english, 0);
}

}  // namespace gg

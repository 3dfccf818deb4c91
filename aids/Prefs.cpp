/*
 * Holds the settings as one JSON object in memory, and reads and writes small JSON files for
 * itself and for the statistics. UseFile, UseMemory or UseSnapshot fills the object; getters then
 * read it with a fallback, and setters change it and write the whole file at once when a path is
 * set. The kFields table decides both which keys survive loading and which values Refusal accepts.
 */
#include "aids/Prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <system_error>

#include "platform/engine/Lang.h"
#include "platform/util/Files.h"

namespace fs = std::filesystem;

namespace {
// A local static is built at its first use, so the object exists however early a caller asks for
// it.
nlohmann::json& values() {
    static nlohmann::json v = nlohmann::json::object();
    return v;
}

// What one setting accepts. The range and the two flags after it count only when number is set.
struct Field {
    const char* key;
    bool number;  // else a true/false value
    double min = 0, max = 0;
    bool whole = false;
    bool zeroToo = false;  // 0 allowed besides the range (frame-rate cap: none)
    bool language = false;  // a language code the game has
};
// A new setting needs a row here: SetBool would store a key without one, but the next load would
// drop it.
const Field kFields[] = {
    {pref::MusicVolume, true, 0, 1},
    {pref::EffectsVolume, true, 0, 1},
    {pref::Mute, false},
    {pref::BattleSpeed, true, 1, 3, true},
    {pref::AimArc, false},
    {pref::LeftHanded, false},
    {pref::ColourCues, false},
    {pref::Fullscreen, false},
    {pref::FrameRateCap, true, 30, 240, true, true},
    {"guidanceDone", false},
    {"levelUpGuidanceDone", false},
    {pref::Language, false, 0, 0, false, false, true},
};

const Field* fieldOf(std::string_view key) {
    for (const Field& f : kFields)
        if (key == f.key) return &f;
    return nullptr;
}

// Prints whole values without a decimal point: 3 gives "3", not "3.0", while 0.5 stays "0.5".
std::string shown(double v) { return v == std::floor(v) ? std::to_string(std::llround(v)) : nlohmann::json(v).dump(); }
}  // namespace

std::string Prefs::Refusal(std::string_view key, const nlohmann::json& value) {
    const Field* f = fieldOf(key);
    if (!f) return {};
    // Tested before the number flag, because a language row has that flag off and would otherwise
    // be asked for true or false.
    if (f->language)
        return value.is_string() && gg::Lang::IsKnown(value.get<std::string>()) ? std::string()
                                                                             : "must be one of " + gg::Lang::KnownList() + ", got " + value.dump();
    if (!f->number) return value.is_boolean() ? std::string() : "must be true or false, got " + value.dump();
    std::string range = (f->zeroToo ? "0 or " : "") + std::string(f->whole ? "a whole number" : "a number") + " from " + shown(f->min) + " to " + shown(f->max);
    if (!value.is_number()) return "must be " + range + ", got " + value.dump();
    const double v = value.get<double>();
    // For frameRateCap, 45.5 fails as it is not whole and 0 fails the range 30 to 240, but zeroToo
    // then lets 0 through.
    const bool inRange = std::isfinite(v) && v >= f->min && v <= f->max && (!f->whole || v == std::floor(v));
    if (inRange || (f->zeroToo && v == 0)) return {};
    return "must be " + range + ", got " + value.dump();
}

namespace {
// What the game does not know is not kept, so it is never written back.
nlohmann::json knownOnly(const nlohmann::json& j) {
    nlohmann::json out = nlohmann::json::object();
    for (const Field& f : kFields)
        if (auto it = j.find(f.key); it != j.end()) out[f.key] = *it;
    return out;
}

// Each refused field falls back to its default alone; the rest of the settings stand.
void dropRefused(const std::string& where) {
    for (const Field& f : kFields) {
        auto it = values().find(f.key);
        if (it == values().end()) continue;
        if (std::string why = Prefs::Refusal(f.key, *it); !why.empty()) {
            std::cerr << "goo-garrison: " << where << ": " << f.key << " " << why << "; the default is used\n";
            // The loop walks kFields and not the object, so erasing here spoils no iterator that
            // is used again.
            values().erase(it);
        }
    }
}
}  // namespace

void Prefs::UseMemory() {
    file_.clear();
    values() = nlohmann::json::object();
}

void Prefs::UseFile(fs::path file) {
    file_ = std::move(file);
    // Only the copy in memory is filtered; the file keeps its unknown keys and refused values
    // until a setter next writes it.
    values() = knownOnly(jsonfile::ReadObject(file_, "settings file"));
    dropRefused(file_.string());
}

bool Prefs::GetBool(std::string_view key, bool fallback) {
    auto it = values().find(std::string(key));
    return it != values().end() && it->is_boolean() ? it->get<bool>() : fallback;
}

void Prefs::SetBool(std::string_view key, bool value) {
    // A missing key gets a null slot here, which is not a boolean, so a first set is written even
    // when it equals the caller's fallback.
    auto& slot = values()[std::string(key)];
    if (slot.is_boolean() && slot.get<bool>() == value) return;
    slot = value;
    write();
}

std::string Prefs::GetString(std::string_view key, const std::string& fallback) {
    auto it = values().find(std::string(key));
    return it != values().end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool Prefs::SetString(std::string_view key, const std::string& value) {
    if (!Refusal(key, value).empty()) return false;
    auto& slot = values()[std::string(key)];
    if (slot.is_string() && slot.get<std::string>() == value) return true;
    slot = value;
    write();
    return true;
}

double Prefs::GetNumber(std::string_view key, double fallback) {
    auto it = values().find(std::string(key));
    return it != values().end() && it->is_number() ? it->get<double>() : fallback;
}

bool Prefs::SetNumber(std::string_view key, double value) {
    // Whole settings are rounded before the range is checked: 2.4 for battleSpeed is stored as 2,
    // and the file then holds an integer.
    const nlohmann::json j = fieldOf(key) && fieldOf(key)->whole ? nlohmann::json(std::llround(value)) : nlohmann::json(value);
    if (!std::isfinite(value) || !Refusal(key, j).empty()) return false;
    auto& slot = values()[std::string(key)];
    // The library compares integers and floating values by amount, so a 1 read from the file
    // equals 1.0 and causes no write.
    if (slot == j) return true;
    slot = j;
    write();
    return true;
}

void Prefs::write() {
    if (!file_.empty()) jsonfile::Write(file_, values());
}

namespace {
// Settings and statistics are flat objects; a little room is left for what a later version adds.
constexpr int kMaxJsonDepth = 16;

// The deepest nesting of arrays and objects in JSON text (strings skipped), counted without
// parsing, so that a hostile file costs no more than reading it.
int nestingOf(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char ch : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and brackets inside strings are never counted.
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // For {"a":[1]} the depth goes to 1 and then 2, so the result is 2.
            deepest = std::max(deepest, ++depth);
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

nlohmann::json jsonfile::ReadObject(const fs::path& file, std::string_view what) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and goes on to the read.
    if (file.empty() || !fs::exists(fs::symlink_status(file, ec))) return nlohmann::json::object();
    std::string text, why;
    if (gg::ReadRegularFile(file, gg::kMaxSmallJsonBytes, text, why)) {
        if (nestingOf(text) > kMaxJsonDepth) {
            why = "it is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        } else {
            // With exceptions turned off, bad text comes back as a discarded value, which is told
            // apart below from valid JSON of another kind.
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (!j.is_discarded() && j.is_object()) return j;
            why = j.is_discarded() ? "it is not JSON" : "it is not a JSON object";
        }
    }
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Moved away and not left in place, because the next Write would replace it. The time in the
    // name keeps files refused at different seconds apart.
    fs::path aside = file;
    aside += ".bad-" + std::to_string(stamp);
    fs::rename(file, aside, ec);
    std::cerr << "goo-garrison: " << file.string() << " is not a " << what << "; " << (ec ? "left as it is" : "kept as " + aside.string())
              << ", defaults used (" << why << ")\n";
    return nlohmann::json::object();
}

namespace {
// Writes beside the target and renames over it, so a failure part way leaves the old file whole.
// One template serves both the sorted and the ordered JSON type.
template <class Json> bool writeJson(const fs::path& file, const Json& value) {
    std::error_code ec;
    // The error is not looked at here: without the folder the temporary file cannot be opened, and
    // that is reported below.
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".tmp";
    {
        // The block closes the stream before the rename, as Windows may refuse to rename a file
        // that is still open.
        std::ofstream out(tmp, std::ios::trunc);
        // Called from the frame loop: nothing may be thrown from here, not even out of memory.
        try {
            // The replace handler swaps invalid UTF-8 for a substitute character, where the
            // default handler would throw.
            out << value.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
            // Pushes the buffered text out now, so that a full disk shows in the stream's state
            // before it is tested.
            out.flush();
        } catch (const std::exception&) {
            // Turns an exception into a failed stream, so both kinds of failure share the clean-up
            // below.
            out.setstate(std::ios::badbit);
        }
        if (!out) {
            std::cerr << "goo-garrison: cannot write " << tmp.string() << "\n";
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) std::cerr << "goo-garrison: cannot write " << file.string() << ": " << ec.message() << "\n";
    else gg::FilesChanged();
    return !ec;
}
}  // namespace

bool jsonfile::Write(const fs::path& file, const nlohmann::json& value) { return writeJson(file, value); }
bool jsonfile::Write(const fs::path& file, const nlohmann::ordered_json& value) { return writeJson(file, value); }

std::string Prefs::Snapshot() { return values().dump(); }

void Prefs::UseSnapshot(const std::string& json, const std::string& where) {
    // Clearing the path first means later setters in this run cannot write over the player's file.
    // Text that is not a JSON object leaves the settings empty, and the getters fall back.
    UseMemory();
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_discarded() && j.is_object()) values() = knownOnly(j);
    dropRefused(where);
}

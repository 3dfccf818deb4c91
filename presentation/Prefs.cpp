/*
 * Keeps the preferences as one JSON object in memory and checks them against a table of known
 * fields. Reading a file or a snapshot fills the object and then drops refused values, so the
 * getters fall back to the caller's default. The setters store a changed value and write the whole
 * object out at once if a file is set. The jsonfile functions below do the disk work and also
 * serve the statistics.
 */
#include "presentation/Prefs.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// A static inside a function is built on first use, so it is ready whichever source file asks
// first.
nlohmann::json& values() {
    static nlohmann::json v = nlohmann::json::object();
    return v;
}

struct Field {
    const char* key;
    bool number;  // else a true/false value
    double min = 0, max = 0;
    bool whole = false;
    bool zeroToo = false;  // 0 allowed besides the range (frame-rate cap: none)
};
// A key that is not listed here passes Refusal with any value, so a new setting needs a row to be
// checked.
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
};

const Field* fieldOf(std::string_view key) {
    for (const Field& f : kFields)
        if (key == f.key) return &f;
    return nullptr;
}

// Prints whole limits without a fraction, so messages say "from 30 to 240".
std::string shown(double v) { return v == std::floor(v) ? std::to_string(std::llround(v)) : nlohmann::json(v).dump(); }
}  // namespace

std::string Prefs::Refusal(std::string_view key, const nlohmann::json& value) {
    const Field* f = fieldOf(key);
    if (!f) return {};
    if (!f->number) return value.is_boolean() ? std::string() : "must be true or false, got " + value.dump();
    std::string range = (f->zeroToo ? "0 or " : "") + std::string(f->whole ? "a whole number" : "a number") + " from " + shown(f->min) + " to " + shown(f->max);
    if (!value.is_number()) return "must be " + range + ", got " + value.dump();
    const double v = value.get<double>();
    // The floor test accepts 2.0 for a whole field but refuses 2.5. A frame-rate cap of 20 fails
    // the range, while 0 passes through zeroToo on the next line.
    const bool inRange = std::isfinite(v) && v >= f->min && v <= f->max && (!f->whole || v == std::floor(v));
    if (inRange || (f->zeroToo && v == 0)) return {};
    return "must be " + range + ", got " + value.dump();
}

namespace {
// Each refused field falls back to its default alone; the rest of the settings stand.
void dropRefused(const std::string& where) {
    // Walks the table and not the object, so erasing an entry does not disturb the loop. The file
    // itself keeps a refused value until the next changed setting rewrites it.
    for (const Field& f : kFields) {
        auto it = values().find(f.key);
        if (it == values().end()) continue;
        if (std::string why = Prefs::Refusal(f.key, *it); !why.empty()) {
            std::cerr << "goo-garrison: " << where << ": " << f.key << " " << why << "; the default is used\n";
            values().erase(it);
        }
    }
}
}  // namespace

void Prefs::UseMemory() {
    // An empty path is what turns write() off.
    file_.clear();
    values() = nlohmann::json::object();
}

void Prefs::UseFile(fs::path file) {
    // The path is kept even when no such file exists yet; the first changed setting then creates
    // it.
    file_ = std::move(file);
    values() = jsonfile::ReadObject(file_, "settings file");
    dropRefused(file_.string());
}

bool Prefs::GetBool(std::string_view key, bool fallback) {
    auto it = values().find(std::string(key));
    return it != values().end() && it->is_boolean() ? it->get<bool>() : fallback;
}

void Prefs::SetBool(std::string_view key, bool value) {
    // Indexing adds a null entry for a missing key. Null is not a boolean, so the first value is
    // stored even if it equals the caller's fallback.
    auto& slot = values()[std::string(key)];
    if (slot.is_boolean() && slot.get<bool>() == value) return;
    slot = value;
    write();
}

double Prefs::GetNumber(std::string_view key, double fallback) {
    auto it = values().find(std::string(key));
    return it != values().end() && it->is_number() ? it->get<double>() : fallback;
}

bool Prefs::SetNumber(std::string_view key, double value) {
    // Whole fields are rounded before the range check, so a cap of 29.6 becomes 30 and is
    // accepted.
    const nlohmann::json j = fieldOf(key) && fieldOf(key)->whole ? nlohmann::json(std::llround(value)) : nlohmann::json(value);
    // Checked before the object is indexed, so a refused value does not leave a null entry behind.
    if (!std::isfinite(value) || !Refusal(key, j).empty()) return false;
    auto& slot = values()[std::string(key)];
    if (slot == j) return true;
    slot = j;
    write();
    return true;
}

void Prefs::write() {
    if (!file_.empty()) jsonfile::Write(file_, values());
}

nlohmann::json jsonfile::ReadObject(const fs::path& file, std::string_view what) {
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return nlohmann::json::object();
    std::ifstream in(file);
    // With exceptions turned off, bad text gives a discarded value instead of throwing. An empty
    // file ends up the same way.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    // An array or a bare number is valid JSON but still fails here.
    if (!j.is_discarded() && j.is_object()) return j;
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    fs::path aside = file;
    aside += ".bad-" + std::to_string(stamp);
    fs::rename(file, aside, ec);
    std::cerr << "goo-garrison: " << file.string() << " is not a " << what << "; kept as " << aside.string() << ", defaults used\n";
    return nlohmann::json::object();
}

namespace {
// A template because json and ordered_json are separate types; the ordered one keeps its insertion
// order in the file.
template <class Json> bool writeJson(const fs::path& file, const Json& value) {
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, opening the temporary file fails
    // and is reported below.
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << value.dump(2) << "\n";
        // Pushes buffered text out first, so the check after it also sees errors such as a full
        // disk.
        out.flush();
        if (!out) {
            std::cerr << "goo-garrison: cannot write " << tmp.string() << "\n";
            fs::remove(tmp, ec);
            return false;
        }
    }
    // Runs after the block has closed the stream. The old file stays whole until this point, so a
    // failed write does not damage it.
    fs::rename(tmp, file, ec);
    if (ec) std::cerr << "goo-garrison: cannot write " << file.string() << ": " << ec.message() << "\n";
    return !ec;
}
}  // namespace

bool jsonfile::Write(const fs::path& file, const nlohmann::json& value) { return writeJson(file, value); }
bool jsonfile::Write(const fs::path& file, const nlohmann::ordered_json& value) { return writeJson(file, value); }

std::string Prefs::Snapshot() { return values().dump(); }

void Prefs::UseSnapshot(const std::string& json, const std::string& where) {
    // Forgets the file first, so changes made during a run started from a snapshot do not reach
    // the player's settings. Unreadable text leaves the object empty and the defaults in force.
    UseMemory();
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_discarded() && j.is_object()) values() = std::move(j);
    dropRefused(where);
}

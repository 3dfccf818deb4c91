/*
 * Loads a JSON content file and hands out its values through Entry objects that check type and
 * range. A bad value is recorded in the file's problem list, and the getter mostly returns a
 * substitute so that reading can go on; Finish then throws the whole list at once. Entries also
 * track the keys they were asked for and report the rest when destroyed. They refer back to their
 * ContentFile, which must outlive them.
 */
#include "scenes/Content.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fstream>
#include <sstream>

#include "scenes/Scenes.h"

using nlohmann::json;

ContentFile::ContentFile(const std::string& fileName) : name_(fileName) {
    std::filesystem::path path = GamePaths::assets / fileName;
    std::ifstream in(path);
    // Unlike bad values, an unreadable file or broken JSON throws at once, as there is nothing to
    // go on with.
    if (!in) throw ContentError(path.string() + ": cannot be read");
    try {
        doc_ = json::parse(in);
    } catch (const json::exception& e) {  // also a number too large for any number type
        throw ContentError(path.string() + ": not valid JSON: " + e.what());
    }
}

// Takes a document that is already parsed; the name serves in messages.
ContentFile::ContentFile(std::string fileName, json doc) : name_(std::move(fileName)), doc_(std::move(doc)) {}

void ContentFile::Problem(const std::string& where, const std::string& key, const std::string& what) {
    // Gives, for example: enemies.json: enemies[2] ("Bat"), field "hp": missing (expected a
    // number). An empty key leaves out the field part.
    problems_.push_back(name_ + ": " + where + (key.empty() ? "" : ", field \"" + key + "\"") + ": " + what);
}

// Does nothing when no problem was recorded. Unread keys are added by ~Entry, so those of an entry
// count here if it was destroyed before this call.
void ContentFile::Finish() {
    if (problems_.empty()) return;
    std::ostringstream out;
    for (size_t i = 0; i < problems_.size(); ++i) out << (i ? "\n" : "") << problems_[i];
    throw ContentError(out.str());
}

ContentFile::Entry ContentFile::Root() { return Entry(*this, "top level", doc_); }

std::vector<ContentFile::Entry> ContentFile::Entries(const char* key) {
    std::vector<Entry> out;
    if (!doc_.is_object() || !doc_.contains(key) || !doc_[key].is_array()) {
        Problem("top level", key, "missing or not a list");
        return out;
    }
    const json& arr = doc_[key];
    // Space is reserved first so that the vector does not move its entries while growing: that
    // would run ~Entry, which is where unread keys are reported.
    out.reserve(arr.size());
    for (size_t i = 0; i < arr.size(); ++i) {
        std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (arr[i].is_object() && arr[i].contains("name") && arr[i]["name"].is_string()) where += " (\"" + arr[i]["name"].get<std::string>() + "\")";
        if (!arr[i].is_object()) {
            Problem(where, "", "not an object");
            // The result can be shorter than the JSON list, while the index in the messages stays
            // that of the file.
            continue;
        }
        out.emplace_back(*this, where, arr[i]);
    }
    return out;
}

ContentFile::Entry::Entry(ContentFile& file, std::string where, const json& j) : file_(file), where_(std::move(where)), j_(j) {}

ContentFile::Entry::~Entry() {
    // Unknown keys are reported once, when the entry is done with.
    if (checked_ || !j_.is_object()) return;
    checked_ = true;
    for (auto it = j_.begin(); it != j_.end(); ++it)
        if (std::find(used_.begin(), used_.end(), it.key()) == used_.end()) file_.Problem(where_, it.key(), "unknown field");
}

void ContentFile::Entry::Problem(const std::string& key, const std::string& what) { file_.Problem(where_, key, what); }

// Does not mark the key as read, so a key that is merely asked about still counts as unknown.
bool ContentFile::Entry::Has(const char* key) const { return j_.is_object() && j_.contains(key); }

const json* ContentFile::Entry::field(const char* key, const char* type) {
    // Marked before any check, so a field with a wrong value is reported for that and not as
    // unknown as well.
    used_.emplace_back(key);
    if (!Has(key)) {
        Problem(key, std::string("missing (expected ") + type + ")");
        return nullptr;
    }
    return &j_[key];
}

// Long returns a value within min..max, so the cast to int loses nothing.
int ContentFile::Entry::Int(const char* key, int min, int max) { return int(Long(key, min, max)); }
// The comma expression marks the key and yields the fallback, which is not checked against min and
// max.
int ContentFile::Entry::IntOr(const char* key, int fallback, int min, int max) { return Has(key) ? Int(key, min, max) : (used_.emplace_back(key), fallback); }

// Returns min when the field is missing or of the wrong type, and the nearest bound when it is out
// of range.
long long ContentFile::Entry::Long(const char* key, long long min, long long max) {
    const json* v = field(key, "a whole number");
    if (!v) return min;
    // Past the unsigned 64-bit range the parser keeps only a float: still a whole number out of range.
    if (v->is_number_float() && std::abs(v->get<double>()) >= 0x1p63) {
        Problem(key, v->dump() + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        return v->get<double>() > 0 ? max : min;
    }
    // The parser keeps 3.0 as a float, so it is refused here even though its value is whole.
    if (!v->is_number_integer()) {
        Problem(key, "expected a whole number, got " + v->dump());
        return min;
    }
    // A whole number past the 64-bit range arrives unsigned: say it as written, not wrapped.
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(max)) {
        Problem(key, v->dump() + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        return max;
    }
    // Too large positive numbers are normally caught above, so this mainly finds those below min:
    // -5 in 0..100 is reported and gives 0.
    long long x = v->get<long long>();
    if (x < min || x > max) {
        Problem(key, std::to_string(x) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        return std::clamp(x, min, max);
    }
    return x;
}
long long ContentFile::Entry::LongOr(const char* key, long long fallback, long long min, long long max) {
    return Has(key) ? Long(key, min, max) : (used_.emplace_back(key), fallback);
}

float ContentFile::Entry::Float(const char* key, float min, float max) {
    const json* v = field(key, "a number");
    if (!v) return min;
    if (!v->is_number()) {
        Problem(key, "expected a number, got " + v->dump());
        return min;
    }
    // Compared as written, before the narrowing to float turns a large number into infinity.
    const double x = v->get<double>();
    // Written as a negation so that NaN, which fails both comparisons, is reported too.
    if (!(x >= min && x <= max)) {
        std::ostringstream o;
        if (std::abs(x) > std::numeric_limits<float>::max()) o << v->dump() << " is too large for this field (" << min << ".." << max << ")";
        else o << v->dump() << " is outside " << min << ".." << max;
        Problem(key, o.str());
        // 45 in a range of 0.5..30 gives 30. NaN has no nearest bound and gives min.
        return std::isnan(x) ? min : float(std::clamp(x, double(min), double(max)));
    }
    return float(x);
}
float ContentFile::Entry::FloatOr(const char* key, float fallback, float min, float max) {
    return Has(key) ? Float(key, min, max) : (used_.emplace_back(key), fallback);
}

bool ContentFile::Entry::Bool(const char* key) {
    const json* v = field(key, "true or false");
    if (!v) return false;
    if (!v->is_boolean()) {
        Problem(key, "expected true or false, got " + v->dump());
        return false;
    }
    return v->get<bool>();
}
bool ContentFile::Entry::BoolOr(const char* key, bool fallback) { return Has(key) ? Bool(key) : (used_.emplace_back(key), fallback); }

std::string ContentFile::Entry::String(const char* key) {
    const json* v = field(key, "a text");
    if (!v) return {};
    if (!v->is_string()) {
        Problem(key, "expected a text, got " + v->dump());
        return {};
    }
    return v->get<std::string>();
}
std::string ContentFile::Entry::StringOr(const char* key, std::string fallback) {
    return Has(key) ? String(key) : (used_.emplace_back(key), fallback);
}

std::string ContentFile::Entry::OneOf(const char* key, const std::vector<std::string>& allowed) {
    std::string s = String(key);
    // Asking Has keeps a missing field, already reported by String, from getting a second message.
    // The text is returned as read, even when it is not in the list.
    if (Has(key) && std::find(allowed.begin(), allowed.end(), s) == allowed.end()) {
        std::string list;
        for (auto& a : allowed) list += (list.empty() ? "" : ", ") + ("\"" + a + "\"");
        Problem(key, "\"" + s + "\" is not one of " + list);
    }
    return s;
}

std::vector<ContentFile::Entry> ContentFile::Entry::List(const char* key) {
    std::vector<Entry> out;
    const json* v = field(key, "a list");
    if (!v) return out;
    if (!v->is_array()) {
        Problem(key, "expected a list");
        return out;
    }
    out.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        // The path grows with the nesting, as in top level.gates[3].
        std::string where = where_ + "." + key + "[" + std::to_string(i) + "]";
        if (!(*v)[i].is_object()) {
            file_.Problem(where, "", "not an object");
            continue;
        }
        out.emplace_back(file_, where, (*v)[i]);
    }
    return out;
}

std::vector<float> ContentFile::Entry::Floats(const char* key, float min, float max) {
    std::vector<float> out;
    const json* v = field(key, "a list of numbers");
    if (!v) return out;
    if (!v->is_array()) {
        Problem(key, "expected a list of numbers");
        return out;
    }
    for (auto& x : *v) {
        // Bad elements are reported and left out, so the result may be shorter than the list:
        // [0.5, 2, 0.1] in 0..1 gives two numbers. The length itself is not checked; callers that
        // need a fixed count test it.
        if (!x.is_number() || !(x.get<double>() >= min && x.get<double>() <= max)) {
            Problem(key, "element " + x.dump() + " is not a number in range");
            continue;
        }
        out.push_back(x.get<float>());
    }
    return out;
}

ContentFile::Entry ContentFile::Entry::Object(const char* key) {
    const json* v = field(key, "an object");
    // Static, so an Entry that refers to it stays valid after the return. Required fields read
    // from this empty object are then reported as missing too.
    static const json empty = json::object();
    if (!v || !v->is_object()) {
        if (v) Problem(key, "expected an object");
        return Entry(file_, where_ + "." + key, empty);
    }
    return Entry(file_, where_ + "." + key, *v);
}

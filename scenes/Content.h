#pragma once
// Content files (assets/*.json): loaded at start with validation. Every problem names the file,
// the entry and the field, and all problems of a file are reported together.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one content file and checks entries field by field:
//
//   ContentFile f("enemies.json");
//   for (auto& e : f.Entries("enemies")) {
//       int hp = e.Int("hp", 1, 1000000);
//       std::string kind = e.OneOf("kind", {"walker", "shooter"});
//   }
//   f.Finish();  // throws ContentError listing every problem
//
// Unknown keys are problems too, so a misspelt field never passes silently.
class ContentFile {
public:
    explicit ContentFile(const std::string& fileName);  // under GamePaths::assets
    ContentFile(std::string fileName, nlohmann::json doc);  // for tests

    class Entry {
    public:
        Entry(ContentFile& file, std::string where, const nlohmann::json& j);
        Entry(const Entry&) = delete;  // iterate with `auto&`: each entry checks its keys once
        Entry(Entry&& o) noexcept : file_(o.file_), where_(std::move(o.where_)), j_(o.j_), used_(std::move(o.used_)), checked_(o.checked_) { o.checked_ = true; }
        int Int(const char* key, int min, int max);
        int IntOr(const char* key, int fallback, int min, int max);
        long long Long(const char* key, long long min, long long max);
        long long LongOr(const char* key, long long fallback, long long min, long long max);
        float Float(const char* key, float min, float max);
        float FloatOr(const char* key, float fallback, float min, float max);
        bool Bool(const char* key);
        bool BoolOr(const char* key, bool fallback);
        std::string String(const char* key);
        std::string StringOr(const char* key, std::string fallback);
        std::string OneOf(const char* key, const std::vector<std::string>& allowed);
        std::vector<Entry> List(const char* key);  // an array of objects
        std::vector<float> Floats(const char* key, float min, float max);
        bool Has(const char* key) const;
        Entry Object(const char* key);
        const std::string& where() const { return where_; }
        void Problem(const std::string& key, const std::string& what);
        ~Entry();

    private:
        const nlohmann::json* field(const char* key, const char* type);
        ContentFile& file_;
        std::string where_;
        const nlohmann::json& j_;
        std::vector<std::string> used_;
        bool checked_ = false;
    };

    std::vector<Entry> Entries(const char* key);  // a top-level array of objects
    Entry Root();
    void Problem(const std::string& where, const std::string& key, const std::string& what);
    void Finish();  // throws ContentError when there were problems
    const std::string& name() const { return name_; }

private:
    std::string name_;
    nlohmann::json doc_;
    std::vector<std::string> problems_;
};

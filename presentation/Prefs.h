#pragma once
// The player's preferences: kept beside the game in one small JSON object, never in the save file
// (whose format stays as it is). Without a file (headless runs, tests) they last for the run only.
#include <filesystem>
#include <string>
#include <string_view>

class Prefs {
public:
    // Reads the file if there is one. A file that is not a JSON object is kept aside under a new
    // name, with a line on standard error, and the defaults are used.
    static void UseFile(std::filesystem::path file);
    static void UseMemory();
    static const std::filesystem::path& File() { return file_; }

    static bool GetBool(std::string_view key, bool fallback);
    // Written through at once when there is a file; a failed write keeps the value for the run.
    static void SetBool(std::string_view key, bool value);

private:
    static void write();
    static inline std::filesystem::path file_;
};

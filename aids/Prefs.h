#pragma once
// The player's preferences: kept beside the game in one small JSON object, never in the save file
// (whose format stays as it is). Without a file (headless runs, tests) they last for the run only.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The settings the game knows. A value of the wrong kind or out of its range is refused when the
// file is read (one line on standard error names it) and the default stands in.
namespace pref {
inline constexpr const char* MusicVolume = "musicVolume";      // 0..1
inline constexpr const char* EffectsVolume = "effectsVolume";  // 0..1
inline constexpr const char* Mute = "mute";
inline constexpr const char* BattleSpeed = "battleSpeed";      // 1..3
inline constexpr const char* AimArc = "aimArc";
inline constexpr const char* LeftHanded = "leftHanded";
inline constexpr const char* ColourCues = "colourCues";
inline constexpr const char* Fullscreen = "fullscreen";
inline constexpr const char* FrameRateCap = "frameRateCap";    // 0 (none) or 30..240 frames a second
inline constexpr const char* Language = "language";            // a code of gg::Lang::Known()
}  // namespace pref

class Prefs {
public:
    // Reads the file if there is one (jsonfile::ReadObject): a file it refuses is kept aside, with
    // a line on standard error, and the defaults are used. Keys the game does not know are dropped.
    static void UseFile(std::filesystem::path file);
    static void UseMemory();
    static const std::filesystem::path& File() { return file_; }

    static bool GetBool(std::string_view key, bool fallback);
    // Written through at once when there is a file; a failed write keeps the value for the run.
    static void SetBool(std::string_view key, bool value);
    static std::string GetString(std::string_view key, const std::string& fallback);
    static bool SetString(std::string_view key, const std::string& value);  // false: refused, unchanged
    static double GetNumber(std::string_view key, double fallback);
    // A value outside the setting's range is refused (false) and changes nothing.
    static bool SetNumber(std::string_view key, double value);

    // Why `value` cannot be the value of `key` (empty when it can, or the key is not a known setting).
    static std::string Refusal(std::string_view key, const nlohmann::json& value);

    // Every setting as one JSON object's text (input records keep the settings a run began with),
    // and a run that takes its settings from one, for the run only.
    static std::string Snapshot();
    static void UseSnapshot(const std::string& json, const std::string& where);

private:
    static void write();
    static inline std::filesystem::path file_;
};

// Small JSON files beside the settings: read whole, written whole through a temporary file.
namespace jsonfile {
// The object in `file`; a missing file gives an empty object. A file that is not a JSON object, or
// not a regular file, or larger than gg::kMaxSmallJsonBytes or nested deeper than a flat file
// needs, is moved aside as <file>.bad-<time> (named on standard error as `what`) and gives an
// empty object.
nlohmann::json ReadObject(const std::filesystem::path& file, std::string_view what);
// False (with a line on standard error) when the file could not be written.
bool Write(const std::filesystem::path& file, const nlohmann::json& value);
bool Write(const std::filesystem::path& file, const nlohmann::ordered_json& value);
}  // namespace jsonfile

#pragma once
// The language the game speaks. English is the game's own text and the key of every catalogue
// (assets/lang/<code>.json: {"English text": "translation"}); a text a catalogue lacks is shown in
// English. Keys may hold {0}, {1}, ...: a composed text such as "Level 12" is then found through
// "Level {0}", its pieces kept as they are (numbers keep their short notation).
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace gg {

// A language the game has texts in.
struct LanguageInfo {
    const char* code;
    const char* name;  // in the language itself, as the settings panel shows it
};

// Responsible for the game's language: the ones known, the one the environment asks for, the one
// in use, and the game's English texts put into it.
class Lang {
public:
    static const std::vector<LanguageInfo>& Known();
    static bool IsKnown(std::string_view code);
    static std::string KnownList();  // "de, en, ..."

    // The language the environment asks for (LANGUAGE, then LC_ALL, then LANG): the first known
    // code among them, or empty.
    static std::string FromEnvironment();

    // Reads assets/lang/<code>.json from `langDir` ("en" needs no file). False, with the reason,
    // when the code is unknown or the file cannot be read; English stays then.
    static bool Use(std::string_view code, const std::filesystem::path& langDir, std::string* error = nullptr);
    static void UseCatalogue(std::string_view code, const nlohmann::json& catalogue);  // tests
    static const std::string& Code();

    // The text in the current language; the text itself when no entry covers it.
    static std::string Tr(std::string_view english);
    // `english` with {0}, {1}, ... replaced, after translating it.
    static std::string Format(std::string_view english, const std::vector<std::string>& args);

    // For translators and the checks: while noting, every text looked up that the language in use
    // does not cover is kept (for a composed text, the piece no entry covers). Begun again, the
    // list starts empty.
    static void NoteMissing(bool on);
    static const std::set<std::string>& Missing();
    // Digits, symbols and short notation ("12", "1.50k", "x2", "+3%", "4 / 9", a rank letter):
    // the same in every language.
    static bool NeedsNoTranslation(std::string_view text);
    // Whether Tr puts the text into the language in use (a language's own name, as the settings
    // show it, needs no entry); else the text or piece it lacks.
    static bool Covers(std::string_view english, std::string* lacking = nullptr);
};

}  // namespace gg

// Translated texts: exact and composed lookups, the fallback to English, the language the
// environment asks for, and the shipped catalogues against the English one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Lang.h"

using namespace gg;

namespace {

struct LangTest : ::testing::Test {
    void TearDown() override { Lang::UseCatalogue("en", nlohmann::json::object()); }
};

TEST_F(LangTest, LooksUpWholeAndComposedTexts) {
    Lang::UseCatalogue("de", {{"Battle!", "Kampf!"},
                              {"Tier {0}", "Rang {0}"},
                              {"Stage {0}  -  {1} s", "Stufe {0}  -  {1} s"},
                              {"{1} of {0}", "{0}: {1}"},
                              {"Sell {0}?", "{0} verkaufen?"},
                              {"Iron Sword", "Eisenschwert"},
                              {"{0}\nLuck {1}", "{0}\nGlück {1}"},
                              {"Mining: {0} s", "Abbau: {0} s"},
                              {"{0} {1} → {2}", "{0} {1} → {2}"},
                              {"{0} {1} → {2}, {3} {4} → {5}", "{0} {1} → {2}, {3} {4} → {5}"},
                              {"Fire", "Feuer"},
                              {"Physical", "Physisch"},
                              {"Blank", ""}});
    const std::pair<const char*, const char*> cases[] = {
        {"Battle!", "Kampf!"},
        {"Tier 12", "Rang 12"},
        {"Tier 1.5K", "Rang 1.5K"},             // numbers keep their short notation
        {"Stage 3  -  23.0 s", "Stufe 3  -  23.0 s"},
        {"2 of 7", "7: 2"},                     // pieces may change places
        {"Sell Iron Sword?", "Eisenschwert verkaufen?"},  // a piece that is itself a text is translated
        {"Mining: 3 s\nLuck 2", "Abbau: 3 s\nGlück 2"},       // and a piece that is itself composed
        {"Physical 7 → 8.75, Fire 3 → 4", "Physisch 7 → 8.75, Feuer 3 → 4"},  // the most particular pattern wins
        {"Tier ", "Tier "},                     // an empty piece is no match
        {"Not in the catalogue", "Not in the catalogue"},
        {"Blank", "Blank"},                     // an empty translation never blanks a label
    };
    for (auto [en, want] : cases) EXPECT_EQ(Lang::Tr(en), want) << en;
    EXPECT_EQ(Lang::Format("Tier {0}", {"4"}), "Rang 4");
    EXPECT_EQ(Lang::Format("Missing {0}", {"4"}), "Missing 4");
}

// What a translator is shown: texts with words in them that no entry covers, or the piece of a
// composed text that lacks one; numbers, signs and short notation need none.
TEST_F(LangTest, NotesTheTextsNoEntryCovers) {
    Lang::UseCatalogue("de", {{"Battle!", "Kampf!"}, {"Sell {0}?", "{0} verkaufen?"}, {"Iron Sword", "Eisenschwert"}});
    const std::pair<const char*, const char*> cases[] = {
        {"Battle!", ""},
        {"Sell Iron Sword?", ""},
        {"Sell Wolf Fang?", "Wolf Fang"},  // the piece, not the whole composed text
        {"Sell 12?", ""},
        {"Not enough money.", "Not enough money."},
        {"1.50k", ""}, {"12 / 30", ""}, {"x2", ""}, {"+3 %", ""}, {"23.0 s", ""}, {"S", ""}, {"II", ""},
        {"7 → 8.75", ""}, {"★★★", ""},
        {"HP", "HP"}, {"Lv.3", "Lv.3"}, {"攻撃", "攻撃"},
    };
    Lang::NoteMissing(true);
    for (auto [en, lacking] : cases) {
        std::string got;
        EXPECT_EQ(Lang::Covers(en, &got), *lacking == 0) << en;
        if (*lacking) {
            EXPECT_EQ(got, lacking) << en;
        }
        Lang::Tr(en);
    }
    EXPECT_EQ(Lang::Missing(), (std::set<std::string>{"Wolf Fang", "Not enough money.", "HP", "Lv.3", "攻撃"}));
    Lang::NoteMissing(true);
    EXPECT_TRUE(Lang::Missing().empty()) << "begun again, the list starts empty";
    Lang::NoteMissing(false);
}

TEST_F(LangTest, EnglishIsTheGamesOwnTextAndUnknownCodesAreRefused) {
    std::string error;
    EXPECT_TRUE(Lang::Use("de", GG_SOURCE_DIR "/assets/lang", &error)) << error;
    EXPECT_EQ(Lang::Code(), "de");
    EXPECT_NE(Lang::Tr("Battle!"), "Battle!");
    EXPECT_TRUE(Lang::Use("en", GG_SOURCE_DIR "/assets/lang"));
    EXPECT_EQ(Lang::Tr("Battle!"), "Battle!");
    EXPECT_FALSE(Lang::Use("xx", GG_SOURCE_DIR "/assets/lang", &error));
    EXPECT_NE(error.find("de, en, es, fr, ja"), std::string::npos) << error;
    EXPECT_EQ(Lang::Code(), "en");
}

TEST_F(LangTest, FollowsTheEnvironment) {
    struct Case {
        const char *language, *lcAll, *lang, *want;
    };
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "de", "de"},
        {"xx:de", nullptr, "en_GB.UTF-8", "de"},  // LANGUAGE is a list of preferences
        {nullptr, "en_US.UTF-8", "de_DE.UTF-8", "en"},  // LC_ALL wins over LANG
        {nullptr, "C", "de_DE.UTF-8", ""},         // C: the game's own English
        {nullptr, nullptr, "pt_BR.UTF-8", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    auto put = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
    for (const Case& c : cases) {
        put("LANGUAGE", c.language);
        put("LC_ALL", c.lcAll);
        put("LANG", c.lang);
        EXPECT_EQ(Lang::FromEnvironment(), c.want) << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
                                                   << (c.lang ? c.lang : "-");
    }
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LANG");
}

nlohmann::json ReadCatalogue(const std::string& code) {
    std::ifstream in(std::string(GG_SOURCE_DIR "/assets/lang/") + code + ".json");
    return nlohmann::json::parse(in, nullptr, false);
}

std::multiset<std::string> Placeholders(const std::string& s) {
    static const std::regex slot(R"(\{[0-9]\})");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), slot); it != std::sregex_iterator(); ++it) out.insert(it->str());
    return out;
}

// Every language has a file with the English keys, no more and no fewer, each with a
// translation that keeps the placeholders.
TEST_F(LangTest, EveryCatalogueHasTheEnglishKeys) {
    const nlohmann::json en = ReadCatalogue("en");
    ASSERT_TRUE(en.is_object() && !en.empty());
    for (const LanguageInfo& l : Lang::Known()) {
        const nlohmann::json cat = ReadCatalogue(l.code);
        ASSERT_TRUE(cat.is_object()) << l.code << ".json is not a JSON object";
        for (auto it = en.begin(); it != en.end(); ++it) EXPECT_TRUE(cat.contains(it.key())) << l.code << " lacks \"" << it.key() << "\"";
        for (auto it = cat.begin(); it != cat.end(); ++it) {
            EXPECT_TRUE(en.contains(it.key())) << l.code << " has \"" << it.key() << "\", which English lacks";
            ASSERT_TRUE(it.value().is_string()) << l.code << ": \"" << it.key() << "\"";
            const std::string to = it.value().get<std::string>();
            EXPECT_FALSE(to.empty()) << l.code << ": \"" << it.key() << "\"";
            EXPECT_EQ(Placeholders(to), Placeholders(it.key())) << l.code << ": \"" << it.key() << "\" -> \"" << to << "\"";
        }
    }
}

}  // namespace

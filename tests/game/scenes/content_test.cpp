/*
 * Feeds small JSON texts to ContentFile and checks both the values its entries return and the
 * messages it gathers. A bad field does not stop the reading: problems pile up in the file until
 * Finish throws them together as one ContentError. Each test therefore reads its fields first and
 * calls Finish last.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/Content.h"

namespace {

TEST(Content, EveryProblemNamesFileEntryAndFieldInOnePass) {
    ContentFile f("enemies.json", nlohmann::json::parse(R"({"enemies": [
        {"name": "slimeling", "hp": 10, "speed": 1.5},
        {"name": "ogre", "hp": "lots", "speed": 99, "colour": "green"},
        {"hp": 5}
    ]})"));
    // Reading the fields also tells the file which names are known. Nothing here asks for
    // "colour", which is why it is reported as unknown.
    for (auto& e : f.Entries("enemies")) {
        e.String("name");
        e.Int("hp", 1, 1000);
        e.Float("speed", 0, 10);
    }
    try {
        f.Finish();
        FAIL() << "problems must be reported";
    } catch (const ContentError& err) {
        std::string m = err.what();
        EXPECT_NE(m.find("enemies.json: enemies[1] (\"ogre\"), field \"hp\": expected a whole number"), std::string::npos) << m;
        EXPECT_NE(m.find("enemies.json: enemies[1] (\"ogre\"), field \"speed\": 99 is outside 0..10"), std::string::npos) << m;
        EXPECT_NE(m.find("enemies.json: enemies[1] (\"ogre\"), field \"colour\": unknown field"), std::string::npos) << m;
        // An entry without a name can only be identified by its index, so the message has no
        // quoted name after enemies[2].
        EXPECT_NE(m.find("enemies.json: enemies[2], field \"name\": missing"), std::string::npos) << m;
        EXPECT_NE(m.find("enemies.json: enemies[2], field \"speed\": missing"), std::string::npos) << m;
        EXPECT_EQ(m.find("slimeling"), std::string::npos) << "a good entry reports nothing";
    }
}

TEST(Content, OptionalFieldsAndChoices) {
    ContentFile f("x.json", nlohmann::json::parse(R"({"items": [{"kind": "Weapon"}, {"kind": "weapon", "level": 3}]})"));
    std::vector<int> levels;
    for (auto& e : f.Entries("items")) {
        e.OneOf("kind", {"Weapon", "Aura"});
        levels.push_back(e.IntOr("level", 1, 0, 10));
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 3}));
    // The choices are case-sensitive: "weapon" is not "Weapon". The level of that entry was still
    // read as 3, so the error waited for Finish.
    EXPECT_THROW(f.Finish(), ContentError);
}

// Numbers beyond what a field can hold are reported as they were written, never wrapped or as "inf".
TEST(Content, OutOfRangeNumbersAreReportedAsWritten) {
    struct Case {
        const char* value;
        bool whole;
        const char* says;
    } cases[] = {
        {"18446744073709551615", true, "18446744073709551615 is outside 0..100"},
        {"9223372036854775808", true, "9223372036854775808 is outside 0..100"},
        {"99999999999999999999", true, "1e+20 is outside 0..100"},
        {"-99999999999999999999", true, "-1e+20 is outside 0..100"},
        {"1e39", false, "1e+39 is too large for this field"},
        {"-1e39", false, "-1e+39 is too large for this field"},
        {"12.5", false, "12.5 is outside 0..10"},
    };
    for (const Case& c : cases) {
        ContentFile f("x.json", nlohmann::json::parse(std::string(R"({"items": [{"n": )") + c.value + "}]}"));
        for (auto& e : f.Entries("items")) {
            // A refused whole number comes back as the nearest bound: 18446744073709551615 gives
            // 100 and -99999999999999999999 gives 0. Wrapped into 64 signed bits, the first would
            // be -1 and end up at the wrong bound. For floats only the size is checked, which
            // rules out infinity.
            if (c.whole) EXPECT_EQ(e.Long("n", 0, 100), c.value[0] == '-' ? 0 : 100) << c.value;
            else EXPECT_LE(std::abs(e.Float("n", 0, 10)), 10.0f) << c.value;
        }
        try {
            f.Finish();
            ADD_FAILURE() << c.value << " must be refused";
        } catch (const ContentError& err) {
            const std::string m = err.what();
            EXPECT_NE(m.find(std::string("field \"n\": ") + c.says), std::string::npos) << m;
            EXPECT_EQ(m.find("inf"), std::string::npos) << m;
            EXPECT_EQ(m.find("-1 "), std::string::npos) << m;
        }
    }
}

}  // namespace

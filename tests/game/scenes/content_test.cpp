#include <gtest/gtest.h>

#include "scenes/Content.h"

namespace {

TEST(Content, EveryProblemNamesFileEntryAndFieldInOnePass) {
    ContentFile f("enemies.json", nlohmann::json::parse(R"({"enemies": [
        {"name": "slimeling", "hp": 10, "speed": 1.5},
        {"name": "ogre", "hp": "lots", "speed": 99, "colour": "green"},
        {"hp": 5}
    ]})"));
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
    EXPECT_THROW(f.Finish(), ContentError);
}

}  // namespace

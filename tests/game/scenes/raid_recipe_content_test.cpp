// Raid and recipe content that would make a game state nobody can get out of is refused at load,
// with the file, the entry and the field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/SceneManager.h"
#include "records/Records.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"
#include "tests/TempDir.h"
#include "tests/game/scenes/EditedContent.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each case breaks one rule in one content file and expects the load to fail with the given words.
// The text is searched for and not compared whole, so some cases give the full message and others
// only its telling part.
TEST(RaidAndRecipeContent, ValuesThatWouldStrandThePlayerAreRefused) {
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* says;
    } cases[] = {
        {"raids.json", [](json& d) { d["raids"][0]["boss"] = "Grunt"; }, "raids.json: raids[0], field \"boss\": is no larger than the ordinary enemies"},
        {"raids.json", [](json& d) { d["raids"][1]["boss"] = "Nobody"; }, "field \"boss\": names no enemy of enemies.json"},
        {"drops.json",
         [](json& d) {
             // Takes material 39 out of every enemy's drops, since a single remaining drop would
             // still make it obtainable. The lists are rebuilt because erasing from an array while
             // looping over it would invalidate the iteration.
             for (auto& e : d["enemies"]) {
                 json kept = json::array();
                 for (auto& x : e["drops"])
                     if (!(x["kind"] == "material" && x["id"] == 39)) kept.push_back(x);
                 e["drops"] = kept;
             }
         },
         "materials.json: material 39, field \"id\": Fortune Clover is neither dropped by an enemy"},
        {"raids.json", [](json& d) { d["raids"][2]["cost"]["amount"] = 0; }, "field \"amount\": 0 is outside 1..999"},
        {"raids.json", [](json& d) { d["raids"] = json::array(); }, "needs at least one raid"},
        {"enemies.json",
         [](json& d) {
             // Only this enemy is slowed, to 0.1, which is below the limit of 0.3 named in the
             // message.
             for (auto& e : d["enemies"])
                 if (e["name"] == "Goblin King") e["speed"] = 0.1;
         },
         "moves slower than 0.3 units a second"},
        {"recipes.json",
         [](json& d) {
             json kept = json::array();
             for (auto& r : d["recipes"])
                 if (r["tab"] != "bows") kept.push_back(r);
             d["recipes"] = kept;
         },
         "the bows tab has no recipe"},
        {"recipes.json",
         [](json& d) {
             json kept = json::array();
             // A recipe is dropped only when both parts match. A product of another kind with id
             // 21 stays, because its kind already makes the condition true.
             for (auto& r : d["recipes"])
                 if (r["product"]["id"] != 21 || r["product"]["kind"] != "material") kept.push_back(r);
             d["recipes"] = kept;
         },
         "material 21 is neither dropped nor crafted"},
        {"recipes.json", [](json& d) { d["recipes"][0]["product"] = {{"kind", "core"}, {"id", 1}}; }, "does not belong under the materials tab"},
        {"recipes.json", [](json& d) { d["recipes"][0]["product"]["id"] = 999; }, "names no material of the catalogue"},
        {"castle.json", [](json& d) { d["upgrades"][2]["material"] = 999; }, "upgrades[2], field \"material\": names no material of materials.json"},
    };
    // loadWith edits a fresh copy of the assets on each call, so the changes of one case do not
    // reach the next.
    for (const Case& c : cases) {
        const std::string error = loadWith(c.file, c.change);
        // Content that loads gives an empty error, in which the words cannot be found, so a
        // missing refusal fails here too.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.file << " should say: " << c.says << "\nit said: " << error;
    }
}

}  // namespace

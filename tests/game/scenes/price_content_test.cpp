// Nothing is had for nothing: content whose reinforcement, level-up or purchase would cost 0,
// or whose reinforcement would change nothing, is refused when the game scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/SceneManager.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"
#include "tests/TempDir.h"
#include "tests/game/scenes/EditedContent.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The entry of `list` named `name`.
json& named(json& list, const char* name) {
    for (auto& e : list)
        if (e["name"] == name) return e;
    throw std::logic_error(std::string("no entry ") + name);
}

TEST(PriceContent, AnythingBoughtForNothingOrChangingNothingIsRefused) {
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* says;
    } cases[] = {
        // A ring with only a critical chance: reinforcing grows no value and costs 0.
        {"equipment.json",
         [](json& d) {
             json& ring = named(d["equipment"], "Copper Ring");
             ring.erase("physical");
             ring.erase("magical");
         },
         "equipment.json: equipment[28] (\"Copper Ring\"), field \"physical\": reinforcing it from +0 would cost 0"},
        // Fire 2 rounds to 2 again at +1: the first attempt would be paid for nothing.
        {"equipment.json", [](json& d) { named(d["equipment"], "Ember Aura")["fire"] = 2; },
         "(\"Ember Aura\"), field \"physical\": reinforcing it from +0 would change nothing"},
        // An attack so small that its price rounds to 0.
        {"equipment.json", [](json& d) { named(d["equipment"], "Wooden Sword")["physical"] = 0.001; },
         "(\"Wooden Sword\"), field \"physical\": reinforcing it from +0 would cost 0"},
        {"cores.json",
         [](json& d) {
             json& core = named(d["cores"], "Glow Core");
             for (const char* k : {"light", "str", "int", "dex", "luk"}) core.erase(k);
         },
         "cores.json: cores[3] (\"Glow Core\"), field \"str\": reinforcing it from +0 would cost 0"},
        {"cores.json",
         [](json& d) {
             json& core = named(d["cores"], "Shade Core");
             for (const char* k : {"str", "int", "dex", "luk"}) core.erase(k);
             core["dark"] = 1;
         },
         "(\"Shade Core\"), field \"str\": reinforcing it from +0 would change nothing"},
        {"skills.json", [](json& d) { d["skills"][2]["price"] = 0; }, "skills.json: skills[2] (\"Mana Amplify\"), field \"price\": 0 is outside 1.."},
        {"recipes.json", [](json& d) { d["recipes"][0]["needs"] = json::array(); },
         "recipes.json: recipes[0], field \"needs\": a recipe needs at least one material"},
        {"recipes.json", [](json& d) { d["recipes"][1]["needs"][0]["amount"] = 0; }, "recipes[1].needs[0], field \"amount\": 0 is outside 1..999"},
    };
    for (const Case& c : cases) {
        const std::string error = loadWith(c.file, c.change);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.file << " should say: " << c.says << "\nit said: " << error;
    }
    EXPECT_EQ(loadWith("equipment.json", [](json&) {}), "") << "the game's own content passes";
}

}  // namespace

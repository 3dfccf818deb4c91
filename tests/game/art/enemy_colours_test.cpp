// Enemies and bosses as the game scene shows them: an enemy named for a colour is drawn in it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/GateOfEnemy.h"
#include "battle/StageCurrent.h"
#include "platform/core/Graphics.h"
#include "records/Holders.h"
#include "tests/game/GameScene.h"

using namespace gg;

namespace {

struct Shade {
    float r = 0, g = 0, b = 0;
    float luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

// The solid pixels of a walk frame as shown, times the renderer's tint.
std::vector<Shade> shown(const GameObject& enemy) {
    const auto* sr = enemy.GetComponent<SpriteRenderer>();
    std::vector<Shade> out;
    if (!sr || !sr->sprite || !sr->sprite->image) return out;
    for (const Rgba& p : sr->sprite->image->Pixels())
        if (p.a >= 200) out.push_back({float(p.r) / 255 * sr->color.r, float(p.g) / 255 * sr->color.g, float(p.b) / 255 * sr->color.b});
    return out;
}

struct EnemyColours : gametest::GameScene {
    // Every enemy a battle or a raid can send, by its template's name.
    std::vector<GameObject*> templates() {
        std::vector<GameObject*> out;
        for (auto& g : find("StageCurrent")->GetComponent<StageCurrent>()->GateOfSlimes)
            if (GameObject* e = g->GetComponent<GateOfEnemy>()->Enemy.get()) out.push_back(e);
        for (auto& b : find("BossMonsterDB")->GetComponent<BossDB>()->Bosses)
            if (b) out.push_back(b.get());
        return out;
    }
};

TEST_F(EnemyColours, AnEnemyNamedForAColourIsDrawnInIt) {
    auto red = [](Shade s) { return s.r > 1.6f * s.g && s.r > 1.6f * s.b; };
    auto icy = [](Shade s) { return s.b > 1.15f * s.r && s.b >= s.g && s.luma() > 0.35f; };  // not a dark outline
    auto green = [](Shade s) { return s.g > 1.15f * s.r && s.g > 1.15f * s.b; };
    auto dark = [](Shade s) { return s.luma() < 0.35f; };
    struct Case {
        const char* name;
        const char* colour;
        std::function<bool(Shade)> looks;
    };
    const Case cases[] = {
        {"Red Dragon", "red", red},       {"Crimson Wyrm", "crimson", red}, {"Frost Dragon", "icy blue", icy},
        {"Frost Wyrm", "icy blue", icy},  {"Shadow Dragon", "dark", dark},  {"Goblin King", "goblin green", green},
    };
    const std::vector<GameObject*> all = templates();
    for (const Case& c : cases) {
        GameObject* e = nullptr;
        for (GameObject* t : all)
            if (t->name.find(c.name) != std::string::npos) e = t;
        ASSERT_NE(e, nullptr) << c.name;
        const std::vector<Shade> pixels = shown(*e);
        ASSERT_FALSE(pixels.empty()) << c.name;
        int in = 0;
        for (const Shade& p : pixels) in += c.looks(p);
        // Outlines, eyes, bellies, crowns, capes and shields take their share: a quarter of the
        // picture in the colour is what a glance sees.
        EXPECT_GT(float(in) / float(pixels.size()), 0.25f) << c.name << " should look " << c.colour << " (" << in << " of " << pixels.size() << ")";
    }
}

}  // namespace

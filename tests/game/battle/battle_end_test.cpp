// Battles in the game scene as the game loads it: every battle can end, and how it ends.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "battle/ButtonStartBattle.h"
#include "battle/EnemyBehaviours.h"
#include "battle/GateOfEnemy.h"
#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"
#include "platform/physics/Physics.h"
#include "records/Records.h"
#include "scenes/BattleBuilder.h"
#include "scenes/Content.h"
#include "autoplay/PlayerInput.h"
#include "scenes/PresentationBuilder.h"
#include "tests/game/GameScene.h"
#include "tests/TempDir.h"

using namespace gg;

namespace {

struct BattleEnds : gametest::GameScene {};

TEST_F(BattleEnds, NoEnemyOfAnyGateWalksPastTheCastle) {
    frames(1);
    GameObject* castle = find("GateWayMain");
    GameObject* parent = find("EnemyParent");
    const float cx = castle->position().x;
    struct Placed { Ref<GameObject> enemy; float startX; std::string name; };
    std::vector<Placed> placed;
    // Enough copies of each gate's enemy that its random attack distances span their range; one
    // more stands behind the castle, where it may be pushed.
    for (auto& g : find("StageCurrent")->GetComponent<StageCurrent>()->GateOfSlimes) {
        GameObject* tpl = g->GetComponent<GateOfEnemy>()->Enemy.get();
        for (int i = 0; i <= 20; ++i) {
            float x = i < 20 ? cx + 2.6f : cx - 2.0f;
            GameObject* e = scene->Instantiate(*tpl, {x, -3.2f, 0}, 0, parent);
            e->SetPosition(Vec3{x, -3.2f, 0});
            e->SetActive(true);
            placed.push_back({e, x, tpl->name});
        }
    }
    seconds(3);
    for (auto& p : placed) {
        ASSERT_TRUE(p.enemy) << p.name;
        auto* mv = p.enemy->GetComponent<EnemyMovement>();
        EXPECT_GE(mv->SpecificPoint, EnemyMovement::MinAttackDistance) << p.name;
        EXPECT_TRUE(mv->SwitchMovement) << p.name << " from " << p.startX - cx << " stands and attacks";
        EXPECT_GE(p.enemy->position().x, std::min(p.startX, cx + EnemyMovement::MinAttackDistance) - 0.1f)
            << p.name << " from " << p.startX - cx << " kept walking left";
    }
}

TEST(BattleContent, ContentCannotShiftAnAttackDistanceBelowTheLeast) {
    // The real assets, with one walker given a random shift that could take it to -0.8.
    const testdir::TempDir tmp{"gg-bad-distance"};
    const std::filesystem::path dir = tmp / "assets";
    std::filesystem::copy(std::filesystem::path(GG_SOURCE_DIR) / "assets", dir, std::filesystem::copy_options::recursive);
    nlohmann::json doc;
    std::ifstream(dir / "enemies.json") >> doc;
    doc["enemies"][0]["distance"] = 2.2;
    doc["enemies"][0]["random_pos"] = true;
    std::ofstream(dir / "enemies.json") << doc.dump(2);
    GamePaths::assets = dir;
    Scene scene;
    PhysicsWorld::Install(scene);
    try {
        BuildPresentation(scene);
        BuildBattleField(scene);
        ADD_FAILURE() << "a distance the shift can take below the least must not load";
    } catch (const ContentError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("enemies.json: enemies[0] (\"Grunt\"), field \"distance\""), std::string::npos) << m;
        EXPECT_NE(m.find("make it at least 3.5 or turn random_pos off"), std::string::npos) << m;
    }
}

TEST_F(BattleEnds, ALethalHitIsNotHealedByTheSameFramesRegeneration) {
    startBattle();
    auto* castle = find("GateWayMain")->GetComponent<GateWayHP>();
    ASSERT_GT(castle->GateWayRege, 0.2f);
    // A strike from an animation hook comes after this frame's refresh and defeat check; the
    // regeneration tick follows it in the same frame.
    castle->GateWayHPNow = 3.8f;
    castle->DamagedByMonMagic(4 + castle->GateWayRIS);
    EXPECT_EQ(castle->GateWayHPNow, 0);
    castle->RegenTick();
    EXPECT_EQ(castle->GateWayHPNow, 0) << "no regeneration at 0 HP";
    frames(1);
    EXPECT_FALSE(StageCurrent::IsItFighting);
    EXPECT_TRUE(TransFormStageDefeat::SwitchDefeat);
}

TEST_F(BattleEnds, EnemiesStillDueWhenABattleIsGivenUpNeverReachTheNext) {
    startBattle();
    auto* castle = find("GateWayMain")->GetComponent<GateWayHP>();
    castle->GateWayStat[0] = 1000;  // the next battle must last its full time
    seconds(1);
    ASSERT_TRUE(giveUp());
    seconds(1.7f);
    ASSERT_TRUE(ButtonStartBattle::Clickable);
    const int first = StageCurrent::MaximumAmountOfMonster;

    if (GameObject* card = find("ResultsCard")) tap(card);  // the card has the screen until put away
    ASSERT_TRUE(tap(find("ButtonBattle")));
    seconds(1.6f);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    GameObject* parent = find("EnemyParent");
    std::set<GameObject*> seen;
    for (int i = 0; i < 60 * 23 && StageCurrent::IsItFighting; ++i) {
        frames(1);
        for (int k = 0; k < parent->childCount(); ++k) seen.insert(parent->child(k));
    }
    EXPECT_EQ(first, 10);
    EXPECT_EQ(int(seen.size()), StageCurrent::MaximumAmountOfMonster) << "only the battle's own enemies";
}

}  // namespace

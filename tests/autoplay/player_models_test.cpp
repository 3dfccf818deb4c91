// The autoplayer's kinds of player in the real game scene, each from a new game: a seed gives
// the same play every time, and the novice's rough aim misses where the expert hits.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/EnemyBehaviours.h"
#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"
#include "items/Inventories.h"
#include "platform/core/Graphics.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "aids/Prefs.h"
#include "aids/StallHint.h"
#include "records/Records.h"
#include "autoplay/Autoplay.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeState.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;
using auto_moves::PlayerKind;

namespace {

struct Played {
    std::vector<std::string> lines;
    std::string save;  // the save file's bytes after the run
};

// N battles of a new game as `kind` plays them, with a first-time player's settings.
Played play(PlayerKind kind, std::uint64_t seed, int battles, std::function<void(gg::Scene&)> everyFrame = nullptr) {
    const testdir::TempDir dir{"gg-player-models"};
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    GamePaths::dataDir = dir.path;
    Prefs::UseMemory();
    gg::Random::SetBaseSeed(seed);
    RegisterScenes();
    Played run;
    Autoplayer::Install(battles, [&](const std::string& line) { run.lines.push_back(line); }, kind);
    gg::SceneManager::LoadNow(kGameScene);
    gg::HeadlessHost host;
    host.afterFrame = [&](gg::Scene& s, long) {
        if (everyFrame) everyFrame(s);
        return Autoplayer::finished;
    };
    host.Run(60L * 60 * 3 * battles);
    gg::SceneManager::current()->ApplicationQuit();
    gg::SceneManager::Unload();
    gg::SceneManager::onBuilt = nullptr;
    gg::Random::SetBaseSeed(std::nullopt);
    std::ifstream in(GamePaths::SaveFile(), std::ios::binary);
    run.save.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

const char* nameOf(PlayerKind k) { return k == PlayerKind::Novice ? "novice" : k == PlayerKind::Casual ? "casual" : "expert"; }

TEST(PlayerModels, EachPlaysTheSameForTheSameSeed) {
    for (PlayerKind kind : {PlayerKind::Novice, PlayerKind::Casual, PlayerKind::Expert}) {
        SCOPED_TRACE(nameOf(kind));
        const Played a = play(kind, 11, 2), b = play(kind, 11, 2);
        ASSERT_EQ(a.lines.size(), 2u);
        EXPECT_EQ(a.lines, b.lines);
        EXPECT_FALSE(a.save.empty());
        EXPECT_TRUE(a.save == b.save) << "the saves differ";
    }
}

// A first battle with one enemy in it, held still where it first comes into view, never dying,
// and a castle that never falls, until the autoplayer gives the battle up: how many of its
// throws hit the enemy. A throw is a frame in which charged slimes go uncharged; it hit when
// the enemy lost HP before the next throw.
struct OneTarget {
    const gg::GameObject* target = nullptr;
    gg::Vec3 at{};
    float lastHp = 0;
    int throws = 0, hits = 0;
    bool hitSinceThrow = false, standing = false;
    std::set<const gg::GameObject*> charged;

    void watch(gg::Scene& s) {
        if (!StageCurrent::IsItFighting) return;
        if (gg::GameObject* castle = s.Find("GateWayMain"))
            if (auto* hp = castle->GetComponent<GateWayHP>(); hp && hp->GateWayHPNow > 0) hp->GateWayHPNow = hp->GateWayHpMax;
        // The first enemy walks on until it is well in view, then stands; the others keep away.
        bool seen = false;
        for (EnemyState* e : s.FindAll<EnemyState>()) {
            gg::GameObject* o = e->object();
            if (!e->enemystate || o->destroyed() || !o->activeInHierarchy()) continue;
            if (!target) target = o, lastHp = e->enemystate->EnemyHP;
            if (o != target) {
                o->SetPosition({100, o->position().y, o->position().z});  // out of view and out of reach
                continue;
            }
            seen = true;
            if (!standing && gg::ScreenPointOf(*o).x < gg::View::width * 0.7f) standing = true, at = o->position();
            if (standing) o->SetPosition(at);
            if (e->enemystate->EnemyNowHP < lastHp) hitSinceThrow = true;
            e->enemystate->EnemyNowHP = lastHp = e->enemystate->EnemyHP;
        }
        if (!seen) target = nullptr, standing = false;
        int fired = 0;
        for (SlimeState* st : s.FindAll<SlimeState>())
            if (st->slimeState && st->slimeState->SlimePlaceIndex != -1) fired += charged.count(st->object()) && !st->slimeState->AttackReady;
        charged.clear();
        for (SlimeState* st : s.FindAll<SlimeState>())
            if (st->slimeState && st->slimeState->SlimePlaceIndex != -1 && st->slimeState->AttackReady) charged.insert(st->object());
        if (fired && standing) {
            if (throws > 0) hits += hitSinceThrow;
            ++throws;
            hitSinceThrow = false;
        }
    }
    double rate() const { return throws > 1 ? double(hits) / (throws - 1) : 0; }
};

TEST(PlayerModels, TheNovicesAimMissesAnEnemyThatTheExpertsHits) {
    OneTarget expert, novice;
    play(PlayerKind::Expert, 3, 1, [&](gg::Scene& s) { expert.watch(s); });
    play(PlayerKind::Novice, 3, 1, [&](gg::Scene& s) { novice.watch(s); });
    std::printf("throws that hit: expert %d of %d, novice %d of %d\n", expert.hits, expert.throws - 1, novice.hits, novice.throws - 1);
    ASSERT_GT(expert.throws, 10);
    ASSERT_GT(novice.throws, 10);
    EXPECT_GT(expert.rate(), 0.9);
    EXPECT_LT(novice.rate(), 0.7);
}

// The same standing enemy with a stalled battle's hint on show the whole battle: the novice reads
// it and steers the dotted arc onto the enemy, and hits far more often than by its rough eye.
TEST(PlayerModels, WhileAStalledBattlesHintShowsTheNoviceSteersTheArcOntoTheEnemy) {
    OneTarget rough, byTheArc;
    play(PlayerKind::Novice, 3, 1, [&](gg::Scene& s) { rough.watch(s); });
    play(PlayerKind::Novice, 3, 1, [&](gg::Scene& s) {
        if (gg::GameObject* watch = s.Find("StallWatch")) {
            auto* hint = watch->GetComponent<StallHint>();
            hint->SetEnabled(false);
            hint->Bar->SetActive(StageCurrent::IsItFighting);
        }
        byTheArc.watch(s);
    });
    std::printf("throws that hit: by eye %d of %d, by the arc %d of %d\n", rough.hits, rough.throws - 1, byTheArc.hits, byTheArc.throws - 1);
    ASSERT_GT(byTheArc.throws, 10);
    EXPECT_GT(byTheArc.rate(), 0.8);
    EXPECT_GT(byTheArc.rate(), rough.rate() + 0.15);
}

// A newcomer who follows the hints, reacts slowly and aims roughly still wins the first battle:
// the first stage waits for a late first shot.
TEST(PlayerModels, ANovicesFirstBattleFromANewGameIsWon) {
    for (std::uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        const Played p = play(PlayerKind::Novice, seed, 1);
        ASSERT_EQ(p.lines.size(), 1u);
        EXPECT_EQ(p.lines[0].rfind("battle 1: stage 1 won in ", 0), 0u) << p.lines[0];
    }
}

// A newcomer who loses reads the results card: told to level up, it spends its coins on slime
// levels, not on one cheapest purchase; told to raise the castle, it does with the materials it
// holds. Only the novice takes the card's advice so; the other players keep their own habits.
TEST(PlayerModels, AfterADefeatTheNoviceSpendsAsTheResultsCardSays) {
    bool defeated = false;
    std::string tip;
    int castleLevel = 0;
    const Played p = play(PlayerKind::Novice, 2, 2, [&](gg::Scene& s) {
        auto* castle = s.Find("GateWayMain")->GetComponent<GateWayHP>();
        // The first battle falls once the novice has fired a while; money and castle materials
        // wait for its break.
        if (!defeated && StageCurrent::IsItFighting && StageCurrent::NowTime > 12) {
            PlayerInfor::Money = 20000;
            auto* mats = s.Find("MaterialInventory")->GetComponent<MaterialInventory>();
            Material m = *s.Find("DatabaseMT")->GetComponent<MaterialInventory>()->materials[1];
            m.Amount = 1;
            mats->AddMaterialAmount(m);
            castle->GateWayHPNow = castle->GateWayHpMax / 2;  // enemies at the castle first
            defeated = true;
        } else if (defeated && StageCurrent::IsItFighting && castle->GateWayHPNow > 0) {
            castle->GateWayHPNow = 0;
        }
        if (gg::GameObject* card = s.Find("ResultsCard"); card && tip.empty())
            for (const char* name : {"Tip", "Tip2"}) tip += gg::GameObject::FindBelow(card, name)->GetComponent<gg::Text>()->text + "\n";
        castleLevel = castle->GateWayStat[0];
    });
    ASSERT_EQ(p.lines.size(), 2u);
    ASSERT_NE(p.lines[0].find("stage 1 lost"), std::string::npos) << p.lines[0];
    ASSERT_NE(tip.find("level up your slimes"), std::string::npos) << tip;
    ASSERT_NE(tip.find("raise the castle"), std::string::npos) << tip;
    const auto at = p.lines[1].find("bought ");
    ASSERT_NE(at, std::string::npos) << p.lines[1];
    EXPECT_GE(std::stoi(p.lines[1].substr(at + 7)), 3) << "not one cheapest purchase: " << p.lines[1];
    EXPECT_EQ(p.lines[1].find("reinforcement"), std::string::npos) << "levels, as the card says: " << p.lines[1];
    EXPECT_EQ(castleLevel, 2) << "the castle's HP raised with the material it held";
}

}  // namespace

// The whole game as a player meets it: a new game, its first battle played through pointer
// events by the autoplayer, progress saved on quit and picked up by the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <memory>
#include <functional>

#include "battle/ButtonStartBattle.h"
#include "battle/EnemyBehaviours.h"
#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"
#include "items/Inventories.h"
#include "platform/ads/LocalRewardedVideo.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "records/Records.h"
#include "autoplay/Autoplay.h"
#include "scenes/PresentationBuilder.h"
#include "scenes/Scenes.h"
#include "skills/SkillDatabase.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"
#include "tests/TempDir.h"

namespace {

std::vector<std::string> playBattles(int n, std::function<void(gg::Scene&)> everyFrame = nullptr) {
    std::vector<std::string> lines;
    Autoplayer::Install(n, [&](const std::string& line) { lines.push_back(line); });
    gg::SceneManager::LoadNow(kGameScene);
    gg::HeadlessHost host;
    host.afterFrame = [&](gg::Scene& s, long) {
        if (everyFrame) everyFrame(s);
        return Autoplayer::finished;
    };
    host.Run(60L * 60 * 3 * n);  // never more than three minutes a battle
    gg::SceneManager::current()->ApplicationQuit();
    gg::SceneManager::Unload();
    gg::SceneManager::onBuilt = nullptr;
    return lines;
}

// A run of its own: the game's assets, an empty data directory (kept while the result lives), a
// fixed seed.
[[nodiscard]] std::unique_ptr<testdir::TempDir> freshRun(const std::string& dir, std::uint64_t seed) {
    auto tmp = std::make_unique<testdir::TempDir>(dir);
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    GamePaths::dataDir = tmp->path;
    gg::Random::SetBaseSeed(seed);
    RegisterScenes();
    return tmp;
}

TEST(WholeGame, ANewGameWinsItsFirstBattleAndTheNextRunContinues) {
    const auto dir = freshRun("gg-whole-game", 1);

    std::vector<std::string> first = playBattles(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].rfind("battle 1: stage 1 won in ", 0), 0u) << first[0];
    EXPECT_TRUE(std::filesystem::exists(GamePaths::SaveFile())) << "saved on quit";

    std::vector<std::string> second = playBattles(1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].rfind("battle 1: stage 2 ", 0), 0u) << "continues from the saved stage: " << second[0];
    EXPECT_GT(PlayerInfor::Money, 0);
    gg::Random::SetBaseSeed(std::nullopt);
}

// Enemies that cannot be hurt and a castle that always holds: the battle would never end, so the
// autoplayer gives it up with the give-up button after two minutes and says so.
TEST(WholeGame, ABattleThatCannotEndIsGivenUp) {
    const auto dir = freshRun("gg-give-up", 2);

    float longest = 0;  // the battle's own clock
    std::vector<std::string> lines = playBattles(1, [&](gg::Scene& s) {
        longest = std::max(longest, StageCurrent::NowTime);
        for (EnemyState* e : s.FindAll<EnemyState>())
            if (e->enemystate) e->enemystate->EnemyNowHP = e->enemystate->EnemyHP;
        if (gg::GameObject* castle = s.Find("GateWayMain"))
            if (auto* hp = castle->GetComponent<GateWayHP>(); hp && hp->GateWayHPNow > 0) hp->GateWayHPNow = hp->GateWayHpMax;
    });
    ASSERT_EQ(lines.size(), 1u) << "the run ends";
    double took = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "battle 1: stage 1 gave up in %lf s", &took), 1) << lines[0];
    // Given up on time: never past the limit, by the battle's clock or the line.
    EXPECT_LE(longest, Autoplayer::kGiveUpAfter);
    EXPECT_GT(longest, Autoplayer::kGiveUpAfter - 1);
    EXPECT_LE(took, Autoplayer::kGiveUpAfter) << lines[0];
    EXPECT_GT(took, Autoplayer::kGiveUpAfter - 1) << lines[0];
    EXPECT_EQ(PlayerInfor::Stage, 1);
    EXPECT_TRUE(ButtonStartBattle::Clickable);
    gg::Random::SetBaseSeed(std::nullopt);
}

// With the local advertising service on the run's clock, the autoplayer watches a video before
// each battle and spends the diamonds on cores in the shop, through taps, and says so.
TEST(WholeGame, AdvertsPayForCoresFromTheShop) {
    gg::Advertising::Install(std::make_unique<gg::LocalRewardedVideo>());
    const auto dir = freshRun("gg-adverts-shop", 1);

    // Cores held at the end, in the inventory or turned into slimes beside the two starters.
    int coresAtEnd = 0;
    std::set<std::string> heldNames;
    std::vector<std::string> lines = playBattles(4, [&](gg::Scene& s) {
        coresAtEnd = 0;
        heldNames.clear();
        if (gg::GameObject* inv = s.Find("CoreInventory"))
            if (auto* cores = inv->GetComponent<CoreInventory>())
                for (int i = 0; i < cores->ReturnLength(); ++i)
                    if (cores->ReturnIndexCore(i)->coreID != 0) {
                        ++coresAtEnd;
                        heldNames.insert(cores->ReturnIndexCore(i)->coreName);
                    }
        if (gg::GameObject* parent = s.Find("SlimeParent")) {
            coresAtEnd += std::max(0, parent->childCount() - 2);
            for (int i = 0; i < parent->childCount(); ++i)
                if (auto* st = parent->child(i)->GetComponent<SlimeState>(); st && st->slimeState && st->slimeState->UsedCore)
                    heldNames.insert(st->slimeState->UsedCore->coreName);
        }
    });
    gg::Advertising::Install(nullptr);
    gg::Random::SetBaseSeed(std::nullopt);
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& l : lines) EXPECT_NE(l.find("advert watched for 10 diamonds"), std::string::npos) << l;
    // Which core the autoplayer picks follows what its slimes lack; any of the shop's is fine.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(lines[2], m, std::regex("bought (\\w+ Core) for 30 diamonds"))) << "three videos pay for a core: " << lines[2];
    EXPECT_EQ(PlayerInfor::Diamond, 10) << "40 earned, 30 spent";
    EXPECT_TRUE(heldNames.count(m[1].str())) << m[1].str() << " is held";
    EXPECT_GE(coresAtEnd, 1) << "the bought one beside the starters' (battles may drop more)";
}

// With money to spend before its first battle the autoplayer levels its slimes up, buys skill
// levels and reinforces the worn weapons, but never to level 5 and beyond, where it could fail.
TEST(WholeGame, MoneyBuysGrowthThroughThePanels) {
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    const testdir::TempDir dir{"gg-whole-game-growth"};
    GamePaths::dataDir = dir.path;
    gg::Random::SetBaseSeed(1);
    RegisterScenes();
    std::vector<int> startWeapon, weapon, level;
    int learned = 0;
    std::vector<std::string> lines = playBattles(1, [&](gg::Scene& s) {
        gg::GameObject* parent = s.Find("SlimeParent");
        if (!parent) return;
        weapon.clear();
        level.clear();
        for (int i = 0; i < parent->childCount(); ++i) {
            const Slime& r = *parent->child(i)->GetComponent<SlimeState>()->slimeState;
            weapon.push_back(r.Weapon->EqLevel);
            level.push_back(r.Level);
        }
        if (startWeapon.empty()) {
            startWeapon = weapon;
            PlayerInfor::Money = 2'000'000;
        }
        learned = 0;
        if (auto* db = s.Find("SelectedSkill") ? s.Find("SelectedSkill")->GetComponent<SkillDatabase>() : nullptr)
            for (Skill* k : db->SkillDB) learned += k->SkillLevel > 0;
    });
    gg::Random::SetBaseSeed(std::nullopt);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("slime levels"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("skill levels"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("weapon reinforcement"), std::string::npos) << lines[0];
    EXPECT_GE(learned, 5) << "the skills that act in battle";
    ASSERT_EQ(weapon.size(), startWeapon.size());
    for (size_t i = 0; i < weapon.size(); ++i) {
        EXPECT_GT(level[i], 1) << "slime " << i << " grew";
        // Reinforced while it cannot fail: from below 5 up to 5 at most; from 5 on, never.
        if (startWeapon[i] < 5) {
            EXPECT_GT(weapon[i], startWeapon[i]) << i;
            EXPECT_LE(weapon[i], 5) << i;
        } else {
            EXPECT_EQ(weapon[i], startWeapon[i]) << i;
        }
    }
}

// A slime the autoplayer cannot open between battles (one away at work, here one kept out of
// the field) keeps its purchases for later; the others still grow.
TEST(WholeGame, ASlimeOutOfReachDoesNotStopTheOthersGrowing) {
    const auto dir = freshRun("gg-growth-out-of-reach", 1);
    int otherLevel = 0;
    bool set = false;
    std::vector<std::string> lines = playBattles(1, [&](gg::Scene& s) {
        gg::GameObject* parent = s.Find("SlimeParent");
        if (!parent || parent->childCount() < 2) return;
        if (!set) {
            set = true;
            PlayerInfor::Money = 2'000'000;
            parent->child(0)->SetActive(false);
        }
        otherLevel = parent->child(1)->GetComponent<SlimeState>()->slimeState->Level;
    });
    gg::Random::SetBaseSeed(std::nullopt);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(otherLevel, 1) << lines[0];
}

// Between battles the autoplayer looks after its items through the inventory screen: it puts
// the best weapon it holds on a slime and sells the materials it has no use for.
TEST(WholeGame, TheBestWeaponIsWornAndUselessMaterialsSold) {
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    const testdir::TempDir dir{"gg-autoplay-items"};
    GamePaths::dataDir = dir.path;
    gg::Random::SetBaseSeed(1);
    RegisterScenes();

    constexpr int kKnightSword = 7, kJunk = 16;  // a strong sword; a material nothing needs
    bool stocked = false;
    int worn = -1, junkLeft = -1;
    std::int64_t moneyBefore = 0;
    std::vector<std::string> lines = playBattles(1, [&](gg::Scene& s) {
        auto* eqs = s.Find("EquipmentInventory")->GetComponent<EquipmentInventory>();
        auto* mats = s.Find("MaterialInventory")->GetComponent<MaterialInventory>();
        if (!stocked) {
            stocked = true;
            eqs->AddEq(*s.Find("DatabaseEQ")->GetComponent<EquipmentInventory>()->ReturnIndexEquipment(kKnightSword));
            Material junk = *s.Find("DatabaseMT")->GetComponent<MaterialInventory>()->ReturnIndexMaterial(kJunk);
            junk.Amount = 30;
            mats->AddMaterialAmount(junk);
            moneyBefore = PlayerInfor::Money;
        }
        worn = s.Find("SlimeParent")->child(0)->GetComponent<SlimeState>()->slimeState->Weapon->EquipmentID;
        junkLeft = mats->HowManyItems(kJunk);
    });
    gg::Random::SetBaseSeed(std::nullopt);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(worn, kKnightSword);
    EXPECT_EQ(junkLeft, 0);
    EXPECT_GT(PlayerInfor::Money, moneyBefore);
    EXPECT_NE(lines[0].find(", items "), std::string::npos) << lines[0];
}

}  // namespace

namespace {

// With tokens to spare the autoplayer works its way up the raid list: after three stages won in
// a row it challenges the first boss, and once that boss is beaten it saves up for the next.
TEST(WholeGame, BeatenBossesLeadToTheNextRaid) {
    const auto dir = freshRun("gg-autoplay-raids", 1);
    constexpr int kTokenC = 40;
    bool stocked = false;
    std::vector<std::string> lines = playBattles(8, [&](gg::Scene& s) {
        if (stocked) return;
        stocked = true;
        Material token = *s.Find("DatabaseMT")->GetComponent<MaterialInventory>()->ReturnIndexMaterial(kTokenC);
        token.Amount = 4;  // the first raid's one and the second's three
        s.Find("MaterialInventory")->GetComponent<MaterialInventory>()->AddMaterialAmount(token);
    });
    gg::Random::SetBaseSeed(std::nullopt);
    ASSERT_EQ(lines.size(), 8u);
    auto first = [&](const std::string& what) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    auto raid1 = first(": raid 1 won");
    ASSERT_NE(raid1, lines.end()) << "the first boss is challenged and beaten";
    EXPECT_EQ(std::distance(lines.begin(), raid1), 3) << "after three stages won: " << *raid1;
    auto raid2 = first(": raid 2 ");
    ASSERT_NE(raid2, lines.end()) << "then the second";
    EXPECT_GT(raid2, raid1);
    EXPECT_EQ(first(": raid 3 "), lines.end()) << "no token for the third";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("work +0") == std::string::npos; }))
        << "the mine pays";
}

}  // namespace

// Every slime away in the mine and none on the castle, as after a run without diamonds for new
// slimes: the start would be refused for ever, so the autoplayer fetches one from the mine.
TEST(WholeGame, WithEverySlimeAtWorkOneIsFetchedFromTheMineToStart) {
    const auto dir = freshRun("gg-all-at-work", 1);
    bool sent = false;
    std::vector<std::string> lines = playBattles(1, [&](gg::Scene& s) {
        gg::GameObject* parent = s.Find("SlimeParent");
        if (sent || !parent || parent->childCount() == 0) return;
        sent = true;
        for (int i = 0; i < parent->childCount(); ++i) {
            gg::GameObject* slime = parent->child(i);
            slime->GetComponent<SlimeWork>()->WorkIndex = 1;
            slime->SetPosition({ViewCentreX(1), slime->position().y, slime->position().z});
        }
    });
    gg::Random::SetBaseSeed(std::nullopt);
    ASSERT_TRUE(sent);
    ASSERT_EQ(lines.size(), 1u) << "the battle began and ended";
    EXPECT_EQ(lines[0].rfind("battle 1: stage 1 ", 0), 0u) << lines[0];
}

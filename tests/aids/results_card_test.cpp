// The results card in the game scene as the game builds it: what it says must be what the battle
// did, also for the coins and items that land after it has appeared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aids/BattleResults.h"
#include "aids/LifetimeStats.h"
#include "battle/DropsAndCoins.h"
#include "battle/EnemyBehaviours.h"
#include "battle/GateWayHP.h"
#include "items/Inventories.h"
#include "platform/core/Graphics.h"
#include "records/Records.h"
#include "tests/game/GameScene.h"

using namespace gg;

namespace {

struct ResultsCard : gametest::GameScene {
    BattleReport* report() { return find("BattleReport")->GetComponent<BattleReport>(); }
    std::string lines() { return below(find("ResultsCard"), "Lines")->GetComponent<Text>()->text; }
    GameObject* coinsInField() { return find("CoinsInField"); }
    int coinsLying() {
        int n = 0;
        for (int i = 0; i < coinsInField()->childCount(); ++i) n += coinsInField()->child(i)->activeSelf();
        return n;
    }
    // Defeats the first enemy to come and waits until it has spilled all its coins.
    void defeatOneEnemyAndLeaveItsCoins() {
        GameObject* parent = find("EnemyParent");
        for (int i = 0; i < 60 * 23 && parent->childCount() == 0; ++i) frames(1);
        ASSERT_GT(parent->childCount(), 0);
        Ref<GameObject> enemy = parent->child(0);
        enemy->GetComponent<EnemyState>()->enemystate->EnemyNowHP = 0;
        for (int i = 0; i < 60 * 10 && enemy; ++i) frames(1);
        ASSERT_FALSE(enemy) << "the enemy spilled its coins and went";
        ASSERT_GT(coinsLying(), 0);
    }
};

TEST_F(ResultsCard, CoinsThatLandAfterTheCardShowsAreCountedOnIt) {
    startBattle();
    const std::int64_t money = PlayerInfor::Money;
    defeatOneEnemyAndLeaveItsCoins();
    ASSERT_EQ(PlayerInfor::Money, money) << "nobody tapped the coins yet";
    ASSERT_TRUE(giveUp());
    for (int i = 0; i < 60 * 3 && !report()->cardShown(); ++i) frames(1);
    ASSERT_TRUE(report()->cardShown());
    ASSERT_GT(coinsLying(), 0) << "the coins are still in the field when the card shows";

    seconds(5.5);  // they collect themselves and fly to the money icon
    ASSERT_EQ(coinsLying(), 0);
    const std::int64_t earned = PlayerInfor::Money - money;
    ASSERT_GT(earned, 0);
    ASSERT_TRUE(report()->cardShown());
    EXPECT_EQ(report()->last().coins, earned);
    EXPECT_NE(lines().find("Coins: +" + std::to_string(earned) + " "), std::string::npos) << lines();
}

// Giving up sets the castle's HP to 0 and the castle is repaired as the battle closes: the card
// gives the battle's figure and says the castle is repaired, as its bar shows.
TEST_F(ResultsCard, AfterAGiveUpTheCardAndTheCastleBarAgree) {
    startBattle();
    auto* castle = find("GateWayMain")->GetComponent<GateWayHP>();
    seconds(2);
    ASSERT_TRUE(giveUp());
    for (int i = 0; i < 60 * 3 && !report()->cardShown(); ++i) frames(1);
    ASSERT_TRUE(report()->cardShown());
    const std::string max = std::to_string(int(castle->GateWayHpMax));
    EXPECT_EQ(castle->Text->GetComponent<Text>()->text, max + "/" + max) << "the bar: repaired";
    EXPECT_TRUE(report()->last().gaveUp);
    EXPECT_EQ(report()->last().castleHp, 0) << "giving up let the castle fall";
    EXPECT_NE(lines().find("Castle HP left: 0 / " + max), std::string::npos) << lines();
    EXPECT_EQ(below(find("ResultsCard"), "Repaired")->GetComponent<Text>()->text, "Repaired for the next battle: " + max + " / " + max);
}

// A win that left the castle whole says nothing under its figures: the card closes up around
// them, and opens again for a card that has a repair line and a tip.
TEST_F(ResultsCard, ACardWithNothingUnderItsFiguresHasNoBlankBand) {
    GameObject* card = nullptr;  // found once it shows
    auto text = [&](const char* name) { return below(card, name)->GetComponent<Text>(); };
    // The gap between the figures' box and the closing line, and whether that line is on the card.
    auto gap = [&] {
        const Rect lines = text("Lines")->WorldRect(), close = text("Close")->WorldRect();
        return lines.y - (close.y + close.h);
    };
    auto closeOnCard = [&] {
        const Rect frame = card->GetComponent<Graphic>()->WorldRect(), close = text("Close")->WorldRect();
        return close.y >= frame.y && close.y + close.h <= frame.y + frame.h;
    };
    auto waitForCard = [&] {
        for (int i = 0; i < 60 * 60 && !report()->cardShown(); ++i) {
            // Every enemy falls as it comes: a win that leaves the castle whole.
            if (GameObject* parent = find("EnemyParent"))
                for (int k = 0; k < parent->childCount(); ++k)
                    if (auto* e = parent->child(k)->GetComponent<EnemyState>()) e->enemystate->EnemyNowHP = 0;
            frames(1);
        }
        card = find("ResultsCard");
        return report()->cardShown() && card;
    };

    startBattle();
    ASSERT_TRUE(waitForCard());
    ASSERT_TRUE(report()->last().victory);
    ASSERT_EQ(report()->last().castleHp, report()->last().castleHpMax);
    EXPECT_EQ(text("Repaired")->text, "");
    EXPECT_EQ(text("Tip")->text, "");
    const float height = card->GetComponent<Graphic>()->WorldRect().h;
    EXPECT_LT(gap(), 0.1f * height) << "no blank band above the closing line";
    EXPECT_TRUE(closeOnCard());
    const float bareHeight = height;

    report()->Close();
    startBattle();
    seconds(2);
    ASSERT_TRUE(giveUp());
    for (int i = 0; i < 60 * 3 && !report()->cardShown(); ++i) frames(1);
    ASSERT_TRUE(report()->cardShown());
    ASSERT_NE(text("Tip")->text, "");
    EXPECT_GT(card->GetComponent<Graphic>()->WorldRect().h, bareHeight) << "room again for the repair line and the tip";
    EXPECT_GT(gap(), text("Tip")->WorldRect().h) << "the tip fits between the figures and the closing line";
    EXPECT_TRUE(closeOnCard());
}

// After a defeat the card says what matters most for the player as they stand: coins that
// would buy a level-up, or a core and a material for a new slime, come first after the first
// defeat, before how to fire; after later defeats how to fire comes first. Every tip shown has
// its own band on the card, between the figures and the closing line, none over another.
TEST_F(ResultsCard, TheTipsSayFirstWhatMattersMostForThePlayer) {
    auto coreAndMaterial = [&](bool held) {
        auto* cores = find("CoreInventory")->GetComponent<CoreInventory>();
        auto* materials = find("MaterialInventory")->GetComponent<MaterialInventory>();
        for (auto& c : cores->cores) c->coreID = 0;
        for (auto& m : materials->materials) m->materialID = 0;
        if (!held) return;
        cores->cores[0]->coreID = 1;
        materials->materials[0]->materialID = 1;
        materials->materials[0]->Amount = 1;
    };
    const struct Case {
        const char* what;
        std::int64_t defeatsBefore;
        bool rich, coreAndMaterial;
        std::vector<std::string> tips;
    } cases[] = {
        {"a first defeat, coins for a level-up", 0, true, false, {BattleReport::kTipLevelUp, BattleReport::kTipFire}},
        {"a first defeat, a core and a material", 0, false, true, {BattleReport::kTipCreate, BattleReport::kTipFire}},
        {"a later defeat, coins for a level-up", 3, true, true, {BattleReport::kTipFire, BattleReport::kTipLevelUp}},
        {"a first defeat, nothing to spend", 0, false, false, {BattleReport::kTipFire}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reload();
        frames(2);  // the save is read
        LifetimeStats::UseMemory();
        LifetimeStats::Add(LifetimeStats::Stat::Defeats, c.defeatsBefore);
        coreAndMaterial(c.coreAndMaterial);
        PlayerInfor::Money = c.rich ? 1000000 : 0;
        startBattle();
        seconds(2);
        ASSERT_TRUE(giveUp());
        for (int i = 0; i < 60 * 3 && !report()->cardShown(); ++i) frames(1);
        ASSERT_TRUE(report()->cardShown());
        EXPECT_EQ(report()->last().tips, c.tips);

        GameObject* card = find("ResultsCard");
        const Rect frame = card->GetComponent<Graphic>()->WorldRect();
        std::vector<Rect> bands;
        for (const char* name : {"Lines", "Repaired", "Tip", "Tip2", "Close"}) {
            auto* t = below(card, name)->GetComponent<Text>();
            if (t->text.empty()) continue;
            const Rect r = t->WorldRect();
            EXPECT_TRUE(r.y >= frame.y && r.y + r.h <= frame.y + frame.h) << name << " lies on the card";
            if (!bands.empty()) {
                EXPECT_LE(r.y + r.h, bands.back().y + 0.01f) << name << " lies below the one before it";
            }
            bands.push_back(r);
        }
        EXPECT_EQ(bands.size(), 3 + c.tips.size()) << "each tip in a band of its own";
        EXPECT_EQ(below(card, "Tip")->GetComponent<Text>()->text, c.tips[0]);
    }
}

}  // namespace

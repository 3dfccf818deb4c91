// The slime status panel and levelling up, in the real game scene, driven by taps.
#include <gtest/gtest.h>

#include <cmath>

#include "economy/MoneyUnitControl.h"
#include "items/ItemRefactorizing.h"
#include "platform/util/Format.h"
#include "platform/util/Rounding.h"
#include "presentation/InventoryPanel.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeStatus.h"
#include "tests/game/GameWorld.h"

using namespace gg;

namespace {

// Opens the status panel by taps and reads it back through child positions, so the tests see what
// a player would see and not just the record.
struct StatusPanel : game_test::GameWorld {
    GameObject* slime = nullptr;
    GameObject* panel = nullptr;
    GameObject* content = nullptr;

    void SetUp() override {
        GameWorld::SetUp();
        slime = scene.Find("SlimeParent")->child(0);
        panel = ui("SlimeStatusUI");
        ASSERT_NE(panel, nullptr);
        content = panel->child(0)->child(0)->child(0);
    }
    // Without an argument it means the fixture's first slime. The record is looked up on each
    // call.
    Slime& rec(GameObject* s = nullptr) { return *(s ? s : slime)->GetComponent<SlimeState>()->slimeState; }
    void open(GameObject* s = nullptr) {
        tap(s ? s : slime);
        seconds(0.6);  // the slime menu rises
        tap(ui("ButtonSlimeStatus"));
        seconds(0.6);
    }
    // Positions in the content: 3 is the rank, 4 the level, 5 to 9 the statistics, 10 to 13 the
    // elements, 14 the weapon, 16 the aura, 17 the core and 18 a group of four attributes.
    std::string field(int i) { return text(content->child(i)); }
    GameObject* levelUp() { return panel->child(2); }
    // Child 0 of the button holds the price, or the words for the top level. Children 1 and 2 are
    // hidden once that level is reached.
    std::string price() { return text(levelUp()->child(0)); }
    std::string overHead(GameObject* s) { return text(s->child(SlimeChildren::LevelLabel)->child(0)); }
    void levelUpTap() {
        tap(levelUp());
        frames(1);
    }
};

TEST_F(StatusPanel, ShowsEveryValueOfTheSelectedSlime) {
    Slime& s = rec();
    // Changed before the panel opens, so the slot has to show S and +3 from the live record.
    s.Weapon->EquipmentRank = "S";
    s.Weapon->EqLevel = 3;
    open();
    ASSERT_TRUE(panel->activeInHierarchy());
    EXPECT_TRUE(ButtonSwitch::Swit) << "the inventory opens beside it";
    const auto general = [](float v) { return FormatGeneral(v); };
    EXPECT_EQ(content->child(2)->GetComponent<UIImage>()->sprite, s.SlimeSprite);
    EXPECT_EQ(field(3), s.SlimeRank);
    EXPECT_EQ(field(4), std::to_string(s.Level));
    EXPECT_EQ(field(5), general(s.PhysicalATK));
    EXPECT_EQ(field(6), general(s.MagicalATK));
    EXPECT_EQ(field(7), general(s.MovementSpeed));
    EXPECT_EQ(field(8), CriticalPercent(s.CriticalPoint));
    EXPECT_EQ(field(9), general(s.MiningAbility));
    const float elements[4] = {s.Fire, s.Ice, s.Light, s.Dark};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(field(10 + i), general(elements[i])) << i;
    const float attributes[4] = {s.STR, s.INT, s.DEX, s.LUK};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(text(content->child(18)->child(i)), general(attributes[i])) << i;

    // Worn items with rank and level; an empty slot shows no picture, no rank and +0.
    GameObject* weapon = content->child(14);
    EXPECT_EQ(weapon->child(0)->GetComponent<UIImage>()->sprite, s.Weapon->EquipmentImage);
    EXPECT_EQ(text(weapon->child(1)), "S");
    EXPECT_EQ(text(weapon->child(2)), "+3");
    GameObject* aura = content->child(16);
    // The checks on an empty slot mean something only while this slime wears no aura.
    ASSERT_EQ(s.Aura->EquipmentID, 0);
    EXPECT_EQ(aura->child(0)->GetComponent<UIImage>()->sprite, nullptr);
    // An image without a sprite would still be drawn as a plain square, so the slot is made fully
    // transparent.
    EXPECT_EQ(aura->child(0)->GetComponent<UIImage>()->color.a, 0) << "no blank square for an empty slot";
    EXPECT_EQ(text(aura->child(1)), "");
    EXPECT_EQ(text(aura->child(2)), "+0");
    GameObject* core = content->child(17);
    EXPECT_EQ(core->child(0)->GetComponent<UIImage>()->sprite, s.UsedCore->itemImage);
    EXPECT_EQ(text(core->child(2)), "+" + std::to_string(s.UsedCore->coreLevel));

    // Rank letters take their rank's colour; anything else keeps the colour it has.
    auto* status = panel->GetComponent<SlimeStatus>();
    EXPECT_EQ(weapon->child(1)->GetComponent<Text>()->color, status->S);
    // Q is no known rank, so the letter keeps the colour S gave it one step earlier.
    s.Weapon->EquipmentRank = "Q";
    frames(1);
    EXPECT_EQ(weapon->child(1)->GetComponent<Text>()->color, status->S);
    s.SlimeRank = "B";
    frames(1);
    EXPECT_EQ(content->child(1)->GetComponent<Text>()->color, status->B) << "the rank caption";
    EXPECT_EQ(content->child(3)->GetComponent<Text>()->color, status->B);
}

// 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to the even 12 and
// 37.5 up to the even 38. The other rows round to the nearest percent, such as 99.6 to 100.
TEST_F(StatusPanel, CriticalChanceIsAWholePercentHalvesToEven) {
    struct Case {
        float chance;
        const char* shown;
    } cases[] = {{0.125f, "12%"}, {0.375f, "38%"}, {0.0f, "0%"}, {0.004f, "0%"}, {0.996f, "100%"}, {1.0f, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(CriticalPercent(c.chance), c.shown) << c.chance;
}

// The three purses are one coin short, exact, and 250 over. A purchase must leave just the extra,
// a refusal must leave the whole sum.
TEST_F(StatusPanel, LevelUpSpendsThePriceAndTheSlimeGrowsNextFrame) {
    struct Case {
        std::int64_t extra;  // money beyond the price
        bool levels;
    } cases[] = {{-1, false}, {0, true}, {250, true}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        rec().Level = 4;  // the starter core's attributes round up from level 5
        // The price follows the level only once a frame has run, so it is read after this one.
        frames(1);
        const std::int64_t cost = rec().PriceToLevelUP;
        const float atk = rec().PhysicalATK + rec().MagicalATK;
        PlayerInfor::Money = cost + c.extra;
        seconds(game_test::kMessagesGone);  // earlier messages and sounds are over
        levelUpTap();
        EXPECT_EQ(rec().Level, c.levels ? 5 : 4);
        EXPECT_EQ(PlayerInfor::Money, c.levels ? c.extra : cost + c.extra) << "exact money leaves 0";
        EXPECT_EQ(messages(), c.levels ? "" : "Not enough money.|");
        // The confirm sound belongs to a successful purchase alone. A refusal speaks through its
        // message.
        EXPECT_EQ(playing(game_test::kConfirmSound) > 0, c.levels);
        frames(1);
        EXPECT_EQ(field(4), c.levels ? "5" : "4");
        EXPECT_EQ(overHead(slime), c.levels ? "LV 5" : "LV 4");
        if (c.levels) {
            EXPECT_GT(rec().PhysicalATK + rec().MagicalATK, atk) << "statistics rise";
            // The price is 1.1 to the power of the level, times the rank's number, times 3480,
            // rounded once at the end. At level 5 the factor for the level is about 1.61.
            EXPECT_EQ(rec().PriceToLevelUP, RoundToLong(std::pow(1.1, 5) * ItemRefactorizing::RankToNumber(rec().SlimeRank) * 3480.0));
        }
    }
}

// Rank B counts as 3. Level 1 costs 1.1 * 3 * 3480 = 11484, so a million leaves 988516. Level 2
// costs 1.21 * 3 * 3480 = 12632.4, which rounds to 12632.
TEST_F(StatusPanel, ARankBSlimesPriceFromLevelOneGrowsByATenth) {
    rec().SlimeRank = "B";
    rec().Level = 1;
    open();
    EXPECT_EQ(rec().PriceToLevelUP, RoundToLong(1.1 * 3 * 3480.0));
    EXPECT_EQ(price(), MoneyUnitControl::FormatNumber(RoundToLong(1.1 * 3 * 3480.0)));
    PlayerInfor::Money = 1'000'000;
    levelUpTap();
    frames(1);
    EXPECT_EQ(PlayerInfor::Money, 1'000'000 - RoundToLong(1.1 * 3 * 3480.0));
    EXPECT_EQ(rec().PriceToLevelUP, RoundToLong(1.1 * 1.1 * 3 * 3480.0));
    EXPECT_EQ(price(), MoneyUnitControl::FormatNumber(rec().PriceToLevelUP));
}

TEST_F(StatusPanel, TheTopLevelShowsMaxLevelAndDisablesTheButton) {
    // One level below the top, so that a single purchase reaches it and both states of the button
    // are seen.
    rec().Level = maxValueController::MaxSlimeLevel - 1;
    open();
    EXPECT_EQ(price(), MoneyUnitControl::FormatNumber(rec().PriceToLevelUP));
    EXPECT_TRUE(levelUp()->child(1)->activeSelf());
    EXPECT_TRUE(levelUp()->child(2)->activeSelf());
    // The fullest purse, so that money is not what stops the second tap.
    PlayerInfor::Money = maxValueController::MaxMoney;
    levelUpTap();
    frames(1);
    EXPECT_EQ(rec().Level, 250);
    EXPECT_EQ(price(), "Max Level");
    EXPECT_FALSE(levelUp()->child(1)->activeSelf());
    EXPECT_FALSE(levelUp()->child(2)->activeSelf());
    EXPECT_FALSE(levelUp()->GetComponent<Button>()->interactable);
    const std::int64_t money = PlayerInfor::Money;
    // The button is disabled now, so the tap must neither raise the level nor take money.
    levelUpTap();
    EXPECT_EQ(rec().Level, 250);
    EXPECT_EQ(PlayerInfor::Money, money);
}

TEST_F(StatusPanel, DeselectingClosesItWithTheLastValuesWhileItSlides) {
    GameObject* other = scene.Find("SlimeParent")->child(1);
    // Different levels let the panel show whose values it holds.
    rec().Level = 7;
    rec(other).Level = 3;
    open();
    ASSERT_EQ(field(4), "7");
    // Close on the slime, its own label gives way to the panel and the others keep their size on screen.
    auto labelText = [](GameObject* s) { return s->child(SlimeChildren::LevelLabel)->child(0)->GetComponent<Text>(); };
    auto labelScale = [](GameObject* s) { return s->child(SlimeChildren::LevelLabel)->localScale().x; };
    EXPECT_FALSE(labelText(slime)->enabled());
    EXPECT_TRUE(labelText(other)->enabled());
    // Labels shrink as the camera comes closer: at a fifth of the view size the scale is 0.022 / 5
    // = 0.0044, which looks the same on the screen.
    EXPECT_NEAR(labelScale(other), 0.022f / 5, 1e-6) << "the camera is five times closer";
    tap(ui("ButtonCancel"));  // back: the selection is dropped
    EXPECT_FALSE(MoveStatusUI::SwitchStatusUI);
    frames(2);
    ASSERT_TRUE(panel->activeSelf()) << "still sliding away";
    EXPECT_EQ(field(4), "7");
    // The panel keeps the last slime's record after the selection is gone. Without it the values
    // would vanish while the panel is still visible.
    EXPECT_EQ(panel->GetComponent<SlimeStatus>()->SOS.get(), &rec());
    seconds(1);
    EXPECT_FALSE(panel->activeSelf()) << "gone once it is back at its hidden place";
    EXPECT_TRUE(labelText(slime)->enabled());
    EXPECT_NEAR(labelScale(slime), 0.022f, 1e-6);

    // The next slime's values replace them; its label reads its own level.
    open(other);
    EXPECT_EQ(field(4), "3");
    EXPECT_EQ(overHead(other), "LV 3");
    EXPECT_EQ(overHead(slime), "LV 7");
}

// The panel's own close control must clear both switches, because opening the status panel opened
// the inventory as well. Each panel is switched off only after it has slid away.
TEST_F(StatusPanel, TheCloseControlClosesTheInventoryToo) {
    open();
    ASSERT_TRUE(ButtonSwitch::Swit);
    tap(panel->child(1));
    EXPECT_FALSE(MoveStatusUI::SwitchStatusUI);
    EXPECT_FALSE(ButtonSwitch::Swit);
    seconds(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(ui("InventoryUI")->activeSelf());
}

}  // namespace

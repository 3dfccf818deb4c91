// Buying skill levels in the real game scene: the skill list, the upgrade pop-up and the
// purchase, driven by taps.
#include <gtest/gtest.h>

#include "battle/ButtonStartBattle.h"
#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"
#include "economy/MoneyUnitControl.h"
#include "presentation/CameraControl.h"
#include "skills/SkillDatabase.h"
#include "skills/SkillUpgrade.h"
#include "slimes/SlimeSelection.h"
#include "tests/game/GameWorld.h"

using namespace gg;

namespace {

// The values index SkillDB, the children of Rows and the number in the SkillButton names alike, so
// their order must match the order in which the game lists the skills.
enum SkillIndex { kMulti, kRepair, kMana, kStrength, kShield, kFocus, kHaste };

// Reaches the widgets by child position, so a reordered row or pop-up breaks these helpers. In the
// pop-up, 3 to 7 are name, level, next level, price and description, and 12 is the confirm
// control.
struct SkillShop : game_test::GameWorld {
    SkillDatabase* db = nullptr;

    void SetUp() override {
        GameWorld::SetUp();
        db = scene.Find("SelectedSkill")->GetComponent<SkillDatabase>();
    }
    Skill& skill(int i) const { return *db->SkillDB[size_t(i)]; }
    GameObject* list() { return ui("SkillUI"); }
    GameObject* popup() { return ui("SKillUpgradeUI"); }
    GameObject* row(int i) { return ui("Rows")->child(i); }
    Button* badge(int i) { return row(i)->child(3)->GetComponent<Button>(); }
    // The label sits two levels below the badge, in the badge's second child.
    std::string badgeText(int i) { return text(row(i)->child(3)->child(1)->child(0)); }
    std::string pop(int child) { return text(popup()->child(child)); }
    bool popShown(int child) { return popup()->child(child)->activeSelf(); }

    void openList() {
        tap(ui("ButtonSkills"));
        seconds(0.5);
    }
    // The list stays open beside the pop-up, so a test can go on to tap another row.
    void openPopup(int i) {
        openList();
        tap(row(i));
        seconds(0.5);
    }
    // One frame is enough for level and money. Tests that read the badge or the battle bar run
    // more frames first.
    void buy() {
        tap(popup()->child(12));
        frames(1);
    }
};

TEST_F(SkillShop, TheListShowsEveryLevelAndARowOpensItsSkillInThePopup) {
    // A level unlike the others shows that each badge reads its own skill. It is set before the
    // list opens, so the frames run there bring price and description up to date.
    skill(kMana).SkillLevel = 7;
    openList();
    ASSERT_TRUE(list()->activeInHierarchy());
    for (int i = 0; i < SkillDatabase::kSkillCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(row(i)->child(1)), skill(i).SkillName);
        const Color line = row(i)->child(2)->GetComponent<Text>()->color;
        EXPECT_LT(line.r + line.g + line.b, 1.5f) << "the summary is dark on the cream row";
        EXPECT_EQ(badgeText(i), "LV " + std::to_string(skill(i).SkillLevel));
        EXPECT_EQ(badge(i)->interactable, skill(i).SkillLevel != 0) << "an unlearned skill's badge is greyed";
    }

    tap(row(kMana));
    seconds(0.5);
    ASSERT_TRUE(popup()->activeInHierarchy());
    EXPECT_TRUE(SKillUpgradeUI::SkillUpgradeSwit);
    EXPECT_EQ(popup()->child(2)->child(0)->GetComponent<UIImage>()->sprite, skill(kMana).SkillImage);
    EXPECT_EQ(pop(3), skill(kMana).SkillName);
    EXPECT_EQ(pop(4), "7");
    EXPECT_EQ(pop(5), "8") << "the next level";
    EXPECT_EQ(pop(6), MoneyUnitControl::FormatNumber(skill(kMana).Price));
    EXPECT_EQ(pop(7), skill(kMana).Description);
    // These belong to a skill that can still be bought; 13 and 14 replace them at the last level.
    for (int c : {8, 9, 12}) EXPECT_TRUE(popShown(c)) << c;
    for (int c : {13, 14}) EXPECT_FALSE(popShown(c)) << c;

    // Another row shows its own skill; the veil around the list closes both.
    tap(row(kRepair));
    EXPECT_EQ(pop(3), skill(kRepair).SkillName);
    tap(ui("Veil"));
    seconds(0.5);
    EXPECT_FALSE(list()->activeInHierarchy());
    EXPECT_FALSE(popup()->activeInHierarchy());
}

TEST_F(SkillShop, MoneyMustExceedThePrice) {
    struct Case {
        std::int64_t extra;  // money above the price
        bool bought;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {5000, true}};
    openPopup(kStrength);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        // A purchase in the previous round left level 4. The frame lets Price follow the reset
        // level before it is read.
        skill(kStrength).SkillLevel = 3;
        frames(1);
        // Copied because Price follows the level and may differ once the purchase has gone
        // through.
        const std::int64_t price = skill(kStrength).Price;
        ASSERT_GT(price, 0);
        PlayerInfor::Money = price + c.extra;
        seconds(game_test::kMessagesGone);  // earlier messages and sounds are over
        buy();
        EXPECT_EQ(skill(kStrength).SkillLevel, c.bought ? 4 : 3);
        // A purchase takes exactly the price: price + 5000 leaves 5000. A refusal leaves the whole
        // sum, such as price - 1.
        EXPECT_EQ(PlayerInfor::Money, c.bought ? c.extra : price + c.extra);
        EXPECT_EQ(messages(), c.bought ? "" : "Not enough money|");
        EXPECT_EQ(playing(game_test::kConfirmSound) > 0, c.bought) << "the confirm sound plays for a purchase only";
    }
}

TEST_F(SkillShop, LevelOneUnlocksTheSkillOnTheBattleBar) {
    ASSERT_EQ(skill(kRepair).SkillLevel, 0);
    openPopup(kRepair);
    // Any amount above the price would do; the exact price would be refused.
    PlayerInfor::Money = skill(kRepair).Price + 10;
    buy();
    frames(1);
    EXPECT_EQ(skill(kRepair).SkillLevel, 1);
    EXPECT_TRUE(badge(kRepair)->interactable);
    EXPECT_EQ(badgeText(kRepair), "LV 1");

    // In the battle the bought skill is ready and spends the castle's MP.
    StageCurrent::IsItFighting = true;
    // The bar needs frames to notice the battle before its button is active.
    frames(2);
    GameObject* button = ui("SkillButton" + std::to_string(kRepair));
    ASSERT_TRUE(button->activeInHierarchy());
    EXPECT_FALSE(button->FindChild("Lock")->activeSelf());
    auto* castle = scene.Find("GateWayMain")->GetComponent<GateWayHP>();
    castle->GateWayMPNow = 100;
    button->GetComponent<Button>()->Click();
    // No frame runs between the click and these checks, so neither regeneration nor the countdown
    // has changed the values.
    EXPECT_FLOAT_EQ(castle->GateWayMPNow, 100.0f - float(skill(kRepair).ManaConsumption));
    EXPECT_FLOAT_EQ(skill(kRepair).CoolDownNow, skill(kRepair).CoolDown);
}

TEST_F(SkillShop, TheLastLevelShowsMaxAndPutsThePurchaseOutOfReach) {
    // One purchase short of the limit: 49 becomes 50.
    skill(kFocus).SkillLevel = maxValueController::MaxSkillLevel - 1;
    openPopup(kFocus);
    PlayerInfor::Money = maxValueController::MaxMoney;
    ASSERT_TRUE(reachable(popup()->child(12)));
    buy();
    frames(1);
    EXPECT_EQ(skill(kFocus).SkillLevel, 50);
    EXPECT_EQ(badgeText(kFocus), "Max");
    for (int c : {8, 9, 12}) EXPECT_FALSE(popShown(c)) << c;
    for (int c : {13, 14}) EXPECT_TRUE(popShown(c)) << c;
    // Level, next level and price are emptied rather than hidden, while the name stays.
    for (int c : {4, 5, 6}) EXPECT_EQ(pop(c), "") << c;
    EXPECT_EQ(pop(3), skill(kFocus).SkillName);
    // Read after the successful purchase, so the comparison below covers only the second attempt.
    const std::int64_t money = PlayerInfor::Money;
    EXPECT_FALSE(play::TapObject(scene, *popup()->child(12))) << "no confirm control to tap";
    frames(1);
    EXPECT_EQ(skill(kFocus).SkillLevel, 50);
    EXPECT_EQ(PlayerInfor::Money, money);
}

TEST_F(SkillShop, TheListIsOfferedOnTheHomeFieldOnlyAndABattleClosesIt) {
    GameObject* opener = ui("ButtonSkills");
    EXPECT_TRUE(reachable(opener));
    // Selected slime: the slime menu has the bottom row.
    tap(scene.Find("SlimeParent")->child(0));
    frames(1);
    EXPECT_FALSE(opener->activeInHierarchy());
    // Ends the selection by hand, without the slime menu's own way back, so that only the camera
    // position decides the next check.
    scene.Find("SC")->GetComponent<SlimeSelection>()->SelectedSlime = nullptr;
    SlimeSelection::NowClickable = true;
    CameraController::CameraPosition = 2;
    frames(1);
    EXPECT_FALSE(opener->activeInHierarchy()) << "the battle view has its own controls there";
    CameraController::CameraPosition = 0;
    frames(1);

    openPopup(kMulti);
    ASSERT_TRUE(list()->activeInHierarchy());
    // Set directly, without starting a battle: this flag alone must close both panels.
    ButtonStartBattle::Clickable = false;  // a battle is starting
    // The switches fall first; the wait gives the panels time to become inactive as well.
    seconds(1);
    EXPECT_FALSE(SkillUI::SkillUISwit);
    EXPECT_FALSE(SKillUpgradeUI::SkillUpgradeSwit);
    EXPECT_FALSE(list()->activeInHierarchy());
    EXPECT_FALSE(popup()->activeInHierarchy());
}

}  // namespace

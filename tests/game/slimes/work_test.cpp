/*
 * Follows a slime through its job in the running game scene: walk to the mine, dig, carry the bag
 * to the cart, get paid, start again. WorkIndex decides whether it works at all, WorkTimeNow
 * counts the digging up to ten seconds, and WorkDone marks the full bag until delivery clears
 * both. Tests mostly place the slime and write these values directly, then let time pass and look
 * at position, money and the visible parts. The last two go through the work panel, where a tap
 * assigns the selected slime to the mine.
 */
#include <cmath>

#include "../GameScene.h"
#include "platform/core/Animator.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"

using namespace gg;

namespace {

struct Work : gametest::GameScene {
    GameObject* slime = nullptr;
    Slime* rec = nullptr;
    SlimeWork* work = nullptr;
    Rigidbody2D* body = nullptr;
    float mineX = 0, cartX = 0;

    void SetUp() override {
        GameScene::SetUp();
        frames(2);
        slime = find("SlimeParent")->child(0);
        // A raw pointer into the record that SlimeState owns, valid only while the component keeps
        // that same record.
        rec = slime->GetComponent<SlimeState>()->slimeState.get();
        work = slime->GetComponent<SlimeWork>();
        body = slime->GetComponent<Rigidbody2D>();
        mineX = find("W1")->position().x;
        cartX = find("PN")->position().x;
    }
    // Velocity is cleared along with the move, so no earlier walking carries the slime away from
    // the chosen spot.
    void standAt(float x) {
        slime->SetPosition({x, -3.5f, 10});
        body->SetVelocity({0, 0});
    }
    // Sets the selection directly, without the tap and the slime menu.
    void select() { find("SC")->GetComponent<SlimeSelection>()->SelectedSlime = slime; }
    GameObject* payTexts() const { return find("PN")->child(0); }
};

TEST_F(Work, ASlimeMinesTenSecondsCarriesTheBagToTheCartAndIsPaid) {
    standAt(mineX + 6);
    work->WorkIndex = 1;
    const auto before = PlayerInfor::Money;
    seconds(3);
    EXPECT_LT(slime->position().x, mineX + 6) << "walks left to the mine";
    EXPECT_FALSE(slime->child(SlimeChildren::Bags)->child(1)->activeSelf());
    EXPECT_TRUE(slime->child(SlimeChildren::Bags)->child(0)->activeSelf()) << "the empty bag shows on the way";
    EXPECT_FALSE(slime->child(SlimeChildren::Bow)->child(0)->activeSelf()) << "no bow at work";

    // The walk has no fixed length in seconds, so the test polls every 0.1 s and gives up after
    // 20.
    double t = 0;
    while (rec->WorkTimeNow == 0 && t < 20) seconds(0.1), t += 0.1;
    ASSERT_GT(rec->WorkTimeNow, 0) << "reached the mine and digs";
    EXPECT_LT(std::abs(slime->position().x - mineX), 1.0f);
    seconds(2);
    EXPECT_TRUE(slime->child(SlimeChildren::Gauges)->child(1)->activeSelf()) << "the work gauge shows while mining";
    auto* fill = slime->child(SlimeChildren::Gauges)->child(1)->child(1)->GetComponent<UIImage>();
    // The gauge shows the share of the ten seconds: about 2 s of digging fills about 0.2 of it.
    EXPECT_NEAR(fill->fillAmount, rec->WorkTimeNow / 10, 0.01f);

    // Together with the 2 s above this exceeds ten seconds, so the bag is full and the slime is on
    // its way.
    seconds(9);
    EXPECT_TRUE(rec->WorkDone);
    EXPECT_TRUE(slime->child(SlimeChildren::Bags)->child(1)->activeSelf()) << "a full bag on the way back";
    t = 0;
    while (PlayerInfor::Money == before && t < 30) seconds(0.1), t += 0.1;
    // The pay contains a random draw, so the test asks only for a gain and then expects the text
    // to name that same sum.
    const auto paid = PlayerInfor::Money - before;
    ASSERT_GT(paid, 0) << "delivered at the cart";
    EXPECT_LT(std::abs(slime->position().x - cartX), 1.5f);
    EXPECT_FALSE(rec->WorkDone);
    EXPECT_EQ(rec->WorkTimeNow, 0);
    ASSERT_GT(payTexts()->childCount(), 0);
    EXPECT_EQ(payTexts()->child(payTexts()->childCount() - 1)->GetComponent<Text>()->text, "+" + std::to_string(paid) + "G");
    seconds(1.5);
    EXPECT_EQ(payTexts()->childCount(), 0) << "the pay text is gone after a second";
    seconds(2);
    EXPECT_LT(slime->position().x, cartX - 0.5f) << "back to the mine for the next bag";
}

TEST_F(Work, ExactlyOneUnitFromTheMineNeitherMinesNorWalks) {
    work->WorkIndex = 1;
    // The first frame lets the new WorkIndex take effect. Placing the slime again restores the
    // distance and zero velocity before the step that is checked.
    standAt(mineX + 1);
    frames(1);
    standAt(mineX + 1);
    step();
    EXPECT_EQ(rec->WorkTimeNow, 0);
    EXPECT_EQ(body->velocity().x, 0);
}

TEST_F(Work, IncomeIsRoundedLuckSquaredTenthPlusLuckTimesTheDraw) {
    // Expected pay is luck squared over ten, rounded, plus luck times k. Luck 10 with k 99 gives
    // 10 + 990 = 1000. Luck 5 gives 2.5, a tie that goes to the even 2, plus 5, and luck 15 gives
    // 22.5, taken as 22, plus 15.
    struct Case {
        float luck;
        int k;
        long long pay;
    } cases[] = {{10, 1, 20}, {10, 99, 1000}, {1, 1, 1}, {1, 99, 99}, {0, 50, 0}, {5, 1, 2 + 5}, {15, 1, 22 + 15}, {2.5f, 1, 1 + 2}};
    for (const Case& c : cases) EXPECT_EQ(SlimeWork::Income(c.luck, c.k), c.pay) << "luck " << c.luck << " k " << c.k;
}

TEST_F(Work, LuckZeroDeliversNothingAndStillSaysSo) {
    const auto before = PlayerInfor::Money;
    work->CreateMoney(0);
    frames(1);
    EXPECT_EQ(PlayerInfor::Money, before);
    ASSERT_EQ(payTexts()->childCount(), 1);
    EXPECT_EQ(payTexts()->child(0)->GetComponent<Text>()->text, "+0G");
}

TEST_F(Work, TakenOffWorkWhileDiggingItPutsThePickaxeAwayAndKeepsItsTime) {
    standAt(mineX);
    work->WorkIndex = 1;
    seconds(2);
    // Inside this test body is the Animator of the Body child and hides the fixture's Rigidbody2D
    // of that name.
    auto* body = slime->child(SlimeChildren::Body)->GetComponent<Animator>();
    ASSERT_TRUE(body->GetBool("FarmingState"));
    ASSERT_TRUE(slime->child(SlimeChildren::Gauges)->child(1)->activeSelf());
    const float dug = rec->WorkTimeNow;
    work->WorkIndex = 0;  // as a placement on the castle does
    seconds(0.5);
    EXPECT_FALSE(body->GetBool("FarmingState")) << "no pickaxe on the castle";
    EXPECT_FALSE(slime->child(SlimeChildren::Gauges)->child(1)->activeSelf()) << "nor the work gauge";
    EXPECT_TRUE(slime->child(SlimeChildren::Bow)->child(0)->activeSelf());
    // Exact equality: time off work neither resets the digging nor adds to it.
    EXPECT_EQ(rec->WorkTimeNow, dug);
}

TEST_F(Work, AFullBagTakenOffWorkGoesStraightToTheCartWhenReassigned) {
    standAt(mineX);
    work->WorkIndex = 1;
    // Starting at ten skips the dig. The half second at the mine lets the game itself turn that
    // into WorkDone.
    rec->WorkTimeNow = 10;
    seconds(0.5);
    work->WorkIndex = 0;
    const float full = rec->WorkTimeNow;
    seconds(1);
    EXPECT_TRUE(rec->WorkDone) << "off work it keeps its full bag";
    EXPECT_EQ(rec->WorkTimeNow, full);
    // Back at the mine, where an unfinished slime would dig. An unchanged WorkTimeNow and a move
    // to the right, towards the cart, show that it does not.
    standAt(mineX);
    work->WorkIndex = 1;
    seconds(1);
    EXPECT_GT(slime->position().x, mineX + 0.5f) << "walks to the cart without digging";
    EXPECT_EQ(rec->WorkTimeNow, full);
}

TEST_F(Work, ASlimeOnTheCastleIsTakenDownAtOnceAndWorksASecondLater) {
    // A place on the castle is recorded twice, in the list's slot and in the slime's
    // SlimePlaceIndex, so the test sets both to 7 and expects both to be cleared.
    auto list = find("CasUICOPY")->GetComponent<SlimeInventoryCopy>()->SlimeList1;
    (*list)[7] = slime;
    rec->SlimePlaceIndex = 7;
    frames(2);
    select();
    MoveWorkUI::SwitchWorkUI = true;
    seconds(1);
    ASSERT_TRUE(tap(ui("WorkPlaceMine")));
    EXPECT_EQ((*list)[7].get(), nullptr) << "its place is free at once";
    EXPECT_EQ(rec->SlimePlaceIndex, -1);
    EXPECT_EQ(work->WorkIndex, 0);
    // The checks at 0.8 and 1.1 seconds enclose the one-second delay before work begins.
    seconds(0.8);
    EXPECT_EQ(work->WorkIndex, 0);
    seconds(0.3);
    EXPECT_EQ(work->WorkIndex, 1);

    // A slime already off the castle starts at once.
    GameObject* other = find("SlimeParent")->child(1);
    find("SC")->GetComponent<SlimeSelection>()->SelectedSlime = other;
    frames(1);
    ASSERT_TRUE(tap(ui("WorkPlaceMine")));
    EXPECT_EQ(other->GetComponent<SlimeWork>()->WorkIndex, 1);
}

TEST_F(Work, TheWorkPanelHidesOnlyOnceBackWithinPointThreeOfItsRest) {
    select();
    MoveWorkUI::SwitchWorkUI = true;
    seconds(1);
    GameObject* panel = ui("WorkUI");
    const Vec3 rest = ui("WorkUIHidden")->position();
    ASSERT_TRUE(panel->activeSelf());
    MoveWorkUI::SwitchWorkUI = false;
    // One axis at 0.3 or more is enough to count as far, so hiding requires both to be within it.
    auto far = [&] {
        const Vec3 p = panel->position();
        return std::abs(p.x - rest.x) >= 0.3f || std::abs(p.y - rest.y) >= 0.3f;
    };
    frames(1);
    EXPECT_TRUE(panel->activeSelf() && far()) << "slides back first";
    // Stops on the very frame the panel turns inactive, so the distance below is the one at which
    // it was hidden.
    for (int i = 0; i < 120 && panel->activeSelf(); ++i) frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(far()) << "hidden only once within 0.3 of its rest";
}

}  // namespace

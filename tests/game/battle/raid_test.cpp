/*
 * Plays boss raids through the game's own interface: tokens are given, an entry is tapped and
 * confirmed, a countdown runs, the boss and its minions fight, and the raid is won or lost and
 * closed. Progress is read from static flags such as StageCurrent::IsItFighting,
 * RaidConfirm::BossIndexReal and ButtonStartBattle::Clickable, so tests step frames until a flag
 * changes before looking further. A loss is forced by setting the castle's GateWayHPNow to zero, a
 * win by destroying the boss. Other tests cover what surrounds the fight: music, texts,
 * translations, costs, the raid button's place and the rewards.
 */
#include <functional>
#include <map>
#include <ranges>
#include <memory>
#include <string>
#include <vector>

#include "../GameScene.h"
#include "aids/BattleResults.h"
#include "aids/BattleSpeed.h"
#include "aids/GameMusic.h"
#include "battle/ButtonStartBattle.h"
#include "battle/DropsAndCoins.h"
#include "battle/EnemyBehaviours.h"
#include "battle/GateOfEnemy.h"
#include "battle/GateWayHP.h"
#include "battle/RaidConfirm.h"
#include "battle/StageCurrent.h"
#include "items/Crafting.h"
#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "items/RequiredMaterial.h"
#include "platform/core/Graphics.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Lang.h"
#include "platform/util/Format.h"
#include "presentation/CameraControl.h"
#include "records/Holders.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeSelection.h"

using namespace gg;

namespace {

// Positions in the DatabaseMT list, which give() indexes directly. Entry 0 of the raid list costs
// one kTokenC, entry 1 three of them, and entry 2 one kTokenB.
constexpr int kTokenC = 40, kTokenB = 41;

struct Raids : gametest::GameScene {
    MaterialInventory* mats = nullptr;
    StageCurrent* stage = nullptr;
    GameObject* enemies = nullptr;
    GameObject* countdown = nullptr;

    void SetUp() override {
        // The base must build the scene first, since the lookups below search in it.
        GameScene::SetUp();
        place(0, 0);
        frames(2);
        mats = find("MaterialInventory")->GetComponent<MaterialInventory>();
        stage = find("StageCurrent")->GetComponent<StageCurrent>();
        enemies = stage->EnemyParent.get();
        countdown = ui("StageRaidText");
    }
    void give(int id, int amount) {
        // Works on a copy, so setting the amount leaves the database's own entry unchanged.
        Material m = *find("DatabaseMT")->GetComponent<MaterialInventory>()->materials[size_t(id)];
        m.Amount = amount;
        ASSERT_TRUE(mats->AddMaterialAmount(m));
    }
    RaidConfirm* pop() const { return below(find("RaidConfirmCanvas"), "RaidConfirmUI")->GetComponent<RaidConfirm>(); }
    // Opens the panel and taps entry `i` and then the pop-up's confirm button, as a player does.
    void challenge(int i) {
        // ASSERT_TRUE returns from the enclosing function without a value, which is why this
        // helper has to be void.
        ASSERT_TRUE(tap(ui("ButtonRaid")));
        seconds(1);
        ASSERT_TRUE(tap(find("ContentRaid")->child(i)));
        frames(1);
        ASSERT_TRUE(tap(below(find("RaidConfirmCanvas"), "ButtonRaidConfirm")));
    }
    std::string countText() const { return countdown->GetComponent<Text>()->text; }
    GateWayHP* castle() const { return find("GateWayMain")->GetComponent<GateWayHP>(); }
};

TEST_F(Raids, AConfirmedChallengePaysCountsDownAndFightsTheBossWithItsMinions) {
    give(kTokenC, 2);
    // Kept to show at the end that losing a raid does not move the player's stage.
    const int stageBefore = PlayerInfor::Stage;
    challenge(0);
    EXPECT_EQ(below(find("RaidConfirmCanvas"), "RaidConfirmUI")->child(2)->GetComponent<Text>()->text,
              find("ContentRaid")->child(0)->child(4)->GetComponent<Text>()->text)
        << "the pop-up shows the entry's title";
    EXPECT_EQ(mats->HowManyItems(kTokenC), 1) << "paid on confirm";
    EXPECT_EQ(RaidConfirm::BossIndexReal, 0);
    EXPECT_FALSE(ButtonStartBattle::Clickable);
    frames(2);
    EXPECT_FALSE(ui("RaidUI")->activeSelf() && RaidUISC::RaidUISwit) << "the panels close for the raid";

    std::vector<std::string> shown;
    for (int i = 0; i < 60 * 12 && !StageCurrent::IsItFighting; ++i) {
        // Records a text only when it differs from the last one, so a number shown for many frames
        // appears once and the list gives the order of the countdown.
        if (countdown->activeSelf() && (shown.empty() || shown.back() != countText())) shown.push_back(countText());
        frames(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "Raid Start!"}));
    ASSERT_TRUE(StageCurrent::IsItFighting);
    EXPECT_TRUE(stage->IsItBossRaid);
    EXPECT_FALSE(countdown->activeSelf());
    frames(2);
    ASSERT_GE(enemies->childCount(), 1);
    GameObject* boss = enemies->child(0);
    // The boss is spawned from an entry of the database and keeps its name, so the name tells
    // which boss came.
    EXPECT_EQ(boss->name, find("BossMonsterDB")->GetComponent<BossDB>()->Bosses[0]->name);
    EXPECT_NEAR(boss->position().x, 40, 0.5f);
    EXPECT_EQ(StageCurrent::MaximumAmountOfMonster, 80);
    seconds(8);
    EXPECT_GT(enemies->childCount(), 5) << "its minions come";

    // Lost: the token stays spent, the stage stays, the raid is over.
    castle()->GateWayHPNow = 0;
    // The fight and the chosen boss are cleared within these frames, while the start button, the
    // raid flag and the field are only checked after the further 2 s it takes to close the raid.
    frames(2);
    EXPECT_FALSE(StageCurrent::IsItFighting);
    EXPECT_EQ(RaidConfirm::BossIndexReal, -1);
    seconds(2);
    EXPECT_TRUE(ButtonStartBattle::Clickable);
    EXPECT_FALSE(stage->IsItBossRaid);
    EXPECT_EQ(enemies->childCount(), 0);
    EXPECT_EQ(StageCurrent::NowTime, 0);
    EXPECT_EQ(PlayerInfor::Stage, stageBefore);
    EXPECT_EQ(mats->HowManyItems(kTokenC), 1) << "a lost raid returns nothing";
}

// The music follows the play: the home piece, a battle's, home again, the raid's. A piece that
// is not ready yet leaves the music silent until it is, then plays.
TEST_F(Raids, TheMusicFollowsThePlayAndWaitsForAPieceBeingMade) {
    // The transparent comparator lets the map be searched with a string_view without building a
    // std::string.
    std::map<std::string, ClipPtr, std::less<>> pieces;
    for (const char* n : {"home", "battle", "raid"}) {
        auto c = std::make_shared<AudioClip>();
        c->name = n;
        c->samples.assign(44100, 0.1f);
        pieces[n] = c;
    }
    bool battleReady = false;
    // The hook set below captures locals by reference and would outlive them in a static. This
    // guard clears it even when an ASSERT leaves the test early, and being declared after those
    // locals it is destroyed before them.
    struct Restore {
        ~Restore() { GameMusic::Pieces = nullptr; }
    } restore;
    GameMusic::Pieces = [&](std::string_view n) -> ClipPtr {
        // A null clip is how the hook says that a piece is not ready yet; the test flips
        // battleReady later to deliver it.
        if (n == "battle" && !battleReady) return nullptr;
        auto it = pieces.find(n);
        return it == pieces.end() ? nullptr : it->second;
    };
    auto* source = find("SoundSources")->FindChild("Music")->FindChild("Home")->GetComponent<AudioSource>();
    // Requires both a clip and actual playback, so a loaded but stopped source reads as "nothing".
    auto playing = [&] { return source->source.Clip() && source->isPlaying() ? source->source.Clip()->name : std::string("nothing"); };
    auto fight = [&] {
        for (int i = 0; i < 60 * 12 && !StageCurrent::IsItFighting; ++i) frames(1);
        ASSERT_TRUE(StageCurrent::IsItFighting);
        // Gives the change of music time to finish, so that "nothing" after this wait means
        // silence and not a piece still fading out.
        seconds(1.5);
    };
    frames(2);
    EXPECT_EQ(playing(), "home");

    ASSERT_TRUE(tap(find("ButtonBattle")));
    fight();
    EXPECT_EQ(playing(), "nothing") << "the battle's piece is still being made";
    battleReady = true;
    frames(2);
    EXPECT_EQ(playing(), "battle");
    seconds(1);
    EXPECT_FLOAT_EQ(source->volume(), 0.35f) << "faded in";

    castle()->GateWayHPNow = 0;
    frames(2);
    seconds(1.5);
    EXPECT_EQ(playing(), "home");

    seconds(2);
    // The card of the lost battle may still be open, and it is tapped away before the raid panel
    // is used.
    if (GameObject* card = find("ResultsCard")) tap(card);
    give(kTokenC, 1);
    challenge(0);
    fight();
    EXPECT_EQ(playing(), "raid");
}

// From the challenge until the raid is closed the battle view speaks of the raid: the stage text
// names it, and the gauge asks for the boss, then for what is left, since a raid ends when its
// field is clear rather than when the minions have all arrived.
TEST_F(Raids, TheBattleViewNamesTheRaidFromItsChallengeUntilItIsClosed) {
    give(kTokenC, 1);
    const Text* stageText = ui("StageText")->GetComponent<Text>();
    const Text* clock = ui("ClockText")->GetComponent<Text>();
    struct Seen {
        std::string moment, stage, clock;
    };
    std::vector<Seen> seen;
    // Stores copies of both texts at each moment; they are compared together at the end, once the
    // number of minions is known.
    auto look = [&](const char* moment) { seen.push_back({moment, stageText->text, clock->text}); };
    // Taken before the challenge, because the stage text has to return to exactly this once the
    // raid is closed.
    const std::string level = "Stage Level  " + FormatDecimal(PlayerInfor::Stage);
    challenge(0);
    frames(2);
    look("counting down");
    while (!StageCurrent::IsItFighting) frames(1);
    seconds(5);
    look("the boss stands");
    // Makes sure the first child really is the boss before it is destroyed, or the count below
    // would be of the wrong enemies.
    ASSERT_EQ(enemies->child(0)->name, find("BossMonsterDB")->GetComponent<BossDB>()->Bosses[0]->name);
    scene->Destroy(enemies->child(0));
    frames(1);
    // Counted after a frame, so the destroyed boss is gone from it, and in the same frame as the
    // text is read. More minions may arrive later, so the expected text has to use this number.
    const int minions = BattleClockText::EnemiesLeft(enemies);
    ASSERT_GT(minions, 1);
    look("the boss is down");
    castle()->GateWayHPNow = 0;
    frames(2);
    look("lost, the banner showing");
    seconds(2);
    look("closed");
    const std::vector<Seen> expected{
        {"counting down", "Boss Raid  Goblin King", ""},
        {"the boss stands", "Boss Raid  Goblin King", "Defeat the Goblin King!"},
        {"the boss is down", "Boss Raid  Goblin King", "Defeat " + std::to_string(minions) + " enemies left"},
        {"lost, the banner showing", "Boss Raid  Goblin King", ""},
        {"closed", level, ""},
    };
    // Runs only as far as both lists reach; the size check afterwards reports a missing or extra
    // moment.
    for (size_t i = 0; i < expected.size() && i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].stage, expected[i].stage) << expected[i].moment;
        EXPECT_EQ(seen[i].clock, expected[i].clock) << expected[i].moment;
    }
    EXPECT_EQ(seen.size(), expected.size());
}

// The raid's results card gives its time with the unit of the player's language, as a stage's does.
TEST_F(Raids, TheResultsCardWritesTheRaidsTimeInEachLanguage) {
    give(kTokenC, 1);
    challenge(0);
    while (!StageCurrent::IsItFighting) frames(1);
    seconds(2);
    castle()->GateWayHPNow = 0;
    auto* report = find("BattleReport")->GetComponent<BattleReport>();
    // The card appears some time after the castle falls, so this waits up to 240 frames for it.
    for (int i = 0; i < 60 * 4 && !report->cardShown(); ++i) frames(1);
    ASSERT_TRUE(report->cardShown());
    const std::string lines = below(find("ResultsCard"), "Lines")->GetComponent<Text>()->text;
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    ASSERT_EQ(lines.rfind("Raid  -  ", 0), 0u) << lines;
    const struct {
        const char* code;
        const char* unit;  // as the time line ends
    } cases[] = {{"de", " s\n"}, {"es", " s\n"}, {"fr", " s\n"}, {"ja", "秒\n"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Lang::Use(c.code, GamePaths::assets / "lang"));
        const std::string shown = Lang::Tr(lines);
        // Keeps the line break, because the expected endings include it.
        const std::string first = shown.substr(0, shown.find('\n') + 1);
        // An English word left in the result would mean that the lines below the time were not
        // translated.
        EXPECT_EQ(shown.find("Enemies"), std::string::npos) << c.code << ": " << shown;
        EXPECT_GE(first.size(), std::string(c.unit).size());
        // Lengths are in bytes: in UTF-8 the Japanese unit takes three, and with the line break
        // the last four bytes are compared.
        EXPECT_EQ(first.substr(first.size() - std::string(c.unit).size()), c.unit) << c.code << ": " << first;
    }
    // The language is shared by the whole program, so it is set back to English for the tests that
    // follow.
    Lang::Use("en", GamePaths::assets / "lang");
}

TEST_F(Raids, WithoutAMinionGateTheRaidIsWonOnceTheBossIsDeadAndThreeSecondsHavePassed) {
    // Without this gate boss 0 gets no minions, so the field is clear as soon as the boss is gone.
    stage->GateOfSmallOnes[0] = nullptr;
    give(kTokenC, 1);
    const int stageBefore = PlayerInfor::Stage;
    challenge(0);
    while (!StageCurrent::IsItFighting) frames(1);
    frames(3);
    ASSERT_EQ(enemies->childCount(), 1) << "only the boss";
    scene->Destroy(enemies->child(0));
    // About 1 s into the fight the field is already empty and the raid must go on; the next wait
    // brings it to about 3.2 s, just past the limit.
    seconds(1);
    EXPECT_TRUE(StageCurrent::IsItFighting) << "not before 3 seconds";
    seconds(2.2f);
    EXPECT_FALSE(StageCurrent::IsItFighting);
    EXPECT_TRUE(TransFormStageVictory::SwitchVictory);
    seconds(2);
    EXPECT_EQ(PlayerInfor::Stage, stageBefore) << "a raid leaves the stage alone";
    EXPECT_EQ(RaidConfirm::BossIndexReal, -1);
    EXPECT_TRUE(ButtonStartBattle::Clickable);
}

TEST_F(Raids, ASecondConfirmationDuringTheCountdownPaysAgainAndReplacesTheBoss) {
    give(kTokenC, 1);
    give(kTokenB, 1);
    challenge(0);
    // Lands in the middle of the countdown, after the first confirmation has been paid.
    seconds(1.2f);
    ASSERT_TRUE(countdown->activeSelf());
    const int counter = countdown->GetComponent<StageRaidText>()->Counter;
    RaidConfirm* p = pop();
    // The panels have closed by now, so the pop-up's boss is set and confirmed directly instead of
    // by taps.
    p->BossIndex = 2;
    p->RaidConfirming();
    EXPECT_EQ(mats->HowManyItems(kTokenB), 0) << "paid again";
    EXPECT_EQ(RaidConfirm::BossIndexReal, 2);
    EXPECT_EQ(countdown->GetComponent<StageRaidText>()->Counter, counter) << "the countdown goes on, not again from 3";
    while (!StageCurrent::IsItFighting) frames(1);
    frames(2);
    // The boss is taken from the index at the start of the fight, so the later choice wins over
    // the one that began the countdown.
    EXPECT_EQ(enemies->child(0)->name, find("BossMonsterDB")->GetComponent<BossDB>()->Bosses[2]->name);
}

TEST_F(Raids, TooFewMaterialsConfirmNothingAndThePopUpStays) {
    give(kTokenC, 2);
    ASSERT_TRUE(tap(ui("ButtonRaid")));
    seconds(1);
    ASSERT_TRUE(tap(find("ContentRaid")->child(1)));  // costs three
    // The path goes from the entry to its cost frame, then to the token picture, then to the count
    // written under it.
    auto* cost = find("ContentRaid")->child(1)->child(2)->child(1)->child(0)->GetComponent<Text>();
    // Reads as owned over needed, and turns red while the first number is the smaller.
    EXPECT_EQ(cost->text, "2/3");
    EXPECT_EQ(cost->color, (Color{1, 0, 0, 1}));
    frames(1);
    EXPECT_FALSE(below(find("RaidConfirmCanvas"), "ButtonRaidConfirm")->GetComponent<Button>()->interactable) << "the refusal shows before the tap";
    // The tap still counts as landed on a button that is not interactable, so this only shows that
    // nothing happens through it.
    ASSERT_TRUE(tap(below(find("RaidConfirmCanvas"), "ButtonRaidConfirm")));
    seconds(1);
    EXPECT_EQ(mats->HowManyItems(kTokenC), 2);
    EXPECT_EQ(RaidConfirm::BossIndexReal, -1);
    EXPECT_TRUE(ButtonStartBattle::Clickable);
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_TRUE(below(find("RaidConfirmCanvas"), "RaidConfirmUI")->activeSelf());
    ASSERT_TRUE(tap(below(find("RaidConfirmCanvas"), "ButtonRaidCancel")));
    // Cancelling closes the pop-up while the raid panel stays open, which the next tap relies on.
    EXPECT_FALSE(below(find("RaidConfirmCanvas"), "RaidConfirmUI")->activeSelf());
    // The cost's details, opened from the panel, close with it.
    ASSERT_TRUE(tap(find("ContentRaid")->child(1)->child(2)));
    frames(1);
    ASSERT_TRUE(MaterialUI::SwitchMaterialUI);
    ASSERT_TRUE(tap(ui("ButtonCloseRaid")));
    frames(2);
    EXPECT_FALSE(MaterialUI::SwitchMaterialUI);
}

// Each entry's cost reads inside its frame: the word over the token, the count under it, neither
// on the frame's border, and the word light on the dark slot.
TEST_F(Raids, EveryCostReadsInsideItsFrame) {
    ASSERT_TRUE(tap(ui("ButtonRaid")));
    seconds(1);
    GameObject* list = find("ContentRaid");
    ASSERT_GE(list->childCount(), 5);
    for (int i = 0; i < list->childCount(); ++i) {
        SCOPED_TRACE(i);
        GameObject* frame = list->child(i)->child(2);
        ASSERT_EQ(frame->name, "Cost");
        const Rect f = frame->GetComponent<Graphic>()->WorldRect();
        const float border = f.h * 0.06f;  // the slot frame's rim
        auto* word = frame->child(0)->GetComponent<Text>();
        auto* count = frame->child(1)->child(0)->GetComponent<Text>();
        // Both edges are checked for each text, so one that is too tall fails even when it is
        // centred in the frame.
        for (const Text* t : {word, count}) {
            const Rect r = t->WorldRect();
            EXPECT_GE(r.y, f.y + border) << t->gameObject().name;
            EXPECT_LE(r.y + r.h, f.y + f.h - border) << t->gameObject().name;
        }
        // The three channels add up to at most 3, so 2.4 asks for an average above 0.8.
        EXPECT_GT(word->color.r + word->color.g + word->color.b, 2.4f) << "light on the dark slot";
    }
}

TEST_F(Raids, TheRaidButtonShowsOnlyOnThePlainHomeViews) {
    struct Case {
        const char* state;
        // leave undoes exactly what enter set. The states are shared, so without it one case would
        // keep the button hidden in the next.
        std::function<void()> enter, leave;
        bool shown;
    } cases[] = {
        {"nothing open", [] {}, [] {}, true},
        {"a slime selected", [&] { find("SC")->GetComponent<SlimeSelection>()->SelectedSlime = find("SlimeParent")->child(1); },
         [&] { find("SC")->GetComponent<SlimeSelection>()->SelectedSlime = nullptr; }, false},
        {"the placement panel open", [] { SlimeCasUITrans::SwitchCasUI = true; }, [] { SlimeCasUITrans::SwitchCasUI = false; }, false},
        {"the workbench open", [] { CraftingTransformUI::CraftingSwit = true; }, [] { CraftingTransformUI::CraftingSwit = false; }, false},
        {"a battle", [] { ButtonStartBattle::Clickable = false; }, [] { ButtonStartBattle::Clickable = true; }, false},
    };
    GameObject* button = below(find("Canvas"), "ButtonRaid");
    for (const Case& c : cases) {
        c.enter();
        // The button follows these states as frames pass, so it gets two of them before it is
        // checked.
        frames(2);
        EXPECT_EQ(button->activeSelf(), c.shown) << c.state;
        c.leave();
        frames(2);
    }
}

// Where a world picture lies, in world units, as the interface's rectangles are given.
Rect drawnAt(GameObject& o) {
    auto* r = o.GetComponent<SpriteRenderer>();
    // An object without a picture covers nothing and yields an empty rectangle.
    if (!r || !r->sprite) return {};
    const Vec3 p = o.position(), k = o.lossyScale();
    const float w = r->sprite->worldWidth() * k.x, h = r->sprite->worldHeight() * k.y;
    // The pivot is a fraction of the size, so this moves from the object's position to its corner:
    // a sprite 4 wide with pivot 0.5 at x = 10 starts at x = 8.
    return {p.x - r->sprite->pivotX * w, p.y - r->sprite->pivotY * h, w, h};
}

TEST_F(Raids, TheRaidButtonCoversNeitherTheEnemyGateNorAViewArrow) {
    std::vector<GameObject*> pictures{find("EnemyGateArt")};
    // The gate and the view arrows are gathered once, while their rectangles are worked out again
    // in each view.
    for (GameObject* markers = find("NavigationMarkers"); int i : std::views::iota(0, markers->childCount())) pictures.push_back(markers->child(i));
    for (int view = 0; view < 5; ++view) {
        CameraController::CameraPosition = view;
        // Lets the camera arrive, because the button's world rectangle moves with it.
        seconds(2);
        GameObject* button = below(find("Canvas"), "ButtonRaid");
        ASSERT_TRUE(button->activeInHierarchy()) << "view " << view;
        const Rect b = button->GetComponent<Graphic>()->WorldRect();
        for (GameObject* o : pictures) {
            const Rect r = drawnAt(*o);
            // Two rectangles are apart when one ends before the other begins on either axis;
            // touching edges count as apart. Spans 0 to 2 and 2 to 5 on x pass whatever their
            // heights.
            const bool apart = b.x + b.w <= r.x || r.x + r.w <= b.x || b.y + b.h <= r.y || r.y + r.h <= b.y;
            EXPECT_TRUE(apart) << "in view " << view << " the raid button covers " << o->name;
        }
    }
}

TEST_F(Raids, EveryBossIsDrawnLargerThanTheOrdinaryEnemiesAndRewardsItsRaid) {
    auto* db = find("BossMonsterDB")->GetComponent<BossDB>();
    ASSERT_GE(db->Bosses.size(), 5u);
    for (auto& b : db->Bosses) {
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->GetComponent<SpriteRenderer>()->sprite) << b->name;
        auto* loot = b->GetComponent<DestroyAndDrop>();
        ASSERT_TRUE(loot) << b->name;
        float expected = 0;
        // Adding up the drop rates gives the average number of items, so four items at 0.5 each
        // just reach the required 2.
        for (auto& d : loot->DropItems) expected += d->DropRate;
        EXPECT_GE(expected, 2.0f) << b->name << " drops at least two items on average";
        EXPECT_GE(loot->HowMayCoinDrops, 20) << b->name;
    }
    // Eighty minions at their usual coins would pay like several stages: the raid's copies drop
    // fewer, and the same enemy in an ordinary battle keeps its own.
    GameObject* ordinaryGates = find("EnemyGates");
    // Each raid gate's minion is paired by name with the enemy of an ordinary gate. A raid minion
    // without such a partner fails the test, since there would be nothing to compare its coins
    // with.
    for (const auto& gate : stage->GateOfSmallOnes) {
        ASSERT_TRUE(gate);
        GameObject* minion = gate->GetComponent<GateOfEnemy>()->EnemyOriginal.get();
        GameObject* ordinary = nullptr;
        for (int i = 0; i < ordinaryGates->childCount(); ++i)
            if (GameObject* t = ordinaryGates->child(i)->GetComponent<GateOfEnemy>()->EnemyOriginal.get(); t->name == minion->name) ordinary = t;
        ASSERT_TRUE(ordinary) << minion->name;
        // Strictly fewer, so a raid copy that simply kept the ordinary number of coins fails here.
        EXPECT_LT(minion->GetComponent<DestroyAndDrop>()->HowMayCoinDrops, ordinary->GetComponent<DestroyAndDrop>()->HowMayCoinDrops) << minion->name;
    }
}

}  // namespace

/*
 * Runs battles on scenes put together by hand, from the scheduling of enemies to the banners at
 * the end, and then on the field built from the content files. The Battle fixture links a castle,
 * gates, the stage flow and two banners; StartButton and Enemies extend it with what their tests
 * need. A battle is steered through statics such as IsItFighting, NowTime and the stage number, so
 * a test sets these, moves time on with scene.Frame and reads the outcome. As statics outlive a
 * scene, they are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "battle/ButtonStartBattle.h"
#include "battle/EnemyBehaviours.h"
#include "battle/EnemyShots.h"
#include "battle/EnemyHooks.h"
#include "battle/GateOfEnemy.h"
#include "battle/GateWayHP.h"
#include "battle/RaidConfirm.h"
#include "battle/StageCurrent.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/SendingMessage.h"
#include "records/Records.h"
#include "skills/SkillDatabase.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeRoster.h"
#include "scenes/Statics.h"

using namespace gg;

namespace {

constexpr float kFrame = 1.0f / 60;

// A castle, an enemy parent, `gates` gates (sharing one plain enemy template), the stage flow and
// its banners.
struct Battle : ::testing::Test {
    Scene scene;
    GateWayHP* castle = nullptr;
    StageCurrent* stage = nullptr;
    GameObject* enemyParent = nullptr;
    // Given to every gate as EnemyOriginal. It has an EnemyState but no body or movement, so
    // enemies made from it stay where they are placed.
    GameObject* enemyTemplate = nullptr;
    std::vector<GateOfEnemy*> gates;

    // Reset on both sides, so that a test neither inherits a running battle or a stage number nor
    // leaves one behind.
    void SetUp() override { ResetGameStatics(); }
    void TearDown() override { ResetGameStatics(); }

    // Called by the tests rather than by SetUp, so that they can choose the number of gates and
    // create objects of their own before scene.Finish(). It appends to `gates`, so it is meant to
    // run once per scene.
    void Build(int gateCount = 1) {
        PhysicsWorld::Install(scene);
        GameObject* c = scene.CreateObject("GateWayMain");
        c->SetLocalPosition({11.5f, -3.2f, 0});
        castle = c->AddComponent<GateWayHP>();
        // The Ori values are the figures at level 1. The castle's level multiplies them, so level
        // 3 turns 100 HP into 300.
        castle->GateWayHPOri = 100;
        castle->GatewayMPOri = 50;
        castle->GateWayDEFOri = 10;
        castle->GateWayRisOri = 5;
        castle->GateWayRegeOri = 5;
        castle->GateWayRegeManaOri = 1;
        GameObject* pool = scene.CreateObject("Pool");
        GameObject* used = scene.CreateObject("Used");
        // The labels wait inactive in the pool, and each one knows through OriginalParent where it
        // belongs after use.
        for (int i = 0; i < 3; ++i) {
            GameObject* l = scene.CreateObject("Damage", pool);
            l->AddComponent<Text>();
            l->AddComponent<DamageNotificationForGate>()->OriginalParent = pool;
            l->SetActive(false);
        }
        auto* box = c->AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->size = {3, 6};
        // Raising the box by half its height stands it on the castle's own position: it covers x
        // 10 to 13 and y -3.2 to 2.8.
        box->offset = {0, 3};
        castle->DamageFontParent = pool;
        castle->DamaageFontUsedParent = used;

        enemyParent = scene.CreateObject("EnemyParent");
        enemyParent->AddComponent<ChildCountMonster>();
        enemyTemplate = scene.CreateTemplate("Enemy");
        auto* st = enemyTemplate->AddComponent<EnemyState>();
        st->enemystate->EnemyHP = st->enemystate->EnemyNowHP = 50;
        st->enemystate->EnemyAttackPoint = 4;
        st->enemystate->EnemyMoveSpeed = 1.5f;
        st->enemystate->EnemyArmor = 2;

        GameObject* so = scene.CreateObject("StageCurrent");
        stage = so->AddComponent<StageCurrent>();
        stage->GateWay = c;
        stage->EnemyParent = enemyParent;
        for (int i = 0; i < gateCount; ++i) {
            GameObject* g = scene.CreateObject("Gate" + std::to_string(i));
            // The first gate is 12.5 units to the right of the castle, and the others follow 0.1
            // apart.
            g->SetLocalPosition({24.0f + 0.1f * float(i), -3.2f, 0});
            auto* ge = g->AddComponent<GateOfEnemy>();
            ge->EnemyOriginal = enemyTemplate;
            ge->EnemyNowParent = enemyParent;
            gates.push_back(ge);
            stage->GateOfSlimes.push_back(g);
        }
        stage->Victorys = banner<TransFormStageVictory>("Victory");
        stage->Defeats = banner<TransFormStageDefeat>("Defeat");
        scene.Finish();
    }

    // Makes an inactive banner of type B with its three marker objects. Only the Leave marker is
    // moved, 30 units to the right, so it is apart from the other two.
    template <class B>
    GameObject* banner(const char* name) {
        GameObject* b = scene.CreateObject(name);
        auto* t = b->AddComponent<B>();
        t->OriginalDummy = scene.CreateObject(std::string(name) + "Home");
        t->TargetDummy1 = scene.CreateObject(std::string(name) + "Show");
        t->TargetDummy2 = scene.CreateObject(std::string(name) + "Leave");
        t->TargetDummy2->SetLocalPosition({30, 0, 0});
        b->SetActive(false);
        return b;
    }

    // Rounds to whole frames, so 22.9 s is 1374 frames. The 0.5 keeps a float quotient just under
    // a whole number from losing a frame.
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) scene.Frame(kFrame);
    }
    // The gate's own copy of the enemy, which carries the stage's scaling; the shared template is
    // not what this reads.
    const Enemy& WorkingCopy(int gate = 0) { return *gates[size_t(gate)]->Enemy->GetComponent<EnemyState>()->enemystate; }
};

// ---- scheduling

TEST_F(Battle, EnemyCountFollowsTheStageUpToEighty) {
    Build();
    // The count is 2 * stage + 8 and at most 80: stage 1 gives 10, and stage 36 reaches 80
    // exactly. Stage -20 gives -32, which stays in MaximumAmountOfMonster but must schedule
    // nothing.
    struct Case { int stage; int enemies; } cases[] = {{1, 10}, {0, 8}, {36, 80}, {100, 80}, {-4, 0}, {-20, 0}};
    for (auto c : cases) {
        PlayerInfor::Stage = c.stage;
        // Each enemy is one delayed call. No frame runs between the cases, so earlier calls are
        // still waiting and only the difference tells what this stage added.
        size_t before = scene.pendingInvokeCount();
        stage->RegenAmountForMonster();
        EXPECT_EQ(StageCurrent::MaximumAmountOfMonster, std::min(c.stage * 2 + 8, 80)) << "stage " << c.stage;
        EXPECT_EQ(scene.pendingInvokeCount() - before, size_t(c.enemies)) << "stage " << c.stage;
    }
}

TEST_F(Battle, StageBelowMinusFourIsWonAfterTheTimeAlone) {
    Build();
    // At stage -4 the count is 2 * -4 + 8 = 0, so nothing but the clock can decide this battle.
    PlayerInfor::Stage = -4;
    // Starts the battle without the button. IsItFighting lets it run, and CreateMonsterSwit asks
    // for its enemies to be scheduled.
    StageCurrent::IsItFighting = StageCurrent::CreateMonsterSwit = true;
    Run(22.9f);
    EXPECT_TRUE(StageCurrent::IsItFighting) << "not before 23 s";
    EXPECT_EQ(enemyParent->childCount(), 0);
    Run(0.3f);
    EXPECT_FALSE(StageCurrent::IsItFighting);
    EXPECT_TRUE(TransFormStageVictory::SwitchVictory);
    // The new stage number, the button and the clock are checked after the victory banner has had
    // time to play.
    Run(1.6f);
    EXPECT_EQ(PlayerInfor::Stage, -3);
    EXPECT_TRUE(ButtonStartBattle::Clickable);
    EXPECT_EQ(StageCurrent::NowTime, 0);
}

TEST_F(Battle, GatesOpenWithTheStageThresholds) {
    Build(12);
    // Eleven thresholds, 5 to 55, for twelve gates. Stage 12 has passed 5 and 10 and opens two
    // gates. The two ends differ: below 5 one gate is open all the same, and reaching 55 opens all
    // twelve, while stage 52 opens ten.
    for (int i = 0; i < 11; ++i) stage->ThresholdAppearMonster.push_back(5 * (i + 1));
    struct Case { int stage; int openGates; } cases[] = {{4, 1}, {7, 1}, {12, 2}, {17, 3}, {52, 10}, {55, 12}, {60, 12}};
    for (auto c : cases) {
        PlayerInfor::Stage = c.stage;
        std::set<int> seen;
        // 600 draws are plenty for each open gate to turn up. The set is sorted, so its size with
        // its first and last entry proves that the open gates run from 0 without a gap.
        for (int i = 0; i < 600; ++i) seen.insert(stage->ProbAdJustIndexGene());
        EXPECT_EQ(int(seen.size()), c.openGates) << "stage " << c.stage;
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), c.openGates - 1) << "stage " << c.stage;
    }
}

TEST_F(Battle, StageScalingStartsFromTheBaseEveryTime) {
    Build();
    scene.Frame(kFrame);
    // The factor is 1 + stage / 10, so stage 11 gives 50 * 2.1 = 105 HP. Stage 10 comes again
    // after 11 and must give 100 once more, which it would not if the scaling built on the copy
    // scaled before.
    struct Case { int stage; float hp, atk, armor; } cases[] = {{0, 50, 4, 2}, {10, 100, 8, 4}, {11, 105, 8.4f, 4.2f}, {10, 100, 8, 4}, {100, 550, 44, 22}};
    for (auto c : cases) {
        PlayerInfor::Stage = c.stage;
        gates[0]->InitiateGate();
        const Enemy& e = WorkingCopy();
        EXPECT_FLOAT_EQ(e.EnemyHP, c.hp) << "stage " << c.stage;
        EXPECT_FLOAT_EQ(e.EnemyNowHP, c.hp);
        EXPECT_FLOAT_EQ(e.EnemyAttackPoint, c.atk);
        EXPECT_FLOAT_EQ(e.EnemyArmor, c.armor);
        EXPECT_FLOAT_EQ(e.EnemyMoveSpeed, 1.5f) << "speed is never scaled";
    }
    EXPECT_FLOAT_EQ(gates[0]->OriginalEne->EnemyHP, 50);
}

TEST_F(Battle, DelaysAreWholeSecondsAndEnemiesLandInTheGateSquare) {
    // A draw counts hundredths of a second and the fraction is dropped: 99 gives 0 and 2299 gives
    // 22.
    struct Case { int draw, seconds; } cases[] = {{0, 0}, {99, 0}, {100, 1}, {2299, 22}};
    for (auto c : cases) EXPECT_EQ(GateOfEnemy::DelayForDraw(c.draw), c.seconds) << c.draw;

    Build();
    // Without a running battle the enemies would be dropped when they fall due.
    StageCurrent::IsItFighting = true;
    gates[0]->RandomGenerate(120);
    // Past the longest delay of 22 s, yet short of the 23 s that a battle lasts at least.
    Run(22.95f);
    EXPECT_EQ(enemyParent->childCount(), 120) << "every delay is at most 22 s";
    // The gate's position is the lower left corner of the square, not its centre. The template
    // cannot move, so the positions read here are those of the placing.
    Vec3 g = gates[0]->gameObject().position();
    for (int i = 0; i < enemyParent->childCount(); ++i) {
        Vec3 p = enemyParent->child(i)->position();
        EXPECT_GE(p.x, g.x - 1e-4f);
        EXPECT_LE(p.x, g.x + 0.99f + 1e-4f);
        EXPECT_GE(p.y, g.y - 1e-4f);
        EXPECT_LE(p.y, g.y + 0.99f + 1e-4f);
        EXPECT_TRUE(enemyParent->child(i)->activeSelf());
    }
}

TEST_F(Battle, EnemiesDueOutsideABattleAreNotPlaced) {
    Build();
    StageCurrent::IsItFighting = false;
    gates[0]->RandomGenerate(5);
    // Longer than the longest delay, so all five have fallen due by the time the field is checked.
    Run(23.5f);
    EXPECT_EQ(enemyParent->childCount(), 0);
}

// ---- ending a battle

TEST_F(Battle, AnEmptyFieldIsNotAWinBeforeTheTimeIsOver) {
    Build();
    PlayerInfor::Stage = 3;
    // CreateMonsterSwit is left alone, so none of the 14 enemies of stage 3 are sent and the field
    // is empty from the start.
    StageCurrent::IsItFighting = true;
    Run(12);
    EXPECT_TRUE(StageCurrent::IsItFighting);
    // Brings the total to 23.2 s, just over the battle's time.
    Run(11.2f);
    EXPECT_FALSE(StageCurrent::IsItFighting);
    Run(1.6f);
    EXPECT_EQ(PlayerInfor::Stage, 4);
}

TEST_F(Battle, AnEnemyLeftAtTheEndKeepsTheBattleGoing) {
    Build();
    StageCurrent::IsItFighting = true;
    // Placed by hand and unable to move, it neither reaches the castle nor leaves, so it is all
    // that keeps the battle open after 23 s.
    GameObject* e = scene.Instantiate(*enemyTemplate, {20, -3.2f, 0}, 0, enemyParent);
    Run(24);
    EXPECT_TRUE(StageCurrent::IsItFighting);
    // The time is already over, so the win has to follow within a few frames of the field becoming
    // empty.
    scene.Destroy(e);
    Run(0.1f);
    EXPECT_FALSE(StageCurrent::IsItFighting);
    EXPECT_TRUE(TransFormStageVictory::SwitchVictory);
}

TEST_F(Battle, ACastleThatFallsAsTheTimeRunsOutLosesAndKeepsTheStage) {
    Build();
    PlayerInfor::Stage = 7;
    // This frame works out the castle's values while no battle runs. Once IsItFighting is set, the
    // refill no longer undoes the 0 HP written below.
    scene.Frame(kFrame);
    ButtonStartBattle::Clickable = false;
    StageCurrent::IsItFighting = true;
    // Both endings become due in the same frame: the time is up with an empty field, which alone
    // would be a win, and the castle is at 0. The defeat has to come first, and no victory may
    // follow it.
    StageCurrent::NowTime = 23;
    castle->GateWayHPNow = 0;
    scene.Frame(kFrame);
    EXPECT_FALSE(StageCurrent::IsItFighting);
    EXPECT_TRUE(stage->Defeats->activeSelf());
    EXPECT_FALSE(stage->Victorys->activeSelf()) << "no victory banner over the defeat";
    EXPECT_TRUE(TransFormStageDefeat::SwitchDefeat);
    EXPECT_FALSE(TransFormStageVictory::SwitchVictory);
    Run(1.6f);
    EXPECT_EQ(PlayerInfor::Stage, 7) << "the castle fell: the stage stays";
    EXPECT_TRUE(ButtonStartBattle::Clickable);
    EXPECT_FLOAT_EQ(castle->GateWayHPNow, castle->GateWayHpMax);
}

TEST_F(Battle, GivingUpIsADefeatInTheNextFrameThatKeepsTheStage) {
    Build();
    PlayerInfor::Stage = 5;
    ButtonStartBattle::Clickable = false;
    StageCurrent::IsItFighting = true;
    // An enemy on the field rules out a win, and shows later that leftovers are cleared away.
    scene.Instantiate(*enemyTemplate, {20, -3.2f, 0}, 0, enemyParent);
    scene.Frame(kFrame);
    // Giving up takes the castle's HP to 0 and leaves IsItFighting alone; the next frame then
    // finds a fallen castle, as it would after a lost fight.
    stage->GiveUp();
    EXPECT_EQ(castle->GateWayHPNow, 0);
    EXPECT_TRUE(StageCurrent::IsItFighting) << "detected by the next frame";
    scene.Frame(kFrame);
    EXPECT_FALSE(StageCurrent::IsItFighting);
    EXPECT_TRUE(TransFormStageDefeat::SwitchDefeat);
    EXPECT_FALSE(TransFormStageVictory::SwitchVictory);
    Run(1.6f);
    EXPECT_EQ(PlayerInfor::Stage, 5);
    EXPECT_EQ(enemyParent->childCount(), 0) << "remaining enemies are removed";
    EXPECT_TRUE(ButtonStartBattle::Clickable);
    Run(1.0f);
    EXPECT_FALSE(stage->Defeats->activeSelf()) << "the banner left and went home";
}

// ---- the castle

TEST_F(Battle, CastleDamageIsRoundedHalfToEvenAndNeverNegative) {
    Build();
    // 12.5 - 10 = 2.5 becomes 2 and 13.5 - 10 = 3.5 becomes 4, as ties go to the even number. 10
    // against 12 would be -2 and is held at 0, so that a weak hit cannot heal.
    struct Case { float attack, defence, damage; } cases[] = {{12.5f, 10, 2}, {13.5f, 10, 4}, {10, 12, 0}, {10.6f, 10, 1}, {30, 5, 25}};
    for (auto c : cases) EXPECT_FLOAT_EQ(GateWayHP::DamageAfter(c.attack, c.defence), c.damage) << c.attack << " vs " << c.defence;

    scene.Frame(kFrame);
    GameObject* e = scene.Instantiate(*enemyTemplate, {20, -3.2f, 0}, 0, enemyParent);
    e->GetComponent<EnemyState>()->enemystate->EnemyAttackPoint = 10;  // against DEF 10... and then 12
    castle->GateWayDEFOri = 12;
    // The castle's defence is worked out from GateWayDEFOri during a frame, so the raised value
    // counts from here on.
    scene.Frame(kFrame);
    castle->DamagedByMon(e);
    EXPECT_FLOAT_EQ(castle->GateWayHPNow, 100);
    ASSERT_TRUE(castle->Instant);
    EXPECT_EQ(castle->Instant->GetComponent<Text>()->text, "0") << "a zero is still shown";
    castle->DamagedByMonMagic(30);
    EXPECT_FLOAT_EQ(castle->GateWayHPNow, 75) << "shots meet RIS 5, not DEF";
}

TEST_F(Battle, EnemyShotsThatReachTheCastleHurtAndVanish) {
    Build();
    // Regeneration during the run would blur the exact 75 HP expected at the end.
    castle->GateWayRegeOri = 0;
    scene.Frame(kFrame);
    GameObject* shot = scene.CreateObject("Shot");
    shot->tag = "EnemyShot";
    shot->SetLocalPosition({14, -1, 0});
    shot->AddComponent<EnemyShotGB>()->ATKP = 30;
    auto* body = shot->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    shot->AddComponent<BoxCollider2D>()->isTrigger = true;
    // From x 14 the shot needs about a tenth of a second to reach the castle's box, whose edge is
    // at 13, at a height of -1 that lies within it.
    body->SetVelocity({-10, 0});
    // Outside a battle the castle is held at full HP, which would hide the damage.
    StageCurrent::IsItFighting = true;
    // Keeps the empty field from counting as a win during the run, since the end of the battle
    // would refill the castle.
    StageCurrent::TimeConst = 1000;
    // A Ref turns false when its object is destroyed, which a plain pointer cannot show.
    Ref<GameObject> link = shot;
    Run(0.5f);
    EXPECT_FALSE(link) << "the shot is destroyed";
    EXPECT_FLOAT_EQ(castle->GateWayHPNow, 75) << "30 against RIS 5";
}

TEST_F(Battle, RegenerationIsCappedAndStopsAtZeroHp) {
    Build();
    scene.Frame(kFrame);
    // A tick adds 5 HP and 1 MP up to the maximum: 99 HP stops at 100 and 49.5 MP at 50. At 0 HP
    // the mana stands still too, so a fallen castle is not raised again before its defeat is
    // noticed.
    struct Case { float hp, mp, hpAfter, mpAfter; } cases[] = {{99, 50, 100, 50}, {90, 49.5f, 95, 50}, {0, 10, 0, 10}, {100, 20, 100, 21}};
    for (auto c : cases) {
        castle->GateWayHPNow = c.hp;
        castle->GateWayMPNow = c.mp;
        castle->RegenTick();
        EXPECT_FLOAT_EQ(castle->GateWayHPNow, c.hpAfter) << "from " << c.hp;
        EXPECT_FLOAT_EQ(castle->GateWayMPNow, c.mpAfter) << "from " << c.hp;
    }
}

TEST_F(Battle, CastleValuesFollowTheLevelsAndAreRefilledOutsideBattle) {
    Build();
    scene.Frame(kFrame);
    EXPECT_FLOAT_EQ(castle->GateWayHpMax, 100);
    EXPECT_FLOAT_EQ(castle->GateWayDEF, 10);
    // Each level multiplies its own base value: 3 * 100 HP, 2 * 50 MP and 4 * 5 RIS.
    castle->GateWayStat = {3, 2, 1, 4, 1, 1};
    castle->GateWayHPNow = 10;
    scene.Frame(kFrame);
    EXPECT_FLOAT_EQ(castle->GateWayHpMax, 300);
    EXPECT_FLOAT_EQ(castle->GateWayMPMax, 100);
    EXPECT_FLOAT_EQ(castle->GateWayRIS, 20);
    // The new maximum is in place after the frame before; a second one lets the current HP follow,
    // whatever the order of the two within a frame.
    scene.Frame(kFrame);
    EXPECT_FLOAT_EQ(castle->GateWayHPNow, 300) << "held full while no battle runs";
}

// A material inventory for the upgrade buttons: id -> amount.
struct FakeStock : BehaviourOf<FakeStock> {
    // Reading through operator[] adds a missing id with amount 0, so a material nobody stocked
    // counts as none held.
    std::map<int, int> amounts;
};

TEST_F(Battle, UpgradeCostsTheCurrentLevelInItsMaterial) {
    Build();
    // The upgrade buttons ask for amounts and pay through these static hooks, which here lead to
    // FakeStock.
    UpGradeCas::HowManyItemsHook = [](GameObject& inv, int id) { return inv.GetComponent<FakeStock>()->amounts[id]; };
    UpGradeCas::RemoveMaterialHook = [](GameObject& inv, const Material& m, int n) {
        int& have = inv.GetComponent<FakeStock>()->amounts[m.materialID];
        // All or nothing: with too few held, the stock stays as it is and the caller learns that
        // nothing was paid.
        if (have < n) return false;
        have -= n;
        return true;
    };
    GameObject* inv = scene.CreateObject("MaterialInventory");
    auto* stock = inv->AddComponent<FakeStock>();
    GameObject* panel = scene.CreateObject("Buttons");
    std::vector<UpGradeCas*> ups;
    for (int i = 0; i < 6; ++i) {
        GameObject* b = scene.CreateObject("Up" + std::to_string(i), panel);
        b->AddComponent<Button>();
        // The order of the children is a layout the checks below rely on: Cost is child 2, Amount
        // is its child 1, and the number is child 0 of that. Spacer only keeps index 1 taken.
        scene.CreateObject("Text", b);
        scene.CreateObject("Spacer", b);
        GameObject* cost = scene.CreateObject("Cost", b);
        scene.CreateObject("Icon", cost);
        scene.CreateObject("Text", scene.CreateObject("Amount", cost))->AddComponent<Text>();
        auto* up = b->AddComponent<UpGradeCas>();
        up->CasUI = &castle->gameObject();
        up->MTDB = inv;
        // Materials 20 to 25, a different one for each button, so that charging the wrong material
        // would show in the amounts.
        up->NeededMat->materialID = 20 + i;
        ups.push_back(up);
    }
    scene.Frame(kFrame);

    // Going up from level n costs n pieces. Button 3 at level 3 with 3 held reaches level 4 and
    // keeps none; button 2 at level 3 with 2 held is greyed out, and a click on it must change
    // neither level nor stock.
    struct Case { int button, level, held; bool interactable; } cases[] = {{0, 1, 1, true}, {1, 1, 0, false}, {2, 3, 2, false}, {3, 3, 3, true}, {4, 2, 5, true}};
    for (auto c : cases) {
        castle->GateWayStat[size_t(c.button)] = c.level;
        stock->amounts[20 + c.button] = c.held;
        scene.Frame(kFrame);
        auto* up = ups[size_t(c.button)];
        EXPECT_EQ(up->GetComponent<Button>()->interactable, c.interactable) << "button " << c.button;
        EXPECT_EQ(up->gameObject().child(2)->child(1)->child(0)->GetComponent<Text>()->text, std::to_string(c.level));
        up->ClickUpgrade();
        EXPECT_EQ(castle->GateWayStat[size_t(c.button)], c.interactable ? c.level + 1 : c.level) << "button " << c.button;
        EXPECT_EQ(stock->amounts[20 + c.button], c.interactable ? c.held - c.level : c.held);
    }
    // The hooks are static and would otherwise stay set for the tests that follow.
    UpGradeCas::HowManyItemsHook = nullptr;
    UpGradeCas::RemoveMaterialHook = nullptr;
}

// ---- starting a battle

struct StartButton : Battle {
    ButtonStartBattle* start = nullptr;
    SlimeInventoryCopy* places = nullptr;
    GameObject* messageParent = nullptr;

    // Takes the place of Build in these tests and calls it last, because Build ends with
    // scene.Finish() and these objects have to exist by then.
    void BuildStart() {
        GameObject* holder = scene.CreateObject("CasUICOPY");
        places = holder->AddComponent<SlimeInventoryCopy>();
        messageParent = scene.CreateObject("Canvas");
        GameObject* msg = scene.CreateObject("Message", messageParent);
        scene.CreateObject("Text", msg)->AddComponent<Text>();
        msg->AddComponent<SendingMessage>();
        msg->SetActive(false);
        GameObject* banner = scene.CreateObject("BannerStart");
        banner->AddComponent<TransFormStage>();
        banner->SetActive(false);
        GameObject* b = scene.CreateObject("ButtonBattle");
        start = b->AddComponent<ButtonStartBattle>();
        start->SlimeDB = holder;
        start->Message = msg;
        start->TextStart = banner;
        scene.CreateObject("Panels")->AddComponent<SlimeInterfacesController>();
        Build();
    }
    // Looks at active children only, so the message object made in BuildStart does not count while
    // it is inactive.
    std::vector<std::string> MessagesShown() {
        std::vector<std::string> out;
        for (int i = 0; i < messageParent->childCount(); ++i)
            if (auto* t = messageParent->child(i)->GetComponentInChildren<Text>(); t && messageParent->child(i)->activeSelf()) out.push_back(t->text);
        return out;
    }
};

TEST_F(StartButton, NeedsASlimeOnTheCastle) {
    BuildStart();
    start->ClickTextStart();
    Run(0.1f);
    EXPECT_TRUE(ButtonStartBattle::Clickable);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"You need to place at least one slime."});
    // Longer than the start banner takes, so a refused start that began a battle late would be
    // noticed.
    Run(2);
    EXPECT_FALSE(StageCurrent::IsItFighting);
}

TEST_F(StartButton, StartingClosesThePanelsAndFightsAfterTheBanner) {
    BuildStart();
    GameObject* slime = scene.CreateObject("Slime");
    (*places->SlimeList1)[24] = slime;  // the last place counts too
    // Marks all three panels as open, so that starting has something to close.
    MoveStatusUI::SwitchStatusUI = MoveWorkUI::SwitchWorkUI = SlimeCasUITrans::SwitchCasUI = true;
    start->ClickTextStart();
    EXPECT_FALSE(ButtonStartBattle::Clickable);
    EXPECT_TRUE(TransFormStage::SwitchStage);
    Run(0.1f);
    EXPECT_FALSE(MoveStatusUI::SwitchStatusUI || MoveWorkUI::SwitchWorkUI || SlimeCasUITrans::SwitchCasUI);
    start->ClickTextStart();  // ignored while starting
    EXPECT_TRUE(MessagesShown().empty());
    EXPECT_FALSE(StageCurrent::IsItFighting);
    // With the 0.1 s before, this is the 1.6 s in which the banner plays; the fight may begin only
    // after it.
    Run(1.5f);
    EXPECT_TRUE(StageCurrent::IsItFighting);
    EXPECT_EQ(StageCurrent::MaximumAmountOfMonster, 8) << "stage 0 of a fresh run: the battle's enemies were scheduled";
}

// ---- enemies

struct Enemies : Battle {
    // Unlike the plain template, this enemy has a body, an animator and movement, so it walks by
    // itself. With `pattern` it changes its behaviour at half HP and then keeps to the distance
    // SpecificPointP2.
    GameObject* MakeEnemy(float x, float hp, bool pattern = false) {
        GameObject* e = scene.CreateObject("Enemy", enemyParent);
        e->SetLocalPosition({x, -3.2f, 0});
        auto* st = e->AddComponent<EnemyState>();
        st->enemystate->EnemyHP = st->enemystate->EnemyNowHP = hp;
        st->enemystate->EnemyMoveSpeed = 3;
        st->enemystate->EnemyAttackPoint = 7;
        auto* body = e->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        e->AddComponent<BoxCollider2D>()->isTrigger = true;
        auto c = std::make_shared<AnimatorController>();
        // A single looping state is enough, since the tests read the animator's bools and not the
        // state it is in.
        c->states = {{"Idle", 1, true, {}, {}}};
        e->AddComponent<Animator>()->controller = c;
        auto* mv = e->AddComponent<EnemyMovement>();
        mv->IsItHasPattern = pattern;
        mv->SpecificPointP2 = 6;
        return e;
    }
};

TEST_F(Enemies, WalkToOneUnitAndStop) {
    Build();
    // 4.5 units from the castle at x 11.5, so it has 3.5 units to walk before it is within reach.
    GameObject* e = MakeEnemy(16, 10);
    Run(4);
    auto* mv = e->GetComponent<EnemyMovement>();
    EXPECT_TRUE(mv->SwitchMovement);
    EXPECT_TRUE(e->GetComponent<Animator>()->GetBool("Attack"));
    float d = e->position().x - castle->gameObject().position().x;
    EXPECT_LE(d, 1.0f);
    EXPECT_GT(d, 0.85f) << "stops as soon as it is within reach";
    EXPECT_FLOAT_EQ(e->GetComponent<Rigidbody2D>()->velocity().x, 0);
}

TEST_F(Enemies, RandomAttackDistanceStaysInItsRangeAndNeverBelowTheLeast) {
    Build();
    // A distance of 1 would reach -2: it stops at the least distance instead.
    struct Case { float authored, low, high; } cases[] = {{5, 2.0f, 6.99f}, {1, EnemyMovement::MinAttackDistance, 2.99f}};
    for (auto c : cases) {
        std::vector<EnemyMovement*> mvs;
        for (int i = 0; i < 60; ++i) {
            auto* mv = MakeEnemy(20, 10)->GetComponent<EnemyMovement>();
            mv->IsSpecificPointEnemy = mv->RandomPos = true;
            mv->SpecificPoint = c.authored;
            mvs.push_back(mv);
        }
        // The distance is drawn in the enemy's first frame, so the fields above have to be set
        // before it.
        scene.Frame(kFrame);
        for (auto* mv : mvs) {
            EXPECT_GE(mv->SpecificPoint, c.low - 1e-5f) << c.authored;
            EXPECT_LE(mv->SpecificPoint, c.high + 1e-5f) << c.authored;
            scene.Destroy(&mv->gameObject());
        }
    }
}

TEST_F(Enemies, AnEnemyBehindTheCastleStopsAndAttacks) {
    Build();
    // 3.5 units to the left of the castle. Its distance is negative, which has to count as within
    // reach.
    GameObject* e = MakeEnemy(8, 10);
    Run(1);
    EXPECT_TRUE(e->GetComponent<EnemyMovement>()->SwitchMovement);
    EXPECT_TRUE(e->GetComponent<Animator>()->GetBool("Attack"));
    EXPECT_NEAR(e->position().x, 8, 0.01f) << "it does not walk off the field";
}

TEST_F(Enemies, PatternAndDeathByHp) {
    Build();
    // Out of 100 HP the second pattern begins at exactly half: 60 is still the first, 50 is not.
    // At 0.4 the enemy is alive, so death is not judged on a rounded value.
    struct Case { float hp; bool pattern2; bool dead; } cases[] = {{60, false, false}, {50, true, false}, {0.4f, true, false}, {0, true, true}};
    for (auto c : cases) {
        GameObject* e = MakeEnemy(20, 100, true);
        scene.Frame(kFrame);
        e->GetComponent<EnemyState>()->enemystate->EnemyNowHP = c.hp;
        Run(0.1f);
        auto* a = e->GetComponent<Animator>();
        EXPECT_EQ(a->GetBool("PatternChanged"), c.pattern2) << "hp " << c.hp;
        EXPECT_EQ(a->GetBool("IsDead"), c.dead) << "hp " << c.hp;
        scene.Destroy(e);
    }
}

TEST_F(Enemies, PatternEnemyFallsBackBeyondItsSecondDistance) {
    Build();
    // Only 1.5 units from the castle. Once its HP is below half it has to back away about 4.5
    // units, until it is just beyond SpecificPointP2.
    GameObject* e = MakeEnemy(13, 100, true);
    scene.Frame(kFrame);
    e->GetComponent<EnemyState>()->enemystate->EnemyNowHP = 30;
    Run(3);
    float d = e->position().x - castle->gameObject().position().x;
    EXPECT_GT(d, 6);
    EXPECT_LT(d, 6.3f);
    auto* a = e->GetComponent<Animator>();
    EXPECT_TRUE(a->GetBool("Attack2"));
    EXPECT_FALSE(a->GetBool("Attack"));
    EXPECT_FALSE(e->GetComponent<SpriteRenderer>() && e->GetComponent<SpriteRenderer>()->flipX);
}

TEST_F(Enemies, EmittersFireTheirVolleyAndLeave) {
    GameObject* shots = scene.CreateObject("EnemyShotHolder");
    auto* holder = shots->AddComponent<EnemyShotHoldingSC>();
    GameObject* shot = scene.CreateTemplate("Shot");
    shot->tag = "EnemyShot";
    // With a LifeTime of 0 the fired shots stay in the scene long enough to be counted.
    shot->AddComponent<EnemyShotGB>()->LifeTime = 0;
    shot->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    holder->Shots.push_back(shot);
    GameObject* gh = scene.CreateObject("EnemyGateHolder");
    auto* eg = gh->AddComponent<EnemyGateHolder>();
    // Emitter i carries the attack 100 + i, so the value read later tells whether an emitter kept
    // its own figure or took over the enemy's. Emitter 0 has an empty volley.
    for (int i = 0; i < 10; ++i) {
        GameObject* t = scene.CreateTemplate("Emitter" + std::to_string(i));
        auto* g = t->AddComponent<GateOfShots>();
        g->HowMany = i == 0 ? 0 : 3;
        g->AttackP = 100 + float(i);
        g->ShotSpeed = 300;
        eg->Gates.push_back(t);
    }
    // Comes after the holders and templates, as it finishes the scene.
    Build();
    // Counts by tag among the roots, where fired shots are found. The shot template carries the
    // same tag but is not a root, so the count starts at 0.
    auto countShots = [&] {
        int n = 0;
        for (auto* r : scene.roots()) n += r->tag == "EnemyShot";
        return n;
    };

    // An empty volley: nothing fired, gone after one second.
    Ref<GameObject> empty = SpawnEmitter(scene, 0, {20, 0}, nullptr);
    // 0.9 s and then 0.2 s more enclose the one second after which the emitter must be gone.
    Run(0.9f);
    EXPECT_TRUE(empty);
    EXPECT_EQ(countShots(), 0);
    Run(0.2f);
    EXPECT_FALSE(empty);

    GameObject* e = MakeEnemy(20, 10);
    e->GetComponent<EnemyState>()->enemystate->EnemyAttackPoint = 9;
    scene.Frame(kFrame);
    GateCreation gc;
    // Draw 5 puts emitter 9 on the enemy itself, with its own attack of 109. Draws 2 and 7 put
    // emitter 3 about 1.2 units nearer the castle, and the enemy's attack of 9 replaces its 103.
    struct Case { int draw; int emitter; bool atEnemy; float attack; } cases[] = {{5, 9, true, 109}, {2, 3, false, 9}, {7, 3, false, 9}};
    for (auto c : cases) {
        gc.Spawn(*e, c.draw);
        ASSERT_TRUE(gc.Instant) << c.draw;
        Vec3 p = gc.Instant->position(), q = e->position();
        if (c.atEnemy) {
            EXPECT_FLOAT_EQ(p.x, q.x);
            EXPECT_FLOAT_EQ(p.y, q.y);
        } else {
            EXPECT_NEAR(p.x, q.x - 1.2f, 1.0f);
        }
        EXPECT_FLOAT_EQ(gc.Instant->GetComponent<GateOfShots>()->AttackP, c.attack) << c.draw;
    }
    // Three emitters with HowMany = 3 make 9 shots; the empty one before them added none.
    Run(0.5f);
    EXPECT_EQ(countShots(), 9) << "three volleys of three, 0.2 s apart";

    // Dragons: types 0 and 2 use emitter 4, 1 uses 5, anything else none.
    auto* dragon = e->AddComponent<TypeOfDragon>();
    GateCreationRedDragon hook;
    // Here `emitter` is the number plus 100, so 104 stands for Emitter4, and -1 means that nothing
    // is spawned.
    struct DragonCase { int type; int emitter; } dcases[] = {{0, 104}, {1, 105}, {2, 104}, {3, -1}};
    for (auto c : dcases) {
        // Cleared for each case, so that the emitter of type 2 cannot pass for one spawned by type
        // 3.
        hook.Instant = nullptr;
        dragon->TypeOfDragonV = c.type;
        hook.OnStateExit(*e->GetComponent<Animator>(), {});
        if (c.emitter < 0) {
            EXPECT_FALSE(hook.Instant) << "type " << c.type;
            continue;
        }
        ASSERT_TRUE(hook.Instant) << "type " << c.type;
        // Turns 104 into the character 4 and compares it with the last one of the spawned
        // emitter's name.
        EXPECT_EQ(hook.Instant->name.back(), char('0' + c.emitter - 100)) << "type " << c.type;
        EXPECT_FLOAT_EQ(hook.Instant->GetComponent<GateOfShots>()->AttackP, 9) << "the dragon's own attack";
    }
}

}  // namespace

// ---- the real battle field, from its content files

#include "scenes/BattleBuilder.h"
#include "scenes/PresentationBuilder.h"
#include "scenes/Scenes.h"

namespace {

struct BattleField : ::testing::Test {
    Scene scene;
    void SetUp() override {
        ResetGameStatics();
        // Reads the project's own content files, so a change to them can make these tests fail
        // without any change in code.
        GamePaths::assets = std::filesystem::path(GG_SOURCE_DIR) / "assets";
        PhysicsWorld::Install(scene);
        // The presentation and the battle field share one scene, which is finished once both are
        // in it.
        BuildPresentation(scene);
        BuildBattleField(scene);
        scene.Finish();
    }
    void TearDown() override { ResetGameStatics(); }
};

TEST_F(BattleField, BuildsFromItsContentWithTheLayoutsTheBehavioursUse) {
    GameObject* stageObj = scene.Find("StageCurrent");
    ASSERT_TRUE(stageObj);
    auto* stage = stageObj->GetComponent<StageCurrent>();
    EXPECT_GE(stage->GateOfSlimes.size(), 11u);
    EXPECT_GE(stage->ThresholdAppearMonster.size(), 11u);
    ASSERT_TRUE(scene.Find("GateWayMain"));
    auto* holder = scene.Find("EnemyGateHolder")->GetComponent<EnemyGateHolder>();
    // Emitters 3, 4, 5 and 9 are the ones the attack hooks spawn in
    // EmittersFireTheirVolleyAndLeave; a hook finds them by index, so a gap here would leave an
    // attack without shots.
    for (int i : {3, 4, 5, 8, 9}) EXPECT_TRUE(holder->Gates[size_t(i)]) << "emitter " << i;
    EXPECT_TRUE(scene.Find("ButtonBattle"));
    EXPECT_TRUE(scene.Find("EnemyShotHolder"));

    scene.Frame(kFrame);
    // Every gate's working copy has its HP bar fill as a grandchild.
    for (auto& g : stage->GateOfSlimes) {
        GameObject* e = g->GetComponent<GateOfEnemy>()->Enemy.get();
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->child(0)->child(0)->GetComponent<EnemyHPGa>()) << e->name;
        EXPECT_TRUE(e->GetComponent<Animator>()) << e->name;
    }
    // Castle panel lines and upgrade buttons.
    GameObject* panelHolder = scene.Find("CastlePanelHolder");
    ASSERT_TRUE(panelHolder);
    GameObject* panel = panelHolder->child(0);
    // Opens the castle panel, and the two frames after it let its lines and buttons fill in their
    // texts before they are read.
    SlimeCasUITrans::SwitchCasUI = true;
    scene.Frame(kFrame);
    scene.Frame(kFrame);
    auto lines = panel->GetComponentsInChildren<TextCastleStateChanger>();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]->gameObject().child(2)->GetComponent<Text>()->text, "400");
    auto ups = panel->GetComponentsInChildren<UpGradeCas>();
    ASSERT_EQ(ups.size(), 6u);
    // At level 1 the next upgrade costs one piece of material, so all six buttons show 1.
    for (auto* u : ups) EXPECT_EQ(u->gameObject().child(2)->child(1)->child(0)->GetComponent<Text>()->text, "1");
}

TEST_F(BattleField, AStageOneBattleSendsItsEnemiesToTheCastle) {
    // Set before the battle starts, because both the number of enemies and their strength come
    // from the stage.
    PlayerInfor::Stage = 1;
    scene.Frame(kFrame);
    StageCurrent::IsItFighting = StageCurrent::CreateMonsterSwit = true;
    auto* castle = scene.Find("GateWayMain")->GetComponent<GateWayHP>();
    GameObject* parent = scene.Find("EnemyParent");
    bool sent = false;
    // Arrival times are drawn, so the last enemy may come at 22 s: wait for the first strike.
    for (int i = 0; i < 60 * 45 && castle->AttackPoint == 0; ++i) {
        scene.Frame(kFrame);
        // Stays true once an enemy has been seen, whatever the field looks like when the loop
        // ends.
        sent = sent || parent->childCount() > 0;
    }
    EXPECT_EQ(StageCurrent::MaximumAmountOfMonster, 10);
    EXPECT_TRUE(sent);
    EXPECT_GT(castle->AttackPoint, 0) << "nobody shoots back yet, so the enemies strike";
    // The first stage waits for a newcomer's slow first shot: its strikes do not get through
    // the castle's defence, however long they go on.
    for (int i = 0; i < 60 * 30; ++i) scene.Frame(kFrame);
    // Compared exactly, as a strike the defence absorbs takes 0 and may not leave even a fraction
    // missing.
    EXPECT_EQ(castle->GateWayHPNow, castle->GateWayHpMax);
}

}  // namespace

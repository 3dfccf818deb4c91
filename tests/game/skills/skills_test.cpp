/*
 * Checks the skill database, the battle skill bar and the effects of used skills in a small scene
 * of their own. Most tests build a SkillWorld, which resets the statics, assembles presentation,
 * castle, place list and skills, and switches the battle on. A test then sets base values or
 * levels, runs frames so that costs and texts follow, and clicks a button on the bar. The outcome
 * is read from the castle's HP and MP, the static buff flags, the slimes' states and the sounds
 * playing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"
#include "platform/core/Graphics.h"
#include "platform/engine/AudioSource.h"
#include "platform/physics/Physics.h"
#include "scenes/PresentationBuilder.h"
#include "scenes/Scenes.h"
#include "scenes/SkillsBuilder.h"
#include "scenes/Statics.h"
#include "art/Sprites.h"
#include "skills/SkillBar.h"
#include "skills/SkillDatabase.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {

constexpr float kFrame = 1.0f / 60;
// The order of SkillDB and of the bar's children; skill(), button() and the test tables all index
// by it.
enum SkillIndex { kMulti, kRepair, kMana, kStrength, kShield, kFocus, kHaste };
// Sound pools under "SoundSources" -> "Interface".
constexpr int kSkillUsePool = 4;
// Only Repair plays from this pool; the other skills with a sound share the one above.
constexpr int kFixPool = 5;

// The presentation and the skills as the game builds them, with a castle (no regeneration, so
// MP only changes by skills) and the castle place list standing in for the other builders.
struct SkillWorld {
    // Owns the objects that the pointers below refer to, so none of them may be used after the
    // world is gone.
    Scene scene;
    GateWayHP* castle = nullptr;
    SlimeInventoryCopy* places = nullptr;
    GameObject* slimes = nullptr;  // inactive holder: the slimes' own behaviours stay out of these tests
    SkillDatabase* db = nullptr;
    GameObject* bar = nullptr;

    // Statics outlive a world, so they are reset before anything is built; a buff flag or battle
    // state left by an earlier test would otherwise leak into this one.
    SkillWorld() {
        ResetGameStatics();
        StageCurrent::ResetStatics();
        SkillDatabase::ResetStatics();
        GamePaths::assets = std::string(GG_SOURCE_DIR) + "/assets";
        InstallGameAudioClock();
        PhysicsWorld::Install(scene);
        InstallInterfaceRaycaster(scene);
        BuildPresentation(scene);

        GameObject* c = scene.CreateObject("GateWayMain");
        // Away from the origin, so the shield test can tell an effect placed over the castle from
        // one left at zero.
        c->SetLocalPosition({11.5f, -3.2f, 0});
        castle = c->AddComponent<GateWayHP>();
        castle->GateWayHPOri = 400;
        castle->GatewayMPOri = 100;
        // Defence and resistance differ, so a mix-up of the two shows in the shield test.
        castle->GateWayDEFOri = 2;
        castle->GateWayRisOri = 3;
        places = scene.CreateObject("CasUICOPY")->AddComponent<SlimeInventoryCopy>();
        slimes = scene.CreateObject("Slimes");
        slimes->SetActive(false);

        BuildSkills(scene);
        scene.Finish();
        db = scene.Find("SelectedSkill")->GetComponent<SkillDatabase>();
        bar = scene.Find("Canvas")->FindChild("SkillBarHolder")->FindChild("SkillBar");
        // Without a running battle the bar is hidden and every use is refused.
        StageCurrent::IsItFighting = true;
        frames(2);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    // Rounds instead of truncating, so a product just below a whole number does not lose a frame:
    // 2.9 s is 174 frames.
    void seconds(double s) { frames(int(std::lround(s * 60))); }
    Skill& skill(int i) const { return *db->SkillDB[size_t(i)]; }
    GameObject* button(int i) const { return bar->child(i); }
    UseSkill& use(int i) const { return *button(i)->GetComponent<UseSkill>(); }
    // The cooldown cover: fillAmount 1 hides the whole icon, 0 leaves it clear.
    UIImage& overlay(int i) const { return *button(i)->child(0)->child(0)->GetComponent<UIImage>(); }
    std::string cost(int i) const { return button(i)->FindChild("Cost")->GetComponent<Text>()->text; }
    bool locked(int i) const { return button(i)->FindChild("Lock")->activeSelf(); }
    // Clicks the button directly, with no pointer position involved, and runs no frame, so results
    // can be read before anything else changes them.
    void tap(int i) const { button(i)->GetComponent<Button>()->Click(); }
    // Learned, ready, and MP to spare.
    void ready(int i) {
        // Raises an unlearned skill to level 1 but keeps a higher level set by the test, as the
        // repair test does with 5.
        skill(i).SkillLevel = std::max(skill(i).SkillLevel, 1);
        // Far above the castle's base of 100, so no cost can be the reason for a refusal. Tests
        // that need another amount set it after this call.
        castle->GateWayMPNow = 1000;
        frames(2);
    }
    int playing(int pool) const {
        GameObject* p = scene.Find("SoundSources")->child(0)->child(pool);
        int n = 0;
        // isPlaying adds 0 or 1 for each source, so the sum is the number of sounds running in the
        // pool.
        for (int k = 0; k < p->childCount(); ++k) n += p->child(k)->GetComponent<AudioSource>()->isPlaying();
        return n;
    }
    int anySkillSound() const { return playing(kSkillUsePool) + playing(kFixPool); }
    // A negative place creates a slime that stands on no castle place.
    GameObject* addSlime(int place) {
        GameObject* s = scene.CreateObject("Slime", slimes);
        s->AddComponent<SlimeState>();
        if (place >= 0) (*places->SlimeList1)[size_t(place)] = s;
        return s;
    }
    // The flag that a multi-shot sets on the slimes it reaches.
    static bool marked(GameObject* s) { return s->GetComponent<SlimeState>()->slimeState->Sprafe; }
};

TEST(SkillBuilder, SevenSkillsInFixedOrderWithTheirPicturesAndTheNewGameLevels) {
    SkillWorld w;
    ASSERT_EQ(w.db->SkillDB.size(), 7u);
    const std::array<Skill*, 7> order{&w.db->MultiShotS, &w.db->RepairS,  &w.db->ManaAmplS, &w.db->StrengthenS,
                                      &w.db->MagicShildS, &w.db->FocusS, &w.db->HaistS};
    // The icon set is ordered multi-shot, repair, mana, strength, focus, haste, shield.
    const std::array<int, 7> icon{0, 1, 2, 3, 6, 4, 5};
    // Only multi-shot is learned in a new game.
    const std::array<int, 7> newGameLevel{1, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(w.bar->childCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Compares addresses: the list must point at the database's own members, not at copies of
        // them.
        EXPECT_EQ(w.db->SkillDB[size_t(i)], order[size_t(i)]);
        EXPECT_EQ(w.skill(i).SkillID, i);
        EXPECT_EQ(w.skill(i).SkillImage, art::GetSkillIcon(icon[size_t(i)]));
        EXPECT_EQ(w.skill(i).SkillLevel, newGameLevel[size_t(i)]);
        EXPECT_FALSE(w.skill(i).SkillName.empty());
        EXPECT_EQ(w.button(i)->name, "SkillButton" + std::to_string(i));
        EXPECT_EQ(w.button(i)->GetComponent<UIImage>()->sprite, w.skill(i).SkillImage);
    }
}

// SkillDB holds pointers to members of the same object. A copy that kept them would list, and
// change, the original's skills, so the copy has to point its list at its own members.
TEST(SkillBuilder, CopiedDatabaseListsItsOwnSkills) {
    SkillWorld w;
    w.db->RepairS.SkillLevel = 7;
    GameObject* copy = w.scene.Instantiate(w.db->gameObject());
    auto* c = copy->GetComponent<SkillDatabase>();
    ASSERT_EQ(c->SkillDB.size(), 7u);
    EXPECT_EQ(c->SkillDB[kRepair], &c->RepairS);
    EXPECT_EQ(c->SkillDB[kRepair]->SkillLevel, 7);
    c->RepairS.SkillLevel = 2;
    EXPECT_EQ(w.db->RepairS.SkillLevel, 7) << "the copy's skills are its own";
}

TEST(SkillContent, MissingAndRepeatedKindsAreNamed) {
    ContentFile f("skills.json", nlohmann::json::parse(R"({"skills": [
        {"kind": "MultiShot", "name": "A", "icon": 0, "price": 100, "mp": 10, "cooldown": 6},
        {"kind": "MultiShot", "name": "B", "icon": 0, "price": 100, "mp": 10, "cooldown": 6},
        {"kind": "ManaAmpl", "name": "C", "icon": 2, "price": 100, "mp": 10, "cooldown": 6, "int_increase": 1.2}
    ]})"));
    SkillDatabase db;
    // Loading does not throw at the first problem. The problems are collected, and Finish reports
    // them together in one exception.
    LoadSkillContent(db, f);
    try {
        f.Finish();
        FAIL() << "problems must be reported";
    } catch (const ContentError& err) {
        const std::string m = err.what();
        // Entries are counted from zero, so the second MultiShot is skills[1].
        EXPECT_NE(m.find("skills[1] (\"B\"), field \"kind\": appears twice"), std::string::npos) << m;
        EXPECT_NE(m.find("skills[2] (\"C\"), field \"duration\": missing"), std::string::npos) << m;
        EXPECT_NE(m.find("has no entry for Repairing"), std::string::npos) << m;
        EXPECT_NE(m.find("has no entry for Haist"), std::string::npos) << m;
        // A kind that appears twice is still present and must not be reported as absent too.
        EXPECT_EQ(m.find("for MultiShot"), std::string::npos) << m;
    }
    EXPECT_EQ(db.MultiShotS.SkillName, "A") << "the first entry of a kind holds";
}

// ---- values from the level, recomputed every frame

TEST(SkillValues, MpCostPriceAndShotsFollowTheLevel) {
    struct Case {
        int level;
        int mp;         // base 10
        long long price;  // base 100
        int shots;
    };
    // The cost moves by a fifth of the base per level, with the base itself at level 1: 10 + 49 ×
    // 2 = 108 at level 50. A shot is added at every odd level, giving 1 + 25 = 26 there. The price
    // climbs much faster than either.
    const Case cases[] = {
        {0, 8, 200, 1},  {1, 10, 200, 2}, {2, 12, 300, 2}, {3, 14, 300, 3},
        {4, 16, 400, 3}, {5, 18, 500, 4}, {6, 20, 600, 4}, {50, 108, 49'793'000, 26},
    };
    SkillWorld w;
    w.db->MultiShotS.ManaConOriginal = 10;
    w.db->MultiShotS.OriginalPrice = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        w.db->MultiShotS.SkillLevel = c.level;
        // The second frame lets the bar pick up the recomputed cost, whichever of the two updates
        // first.
        w.frames(2);
        EXPECT_EQ(w.db->MultiShotS.ManaConsumption, c.mp);
        EXPECT_EQ(w.db->MultiShotS.Price, c.price);
        EXPECT_EQ(w.db->MultiShotS.NumberOfShot, c.shots);
        EXPECT_EQ(w.cost(kMulti), "MP " + std::to_string(c.mp)) << "the bar shows the cost";
    }
}

TEST(SkillValues, PriceSaturatesInsteadOfOverflowing) {
    // The true price would not fit in 64 bits; a wrapped result could come out negative and make
    // the skill affordable.
    EXPECT_EQ(SkillPriceAt(1'000'000'000'000LL, 400), INT64_MAX);
    EXPECT_EQ(SkillPriceAt(100, 3), 300);
}

TEST(SkillValues, DescriptionsShowTheLevelsValues) {
    struct Case {
        int skill;
        int level;
        std::function<void(SkillDatabase&)> base;
        const char* text;
    };
    // All rows run in one world and the base values stay set, so their order matters. The level 1
    // strength row changes only OriginalSTR and takes duration, cooldown and MP base from the row
    // before it.
    const Case cases[] = {
        {kMulti, 3,
         [](SkillDatabase& d) {
             d.MultiShotS.ManaConOriginal = 10;
             d.MultiShotS.CoolDownOriginal = 6;
         },
         "3 Shots fired sequentially\nCool Down:  6s\nMP:  14"},
        {kRepair, 5,
         [](SkillDatabase& d) {
             // Each level adds one percentage point: 15 + 5 = 20. The cost is 20 + 4 × 4 = 36.
             d.RepairS.OriginalPercentage = 0.15f;
             d.RepairS.CoolDownOriginal = 12.5f;
             d.RepairS.ManaConOriginal = 20;
         },
         "Restoring 20% of HP\nCool Down:  12.5s\nMP:  36"},
        {kMana, 5,
         [](SkillDatabase& d) {
             // Each level adds 0.1, so the factor is 1.5 + 0.5 = 2.0, and the text shows the part
             // above 1 as 100 %.
             d.ManaAmplS.OriginalIntIncrease = 1.5f;
             d.ManaAmplS.Duration = 10;
             d.ManaAmplS.CoolDownOriginal = 20;
             d.ManaAmplS.ManaConOriginal = 20;
         },
         "INT + 100 %\nDuration:  10s\nCool Down:  20s\nMP:  36"},
        {kStrength, 0,
         [](SkillDatabase& d) {
             // Level 0 adds nothing to the factor, and the cost lies one step below its base: 20 -
             // 4 = 16.
             d.StrengthenS.OriginalSTR = 1.25f;
             d.StrengthenS.Duration = 7.5f;
             d.StrengthenS.CoolDownOriginal = 20;
             d.StrengthenS.ManaConOriginal = 20;
         },
         "STR + 25 %\nDuration:  7.5s\nCool Down:  20s\nMP:  16"},
        // 1.2 + 0.1 in floats is 1.3000001: the text keeps the percentage a player reads.
        {kStrength, 1, [](SkillDatabase& d) { d.StrengthenS.OriginalSTR = 1.2f; }, "STR + 30 %\nDuration:  7.5s\nCool Down:  20s\nMP:  20"},
        {kFocus, 1, [](SkillDatabase& d) { d.FocusS.CriticalChanceOri = 0.125f; }, "Crit Rate + 13.5 %\n"},
        // The shield's texts are whole numbers, halves going to the even one.
        {kShield, 2,
         [](SkillDatabase& d) {
             // Each level adds 0.2: 1.425 + 0.4 = 1.825, so 82.5 becomes 82. Likewise 2.5 s
             // becomes 2 and 13.5 s becomes 14.
             d.MagicShildS.ArmReOri = 1.425f;
             d.MagicShildS.Duration = 2.5f;
             d.MagicShildS.CoolDownOriginal = 13.5f;
             d.MagicShildS.ManaConOriginal = 25;
         },
         "Physical DEF + 82 %\nResistance + 82 %\nDuration:  2s\nCool Down:  14s\nMP:  30"},
        {kFocus, 3, [](SkillDatabase& d) { d.FocusS.CriticalChanceOri = 0.02f; }, "Crit Rate + 5 %\n"},
        {kHaste, 2, [](SkillDatabase& d) { d.HaistS.AttackSpeedOri = 0.04f; }, "Attack Speed + 8 %\nMovement Speed + 8 %\n"},
    };
    SkillWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        c.base(*w.db);
        w.skill(c.skill).SkillLevel = c.level;
        // The text is rebuilt in a frame, so it is stale until one has run after the changes.
        w.frames(1);
        EXPECT_EQ(w.skill(c.skill).Description, c.text);
    }
}

// ---- using skills

TEST(SkillUse, EachSkillPaysItsMpStartsItsCooldownAndPlaysItsSound) {
    struct Case {
        int skill;
        int pool;  // -1: silent
    };
    const Case cases[] = {{kMulti, kSkillUsePool}, {kRepair, kFixPool},     {kMana, kSkillUsePool}, {kStrength, kSkillUsePool},
                          {kShield, -1},          {kFocus, kSkillUsePool}, {kHaste, kSkillUsePool}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        // A new world for each case, so no sound, cooldown or spent MP carries over.
        SkillWorld w;
        w.ready(c.skill);
        const Skill& s = w.skill(c.skill);
        ASSERT_GT(s.ManaConsumption, 0);
        w.tap(c.skill);
        EXPECT_FLOAT_EQ(w.castle->GateWayMPNow, 1000.0f - float(s.ManaConsumption));
        EXPECT_FLOAT_EQ(s.CoolDownNow, s.CoolDown);
        // Both pools are counted, so a sound from the wrong pool fails as surely as a missing one.
        EXPECT_EQ(w.playing(kSkillUsePool), c.pool == kSkillUsePool ? 1 : 0);
        EXPECT_EQ(w.playing(kFixPool), c.pool == kFixPool ? 1 : 0);
    }
}

TEST(SkillUse, RefusalsAreSilentAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(SkillWorld&)> arrange;
    };
    const Case cases[] = {
        {"no battle running", [](SkillWorld&) { StageCurrent::IsItFighting = false; }},
        {"cooling down",
         [](SkillWorld& w) {
             w.skill(kMana).CoolDownNow = w.skill(kMana).CoolDown;
             w.frames(1);
         }},
        {"MP short by a little", [](SkillWorld& w) { w.castle->GateWayMPNow = float(w.skill(kMana).ManaConsumption) - 0.5f; }},
        {"not learned",
         [](SkillWorld& w) {
             w.skill(kMana).SkillLevel = 0;
             w.frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillWorld w;
        // Makes every condition for a use hold first; each arrange step then breaks just one of
        // them.
        w.ready(kMana);
        c.arrange(w);
        // Read after arranging, since the cooling case starts from a running cooldown and the MP
        // case from a lowered amount.
        const float mp = w.castle->GateWayMPNow;
        const float cooling = w.skill(kMana).CoolDownNow;
        // Called directly instead of through the button, so the refusal must come from the skill's
        // own checks and not from a button that ignores clicks.
        w.use(kMana).UseSkills();
        EXPECT_FLOAT_EQ(w.castle->GateWayMPNow, mp);
        EXPECT_FLOAT_EQ(w.skill(kMana).CoolDownNow, cooling);
        EXPECT_FALSE(SkillDatabase::INTBuffer);
        EXPECT_EQ(w.anySkillSound(), 0);
        EXPECT_FALSE(w.scene.Find("Message")) << "no message either";
    }
}

// The counterpart of the refusal half a point short: MP equal to the cost is enough, unlike money
// in the shop, which must exceed the price.
TEST(SkillUse, ExactlyEnoughMpSucceedsAndLeavesNone) {
    SkillWorld w;
    w.ready(kMulti);
    w.castle->GateWayMPNow = float(w.skill(kMulti).ManaConsumption);
    w.tap(kMulti);
    EXPECT_FLOAT_EQ(w.castle->GateWayMPNow, 0);
    EXPECT_EQ(w.playing(kSkillUsePool), 1);
}

// No frame runs between the taps, so the first use must block the second at once and not at the
// next update.
TEST(SkillUse, TwoTapsInOneFrameUseTheSkillOnce) {
    SkillWorld w;
    w.ready(kMulti);
    w.tap(kMulti);
    w.tap(kMulti);
    EXPECT_FLOAT_EQ(w.castle->GateWayMPNow, 1000.0f - float(w.skill(kMulti).ManaConsumption));
}

TEST(SkillUse, CooldownCoversTheButtonAndReadiesItAgain) {
    SkillWorld w;
    w.ready(kMulti);
    Skill& s = w.skill(kMulti);
    // Only the base is set here; the frame below carries it over into CoolDown before the tap
    // starts the countdown.
    s.CoolDownOriginal = 2;
    w.frames(1);
    EXPECT_FLOAT_EQ(w.overlay(kMulti).fillAmount, 0) << "ready: uncovered";
    w.tap(kMulti);
    w.frames(1);
    // One frame of 120 has passed, so about 0.99 of the cover is left.
    EXPECT_NEAR(w.overlay(kMulti).fillAmount, 1, 0.01);
    w.seconds(1);
    EXPECT_NEAR(w.overlay(kMulti).fillAmount, 0.5, 0.02);
    const float mp = w.castle->GateWayMPNow;
    w.tap(kMulti);
    EXPECT_FLOAT_EQ(w.castle->GateWayMPNow, mp) << "still cooling";
    // 63 more frames make 124 since the use, just past the 120 of the cooldown.
    w.seconds(1.05);
    EXPECT_FLOAT_EQ(w.overlay(kMulti).fillAmount, 0);
    // Despite its name, this is true once the cooldown has run out and the skill can be used
    // again.
    EXPECT_TRUE(s.CoolingState);
    w.tap(kMulti);
    EXPECT_LT(w.castle->GateWayMPNow, mp);
}

TEST(SkillBar, ShownInBattleWithCostsAndLocks) {
    SkillWorld w;
    EXPECT_TRUE(w.bar->activeInHierarchy());
    EXPECT_FALSE(w.locked(kMulti));
    EXPECT_FLOAT_EQ(w.overlay(kMulti).fillAmount, 0);
    EXPECT_EQ(w.cost(kMulti), "MP " + std::to_string(w.skill(kMulti).ManaConsumption));
    EXPECT_TRUE(w.locked(kRepair)) << "not learned";
    // An unlearned skill is fully covered as well as locked, although no cooldown is running.
    EXPECT_FLOAT_EQ(w.overlay(kRepair).fillAmount, 1);
    StageCurrent::IsItFighting = false;
    w.frames(1);
    EXPECT_FALSE(w.bar->activeInHierarchy());
}

// ---- effects

TEST(SkillEffect, RepairRestoresAShareUpToTheMaximum) {
    struct Case {
        float hp;
        float expected;  // max 400, 20 % at level 5
    };
    // 20 % of 400 is 80. 319 + 80 stays one below the maximum, while 390 + 80 = 470 is cut to 400.
    const Case cases[] = {{100, 180}, {319, 399}, {390, 400}, {400, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        SkillWorld w;
        w.db->RepairS.OriginalPercentage = 0.15f;
        // Set before ready(), whose frames work out the share for this level: 15 + 5 = 20 %.
        w.db->RepairS.SkillLevel = 5;
        w.ready(kRepair);
        w.castle->GateWayHPNow = c.hp;
        w.tap(kRepair);
        EXPECT_FLOAT_EQ(w.castle->GateWayHPNow, c.expected);
    }
}

TEST(SkillEffect, MultiShotMarksOnlyOccupiedPlaces) {
    // An empty castle, a single slime, and slimes scattered over distant places.
    const std::vector<std::vector<int>> cases{{}, {0}, {3, 12, 24}};
    for (const auto& occupied : cases) {
        SCOPED_TRACE(occupied.size());
        SkillWorld w;
        std::vector<GameObject*> placed;
        for (int p : occupied) placed.push_back(w.addSlime(p));
        GameObject* inField = w.addSlime(-1);
        w.ready(kMulti);
        w.tap(kMulti);
        for (GameObject* s : placed) EXPECT_TRUE(SkillWorld::marked(s));
        EXPECT_FALSE(SkillWorld::marked(inField));
        int empty = 0;
        // Counts the places that are still empty, to show that the skill neither adds slimes to
        // the list nor removes them.
        for (int i = 0; i < CastlePlaceCount; ++i) empty += SlimeOnPlace(w.places->SlimeList1, i) == nullptr;
        EXPECT_EQ(empty, CastlePlaceCount - int(occupied.size())) << "no place was filled";
    }
}

TEST(SkillEffect, TimedBuffsRunForTheirDuration) {
    struct Case {
        int skill;
        // Points at the static flag itself, so each check reads its current value.
        const bool* flag;
    };
    const Case cases[] = {{kMana, &SkillDatabase::INTBuffer}, {kStrength, &SkillDatabase::STRBuffer}, {kShield, &SkillDatabase::ShieldBuffer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        SkillWorld w;
        w.ready(c.skill);
        // Changed after ready() and used as it stands. The checks lie a tenth of a second either
        // side of the end, at 2.9 s and 3.1 s.
        w.skill(c.skill).Duration = 3;
        w.tap(c.skill);
        EXPECT_TRUE(*c.flag);
        w.seconds(2.9);
        EXPECT_TRUE(*c.flag);
        w.seconds(0.2);
        EXPECT_FALSE(*c.flag);
    }
}

TEST(SkillEffect, ShieldRaisesCastleDefenceAndShowsOverTheCastleWhileItRuns) {
    SkillWorld w;
    w.db->MagicShildS.ArmReOri = 1.4f;
    // 1.4 + 0.2 for the one level. Defence becomes 2 × 1.6 = 3.2 and resistance 3 × 1.6 = 4.8.
    w.db->MagicShildS.SkillLevel = 1;  // factor 1.6
    w.db->MagicShildS.Duration = 2;
    w.ready(kShield);
    GameObject* fx = w.db->MagicShildS.Effect.get();
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->activeInHierarchy());
    w.tap(kShield);
    w.frames(1);
    EXPECT_TRUE(fx->activeInHierarchy());
    // Level with the castle sideways but higher up, wherever the castle stands.
    EXPECT_NEAR(fx->position().x, w.castle->gameObject().position().x, 0.01);
    EXPECT_GT(fx->position().y, w.castle->gameObject().position().y);
    EXPECT_FLOAT_EQ(w.castle->GateWayDEF, 2 * 1.6f);
    EXPECT_FLOAT_EQ(w.castle->GateWayRIS, 3 * 1.6f);
    w.seconds(2.1);
    EXPECT_FALSE(fx->activeInHierarchy());
    // The raised value is not kept: once the shield ends, defence is back at its base.
    EXPECT_FLOAT_EQ(w.castle->GateWayDEF, 2);
}

TEST(SkillEffect, ASecondManaAmplifyDoesNotProlongTheFirst) {
    SkillWorld w;
    w.ready(kMana);
    w.skill(kMana).Duration = 4;
    // Shorter than the duration, so a second use is possible while the first still runs.
    w.skill(kMana).CoolDownOriginal = 1;
    w.frames(1);
    w.tap(kMana);
    w.seconds(2);
    w.castle->GateWayMPNow = 1000;
    w.tap(kMana);  // the cooldown allows it
    // The lower MP proves that the second use was accepted; without that, the rest would show
    // nothing about repeated uses.
    ASSERT_LT(w.castle->GateWayMPNow, 1000);
    // Now 3.9 s after the first use, whose 4 s are nearly over. Had the second use restarted the
    // time, the buff would last until 6 s and the check at 4.1 s would fail.
    w.seconds(1.9);
    EXPECT_TRUE(SkillDatabase::INTBuffer);
    w.seconds(0.2);
    EXPECT_FALSE(SkillDatabase::INTBuffer) << "the first use's end call ends it";
}

}  // namespace

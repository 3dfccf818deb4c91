/*
 * Checks what a slime's state behaviours work out each frame from its record: stats, element,
 * charge time, aura effect and buff markers. Each test fills a Slime record, wraps it in a
 * SlimeScene that builds just the child objects those behaviours reach for, steps frames and reads
 * the same live record back. Some values are built from the previous frame's results, so the
 * number of frames stepped before a check matters. Fighting and buffs come in through the statics
 * of StageCurrent and SkillDatabase.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/StageCurrent.h"
#include "platform/core/Graphics.h"
#include "skills/SkillDatabase.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {

// One step of a sixtieth of a second, so 60 frames add 1.0 to a charge.
constexpr float kFrame = 1.0f / 60;

// Each call gives a record of its own, so the weapon, accessory and aura slots can be changed
// separately. For an aura, ID 0 means none is equipped.
Record<Equipment> Item(int id = 0) {
    auto e = Record<Equipment>::Copy(Equipment{});
    e->EquipmentID = id;
    return e;
}

// A slime object with the child layout the state behaviours use.
struct SlimeScene {
    Scene scene;
    GameObject* slime = nullptr;
    SlimeState* state = nullptr;
    GameObject* auraHolder = nullptr;
    GameObject* buffs = nullptr;
    GameObject* gauge = nullptr;
    UIImage* fill = nullptr;
    std::vector<GameObject*> auraTemplates;

    explicit SlimeScene(const Slime& rec) {
        // Cleared first, so a fight or buff left on by an earlier test cannot affect this slime.
        StageCurrent::ResetStatics();
        SkillDatabase::ResetStatics();
        GameObject* holder = scene.CreateObject("AuraGBHolder");
        auto* auras = holder->AddComponent<AuraHoldGameOB>();
        // The templates carry IDs 0 to 13, while equipment IDs for auras start at 100: aura 109
        // shows the template with ID 9.
        for (int i = 0; i < 14; ++i) {
            GameObject* t = scene.CreateTemplate("Aura" + std::to_string(100 + i));
            t->AddComponent<GetIDAura>()->ID = i;
            auras->Auras.push_back(t);
            auraTemplates.push_back(t);
        }
        slime = scene.CreateObject("Slime");
        slime->SetLocalPosition({3, -2, 0});
        slime->SetLocalScale({0.5f, 0.5f, 1});
        state = slime->AddComponent<SlimeState>();
        state->slimeState = Record<Slime>::Copy(rec);
        slime->AddComponent<SlimeAttackFillIn>();
        // Makes one child for each SlimeChildren index in order, so child(SlimeChildren::Gauges)
        // and the others return the right object.
        for (int i = 0; i < SlimeChildren::Count; ++i) scene.CreateObject("child" + std::to_string(i), slime);
        auraHolder = slime->child(SlimeChildren::AuraHolder);
        buffs = slime->child(SlimeChildren::BuffMarkers);
        for (int i = 0; i < 3; ++i) scene.CreateObject("buff", buffs);
        gauge = scene.CreateObject("gauge", slime->child(SlimeChildren::Gauges));
        // The frame has to come before the fill, which makes the fill the gauge's second child.
        scene.CreateObject("frame", gauge);
        fill = scene.CreateObject("fill", gauge)->AddComponent<UIImage>();
        scene.Finish();
    }
    Slime& rec() { return *state->slimeState; }
    // Skips destroyed children, because a replaced effect can stay in the holder until the frame
    // is over while the new one is already there.
    int liveAuras() const {
        int n = 0;
        for (int i = 0; i < auraHolder->childCount(); ++i) n += !auraHolder->child(i)->destroyed();
        return n;
    }
    // The first effect that is not destroyed, or null if there is none.
    GameObject* aura() const {
        for (int i = 0; i < auraHolder->childCount(); ++i)
            if (!auraHolder->child(i)->destroyed()) return auraHolder->child(i);
        return nullptr;
    }
};

// A slime with all four records present but blank. The tests write through these handles, so each
// has to exist even when nothing is equipped.
Slime EmptySlime() {
    Slime s;
    s.Weapon = Item();
    s.Accessory = Item();
    s.Aura = Item();
    s.UsedCore = Record<Core>::Copy(Core{});
    return s;
}

// Inputs and expected results for one row of the table; level and rank have defaults, and a blank
// Equipment or Core stands for nothing equipped.
struct StatCase {
    const char* name;
    Core core;
    Equipment weapon, accessory, aura;
    int level = 1;
    const char* rank = "";
    // expected
    float STR, INT, DEX, LUK, MovementSpeed, MiningAbility, CriticalPoint, PhysicalATK, MagicalATK;
    const char* attackType;
    long long price;
};

Core CoreWith(float str, float intl, float dex, float luk) {
    Core c;
    c.STR = str, c.INT = intl, c.DEX = dex, c.LUK = luk;
    return c;
}
Equipment Weapon(float pa, float ma, float crit, const char* type) {
    Equipment e;
    e.EquipmentID = 1;
    e.PhysicalAttack = pa, e.MagicalAttack = ma, e.CriticalPoint = crit, e.typeOfAttack = type;
    return e;
}
// The attack comes last with a default of 0, since only one row gives an accessory any.
Equipment Accessory(float crit, float speed, float work, float pa = 0) {
    Equipment e;
    e.EquipmentID = 50;
    e.CriticalPoint = crit, e.MovementSpeed = speed, e.WorkingPoint = work, e.PhysicalAttack = pa;
    return e;
}

// Lets GoogleTest print the case name in place of the raw bytes of the struct.
void PrintTo(const StatCase& c, std::ostream* os) { *os << c.name; }

class SlimeStatistics : public ::testing::TestWithParam<StatCase> {};

// One frame is enough for the stats themselves. AttackPoint is checked after a second one, because
// it takes the attack worked out in the frame before.
TEST_P(SlimeStatistics, DerivedFromCoreLevelAndItems) {
    const StatCase& c = GetParam();
    Slime s = EmptySlime();
    *s.UsedCore = c.core;
    *s.Weapon = c.weapon;
    *s.Accessory = c.accessory;
    *s.Aura = c.aura;
    s.Level = c.level;
    s.SlimeRank = c.rank;
    SlimeScene world(s);
    world.scene.Frame(kFrame);
    // A reference to the live record, so the checks after the second frame see the new values.
    const Slime& r = world.rec();
    EXPECT_FLOAT_EQ(r.STR, c.STR);
    EXPECT_FLOAT_EQ(r.INT, c.INT);
    EXPECT_FLOAT_EQ(r.DEX, c.DEX);
    EXPECT_FLOAT_EQ(r.LUK, c.LUK);
    EXPECT_FLOAT_EQ(r.MovementSpeed, c.MovementSpeed);
    EXPECT_FLOAT_EQ(r.MiningAbility, c.MiningAbility);
    EXPECT_FLOAT_EQ(r.CriticalPoint, c.CriticalPoint);
    EXPECT_FLOAT_EQ(r.PhysicalATK, c.PhysicalATK);
    EXPECT_FLOAT_EQ(r.MagicalATK, c.MagicalATK);
    EXPECT_EQ(r.AttackType, c.attackType);
    EXPECT_EQ(r.PriceToLevelUP, c.price);
    world.scene.Frame(kFrame);
    // Anything but the exact word "Magical" counts as physical, so the lower-case row expects the
    // physical 6 here and not 14.4.
    EXPECT_FLOAT_EQ(r.AttackPoint, std::string(c.attackType) == "Magical" ? c.MagicalATK : c.PhysicalATK) << "last frame's attack of its type";
    EXPECT_TRUE(r.Weapon->IsItEquipped && r.Accessory->IsItEquipped && r.Aura->IsItEquipped);
    // The item's description flag must be off while the core's must be on.
    EXPECT_FALSE(r.Weapon->IsThisDesc);
    EXPECT_TRUE(r.UsedCore->IsThisDesc);
}

// The critical chance is LUK / (LUK + 500) plus the items' bonus, at most 1: LUK 401 gives 401 /
// 901. Attack is 5 + the stat + the weapon's attack, plus 0.05 x the stat x the items' attack, so
// an accessory's 4 with STR 1 gives just 6.2. The prices grow by a tenth a level from 3828 at rank
// D, with factors 2, 3, 5 and 10 for C, B, A and S: level 5 at C is 3828 x 2 x 1.1^4, about 11209.
INSTANTIATE_TEST_SUITE_P(Cases, SlimeStatistics, ::testing::Values(
    StatCase{"NothingAtAll", {}, {}, {}, {}, 1, "",
             1, 1, 1, 1, 1, 1, 1.0f / 501, 6, 6, "Physical", 3828},
    // 0.2 x 2.5 x 3 + 1 = 2.5 -> 2 and 0.2 x 2.5 x 5 + 1 = 3.5 -> 4 (halves to even)
    StatCase{"HalvesGoToEven", CoreWith(2.5f, 0, 0, 0), {}, {}, {}, 3, "D",
             2, 1, 1, 1, 1, 1, 1.0f / 501, 7, 6, "Physical", 4632},
    StatCase{"HalfUpToEven", CoreWith(0, 2.5f, 0, 2.5f), {}, {}, {}, 5, "C",
             1, 4, 1, 4, 1, 2, 4.0f / 504, 6, 9, "Physical", 11209},
    // bow 10: 10 + 5 + STR 3 + 3 x 0.05 x (0 + 10 + 0)
    StatCase{"PhysicalWeaponCountsTwice", CoreWith(10, 0, 0, 0), Weapon(10, 0, 0.1f, "Physical"), {}, {}, 1, "B",
             3, 1, 1, 1, 1, 1, 1.0f / 501 + 0.1f, 19.5f, 6, "Physical", 11484},
    StatCase{"MagicalWeapon", CoreWith(0, 10, 0, 0), Weapon(0, 8, 0, "Magical"), Accessory(0, 0, 0), {}, 1, "A",
             1, 3, 1, 1, 1, 1, 1.0f / 501, 6, 17.2f, "Magical", 19140},
    StatCase{"LowerCaseMagicalIsPhysical", {}, Weapon(0, 8, 0, "magical"), {}, {}, 1, "S",
             1, 1, 1, 1, 1, 1, 1.0f / 501, 6, 14.4f, "Physical", 38280},
    StatCase{"CriticalChanceCapsAtOne", {}, Weapon(0, 0, 0.7f, "Physical"), Accessory(0.5f, 0, 0), {}, 1, "D",
             1, 1, 1, 1, 1, 1, 1.0f, 6, 6, "Physical", 3828},
    StatCase{"AccessoryAddsSpeedAndWork", CoreWith(0, 0, 1000, 1000), {}, Accessory(0, 2, 3, 4), {}, 2, "D",
             1, 1, 401, 401, 12, 49, 401.0f / 901, 6.2f, 6, "Physical", 4211}),
    [](const auto& info) { return std::string(info.param.name); });

// The results are 1 fire, 2 ice, 3 light, 4 dark and 0 none. Only a tie for the top gives none: 2,
// 7, 7, 1 has no winner. The elements are compared with each other and not with zero, so -1 wins
// over -2, -3 and -4.
TEST(SlimeElements, StrictlyHighestElementWinsAndTiesGiveNone) {
    struct Case { float fire, ice, light, dark; int expected; };
    const Case cases[] = {
        {5, 5, 0, 0, 0}, {5, 0, 0, 0, 1}, {0, 3, 2, 2, 2}, {0, 0, 1, 0, 3}, {0, 0, 0, 9, 4},
        {1, 1, 1, 1, 0}, {0, 0, 0, 0, 0}, {2, 7, 7, 1, 0}, {0, 0, 4, 4, 0}, {-1, -2, -3, -4, 1},
    };
    for (const Case& c : cases) {
        Slime s = EmptySlime();
        // the core gives part, the weapon the rest: both count
        s.UsedCore->fire = c.fire / 2, s.UsedCore->ice = c.ice, s.UsedCore->light = c.light, s.UsedCore->dark = c.dark;
        // Fire 5 is split into 2.5 from the core and 2.5 from the weapon, so leaving out either
        // source would give the wrong total and could change the winner.
        s.Weapon->fire = c.fire / 2;
        SlimeScene world(s);
        world.scene.Frame(kFrame);
        EXPECT_EQ(world.state->TypeOfElement, c.expected) << c.fire << " " << c.ice << " " << c.light << " " << c.dark;
        EXPECT_FLOAT_EQ(world.rec().Fire, c.fire);
    }
}

// The time is (speed + 2) / speed, halved for physical attacks, with speed 1 plus the accessory's
// bonus. Magical at speed 5 needs 7 / 5 = 1.4, physical at speed 1 needs 3 x 0.5 = 1.5. The first
// frame has no earlier speed or type to use and gives 1.5 in each row.
TEST(SlimeCharge, TimeNeededFollowsLastFramesSpeedAndType) {
    struct Case { const char* type; float accessorySpeed; float firstFrame, later; };
    const Case cases[] = {
        {"Physical", 0, 1.5f, 1.5f},
        {"Magical", 0, 1.5f, 3.0f},  // the attack type, like the speed, is last frame's
        {"Physical", 2, 1.5f, 5.0f / 3 * 0.5f},  // speed 3 from the second frame on
        {"Magical", 4, 1.5f, 7.0f / 5},
        // a negative speed bonus charges like speed 1 instead of dividing by zero or below
        {"Physical", -1, 1.5f, 1.5f},
        {"Magical", -3, 1.5f, 3.0f},
    };
    for (const Case& c : cases) {
        Slime s = EmptySlime();
        s.Weapon->typeOfAttack = c.type;
        s.Accessory->MovementSpeed = c.accessorySpeed;
        SlimeScene world(s);
        world.scene.Frame(kFrame);
        EXPECT_FLOAT_EQ(world.rec().AtimeNeed, c.firstFrame) << c.type << " " << c.accessorySpeed;
        // The second frame is the first to use the real speed and type, and the third shows that
        // the value then holds.
        world.scene.Frame(kFrame);
        world.scene.Frame(kFrame);
        EXPECT_FLOAT_EQ(world.rec().AtimeNeed, c.later) << c.type << " " << c.accessorySpeed;
    }
}

// Follows one slime through a battle, the pause after it and the start of the next, then takes it
// off the castle.
TEST(SlimeCharge, GrowsOnlyInBattleShowsOnTheCastleAndStartsEveryBattleEmpty) {
    SlimeScene world(EmptySlime());
    Slime& r = world.rec();
    world.scene.Frame(kFrame);
    EXPECT_FALSE(world.gauge->activeSelf()) << "not on the castle";
    // Any index other than -1 puts the slime on the castle, and that is what brings the gauge up.
    r.SlimePlaceIndex = 7;
    StageCurrent::IsItFighting = true;
    for (int i = 0; i < 60; ++i) world.scene.Frame(kFrame);
    EXPECT_TRUE(world.gauge->activeSelf());
    EXPECT_NEAR(r.AtimeNow, 1.0f, 1e-3);
    // After 60 frames the charge is 1.0 of the 1.5 needed, so the bar is two thirds full and the
    // attack is not ready.
    EXPECT_NEAR(world.fill->fillAmount, 1.0f / 1.5f, 1e-3);
    EXPECT_FALSE(r.AttackReady);
    for (int i = 0; i < 60; ++i) world.scene.Frame(kFrame);
    EXPECT_NEAR(r.AtimeNow, 2.0f, 1e-3) << "keeps growing past the charge";
    EXPECT_FLOAT_EQ(world.fill->fillAmount, 1.0f) << "shown full";
    EXPECT_TRUE(r.AttackReady);
    StageCurrent::IsItFighting = false;
    // One frame outside battle is enough to drop the charge. The next battle then holds a single
    // frame's worth, not 2.0 plus that.
    world.scene.Frame(kFrame);
    StageCurrent::IsItFighting = true;
    world.scene.Frame(kFrame);
    EXPECT_NEAR(r.AtimeNow, kFrame, 1e-5) << "the next battle starts uncharged";
    r.SlimePlaceIndex = -1;
    world.scene.Frame(kFrame);
    EXPECT_FALSE(world.gauge->activeSelf());
    StageCurrent::ResetStatics();
}

// Changes the equipped aura on a living slime and expects the effect to be swapped each time,
// never stacked, then removed when the ID goes back to 0.
TEST(SlimeAura, EffectFollowsTheEquippedAura) {
    SlimeScene world(EmptySlime());
    Slime& r = world.rec();
    world.scene.Frame(kFrame);
    EXPECT_EQ(world.liveAuras(), 0);
    EXPECT_FALSE(world.state->AuraEquipped);

    struct Step { int auraID; float y; };
    // The y values are each effect's height above the slime: 109, 110, 111 and 113 sit 2 higher,
    // 100 and 112 at the slime's own height. The IDs jump back and forth so that each step is a
    // real change.
    const Step steps[] = {{109, 2}, {112, 0}, {110, 2}, {113, 2}, {100, 0}, {111, 2}};
    for (const Step& st : steps) {
        r.Aura->EquipmentID = st.auraID;
        world.scene.Frame(kFrame);
        ASSERT_EQ(world.liveAuras(), 1) << st.auraID;
        GameObject* fx = world.aura();
        EXPECT_EQ(fx->GetComponent<GetIDAura>()->ID, st.auraID - 100) << "replaced in the same frame";
        EXPECT_FLOAT_EQ(fx->localPosition().y, st.y) << st.auraID;
        EXPECT_FLOAT_EQ(fx->localPosition().x, 0);
        EXPECT_EQ(world.state->AuraIndex, st.auraID);
        // The old effect is only marked destroyed when it is swapped, so the plain child count is
        // checked a frame later.
        world.scene.Frame(kFrame);
        EXPECT_EQ(world.auraHolder->childCount(), 1) << "the old effect is gone by the next frame";
    }
    r.Aura->EquipmentID = 0;
    world.scene.Frame(kFrame);
    world.scene.Frame(kFrame);
    EXPECT_EQ(world.auraHolder->childCount(), 0);
    EXPECT_FALSE(world.state->AuraEquipped);

    r.Aura->EquipmentID = 180;  // no such effect: nothing shows, nothing breaks
    world.scene.Frame(kFrame);
    // ID 180 would need a template with ID 80, and the holder's end at 13. The aura still counts
    // as equipped, though nothing is shown.
    EXPECT_EQ(world.liveAuras(), 0);
    EXPECT_TRUE(world.state->AuraEquipped);
}

// At most one marker is on: the first for STR alone, the second for INT alone, and the third in
// place of both when the two buffs run together.
TEST(SlimeBuffs, MarkersShowWhichBuffsRun) {
    SlimeScene world(EmptySlime());
    struct Case { bool str, intl; bool shown[3]; };
    const Case cases[] = {{false, false, {false, false, false}}, {true, false, {true, false, false}},
                          {false, true, {false, true, false}}, {true, true, {false, false, true}}};
    for (const Case& c : cases) {
        SkillDatabase::STRBuffer = c.str;
        SkillDatabase::INTBuffer = c.intl;
        world.scene.Frame(kFrame);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(world.buffs->child(i)->activeSelf(), c.shown[i]) << c.str << c.intl << " marker " << i;
    }
    // The buff flags are static, so they are cleared for whatever test runs next.
    SkillDatabase::ResetStatics();
}

}  // namespace

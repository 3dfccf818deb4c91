#include "records/Records.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(Records, FreshRecordsHaveTheirDefaults) {
    const Slime s;
    EXPECT_EQ(s.Level, 1);
    EXPECT_EQ(s.SlimePlaceIndex, -1);
    EXPECT_TRUE(s.SlimeName.empty());
    EXPECT_FALSE(s.SlimeSprite);
    // Slots are never absent: an empty slot holds an empty record.
    for (const EquipmentRef* slot : {&s.Weapon, &s.Accessory, &s.Aura}) {
        ASSERT_TRUE(*slot);
        EXPECT_EQ((*slot)->EquipmentID, EmptyItemID);
    }
    ASSERT_TRUE(s.UsedCore);
    EXPECT_EQ(s.UsedCore->coreID, EmptyItemID);
    EXPECT_NE(s.Weapon, s.Accessory) << "each slot has its own empty record";

    const Equipment e;
    EXPECT_EQ(e.EQPositionIndex, -1);
    for (const std::string* text : {&e.EquipmentName, &e.EquipmentRank, &e.Description, &e.typeOfEQ, &e.typeOfAttack}) {
        EXPECT_EQ(*text, "");
    }
    EXPECT_TRUE(e.IsThisDesc);
    EXPECT_TRUE(e.IsItDescOnly);
    EXPECT_FALSE(e.IsItEquipped);

    const Core c;
    EXPECT_TRUE(c.IsItDescOnly);
    EXPECT_TRUE(c.IsThisDesc);
    EXPECT_EQ(c.coreLevel, 0);

    const Material m;
    EXPECT_TRUE(m.IsItForDescOnly);
    EXPECT_TRUE(m.IsThisDesc);
    EXPECT_EQ(m.Amount, 0);

    const Dropp d;
    ASSERT_TRUE(d.MT && d.EQ && d.Cor);
    EXPECT_EQ(d.ItemType, 0);
}

// A record held in two places is one record: what one holder changes, the other sees.
TEST(Records, HoldersShareOneRecord) {
    SlimeRef slime;
    EquipmentRef selection;
    selection = slime->Weapon;  // the details panel refers to the slot's very record
    selection->EqLevel = 3;
    EXPECT_EQ(slime->Weapon->EqLevel, 3);

    EquipmentRef sword;
    sword->EquipmentID = 7;
    slime->Weapon = sword;
    EXPECT_EQ(slime->Weapon, sword);
    EXPECT_EQ(selection->EqLevel, 3) << "the old record lives on for whoever still holds it";
}

// A copied record value (the engine's copy of a scene object, or an explicit copy) owns its
// items: changing the copy's weapon must not change the original's.
TEST(Records, CopiedValuesOwnTheirNestedRecords) {
    Slime original;
    original.SlimeName = "Blue";
    original.Weapon->EquipmentID = 5;
    original.UsedCore->coreLevel = 2;

    auto checkIndependent = [&](Slime& copy) {
        EXPECT_EQ(copy.SlimeName, "Blue");
        EXPECT_EQ(copy.Weapon->EquipmentID, 5);
        EXPECT_EQ(copy.UsedCore->coreLevel, 2);
        EXPECT_NE(copy.Weapon, original.Weapon);
        EXPECT_NE(copy.UsedCore, original.UsedCore);
        copy.Weapon->EquipmentID = 0;
        copy.UsedCore->coreLevel = 9;
        EXPECT_EQ(original.Weapon->EquipmentID, 5);
        EXPECT_EQ(original.UsedCore->coreLevel, 2);
    };
    Slime constructed(original);
    checkIndependent(constructed);
    Slime assigned;
    assigned = original;  // assignment copies like construction does
    checkIndependent(assigned);

    const SlimeRef held = SlimeRef::Copy(original);
    EXPECT_NE(held->Aura, original.Aura);

    Dropp entry;
    entry.MT->materialID = 4;
    Dropp entryCopy;
    entryCopy = entry;
    entryCopy.MT->materialID = 8;
    EXPECT_EQ(entry.MT->materialID, 4);

    Slime self;
    self.Weapon->EquipmentID = 3;
    const EquipmentRef before(self.Weapon.share());
    self = std::as_const(self);
    EXPECT_EQ(self.Weapon, before) << "self-assignment keeps the records";
}

TEST(Records, SkillKindsOverrideUseSkill) {
    struct Counting : Skill {
        int used = 0;
        void UseSkill() override { ++used; }
    };
    Counting kind;
    Skill& skill = kind;
    skill.UseSkill();
    EXPECT_EQ(kind.used, 1);
    Skill plain;
    plain.UseSkill();  // the base has no effect
}

TEST(Records, PlayerStandingResets) {
    PlayerInfor::Stage = 12;
    PlayerInfor::Money = 5000000000;
    PlayerInfor::Diamond = 40;
    PlayerInfor::Reset();
    EXPECT_EQ(PlayerInfor::Stage, 0);
    EXPECT_EQ(PlayerInfor::Money, 0);
    EXPECT_EQ(PlayerInfor::Diamond, 0);
}

}  // namespace

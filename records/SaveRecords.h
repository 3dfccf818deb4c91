#pragma once
// The records of the save file, rooted in PlayerData.
//
// Their class names, field names, field order and field types are the file format: the save
// file stores them as they stand here, so renaming or reordering a field breaks older saves.
// Item and slime records are stored without their pictures and item links; loading takes the
// pictures from the catalogues and the slime template.

#include <cstdint>
#include <string>
#include <vector>

// Save record: one material stack as the save file keeps it.
class MaterialModified {
public:
    std::int32_t MaterialID = 0;
    std::int32_t Amount = 0;
};

// Equipment without EquipmentImage.
class EquipmentModified {
public:
    std::int32_t EquipmentID = 0;
    std::string EquipmentName;
    std::string EquipmentRank;
    std::string Description;
    std::int32_t EqLevel = 0;
    float PhysicalAttackOrigin = 0;
    float MagicalAttackOrigin = 0;
    float originalfire = 0;
    float originalice = 0;
    float originallight = 0;
    float originaldark = 0;
    std::string typeOfEQ;
    std::string typeOfAttack;
    float CriticalPoint = 0;
    float WorkingPoint = 0;
    float MovementSpeed = 0;
    std::int64_t Price = 0;
    float AttackPoint = 0;
    float PhysicalAttack = 0;
    float MagicalAttack = 0;
    float fire = 0;
    float ice = 0;
    float light = 0;
    float dark = 0;
    bool IsItEquipped = false;
    std::int32_t EQPositionIndex = -1;
    std::int64_t PriceToUpgrade = 0;
    bool IsItDescOnly = true;
    bool IsThisDesc = true;
};

// Core without itemImage.
class CoreModified {
public:
    std::int32_t coreID = 0;
    std::string coreName;
    std::string coreRank;
    std::string CoreDescription;
    std::int32_t coreLevel = 0;
    float corePower = 0;
    float OriginalcorePower = 0;
    float fire = 0;
    float ice = 0;
    float light = 0;
    float dark = 0;
    std::int64_t price = 0;
    float Originalfire = 0;
    float Originalice = 0;
    float Originallight = 0;
    float Originaldark = 0;
    bool IsItEquipped = false;
    float STROri = 0;
    float INTOri = 0;
    float DEXOri = 0;
    float LUKOri = 0;
    float STR = 0;
    float INT = 0;
    float DEX = 0;
    float LUK = 0;
    float priceToUpgrade = 0;
    bool IsItDescOnly = true;
    bool IsThisDesc = true;
};

// Save record: a slime's position.
class PositionOfSlimes {
public:
    float x = 0;
    float y = 0;
    float z = 0;
};

// Slime without SlimeSprite, SlimeSkill and its four item links.
class SlimeStateModified {
public:
    std::string SlimeName;
    std::string SlimeRank;
    std::int32_t SlimeTypeID = 0;
    std::int32_t SlimeID = 0;
    bool SlimeEggMode = false;
    std::string AttackType;
    float SlimeSpecialAbility = 0;
    float AttackPoint = 0;
    float PhysicalATK = 0;
    float MagicalATK = 0;
    float MiningAbility = 0;
    float Fire = 0;
    float Ice = 0;
    float Light = 0;
    float Dark = 0;
    std::int32_t Level = 1;
    float MovementSpeed = 0;
    std::int32_t SlimePlaceIndex = -1;
    float STR = 0;
    float INT = 0;
    float DEX = 0;
    float LUK = 0;
    float CriticalPoint = 0;
    std::int64_t PriceToLevelUP = 0;
    bool Sprafe = false;
    bool ManaAmple = false;
    bool Strengthening = false;
    float AttackSpeedOriginal = 0;
    float AttackSpeed = 0;
    float AtimeNow = 0;
    float AtimeNeed = 0;
    float AttackSpeedNow = 0;
    float WorkTimeNow = 0;
    float WorkTimeNeed = 0;
    float WorkSpeedNow = 0;
    float WorkSpeedOriginal = 0;
    float WorkSpeed = 0;
    bool WorkDone = false;
    bool AttackReady = false;
    float INTBuff = 0;
    float STRBuff = 0;
};

// What a slime's behaviours hold besides its record.
class SlimeOtherState {
public:
    std::int32_t AuraIndex = 0;
    bool AuraEquipped = false;
    std::int32_t WorkIndex = 0;
};

// Save record: one skill's level.
class SkillLevels {
public:
    std::int32_t Level = 0;
};

// Save record: one castle level.
class GateLevels {
public:
    std::int32_t Level = 0;
};

// The root. Entries 0 .. NumberOfSlime - 1 of the six per-slime lists are valid; entries past
// them are left over from earlier saves and ignored.
class PlayerData {
public:
    std::int32_t StageLevel = 0;
    std::int64_t Money = 0;
    std::int32_t Dia = 0;
    std::int32_t NumberOfSlime = 0;
    std::vector<MaterialModified> Material;
    std::vector<EquipmentModified> Equipment;
    std::vector<CoreModified> Core;
    std::vector<PositionOfSlimes> PositionsOfSlime;
    std::vector<EquipmentModified> SlimeWeapon;
    std::vector<EquipmentModified> SlimeAura;
    std::vector<EquipmentModified> SlimeAcc;
    std::vector<CoreModified> SlimeCore;
    std::vector<SlimeStateModified> SlimeStates;
    std::vector<SlimeOtherState> SLimeOtherStates;
    std::vector<SkillLevels> LevelOfSkills;
    std::vector<GateLevels> LevelOfGates;

    // Grows every list to at least the given sizes with default entries; never shrinks one.
    void EnsureSizes(int materials, int equipment, int cores, int slimes, int skills, int gates);
};

// The saved fields of each record, in file order. The conversions and the file mapping both
// walk these lists, so a field cannot be copied in one and forgotten in the other.
#define GG_MATERIAL_SAVED_FIELDS(X) X(MaterialID) X(Amount)

#define GG_EQUIPMENT_SAVED_FIELDS(X)                                                                   \
    X(EquipmentID) X(EquipmentName) X(EquipmentRank) X(Description) X(EqLevel) X(PhysicalAttackOrigin) \
    X(MagicalAttackOrigin) X(originalfire) X(originalice) X(originallight) X(originaldark) X(typeOfEQ) \
    X(typeOfAttack) X(CriticalPoint) X(WorkingPoint) X(MovementSpeed) X(Price) X(AttackPoint)          \
    X(PhysicalAttack) X(MagicalAttack) X(fire) X(ice) X(light) X(dark) X(IsItEquipped)                 \
    X(EQPositionIndex) X(PriceToUpgrade) X(IsItDescOnly) X(IsThisDesc)

#define GG_CORE_SAVED_FIELDS(X)                                                                       \
    X(coreID) X(coreName) X(coreRank) X(CoreDescription) X(coreLevel) X(corePower) X(OriginalcorePower) \
    X(fire) X(ice) X(light) X(dark) X(price) X(Originalfire) X(Originalice) X(Originallight)           \
    X(Originaldark) X(IsItEquipped) X(STROri) X(INTOri) X(DEXOri) X(LUKOri) X(STR) X(INT) X(DEX) X(LUK) \
    X(priceToUpgrade) X(IsItDescOnly) X(IsThisDesc)

#define GG_SLIME_SAVED_FIELDS(X)                                                                        \
    X(SlimeName) X(SlimeRank) X(SlimeTypeID) X(SlimeID) X(SlimeEggMode) X(AttackType)                   \
    X(SlimeSpecialAbility) X(AttackPoint) X(PhysicalATK) X(MagicalATK) X(MiningAbility) X(Fire) X(Ice)  \
    X(Light) X(Dark) X(Level) X(MovementSpeed) X(SlimePlaceIndex) X(STR) X(INT) X(DEX) X(LUK)           \
    X(CriticalPoint) X(PriceToLevelUP) X(Sprafe) X(ManaAmple) X(Strengthening) X(AttackSpeedOriginal)   \
    X(AttackSpeed) X(AtimeNow) X(AtimeNeed) X(AttackSpeedNow) X(WorkTimeNow) X(WorkTimeNeed)            \
    X(WorkSpeedNow) X(WorkSpeedOriginal) X(WorkSpeed) X(WorkDone) X(AttackReady) X(INTBuff) X(STRBuff)

#define GG_POSITION_SAVED_FIELDS(X) X(x) X(y) X(z)
#define GG_OTHER_STATE_SAVED_FIELDS(X) X(AuraIndex) X(AuraEquipped) X(WorkIndex)
#define GG_LEVEL_SAVED_FIELDS(X) X(Level)

#pragma once
// The plain records the game passes around, and the player's standing.
//
// Records are reference objects: whoever holds one holds it through gg::Record<T>, and
// assigning a Record shares the record. Copying a record *value* (`Slime copy = *slime;` or
// `*a = *b;`) gives the copy its own nested records (items, core, drop entries), so that
// reinforcing or emptying an item of the copy never touches the original.
//
// Texts: a text the scene has not set is empty. The game treats an absent text and an empty
// one alike (both show nothing and match no rank, kind or attack type), so one representation
// serves both.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Record.h"
#include "platform/util/Image.h"

// Value vocabularies.
namespace Ranks {
inline constexpr std::string_view S = "S";
inline constexpr std::string_view A = "A";
inline constexpr std::string_view B = "B";
inline constexpr std::string_view C = "C";
inline constexpr std::string_view D = "D";
}  // namespace Ranks

namespace AttackTypes {
inline constexpr std::string_view Physical = "Physical";
inline constexpr std::string_view Magical = "Magical";  // compared exactly: "magical" is physical
}  // namespace AttackTypes

namespace EquipmentKinds {
inline constexpr std::string_view Weapon = "Weapon";
inline constexpr std::string_view Accessories = "Accessories";
inline constexpr std::string_view Aura = "Aura";
}  // namespace EquipmentKinds

namespace Elements {
inline constexpr int None = 0;
inline constexpr int Fire = 1;
inline constexpr int Ice = 2;
inline constexpr int Light = 3;
inline constexpr int Dark = 4;
}  // namespace Elements

namespace DropKinds {
inline constexpr int Material = 1;
inline constexpr int Equipment = 2;
inline constexpr int Core = 3;
}  // namespace DropKinds

// Identifier 0 marks an empty record (an empty inventory or equipment slot).
inline constexpr int EmptyItemID = 0;
// Aura n shows aura effect n - FirstAuraID.
inline constexpr int FirstAuraID = 100;

// Record: a core, the heart a slime is made from.
class Core {
public:
    std::int32_t coreID = 0;
    std::string coreName;
    std::string coreRank;
    std::string CoreDescription;
    std::int32_t coreLevel = 0;
    float corePower = 0;
    float OriginalcorePower = 0;
    gg::Sprite itemImage;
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

// Record: a stack of one material.
class Material {
public:
    std::int32_t materialID = 0;
    std::int32_t Amount = 0;
    std::string MaterialRank;
    std::string MaterialName;
    std::int32_t Price = 0;
    std::string Description;
    gg::Sprite MaterialImage;
    bool IsItForDescOnly = true;
    bool IsThisDesc = true;
};

// Record: a weapon, an accessory or an aura.
class Equipment {
public:
    std::int32_t EquipmentID = 0;
    std::string EquipmentName;
    std::string EquipmentRank;
    std::string Description;
    gg::Sprite EquipmentImage;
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

// Record: one slime, its core, equipment, level and place.
class Slime {
public:
    std::string SlimeName;
    std::string SlimeRank;
    std::int32_t SlimeTypeID = 0;
    std::int32_t SlimeID = 0;
    gg::Sprite SlimeSprite;
    gg::Sprite SlimeSkill;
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
    gg::Record<Equipment> Weapon;     // an empty slot holds an empty record
    gg::Record<Equipment> Accessory;
    gg::Record<Equipment> Aura;
    gg::Record<Core> UsedCore;

    Slime() = default;
    Slime(const Slime&) = default;  // nested records are copied (Record's copy constructor)
    Slime(Slime&&) noexcept = default;
    Slime& operator=(const Slime& other);  // copies nested records too, like construction
    Slime& operator=(Slime&&) noexcept = default;
};

// The common fields of a castle skill; the skill kinds override UseSkill with their effect.
// Hold kinds by their own type: a gg::Record<Skill> copy would copy only these common fields.
class Skill {
public:
    std::int32_t SkillID = 0;
    std::string SkillName;
    std::int32_t SkillLevel = 0;
    std::int64_t OriginalPrice = 0;
    gg::Sprite SkillImage;
    std::string Description;
    std::int64_t Price = 0;
    float CoolDownOriginal = 0;
    float CoolDown = 0;
    float CoolDownNow = 0;
    std::int32_t ManaConsumption = 0;
    std::int32_t ManaConOriginal = 0;
    float Duration = 0;
    bool CoolingState = false;

    Skill() = default;
    Skill(const Skill&) = default;
    Skill(Skill&&) noexcept = default;
    Skill& operator=(const Skill&) = default;
    Skill& operator=(Skill&&) noexcept = default;
    virtual ~Skill() = default;

    virtual void UseSkill() {}
};

// Record: one enemy's figures.
class Enemy {
public:
    std::int32_t EnemyID = 0;
    float EnemyHP = 0;
    float EnemyNowHP = 0;
    float EnemyAttackPoint = 0;
    float EnemyMoveSpeed = 0;
    float EnemyArmor = 0;
    float EnemyLight = 0;
    float EnemyFire = 0;
    float EnemyIce = 0;
    float EnemyDark = 0;
    float EnemyRis = 0;
};

// Record: an enemy shot's attack point, which no rule reads.
class EnemyShot {
public:
    float ATPoint = 0;
};

// One entry of an enemy's drop table; only the item named by ItemType matters.
class Dropp {
public:
    gg::Record<Material> MT;
    gg::Record<Equipment> EQ;
    gg::Record<Core> Cor;
    std::int32_t ItemType = 0;
    float DropRate = 0;

    Dropp() = default;
    Dropp(const Dropp&) = default;
    Dropp(Dropp&&) noexcept = default;
    Dropp& operator=(const Dropp& other);
    Dropp& operator=(Dropp&&) noexcept = default;
};

// Record: the money a dropped coin carries.
class CoinState {
public:
    std::int64_t MoneyDrop = 0;
    std::int64_t FromMoney = 0;
    std::int64_t ToMoney = 0;
};

// The player's standing, shared by the whole game; never instantiated.
class PlayerInfor {
public:
    PlayerInfor() = delete;

    static inline std::int32_t Stage = 0;
    static inline std::int64_t Money = 0;
    static inline std::int32_t Diamond = 0;

    // Back to the values before any save file is read; run on every scene load.
    static void Reset() {
        Stage = 0;
        Money = 0;
        Diamond = 0;
    }
};

using CoreRef = gg::Record<Core>;
using MaterialRef = gg::Record<Material>;
using EquipmentRef = gg::Record<Equipment>;
using SlimeRef = gg::Record<Slime>;
using EnemyRef = gg::Record<Enemy>;
using EnemyShotRef = gg::Record<EnemyShot>;
using DroppRef = gg::Record<Dropp>;
using CoinStateRef = gg::Record<CoinState>;

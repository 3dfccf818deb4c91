/*
 * Checks the save format in memory, without touching the disk. Several tests turn a filled
 * PlayerData into bytes with SaveSystem::Encode and hand them to SaveSystem::Decode whole, cut
 * short or damaged. The layout test reads the encoded bytes with nrbf::read instead, so it sees
 * class and member names as they are stored. The tests for foreign and refused trees go the other
 * way: they build nrbf objects by hand, write them with nrbf::write and see what Decode makes of
 * them.
 */
#include <gtest/gtest.h>

#include <random>

#include "records/SaveSystem.h"
#include "tests/game/records/SaveTestUtil.h"

namespace nrbf = gg::nrbf;
using namespace savetest;

namespace {

// Goes from a list field of the root to its i-th entry. Only the index is checked here: at()
// throws when the list is too short, while the field must exist, be a list and hold an object at
// i. The result refers into the tree, so the root must outlive it.
const nrbf::Object& listEntry(const nrbf::Object& root, const char* list, std::size_t i) {
    return *nrbf::listItems(*root.get(list)).at(i)->object();
}

TEST(SaveCodec, EveryRecordKindSurvivesAWriteAndRead) {
    const PlayerData saved = FullSave();
    const std::vector<std::uint8_t> bytes = SaveSystem::Encode(saved);
    SameSave(saved, SaveSystem::Decode(bytes));
}

TEST(SaveCodec, EmptyListsAndExtremeValuesSurvive) {
    PlayerData d;
    d.Money = std::numeric_limits<std::int64_t>::max();
    d.StageLevel = std::numeric_limits<std::int32_t>::min();
    // Only this list is given a record; the others stay as a fresh PlayerData has them.
    d.SlimeStates.resize(1);
    // Negative zero differs from zero in its sign bit alone, and denorm_min below is the smallest
    // positive float. Both must come through without rounding or flushing to zero.
    d.SlimeStates[0].AttackSpeed = -0.0f;
    d.SlimeStates[0].STR = std::numeric_limits<float>::denorm_min();
    d.SlimeStates[0].SlimeName = "";
    SameSave(d, SaveSystem::Decode(SaveSystem::Encode(d)));
}

// The class and field names are the file format: a reordering or renaming breaks every save.
TEST(SaveCodec, ClassesAndMembersAreWrittenUnderTheirNamesInOrder) {
    // The loop below takes entry 0 of each list it names, so none of those lists may be empty.
    PlayerData d = FullSave(1, 1, 1, 1);
    d.Equipment[0].EquipmentName.clear();  // still declared a string, not an object
    // Decode would hide the stored names behind PlayerData's fields, so the generic reader is
    // used. root owns the tree that pd and the entries below refer into.
    const nrbf::ValuePtr root = nrbf::read(SaveSystem::Encode(d));
    const nrbf::Object& pd = *root->object();

    struct Case {
        const char* list;  // nullptr: the root
        const char* cls;
        std::vector<std::string> members;
    };
    // The spellings are the stored ones, odd capitals such as SLimeOtherStates included, and must
    // not be tidied. SlimeWeapon, SlimeAura, SlimeAcc and SlimeCore have no row of their own: only
    // their place among the root's members is checked.
    const Case cases[] = {
        {nullptr, "PlayerData",
         {"StageLevel", "Money", "Dia", "NumberOfSlime", "Material", "Equipment", "Core", "PositionsOfSlime", "SlimeWeapon",
          "SlimeAura", "SlimeAcc", "SlimeCore", "SlimeStates", "SLimeOtherStates", "LevelOfSkills", "LevelOfGates"}},
        {"Material", "MaterialModified", {"MaterialID", "Amount"}},
        {"Equipment", "EquipmentModified",
         {"EquipmentID", "EquipmentName", "EquipmentRank", "Description", "EqLevel", "PhysicalAttackOrigin",
          "MagicalAttackOrigin", "originalfire", "originalice", "originallight", "originaldark", "typeOfEQ", "typeOfAttack",
          "CriticalPoint", "WorkingPoint", "MovementSpeed", "Price", "AttackPoint", "PhysicalAttack", "MagicalAttack", "fire",
          "ice", "light", "dark", "IsItEquipped", "EQPositionIndex", "PriceToUpgrade", "IsItDescOnly", "IsThisDesc"}},
        {"Core", "CoreModified",
         {"coreID", "coreName", "coreRank", "CoreDescription", "coreLevel", "corePower", "OriginalcorePower", "fire", "ice",
          "light", "dark", "price", "Originalfire", "Originalice", "Originallight", "Originaldark", "IsItEquipped", "STROri",
          "INTOri", "DEXOri", "LUKOri", "STR", "INT", "DEX", "LUK", "priceToUpgrade", "IsItDescOnly", "IsThisDesc"}},
        {"PositionsOfSlime", "PositionOfSlimes", {"x", "y", "z"}},
        {"SlimeStates", "SlimeStateModified",
         {"SlimeName", "SlimeRank", "SlimeTypeID", "SlimeID", "SlimeEggMode", "AttackType", "SlimeSpecialAbility",
          "AttackPoint", "PhysicalATK", "MagicalATK", "MiningAbility", "Fire", "Ice", "Light", "Dark", "Level",
          "MovementSpeed", "SlimePlaceIndex", "STR", "INT", "DEX", "LUK", "CriticalPoint", "PriceToLevelUP", "Sprafe",
          "ManaAmple", "Strengthening", "AttackSpeedOriginal", "AttackSpeed", "AtimeNow", "AtimeNeed", "AttackSpeedNow",
          "WorkTimeNow", "WorkTimeNeed", "WorkSpeedNow", "WorkSpeedOriginal", "WorkSpeed", "WorkDone", "AttackReady",
          "INTBuff", "STRBuff"}},
        {"SLimeOtherStates", "SlimeOtherState", {"AuraIndex", "AuraEquipped", "WorkIndex"}},
        {"LevelOfSkills", "SkillLevels", {"Level"}},
        {"LevelOfGates", "GateLevels", {"Level"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        const nrbf::Object& o = c.list ? listEntry(pd, c.list, 0) : pd;
        EXPECT_EQ(o.className(), c.cls);
        EXPECT_EQ(o.library(), SaveSystem::kLibrary);
        EXPECT_EQ(o.layout->memberNames, c.members);
        // Names and types are parallel arrays. Equal lengths here also keep the fixed indexes
        // after the loop in range.
        ASSERT_EQ(o.layout->memberTypes.size(), c.members.size());
        if (c.list) {
            const nrbf::Object& list = *pd.get(c.list)->object();
            // The list's own class name embeds that of its entries: for Material it is the generic
            // List name with MaterialModified, a comma and the library between the double
            // brackets.
            EXPECT_EQ(list.className(), std::string("System.Collections.Generic.List`1[[") + c.cls + ", " + SaveSystem::kLibrary + "]]");
        }
    }
    const nrbf::Object& eq = listEntry(pd, "Equipment", 0);
    // Index 1 is EquipmentName, which was cleared above. The declared type has to come from the
    // field and not from the value it happens to hold.
    EXPECT_EQ(eq.layout->memberTypes[1], nrbf::TypeRef::ofString()) << "an empty name is still a string member";
    EXPECT_EQ(eq.layout->memberTypes[16], nrbf::TypeRef::ofPrimitive(nrbf::PrimitiveType::Int64)) << "Price is a long";
    EXPECT_EQ(pd.layout->memberTypes[1], nrbf::TypeRef::ofPrimitive(nrbf::PrimitiveType::Int64)) << "Money is a long";
}

// Files from other builds: any library name, null strings, lists and entries, missing members.
TEST(SaveCodec, ForeignShapesReadAsDefaultsWhereTheyCarryNothing) {
    const std::string lib = "SomeOtherGame, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";
    // EquipmentName is present but null, Price is a 32-bit int where Encode writes a 64-bit one,
    // and EQPositionIndex is left out.
    auto eq = nrbf::makeObject("EquipmentModified", lib,
                               {{"EquipmentID", nrbf::makeInt32(12)}, {"EquipmentName", nullptr}, {"Price", nrbf::makeInt32(5)}});
    // Dia and LevelOfGates are absent, Material is present but null, and Unknown matches no field
    // of PlayerData; none of these may make Decode fail.
    auto root = nrbf::makeObject(
        "PlayerData", lib,
        {{"StageLevel", nrbf::makeInt32(3)},
         {"Money", nrbf::makeInt64(77)},
         {"Equipment", nrbf::makeList("EquipmentModified", lib, {eq, nullptr})},
         {"Material", nullptr},
         {"Unknown", nrbf::makeString("ignored")}});
    const PlayerData d = SaveSystem::Decode(nrbf::write(root));
    EXPECT_EQ(d.StageLevel, 3);
    EXPECT_EQ(d.Money, 77);
    EXPECT_EQ(d.Dia, 0);
    EXPECT_TRUE(d.Material.empty());
    EXPECT_TRUE(d.LevelOfGates.empty());
    // The null entry keeps its place instead of being dropped, so the positions of later entries
    // would not shift.
    ASSERT_EQ(d.Equipment.size(), 2u);
    EXPECT_EQ(d.Equipment[0].EquipmentID, 12);
    EXPECT_EQ(d.Equipment[0].EquipmentName, "");
    EXPECT_EQ(d.Equipment[0].Price, 5) << "an int where a long is expected still reads";
    EXPECT_EQ(d.Equipment[0].EQPositionIndex, -1) << "a missing member keeps its default";
    EXPECT_EQ(d.Equipment[1].EQPositionIndex, -1) << "a null entry is a default record";
    EXPECT_TRUE(d.Equipment[1].IsThisDesc);
}

TEST(SaveCodec, StreamsThatAreNotASaveTreeAreRefused) {
    const std::string lib = SaveSystem::kLibrary;
    struct Case {
        const char* what;
        nrbf::ValuePtr root;
    };
    // Each tree is valid as a stream, so the refusal has to come from the check against
    // PlayerData's shape. For the range case, 1LL << 40 is 1099511627776, while a 32-bit int ends
    // at 2147483647. In the last case the list and its entry agree with each other, but not with
    // the Core field.
    const Case cases[] = {
        {"another class at the root", nrbf::makeObject("GameData", lib, {{"StageLevel", nrbf::makeInt32(1)}})},
        {"a string at the root", nrbf::makeString("PlayerData")},
        {"a list at the root", nrbf::makeList("PlayerData", lib, {})},
        {"a field of the wrong kind", nrbf::makeObject("PlayerData", lib, {{"Money", nrbf::makeString("lots")}})},
        {"an int out of range", nrbf::makeObject("PlayerData", lib, {{"Dia", nrbf::makeInt64(1LL << 40)}})},
        {"a list that is not a list", nrbf::makeObject("PlayerData", lib, {{"Core", nrbf::makeInt32(4)}})},
        {"an entry of another class",
         nrbf::makeObject("PlayerData", lib,
                          {{"Core", nrbf::makeList("MaterialModified", lib,
                                                   {nrbf::makeObject("MaterialModified", lib, {{"MaterialID", nrbf::makeInt32(1)}})})}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written outside the expectation, so that a throw from the writer fails the test instead
        // of passing for a refusal.
        const std::vector<std::uint8_t> bytes = nrbf::write(c.root);
        EXPECT_THROW(SaveSystem::Decode(bytes), SaveFormatError);
    }
}

// Every prefix of a real save is refused with an error, never a crash or a partial tree.
TEST(SaveCodec, TruncatedFilesAreRefusedAtEveryOffset) {
    const std::vector<std::uint8_t> bytes = SaveSystem::Encode(FullSave(2, 3, 3, 3));
    // Starts with the empty prefix and stops one byte short of the whole file, which would decode.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::span<const std::uint8_t> prefix(bytes.data(), n);
        // A cut may show up in the stream reader or in the shape check, so the error's type is
        // left open.
        EXPECT_ANY_THROW(SaveSystem::Decode(prefix)) << "prefix of " << n << " of " << bytes.size() << " bytes";
    }
}

// Random damage either still decodes (it hit a value) or is refused; it never crashes.
TEST(SaveCodec, MutatedFilesAreRefusedOrReadWithoutCrashing) {
    const std::vector<std::uint8_t> good = SaveSystem::Encode(FullSave(3, 4, 4, 4));
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 rng(1234);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        // Each round starts from the good bytes; damage does not pile up from round to round.
        std::vector<std::uint8_t> b = good;
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % b.size();
            // Overwrites a byte, flips one bit, removes a byte or inserts one. The last two shift
            // all that follows, which puts lengths and record starts out of step.
            switch (rng() % 4) {
            case 0: b[at] = std::uint8_t(rng()); break;
            case 1: b[at] ^= std::uint8_t(1u << (rng() % 8)); break;
            case 2: b.erase(b.begin() + std::ptrdiff_t(at)); break;
            default: b.insert(b.begin() + std::ptrdiff_t(at), std::uint8_t(rng())); break;
            }
            // The next edit takes rng() modulo the size, which must not be zero.
            if (b.empty()) b.push_back(0);
        }
        // Only the two refusal types are caught. Any other exception, such as one from an
        // oversized allocation, escapes and fails the test.
        try {
            (void)SaveSystem::Decode(b);
        } catch (const nrbf::Error&) {
            ++refused;
        } catch (const SaveFormatError&) {
            ++refused;
        }
    }
    // Without this the loop would also pass if Decode accepted everything.
    EXPECT_GT(refused, 0);
}

}  // namespace

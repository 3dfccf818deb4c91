/*
 * Lets save tests write a full PlayerData, read it back and learn exactly which field was lost or
 * changed. FullSave sends one Filler through every list, where FillList sizes the list and the
 * Fill overload for the record type sets its fields. SameSave walks the same lists through
 * SameList and Same, passing along a path such as Material[3] for the failure message. The fields
 * come from the GG_..._SAVED_FIELDS lists, so one added there is filled and compared without a
 * change here. The remaining helpers deal with raw file bytes and directory listings.
 */
#pragma once
// Save trees with a distinct value in every field, and field-by-field comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

#include "records/SaveRecords.h"
#include "tests/TempDir.h"

namespace savetest {

// One counter feeds all the overloads, so fields that are swapped or shifted by one show up as
// differences.
struct Filler {
    int n = 1;
    // Starts at -33 and climbs by 7, giving negative and positive values but never 0, which a
    // field that was not loaded might hold.
    void operator()(std::int32_t& v) { v = n++ * 7 - 40; }
    // Already the first value is too large for 32 bits, so a field cut down to an int is noticed.
    void operator()(std::int64_t& v) { v = std::int64_t(n++) * 100000000007LL; }
    void operator()(float& v) { v = float(n++) * 0.37f - 3.5f; }
    // Only two values exist here, so neighbouring flags alternate: odd counts give false, even
    // ones true.
    void operator()(bool& v) { v = (n++ % 2) == 0; }
    // The two bytes at the end are one UTF-8 character, so text handling that only manages ASCII
    // fails.
    void operator()(std::string& v) { v = "text " + std::to_string(n++) + " \xC3\xA9"; }
};

// Both macros rely on the parameter names of the functions below: r and fill here, a, b and where
// in the next one.
#define GG_TEST_FILL(F) fill(r.F);
#define GG_TEST_SAME(F) EXPECT_EQ(a.F, b.F) << where << "." #F;

inline void Fill(MaterialModified& r, Filler& fill) { GG_MATERIAL_SAVED_FIELDS(GG_TEST_FILL) }
inline void Fill(EquipmentModified& r, Filler& fill) { GG_EQUIPMENT_SAVED_FIELDS(GG_TEST_FILL) }
inline void Fill(CoreModified& r, Filler& fill) { GG_CORE_SAVED_FIELDS(GG_TEST_FILL) }
inline void Fill(PositionOfSlimes& r, Filler& fill) { GG_POSITION_SAVED_FIELDS(GG_TEST_FILL) }
inline void Fill(SlimeStateModified& r, Filler& fill) { GG_SLIME_SAVED_FIELDS(GG_TEST_FILL) }
inline void Fill(SlimeOtherState& r, Filler& fill) { GG_OTHER_STATE_SAVED_FIELDS(GG_TEST_FILL) }
inline void Fill(SkillLevels& r, Filler& fill) { GG_LEVEL_SAVED_FIELDS(GG_TEST_FILL) }
inline void Fill(GateLevels& r, Filler& fill) { GG_LEVEL_SAVED_FIELDS(GG_TEST_FILL) }

// EXPECT_EQ lets one run report every differing field of a record. Floats are compared exactly, so
// a save must keep them bit for bit, not just closely.
inline void Same(const MaterialModified& a, const MaterialModified& b, const std::string& where) { GG_MATERIAL_SAVED_FIELDS(GG_TEST_SAME) }
inline void Same(const EquipmentModified& a, const EquipmentModified& b, const std::string& where) { GG_EQUIPMENT_SAVED_FIELDS(GG_TEST_SAME) }
inline void Same(const CoreModified& a, const CoreModified& b, const std::string& where) { GG_CORE_SAVED_FIELDS(GG_TEST_SAME) }
inline void Same(const PositionOfSlimes& a, const PositionOfSlimes& b, const std::string& where) { GG_POSITION_SAVED_FIELDS(GG_TEST_SAME) }
inline void Same(const SlimeStateModified& a, const SlimeStateModified& b, const std::string& where) { GG_SLIME_SAVED_FIELDS(GG_TEST_SAME) }
inline void Same(const SlimeOtherState& a, const SlimeOtherState& b, const std::string& where) { GG_OTHER_STATE_SAVED_FIELDS(GG_TEST_SAME) }
inline void Same(const SkillLevels& a, const SkillLevels& b, const std::string& where) { GG_LEVEL_SAVED_FIELDS(GG_TEST_SAME) }
inline void Same(const GateLevels& a, const GateLevels& b, const std::string& where) { GG_LEVEL_SAVED_FIELDS(GG_TEST_SAME) }

#undef GG_TEST_FILL
#undef GG_TEST_SAME

template <class T>
void FillList(std::vector<T>& list, int n, Filler& fill) {
    list.resize(std::size_t(n));
    for (T& r : list) Fill(r, fill);
}

template <class T>
void SameList(const std::vector<T>& a, const std::vector<T>& b, const std::string& where) {
    // Stops before indexing past the shorter list. The ASSERT leaves only this function, so
    // SameSave still compares the lists that follow.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i) Same(a[i], b[i], where + "[" + std::to_string(i) + "]");
}

// A save as a full game makes it: 30 slimes, full inventories, every field set.
inline PlayerData FullSave(int slimes = 30, int materials = 40, int equipment = 40, int cores = 30) {
    // The counter starts afresh in each call, so two calls with the same sizes give equal trees,
    // and a test can rebuild the expected save instead of keeping a copy.
    Filler fill;
    PlayerData d;
    d.StageLevel = 57;
    d.Money = 9'876'543'210'123LL;
    d.Dia = 4321;
    // Has to match the length of the per-slime lists below, which all take the same number.
    d.NumberOfSlime = slimes;
    FillList(d.Material, materials, fill);
    FillList(d.Equipment, equipment, fill);
    FillList(d.Core, cores, fill);
    FillList(d.PositionsOfSlime, slimes, fill);
    FillList(d.SlimeWeapon, slimes, fill);
    FillList(d.SlimeAura, slimes, fill);
    FillList(d.SlimeAcc, slimes, fill);
    FillList(d.SlimeCore, slimes, fill);
    FillList(d.SlimeStates, slimes, fill);
    FillList(d.SLimeOtherStates, slimes, fill);
    FillList(d.LevelOfSkills, 7, fill);
    FillList(d.LevelOfGates, 6, fill);
    return d;
}

// A member added to PlayerData itself must be entered both here and in FullSave, or its loss goes
// unnoticed.
inline void SameSave(const PlayerData& a, const PlayerData& b) {
    EXPECT_EQ(a.StageLevel, b.StageLevel);
    EXPECT_EQ(a.Money, b.Money);
    EXPECT_EQ(a.Dia, b.Dia);
    EXPECT_EQ(a.NumberOfSlime, b.NumberOfSlime);
    SameList(a.Material, b.Material, "Material");
    SameList(a.Equipment, b.Equipment, "Equipment");
    SameList(a.Core, b.Core, "Core");
    SameList(a.PositionsOfSlime, b.PositionsOfSlime, "PositionsOfSlime");
    SameList(a.SlimeWeapon, b.SlimeWeapon, "SlimeWeapon");
    SameList(a.SlimeAura, b.SlimeAura, "SlimeAura");
    SameList(a.SlimeAcc, b.SlimeAcc, "SlimeAcc");
    SameList(a.SlimeCore, b.SlimeCore, "SlimeCore");
    SameList(a.SlimeStates, b.SlimeStates, "SlimeStates");
    SameList(a.SLimeOtherStates, b.SLimeOtherStates, "SLimeOtherStates");
    SameList(a.LevelOfSkills, b.LevelOfSkills, "LevelOfSkills");
    SameList(a.LevelOfGates, b.LevelOfGates, "LevelOfGates");
}

// A file that cannot be opened gives an empty vector, just like an empty file.
inline std::vector<std::uint8_t> bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content of an existing file. A failed open or write is not reported, so the
// directory has to exist.
inline void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& b) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The names in a directory, sorted.
inline std::vector<std::string> dirEntries(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // The directory iterator promises no order, so without sorting a comparison with a fixed list
    // could fail at random.
    std::sort(out.begin(), out.end());
    return out;
}

using TempDir = testdir::TempDir;

}  // namespace savetest

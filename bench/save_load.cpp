// Saving and loading a full save file: 30 slimes, every inventory slot filled, every text set.
// Reports the time of each step and the file's size (counter "bytes").
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "records/SaveSystem.h"

namespace {

// Everything follows from i, so each run encodes the same data. Item 12 has ID 13, the name suffix
// +1, level 1, a magical attack type, physical attack 150 and price 12000.
EquipmentModified item(int i) {
    EquipmentModified e;
    e.EquipmentID = 1 + i % 120;
    e.EquipmentName = "Crystal Bow +" + std::to_string(i % 11);
    e.EquipmentRank = "A";
    e.Description = "A bow that hums when drawn; shots pierce light armour.";
    e.EqLevel = i % 11;
    e.typeOfEQ = "Weapon";
    e.typeOfAttack = i % 2 ? "Physical" : "Magical";
    e.PhysicalAttack = 12.5f * float(i);
    e.Price = 1000LL * i;
    return e;
}

// Core 29 gets ID 2, level 2 and power 94.25; IDs repeat after 14 cores and levels after 9.
CoreModified core(int i) {
    CoreModified c;
    c.coreID = 1 + i % 14;
    c.coreName = "Ember Core";
    c.coreRank = "B";
    c.CoreDescription = "Warm to the touch. Favours fire.";
    c.coreLevel = i % 9;
    c.corePower = 3.25f * float(i);
    c.STR = float(i);
    return c;
}

PlayerData fullSave() {
    PlayerData d;
    d.StageLevel = 120;
    d.Money = 987654321012LL;
    d.Dia = 5000;
    d.NumberOfSlime = 30;
    for (int i = 0; i < 40; ++i) d.Material.push_back({1 + i, 99});
    for (int i = 0; i < 40; ++i) d.Equipment.push_back(item(i));
    for (int i = 0; i < 30; ++i) d.Core.push_back(core(i));
    for (int i = 0; i < 30; ++i) {
        d.PositionsOfSlime.push_back({float(i) * 0.5f, -3.5f, 10});
        // The offsets keep item indices apart: 0-39 lie in the inventory, 40-69 are weapons, 70-99
        // accessories and 100-129 auras. IDs still wrap after 120, so the aura of slime 20 (item
        // 120) has ID 1, like item 0.
        d.SlimeWeapon.push_back(item(i + 40));
        d.SlimeAura.push_back(item(i + 100));
        d.SlimeAcc.push_back(item(i + 70));
        d.SlimeCore.push_back(core(i + 30));
        SlimeStateModified s;
        s.SlimeName = "Slime " + std::to_string(i);
        s.SlimeRank = "A";
        s.AttackType = "Physical";
        s.Level = 10 + i;
        // The first 25 slimes take places 0 to 24; the last five get -1.
        s.SlimePlaceIndex = i < 25 ? i : -1;
        d.SlimeStates.push_back(s);
        d.SLimeOtherStates.push_back({100 + i % 9, true, 0});
    }
    d.LevelOfSkills.resize(7, SkillLevels{12});
    d.LevelOfGates.resize(6, GateLevels{8});
    return d;
}

// The process ID in the name keeps two runs at the same time from sharing a folder. This only
// builds the path; it does not create the folder.
std::filesystem::path benchDir() {
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("gg-save-bench-" + std::to_string(::getpid()));
    return dir;
}

void BM_EncodeFullSave(benchmark::State& state) {
    // Built before the loop, so the cost of filling the record is not timed.
    const PlayerData d = fullSave();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto b = SaveSystem::Encode(d);
        bytes = b.size();
        // Without this the compiler could drop work whose result nobody reads.
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["bytes"] = double(bytes);
}

void BM_DecodeFullSave(benchmark::State& state) {
    // Encoded once, untimed; each iteration decodes the same bytes into a new PlayerData.
    const auto b = SaveSystem::Encode(fullSave());
    for (auto _ : state) {
        PlayerData d = SaveSystem::Decode(b);
        benchmark::DoNotOptimize(d.NumberOfSlime);
    }
    state.counters["bytes"] = double(b.size());
}

// The whole save as the game does it: encode, write a temporary file, fsync, rename.
void BM_SaveFullSaveToDisk(benchmark::State& state) {
    const PlayerData d = fullSave();
    const auto file = benchDir() / "save.dat";
    for (auto _ : state)
        if (!SaveSystem::Save(d, file)) state.SkipWithError("save failed");
    // The size must be read before the folder is removed on the next line.
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    std::filesystem::remove_all(benchDir());
}

void BM_LoadFullSaveFromDisk(benchmark::State& state) {
    const auto file = benchDir() / "save.dat";
    // Writes its own file, because the saving benchmark removes the shared folder when it ends.
    if (!SaveSystem::Save(fullSave(), file)) state.SkipWithError("save failed");
    for (auto _ : state) {
        auto d = SaveSystem::Load(file);
        if (!d) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(d);
    }
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    std::filesystem::remove_all(benchDir());
}

BENCHMARK(BM_EncodeFullSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeFullSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFullSaveToDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFullSaveFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#pragma once
#include <filesystem>

// Responsible for where the game finds its content and keeps its save file; main sets both
// before the first scene, so behaviours never need the scene builders to find them.
struct GamePaths {
    static inline std::filesystem::path assets;
    static inline std::filesystem::path dataDir;
    static std::filesystem::path SaveFile() { return dataDir / "save.dat"; }
};

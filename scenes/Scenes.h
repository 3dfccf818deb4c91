#pragma once
#include <filesystem>
#include <string>

#include "platform/core/Scene.h"

// Where the game finds its content and keeps its save file; set by main before the first scene.
struct GamePaths {
    static inline std::filesystem::path assets;
    static inline std::filesystem::path dataDir;
    static std::filesystem::path SaveFile() { return dataDir / "save.dat"; }
};

// Scene numbers of the scene list.
constexpr int kTitleScene = 0;
constexpr int kGameScene = 1;

void BuildTitleScene(gg::Scene& scene);
void BuildGameScene(gg::Scene& scene);
void RegisterScenes();

// The game scene loaded on a copy of the assets with one file changed, for tests of what content
// the load refuses.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/SceneManager.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"
#include "tests/TempDir.h"

// The load's error text, empty when the changed content loads.
inline std::string loadWith(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
    namespace fs = std::filesystem;
    const testdir::TempDir tmp{"gg-edited-assets"};
    const fs::path dir = tmp / "assets";
    fs::copy(fs::path(GG_SOURCE_DIR) / "assets", dir, fs::copy_options::recursive);
    nlohmann::json doc;
    {
        std::ifstream in(dir / file);
        doc = nlohmann::json::parse(in);
    }
    change(doc);
    std::ofstream(dir / file) << doc.dump(1);
    const auto keep = GamePaths::assets;
    GamePaths::assets = dir;
    GamePaths::dataDir = dir / "data";
    RegisterScenes();
    std::string error;
    try {
        gg::SceneManager::LoadNow(kGameScene);
    } catch (const ContentError& e) {
        error = e.what();
    }
    gg::SceneManager::Unload();
    GamePaths::assets = keep;
    GamePaths::dataDir.clear();
    return error;
}

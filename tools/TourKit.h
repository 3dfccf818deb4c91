#pragma once
// What the picture tours share: a window (SDL's offscreen driver when there is no display), a
// fresh data directory inside the tour's folder, frames that are drawn as they run, and pictures
// written into that folder. The pictures are in the language the environment asks for
// (LANGUAGE=de scenes_tour), else in English.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Lang.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/util/Random.h"
#include "scenes/Scenes.h"

struct Tour {
    std::string tool;
    std::filesystem::path dir;
    std::unique_ptr<gg::Window> window;
    std::unique_ptr<gg::Renderer> renderer;

    // Seed 1 and a new game in dir/data; false, with a message, when nothing can be drawn.
    bool Open(std::string toolName, std::filesystem::path folder) {
        std::string err;
        tool = std::move(toolName);
        dir = std::move(folder);
        std::filesystem::create_directories(dir);
        GamePaths::assets = GG_SOURCE_DIR_ASSETS;
        GamePaths::dataDir = dir / "data";
        std::filesystem::remove_all(GamePaths::dataDir);
        gg::Random::SetBaseSeed(1);
        if (const std::string code = gg::Lang::FromEnvironment(); !code.empty() && !gg::Lang::Use(code, GamePaths::assets / "lang", &err))
            std::fprintf(stderr, "%s: %s\n", tool.c_str(), err.c_str());
        window = gg::Window::Create({}, &err);
        if (window) renderer = gg::Renderer::Create(*window, &err);
        if (!renderer) {
            std::fprintf(stderr, "%s: %s\n", tool.c_str(), err.c_str());
            return false;
        }
        gg::InstallGameAudioClock();
        RegisterScenes();
        return true;
    }

    void Draw() {
        renderer->BeginFrame();
        gg::DrawScene(*gg::SceneManager::current(), *renderer);
        renderer->EndFrame();
    }

    // Frames of 1/60 s, each drawn; a scene load asked for in one happens after it.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            gg::SceneManager::current()->Frame(1.0f / 60);
            Draw();
            gg::SceneManager::ApplyPendingLoad();
        }
    }

    void Shot(const char* name) {
        std::string path = (dir / name).string(), err;
        if (!renderer->SavePng(path, &err)) std::fprintf(stderr, "%s: %s\n", tool.c_str(), err.c_str());
        else std::printf("%s\n", path.c_str());
    }
};

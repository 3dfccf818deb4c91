// Takes pictures of the game at moments worth looking at, driving it as a player would:
//   scenes_tour [DIR]   (default build/tour/)
// title.png, home.png, skills.png, skill-upgrade.png, no-slime-message.png, selected.png, status.png, reinforce.png, placement.png, battle-start.png,
// battle.png, defeat.png, work-panel.png, then the views to the left: mine.png, creator.png, workshop.png — drawn through the offscreen driver when there is no display.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/StageCurrent.h"
#include "platform/core/Camera.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/util/Random.h"
#include "scenes/PlayerInput.h"
#include "scenes/Scenes.h"

using namespace gg;

namespace {

GameObject* findBelow(GameObject* root, const std::string& name) {
    for (int i = 0; root && i < root->childCount(); ++i) {
        if (root->child(i)->name == name) return root->child(i);
        if (GameObject* d = findBelow(root->child(i), name)) return d;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "build/tour";
    std::filesystem::create_directories(dir);
    GamePaths::assets = GG_SOURCE_DIR_ASSETS;
    GamePaths::dataDir = dir / "data";
    std::filesystem::remove_all(GamePaths::dataDir);
    Random::SetBaseSeed(1);
    std::string err;
    auto window = Window::Create({}, &err);
    auto renderer = window ? Renderer::Create(*window, &err) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "scenes_tour: %s\n", err.c_str());
        return 1;
    }
    InstallGameAudioClock();
    RegisterScenes();
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Scene* s = SceneManager::current();
            s->Frame(1.0f / 60);
            renderer->BeginFrame();
            DrawScene(*s, *renderer);
            renderer->EndFrame();
            SceneManager::ApplyPendingLoad();
        }
    };
    auto shot = [&](const char* name) {
        std::string path = (dir / name).string();
        if (!renderer->SavePng(path, &err)) std::fprintf(stderr, "scenes_tour: %s\n", err.c_str());
        else std::printf("%s\n", path.c_str());
    };
    auto tap = [&](const std::string& name, GameObject* under = nullptr) {
        Scene& s = *SceneManager::current();
        GameObject* o = under ? findBelow(under, name) : s.Find(name);
        if (!o || !play::TapObject(s, *o)) std::fprintf(stderr, "scenes_tour: cannot tap %s\n", name.c_str());
    };

    SceneManager::LoadNow(kTitleScene);
    run(60);
    shot("title.png");
    tap("TapToStart");
    run(200);  // the fade to black and the game scene's load
    run(80);
    shot("home.png");
    tap("ButtonSkills");
    run(40);
    shot("skills.png");
    tap("SkillRow1", SceneManager::current()->Find("SkillUI"));
    run(40);
    shot("skill-upgrade.png");
    tap("Veil", SceneManager::current()->Find("SkillUI"));
    run(40);
    tap("ButtonBattle");
    run(30);
    shot("no-slime-message.png");
    run(120);
    Scene* s = SceneManager::current();
    tap("Slime", s->Find("SlimeParent"));
    run(40);
    shot("selected.png");
    tap("ButtonSlimeStatus");
    run(40);
    shot("status.png");
    tap("Weapon", s->Find("SlimeStatusUI"));
    run(40);
    tap("ButtonReinforce", s->Find("DetailCanvas")->FindChild("EquipmentUI"));
    run(40);
    shot("reinforce.png");
    tap("ButtonCancel", s->Find("ReinforceCanvas"));
    tap("ButtonClose", s->Find("DetailCanvas")->FindChild("EquipmentUI"));
    run(40);
    tap("ButtonClose", s->Find("SlimeStatusUI"));
    run(40);
    tap("ButtonSlimePlace");
    run(40);
    tap("Place0", s->Find("SlimeCascleUI"));
    run(30);
    shot("placement.png");
    tap("ButtonCancel");
    run(60);
    tap("ButtonBattle");
    run(40);
    shot("battle-start.png");
    run(60 * 8);
    shot("battle.png");
    tap("ButtonGiveUp");
    run(20);
    shot("defeat.png");
    run(150);
    // Walk the views by their arrows: the one on screen is the one to tap.
    auto arrow = [&](const char* name) {
        Scene& sc = *SceneManager::current();
        GameObject* markers = sc.Find("NavigationMarkers");
        for (int i = 0; markers && i < markers->childCount(); ++i)
            if (markers->child(i)->name == name && play::TapObject(sc, *markers->child(i))) return;
        std::fprintf(stderr, "scenes_tour: no %s on screen\n", name);
    };
    // Both slimes to work: the one on the castle (here), then the one at home.
    auto toWork = [&](int i, const char* picture) {
        Scene& sc = *SceneManager::current();
        GameObject* slime = sc.Find("SlimeParent")->child(i);
        if (!play::TapObject(sc, *slime)) std::fprintf(stderr, "scenes_tour: cannot tap slime %d\n", i);
        run(40);
        tap("ButtonSlimeWork");
        run(40);
        tap("WorkPlaceMine");
        run(20);
        if (picture) shot(picture);
        tap("ButtonCancel");
        run(60);
    };
    toWork(0, nullptr);
    arrow("MarkerLeft");
    run(90);
    shot("home-again.png");
    toWork(1, "work-panel.png");
    run(60 * 14);
    for (const char* view : {"mine.png", "creator.png", "workshop.png"}) {
        arrow("MarkerLeft");
        run(90);
        shot(view);
    }
    SceneManager::Unload();
    return 0;
}

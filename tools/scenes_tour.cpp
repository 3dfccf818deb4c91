// Takes pictures of the game at moments worth looking at, driving it as a player would:
//   scenes_tour [DIR]   (default build/tour/)
// title.png, home.png, skills.png, skill-upgrade.png, no-slime-message.png, selected.png, status.png, reinforce.png, placement.png, battle-start.png,
// battle.png, defeat.png, work-panel.png, then the views to the left: mine.png, creator.png, workshop.png;
// then from a new game inventory.png, placement-after-inventory.png, battle-view-all-placed.png,
// castle-control.png and crowded-battle.png — drawn through the offscreen driver when there is no display.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"
#include "items/Inventories.h"
#include "platform/core/Camera.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/util/Random.h"
#include "records/Records.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "tools/TourKit.h"

using namespace gg;

int main(int argc, char** argv) {
    Tour tour;
    if (!tour.Open("scenes_tour", argc > 1 ? argv[1] : "build/tour")) return 1;
    auto run = [&](int frames) { tour.Run(frames); };
    auto shot = [&](const char* name) { tour.Shot(name); };
    auto tap = [&](const std::string& name, GameObject* under = nullptr) {
        Scene& s = *SceneManager::current();
        GameObject* o = under ? GameObject::FindBelow(under, name) : s.Find(name);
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
    run(60 * 3);
    tap("ButtonAuto");  // Auto aims and fires for a while, then hands back
    run(60 * 5);
    shot("battle.png");
    tap("ButtonAuto");
    tap("ButtonGiveUp");
    run(1);
    tap("ButtonGiveUp");  // the first tap asks
    run(20);
    shot("defeat.png");
    run(150);
    tap("ResultsCard");
    run(20);
    // Walk the views by their arrows: the one on screen is the one to tap.
    auto arrow = [&](const char* name) {
        Scene& sc = *SceneManager::current();
        GameObject* markers = sc.Find("NavigationMarkers");
        for (int i = 0; markers && i < markers->childCount(); ++i)
            if (markers->child(i)->name == name && play::TapObject(sc, *markers->child(i))) return;
        std::fprintf(stderr, "scenes_tour: no %s on screen\n", name);
    };
    // Slimes wander, behind a panel or off the view for a moment: wait until the slime is in reach.
    auto tapSlime = [&](int i) {
        for (int tries = 0; tries < 40; ++tries) {
            Scene& sc = *SceneManager::current();
            if (play::TapObject(sc, *sc.Find("SlimeParent")->child(i))) return;
            run(6);
        }
        std::fprintf(stderr, "scenes_tour: cannot tap slime %d\n", i);
    };
    // Both slimes to work: the one on the castle (here), then the one at home.
    auto toWork = [&](int i, const char* picture) {
        tapSlime(i);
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
    run(60 * 22);
    for (const char* view : {"mine.png", "creator.png", "workshop.png"}) {
        arrow("MarkerLeft");
        run(90);
        shot(view);
    }
    // The workbench and a raid: crafting.png, crafting-cores.png, raid-panel.png, raid-confirm.png,
    // raid-countdown.png, raid-start.png, raid.png.
    tap("ButtonWorkbench");
    run(60);
    shot("crafting.png");
    tap("CraftTabCores");
    run(10);
    shot("crafting-cores.png");
    tap("ButtonCloseCraft");
    run(60);
    // A raid: the tour hands over the token a first raid costs, then challenges the first boss.
    if (auto* mats = s->Find("MaterialInventory")->GetComponent<MaterialInventory>()) {
        Material token;
        token.materialID = 40;
        token.Amount = 1;
        mats->AddMaterialAmount(token);
    }
    tap("ButtonRaid");
    run(60);
    shot("raid-panel.png");
    tap("Raid0");
    run(20);
    shot("raid-confirm.png");
    tap("ButtonRaidConfirm");
    run(60 + 30);
    shot("raid-countdown.png");
    run(60 * 5);
    shot("raid-start.png");
    run(60 * 14);
    shot("raid.png");

    // A fresh start for the crowded moments: the inventory left open under the placement panel,
    // every slime on the castle with the castle's panels opened from the battle view, and a
    // battle of a late stage.
    SceneManager::Unload();
    std::filesystem::remove_all(GamePaths::dataDir);
    SceneManager::LoadNow(kGameScene);
    run(120);
    tap("ButtonInventory");
    run(40);
    shot("inventory.png");
    // Closed again: it covers the slimes that wander behind it; Equip opens it beside the slime.
    tap("ButtonInventory");
    run(40);
    for (int i = 0; i < 2; ++i) {
        s = SceneManager::current();
        tapSlime(i);
        run(40);
        if (i == 0) {
            tap("ButtonSlimeEquip");  // the inventory opens beside the slime
            run(40);
        }
        tap("ButtonSlimePlace");
        run(40);
        if (i == 0) shot("placement-after-inventory.png");
        tap("Place" + std::to_string(i), s->Find("SlimeCascleUI"));
        run(20);
        tap("ButtonCancel");
        run(60);
    }
    arrow("MarkerRight");
    run(120);
    shot("battle-view-all-placed.png");
    tap("ButtonCastle");
    run(40);
    shot("castle-control.png");
    tap("ButtonCastle");
    run(40);
    // A late stage against a castle raised enough to stand through it, with the slimes firing.
    PlayerInfor::Stage = 30;
    if (auto* castle = SceneManager::current()->Find("GateWayMain")->GetComponent<GateWayHP>()) castle->GateWayStat = {40, 1, 12, 12, 1, 1};
    tap("ButtonBattle");
    run(60 * 4);
    for (int volley = 0; volley < 8; ++volley) {
        Scene& sc = *SceneManager::current();
        GameObject* control = sc.Find("ButtonLunch");
        if (!control) break;
        const Vec2 at = play::ScreenPointOf(*control);
        play::Press(sc, at);
        run(50);
        play::MoveTo(sc, at + Vec2{-20, -20});
        run(1);
        play::MoveTo(sc, at + Vec2{-45, -40});
        run(1);
        play::Release(sc, at + Vec2{-45, -40});
        run(40);
    }
    shot("crowded-battle.png");
    SceneManager::Unload();
    return 0;
}

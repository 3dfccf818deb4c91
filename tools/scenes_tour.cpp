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

namespace {

// The tour's hands: taps by name, the view arrows, slimes caught as they wander.
struct Walk {
    Tour& tour;
    void run(int frames) { tour.Run(frames); }
    void shot(const char* name) { tour.Shot(name); }
    void tap(const std::string& name, GameObject* under = nullptr) {
        Scene& s = *SceneManager::current();
        GameObject* o = under ? GameObject::FindBelow(under, name) : s.Find(name);
        if (!o || !play::TapObject(s, *o)) std::fprintf(stderr, "scenes_tour: cannot tap %s\n", name.c_str());
    }
    // Walk the views by their arrows: the one on screen is the one to tap.
    void arrow(const char* name) {
        Scene& sc = *SceneManager::current();
        GameObject* markers = sc.Find("NavigationMarkers");
        for (int i = 0; markers && i < markers->childCount(); ++i)
            if (markers->child(i)->name == name && play::TapObject(sc, *markers->child(i))) return;
        std::fprintf(stderr, "scenes_tour: no %s on screen\n", name);
    }
    // Slimes wander, behind a panel or off the view for a moment: wait until the slime is in reach.
    void tapSlime(int i) {
        for (int tries = 0; tries < 40; ++tries) {
            Scene& sc = *SceneManager::current();
            if (play::TapObject(sc, *sc.Find("SlimeParent")->child(i))) return;
            run(6);
        }
        std::fprintf(stderr, "scenes_tour: cannot tap slime %d\n", i);
    }
    // A slime to work in the mine, the work panel photographed when a picture is named.
    void toWork(int i, const char* picture) {
        tapSlime(i);
        run(40);
        tap("ButtonSlimeWork");
        run(40);
        tap("WorkPlaceMine");
        run(20);
        if (picture) shot(picture);
        tap("ButtonCancel");
        run(60);
    }
};

// The title, the home field, the skill panels and the message that no slime is on the castle.
void titleToHome(Walk& w) {
    SceneManager::LoadNow(kTitleScene);
    w.run(60);
    w.shot("title.png");
    w.tap("TapToStart");
    w.run(200);  // the fade to black and the game scene's load
    w.run(80);
    w.shot("home.png");
    w.tap("ButtonSkills");
    w.run(40);
    w.shot("skills.png");
    w.tap("SkillRow1", SceneManager::current()->Find("SkillUI"));
    w.run(40);
    w.shot("skill-upgrade.png");
    w.tap("Veil", SceneManager::current()->Find("SkillUI"));
    w.run(40);
    w.tap("ButtonBattle");
    w.run(30);
    w.shot("no-slime-message.png");
    w.run(120);
}

// A slime's menu: its status, a reinforcement and a place on the castle.
void slimePanels(Walk& w) {
    Scene* s = SceneManager::current();
    w.tap("Slime", s->Find("SlimeParent"));
    w.run(40);
    w.shot("selected.png");
    w.tap("ButtonSlimeStatus");
    w.run(40);
    w.shot("status.png");
    w.tap("Weapon", s->Find("SlimeStatusUI"));
    w.run(40);
    w.tap("ButtonReinforce", s->Find("DetailCanvas")->FindChild("EquipmentUI"));
    w.run(40);
    w.shot("reinforce.png");
    w.tap("ButtonCancel", s->Find("ReinforceCanvas"));
    w.tap("ButtonClose", s->Find("DetailCanvas")->FindChild("EquipmentUI"));
    w.run(40);
    w.tap("ButtonClose", s->Find("SlimeStatusUI"));
    w.run(40);
    w.tap("ButtonSlimePlace");
    w.run(40);
    w.tap("Place0", s->Find("SlimeCascleUI"));
    w.run(30);
    w.shot("placement.png");
    w.tap("ButtonCancel");
    w.run(60);
}

// A battle with Auto for a while, given up, and its results.
void firstBattle(Walk& w) {
    w.tap("ButtonBattle");
    w.run(40);
    w.shot("battle-start.png");
    w.run(60 * 3);
    w.tap("ButtonAuto");  // Auto aims and fires for a while, then hands back
    w.run(60 * 5);
    w.shot("battle.png");
    w.tap("ButtonAuto");
    w.tap("ButtonGiveUp");
    w.run(1);
    w.tap("ButtonGiveUp");  // the first tap asks
    w.run(20);
    w.shot("defeat.png");
    w.run(150);
    w.tap("ResultsCard");
    w.run(20);
}

// Both slimes to work (the one on the castle, then the one at home), then the views to the left.
void workAndViews(Walk& w) {
    w.toWork(0, nullptr);
    w.arrow("MarkerLeft");
    w.run(90);
    w.shot("home-again.png");
    w.toWork(1, "work-panel.png");
    w.run(60 * 22);
    for (const char* view : {"mine.png", "creator.png", "workshop.png"}) {
        w.arrow("MarkerLeft");
        w.run(90);
        w.shot(view);
    }
}

// The workbench and a raid; the tour hands over the token a first raid costs.
void workbenchAndRaid(Walk& w) {
    Scene* s = SceneManager::current();
    w.tap("ButtonWorkbench");
    w.run(60);
    w.shot("crafting.png");
    w.tap("CraftTabCores");
    w.run(10);
    w.shot("crafting-cores.png");
    w.tap("ButtonCloseCraft");
    w.run(60);
    // A raid: the tour hands over the token a first raid costs, then challenges the first boss.
    if (auto* mats = s->Find("MaterialInventory")->GetComponent<MaterialInventory>()) {
        Material token;
        token.materialID = 40;
        token.Amount = 1;
        mats->AddMaterialAmount(token);
    }
    w.tap("ButtonRaid");
    w.run(60);
    w.shot("raid-panel.png");
    w.tap("Raid0");
    w.run(20);
    w.shot("raid-confirm.png");
    w.tap("ButtonRaidConfirm");
    w.run(60 + 30);
    w.shot("raid-countdown.png");
    w.run(60 * 5);
    w.shot("raid-start.png");
    w.run(60 * 14);
    w.shot("raid.png");

}

// A fresh start: the inventory left open under the placement panel, every slime on the castle
// and the castle's panels opened from the battle view.
void freshStartPlacement(Walk& w) {
    SceneManager::Unload();
    std::filesystem::remove_all(GamePaths::dataDir);
    SceneManager::LoadNow(kGameScene);
    w.run(120);
    w.tap("ButtonInventory");
    w.run(40);
    w.shot("inventory.png");
    // Closed again: it covers the slimes that wander behind it; Equip opens it beside the slime.
    w.tap("ButtonInventory");
    w.run(40);
    for (int i = 0; i < 2; ++i) {
        Scene* s = SceneManager::current();
        w.tapSlime(i);
        w.run(40);
        if (i == 0) {
            w.tap("ButtonSlimeEquip");  // the inventory opens beside the slime
            w.run(40);
        }
        w.tap("ButtonSlimePlace");
        w.run(40);
        if (i == 0) w.shot("placement-after-inventory.png");
        w.tap("Place" + std::to_string(i), s->Find("SlimeCascleUI"));
        w.run(20);
        w.tap("ButtonCancel");
        w.run(60);
    }
    w.arrow("MarkerRight");
    w.run(120);
    w.shot("battle-view-all-placed.png");
    w.tap("ButtonCastle");
    w.run(40);
    w.shot("castle-control.png");
    w.tap("ButtonCastle");
    w.run(40);
}

// A late stage against a castle raised enough to stand through it, with the slimes firing.
void lateBattle(Walk& w) {
    PlayerInfor::Stage = 30;
    if (auto* castle = SceneManager::current()->Find("GateWayMain")->GetComponent<GateWayHP>()) castle->GateWayStat = {40, 1, 12, 12, 1, 1};
    w.tap("ButtonBattle");
    w.run(60 * 4);
    for (int volley = 0; volley < 8; ++volley) {
        Scene& sc = *SceneManager::current();
        GameObject* control = sc.Find("ButtonLunch");
        if (!control) break;
        const Vec2 at = play::ScreenPointOf(*control);
        play::Press(sc, at);
        w.run(50);
        play::MoveTo(sc, at + Vec2{-20, -20});
        w.run(1);
        play::MoveTo(sc, at + Vec2{-45, -40});
        w.run(1);
        play::Release(sc, at + Vec2{-45, -40});
        w.run(40);
    }
    w.shot("crowded-battle.png");
}

}  // namespace

int main(int argc, char** argv) {
    Tour tour;
    if (!tour.Open("scenes_tour", argc > 1 ? argv[1] : "build/tour")) return 1;
    Walk w{tour};
    titleToHome(w);          // title.png to no-slime-message.png
    slimePanels(w);          // selected.png to placement.png
    firstBattle(w);          // battle-start.png to defeat.png
    workAndViews(w);         // home-again.png, work-panel.png and the views
    workbenchAndRaid(w);     // crafting.png to raid.png
    freshStartPlacement(w);  // inventory.png to castle-control.png
    lateBattle(w);           // crowded-battle.png
    SceneManager::Unload();
    return 0;
}

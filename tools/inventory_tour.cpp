// Takes pictures of the inventory screen, driving it as a player would:
//   inventory_tour [DIR]   (default build/inventory-tour/)
// The player's inventories are stocked first (a few of every kind), then: inventory.png,
// core-panel.png, material-panel.png, sell-panel.png, equipment-panel.png, sell-confirm.png,
// drag.png (an icon on its way), dropped.png, equipped.png, on-castle.png (the slime on the
// castle with the sword it was given) and shop-copy.png (a catalogue record shown for information).
#include <cstdio>
#include <filesystem>
#include <string>

#include "items/Inventories.h"
#include "items/SelectedItem.h"
#include "platform/core/Graphics.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/util/Random.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "tools/TourKit.h"

using namespace gg;

namespace {

template <class Inv>
Inv* on(Scene& s, const char* name) {
    GameObject* o = s.Find(name);
    return o ? o->GetComponent<Inv>() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    Tour tour;
    if (!tour.Open("inventory_tour", argc > 1 ? argv[1] : "build/inventory-tour")) return 1;
    auto run = [&](int frames) { tour.Run(frames); };
    auto shot = [&](const char* name) { tour.Shot(name); };
    auto find = [&](const std::string& name, const char* under) {
        Scene& s = *SceneManager::current();
        GameObject* root = s.Find(under);
        return root ? GameObject::FindBelow(root, name) : nullptr;
    };
    auto tap = [&](const std::string& name, const char* under) {
        Scene& s = *SceneManager::current();
        GameObject* o = find(name, under);
        if (!o || !play::TapObject(s, *o)) std::fprintf(stderr, "inventory_tour: cannot tap %s\n", name.c_str());
        run(2);
    };
    auto slot = [&](const char* view, int i) {
        Scene& s = *SceneManager::current();
        GameObject* v = find(view, "InventoryUI");
        GameObject* o = v ? v->child(0)->child(0)->child(i) : nullptr;
        if (!o || !play::TapObject(s, *o)) std::fprintf(stderr, "inventory_tour: cannot tap slot %d of %s\n", i, view);
        run(2);
    };

    SceneManager::LoadNow(kGameScene);
    run(90);
    Scene& s = *SceneManager::current();
    // Stock the inventories as a few battles would.
    auto* cores = on<CoreInventory>(s, "CoreInventory");
    auto* mats = on<MaterialInventory>(s, "MaterialInventory");
    auto* eqs = on<EquipmentInventory>(s, "EquipmentInventory");
    auto* coreDb = on<CoreInventory>(s, "DatabaseCore");
    auto* matDb = on<MaterialInventory>(s, "DatabaseMT");
    auto* eqDb = on<EquipmentInventory>(s, "DatabaseEQ");
    for (int id : {1, 3, 5, 10, 12, 14}) cores->AddCore(*coreDb->ReturnIndexCore(id));
    cores->ReturnIndexCore(1)->coreLevel = 3;
    for (int id : {1, 2, 5, 9, 11, 23, 32, 40}) {
        Material m = *matDb->ReturnIndexMaterial(id);
        m.Amount = 3 + id % 17;
        mats->AddMaterialAmount(m);
    }
    for (int id : {2, 3, 7, 12, 20, 50, 101, 104}) eqs->AddEq(*eqDb->ReturnIndexEquipment(id));
    eqs->ReturnIndexEquipment(0)->EqLevel = 10;
    run(2);

    tap("ButtonInventory", "Canvas");
    run(40);
    shot("inventory.png");
    tap("TabCores", "InventoryUI");
    slot("ScrollViewCore", 1);
    run(40);
    shot("core-panel.png");
    tap("TabMaterials", "InventoryUI");
    slot("ScrollViewMaterial", 2);
    run(40);
    shot("material-panel.png");
    tap("ButtonSell", "MaterialUI");
    tap("Button+1", "MaterialSellUI");
    tap("Button+10", "MaterialSellUI");
    run(4);
    shot("sell-panel.png");
    tap("ButtonCancel", "MaterialSellUI");
    tap("TabEquipment", "InventoryUI");
    slot("ScrollViewEquipment", 0);
    run(40);
    shot("equipment-panel.png");
    tap("ButtonSell", "EquipmentUI");
    run(4);
    shot("sell-confirm.png");
    tap("ButtonCancel", "EquipmentSellConfirm");

    // A drag from slot 1 to slot 9, photographed on its way.
    GameObject* grid = find("ScrollViewEquipment", "InventoryUI")->child(0)->child(0);
    Vec2 from = play::ScreenPointOf(*grid->child(1)), to = play::ScreenPointOf(*grid->child(9));
    play::Press(s, from);
    run(1);
    for (int k = 1; k <= 12; ++k) {
        play::MoveTo(s, from + (to - from) * (float(k) / 16));
        run(1);
    }
    shot("drag.png");
    for (int k = 13; k <= 16; ++k) {
        play::MoveTo(s, from + (to - from) * (float(k) / 16));
        run(1);
    }
    play::Release(s, to);
    run(10);
    shot("dropped.png");

    // Equip the level-10 sword on the first slime, then look at it on the castle's field.
    GameObject* slime = s.Find("SlimeParent")->child(0);
    tap("ButtonInventory", "Canvas");
    run(30);
    play::TapObject(s, *slime);
    run(30);
    tap("ButtonSlimeEquip", "Canvas");
    run(40);
    slot("ScrollViewEquipment", 0);
    run(30);
    tap("ButtonEquip", "EquipmentUI");
    run(30);
    shot("equipped.png");
    // Put the slime on the castle and look at it there, sword in hand (glowing: level 10).
    tap("ButtonClose", "EquipmentUI");
    tap("ButtonInventory", "Canvas");
    run(30);
    tap("ButtonSlimePlace", "Canvas");
    run(40);
    tap("Place2", "SlimeCascleUI");
    run(20);
    tap("ButtonCancel", "Canvas");
    run(60);
    if (GameObject* markers = s.Find("NavigationMarkers"))
        for (int i = 0; i < markers->childCount(); ++i)
            if (markers->child(i)->name == "MarkerRight" && play::TapObject(s, *markers->child(i))) break;
    run(120);
    shot("on-castle.png");
    // A catalogue record from a list of prototypes opens beside, without actions.
    if (auto* sel = SelectedItem::Find(s)) sel->ShowCore(coreDb->ReturnIndexCore(12));
    run(40);
    shot("shop-copy.png");
    SceneManager::Unload();
    return 0;
}

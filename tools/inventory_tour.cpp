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

// The tour's hands: taps by name, slots by index, frames run and pictures taken.
struct Walk {
    Tour& tour;
    void run(int frames) { tour.Run(frames); }
    void shot(const char* name) { tour.Shot(name); }
    GameObject* find(const std::string& name, const char* under) {
        Scene& s = *SceneManager::current();
        GameObject* root = s.Find(under);
        return root ? GameObject::FindBelow(root, name) : nullptr;
    }
    void tap(const std::string& name, const char* under) {
        Scene& s = *SceneManager::current();
        GameObject* o = find(name, under);
        if (!o || !play::TapObject(s, *o)) std::fprintf(stderr, "inventory_tour: cannot tap %s\n", name.c_str());
        run(2);
    }
    void slot(const char* view, int i) {
        Scene& s = *SceneManager::current();
        GameObject* v = find(view, "InventoryUI");
        GameObject* o = v ? v->child(0)->child(0)->child(i) : nullptr;
        if (!o || !play::TapObject(s, *o)) std::fprintf(stderr, "inventory_tour: cannot tap slot %d of %s\n", i, view);
        run(2);
    }
};

// Stock the inventories as a few battles would.
void stockInventories(Walk& w, Scene& s, CoreInventory* coreDb) {
    auto run = [&](int frames) { w.run(frames); };
    auto* cores = on<CoreInventory>(s, "CoreInventory");
    auto* mats = on<MaterialInventory>(s, "MaterialInventory");
    auto* eqs = on<EquipmentInventory>(s, "EquipmentInventory");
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

}

// Each tab's panel, the material sale and the equipment sale's confirmation.
void visitPanels(Walk& w) {
    w.tap("ButtonInventory", "Canvas");
    w.run(40);
    w.shot("inventory.png");
    w.tap("TabCores", "InventoryUI");
    w.slot("ScrollViewCore", 1);
    w.run(40);
    w.shot("core-panel.png");
    w.tap("TabMaterials", "InventoryUI");
    w.slot("ScrollViewMaterial", 2);
    w.run(40);
    w.shot("material-panel.png");
    w.tap("ButtonSell", "MaterialUI");
    w.tap("Button+1", "MaterialSellUI");
    w.tap("Button+10", "MaterialSellUI");
    w.run(4);
    w.shot("sell-panel.png");
    w.tap("ButtonCancel", "MaterialSellUI");
    w.tap("TabEquipment", "InventoryUI");
    w.slot("ScrollViewEquipment", 0);
    w.run(40);
    w.shot("equipment-panel.png");
    w.tap("ButtonSell", "EquipmentUI");
    w.run(4);
    w.shot("sell-confirm.png");
    w.tap("ButtonCancel", "EquipmentSellConfirm");

}

// A drag from slot 1 to slot 9, photographed on its way.
void dragEquipment(Walk& w, Scene& s) {
    GameObject* grid = w.find("ScrollViewEquipment", "InventoryUI")->child(0)->child(0);
    Vec2 from = play::ScreenPointOf(*grid->child(1)), to = play::ScreenPointOf(*grid->child(9));
    play::Press(s, from);
    w.run(1);
    for (int k = 1; k <= 12; ++k) {
        play::MoveTo(s, from + (to - from) * (float(k) / 16));
        w.run(1);
    }
    w.shot("drag.png");
    for (int k = 13; k <= 16; ++k) {
        play::MoveTo(s, from + (to - from) * (float(k) / 16));
        w.run(1);
    }
    play::Release(s, to);
    w.run(10);
    w.shot("dropped.png");

}

// Equip the level-10 sword on the first slime, then look at it on the castle's field.
void equipAndPlace(Walk& w, Scene& s) {
    GameObject* slime = s.Find("SlimeParent")->child(0);
    w.tap("ButtonInventory", "Canvas");
    w.run(30);
    play::TapObject(s, *slime);
    w.run(30);
    w.tap("ButtonSlimeEquip", "Canvas");
    w.run(40);
    w.slot("ScrollViewEquipment", 0);
    w.run(30);
    w.tap("ButtonEquip", "EquipmentUI");
    w.run(30);
    w.shot("equipped.png");
    // Put the slime on the castle and look at it there, sword in hand (glowing: level 10).
    w.tap("ButtonClose", "EquipmentUI");
    w.tap("ButtonInventory", "Canvas");
    w.run(30);
    w.tap("ButtonSlimePlace", "Canvas");
    w.run(40);
    w.tap("Place2", "SlimeCascleUI");
    w.run(20);
    w.tap("ButtonCancel", "Canvas");
    w.run(60);
    if (GameObject* markers = s.Find("NavigationMarkers"))
        for (int i = 0; i < markers->childCount(); ++i)
            if (markers->child(i)->name == "MarkerRight" && play::TapObject(s, *markers->child(i))) break;
    w.run(120);
    w.shot("on-castle.png");
}

}  // namespace

int main(int argc, char** argv) {
    Tour tour;
    if (!tour.Open("inventory_tour", argc > 1 ? argv[1] : "build/inventory-tour")) return 1;
    Walk w{tour};
    SceneManager::LoadNow(kGameScene);
    w.run(90);
    Scene& s = *SceneManager::current();
    auto* coreDb = on<CoreInventory>(s, "DatabaseCore");
    stockInventories(w, s, coreDb);  // a few battles' worth of cores, materials and equipment
    visitPanels(w);                  // the inventory, its three panels and the sales
    dragEquipment(w, s);             // equipment dragged between slots
    equipAndPlace(w, s);             // a sword equipped, and its slime on the castle
    // A catalogue record from a list of prototypes opens beside, without actions.
    if (auto* sel = SelectedItem::Find(s)) sel->ShowCore(coreDb->ReturnIndexCore(12));
    w.run(40);
    w.shot("shop-copy.png");
    SceneManager::Unload();
    return 0;
}

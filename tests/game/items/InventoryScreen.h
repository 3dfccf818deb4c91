/*
 * Builds the whole game scene for each test and drives it one frame at a time with simulated
 * pointer input. SetUp directs the game to the source assets and a temporary data directory,
 * resets the static state, builds the scene and looks up the player's inventories beside the
 * catalogue ones. A test then places items, opens a tab, acts on slots by index and runs frames
 * before it reads what the screen shows. Static state outlives a scene, so it is reset both before
 * building and in TearDown.
 */
#pragma once
// The real game scene with the inventory screen in reach: taps and drags go in as pointer
// events, as a player's would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "items/SelectedItem.h"
#include "platform/core/Graphics.h"
#include "records/Records.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "scenes/Statics.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "tests/TempDir.h"

namespace inv_test {

constexpr float kFrame = 1.0f / 60;

struct InventoryScreen : ::testing::Test {
    gg::Scene scene;
    CoreInventory* cores = nullptr;
    MaterialInventory* materials = nullptr;
    EquipmentInventory* equipment = nullptr;
    CoreInventory* coreDb = nullptr;
    MaterialInventory* materialDb = nullptr;
    EquipmentInventory* equipmentDb = nullptr;
    SelectedItem* sel = nullptr;
    testdir::TempDir dir{"gg-inventory"};

    // The paths and statics are set before BuildGameScene so that the scene is built against this
    // test's directory and a clean state. Components are looked up once Finish has run.
    void SetUp() override {
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = dir.path;
        ResetGameStatics();
        BuildGameScene(scene);
        scene.Finish();
        cores = on<CoreInventory>("CoreInventory");
        materials = on<MaterialInventory>("MaterialInventory");
        equipment = on<EquipmentInventory>("EquipmentInventory");
        coreDb = on<CoreInventory>("DatabaseCore");
        materialDb = on<MaterialInventory>("DatabaseMT");
        equipmentDb = on<EquipmentInventory>("DatabaseEQ");
        sel = SelectedItem::Find(scene);
        ASSERT_TRUE(cores && materials && equipment && coreDb && materialDb && equipmentDb && sel);
        frames(1.5);  // the fade-in
    }
    void TearDown() override {
        ResetGameStatics();
        GamePaths::dataDir.clear();
    }

    // Returns null for a missing object as well as a missing component, which lets SetUp check all
    // the lookups in one assertion.
    template <class T>
    T* on(const char* name) {
        gg::GameObject* o = scene.Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Adding 0.5 rounds to the nearest whole frame, so 0.6 seconds gives 36 frames even if the
    // product falls slightly under 36.
    void frames(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) scene.Frame(kFrame);
    }
    void frame() { scene.Frame(kFrame); }

    // Searches depth first and returns the first match: each child is compared before its own
    // descendants, and those before the next sibling. The root's own name is not compared, and a
    // null root gives null.
    static gg::GameObject* below(gg::GameObject* root, const std::string& name) {
        for (int i = 0; root && i < root->childCount(); ++i) {
            if (root->child(i)->name == name) return root->child(i);
            if (gg::GameObject* d = below(root->child(i), name)) return d;
        }
        return nullptr;
    }
    gg::GameObject* canvas(const char* name) const { return scene.Find(name); }
    gg::GameObject* detail(const char* panel) const { return scene.Find("DetailCanvas")->FindChild(panel); }

    // Taps what is on screen; fails the test when it cannot be reached.
    void tap(gg::GameObject* o) {
        ASSERT_TRUE(o);
        ASSERT_TRUE(play::TapObject(scene, *o)) << o->name << " is not reachable";
        frame();
    }
    void tapNamed(const char* name, gg::GameObject* under) { tap(below(under, name)); }

    // Opens the inventory panel on a tab: 0 cores, 1 materials, 2 equipment.
    void openInventory(int tab) {
        gg::GameObject* ui = scene.Find("Canvas")->FindChild("InventoryUI");
        if (!ui->activeSelf()) {
            tap(scene.Find("ButtonInventory"));
            frames(0.6);
        }
        const char* tabs[] = {"TabCores", "TabMaterials", "TabEquipment"};
        tapNamed(tabs[tab], ui);
    }
    // Two first-child steps lead from the scroll view to the object whose children are the slots,
    // in inventory order.
    gg::GameObject* grid(int tab) {
        const char* views[] = {"ScrollViewCore", "ScrollViewMaterial", "ScrollViewEquipment"};
        return below(scene.Find("Canvas")->FindChild("InventoryUI"), views[tab])->child(0)->child(0);
    }
    gg::GameObject* slot(int tab, int i) { return grid(tab)->child(i); }
    void tapSlot(int tab, int i) {
        openInventory(tab);
        tap(slot(tab, i));
        frames(0.5);  // the panel slides in
    }

    // Drags from one object to another over a few frames, as a finger would.
    void drag(gg::GameObject* from, gg::GameObject* to, int steps = 6) {
        // Both points are measured before the press because the icon leaves its slot during the
        // drag. The last of the steps lands exactly on the target.
        gg::Vec2 a = play::ScreenPointOf(*from), b = play::ScreenPointOf(*to);
        play::Press(scene, a);
        frame();
        for (int k = 1; k <= steps; ++k) {
            play::MoveTo(scene, a + (b - a) * (float(k) / float(steps)));
            frame();
        }
        play::Release(scene, b);
        frame();
    }

    // The placeholder tells a missing Text apart from a label that is present but empty.
    static std::string textOf(gg::GameObject* o) {
        auto* t = o ? o->GetComponent<gg::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }

    // Takes the new core to be the one just before the first empty slot, which holds only while
    // the inventory is filled from the front without gaps.
    CoreRef ownCore(int catalogueId, int level = 0) {
        EXPECT_TRUE(cores->AddCore(*coreDb->ReturnIndexCore(catalogueId)));
        CoreRef c = cores->ReturnIndexCore(lastFilled(*cores));
        c->coreLevel = level;
        return c;
    }
    // With slots 0 to 2 filled the first empty one is 3 and the result is 2. A full inventory
    // gives its last index, and an empty one gives -1.
    template <class Inv>
    static int lastFilled(Inv& inv) {
        int e = inv.FindEmptyFirstIndex();
        return (e == -1 ? inv.ReturnLength() : e) - 1;
    }
    gg::GameObject* slimeObject(int k) { return scene.Find("SlimeParent")->child(k); }
    Slime& slime(int k) { return *slimeObject(k)->GetComponent<SlimeState>()->slimeState; }
    void selectSlime(int k) {
        tap(slimeObject(k));
        frames(0.6);
    }
};

}  // namespace inv_test

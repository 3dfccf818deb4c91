/*
 * Gives each test a fresh item scene and a way to lay dropped items in it. SetUp resets the
 * statics, adds physics, raycasting, camera and canvas, lets BuildItems create the item objects,
 * and then looks up the inventories and the drop pool by name. A test takes an item from the pool
 * with drop(), which fills it from one of the Database catalogues, and lets time pass with
 * frames().
 */
#pragma once
// A small game scene with the real items builder: camera, canvas, ground, and a field container
// for dropped items, as the battle field provides them.
#include <gtest/gtest.h>

#include "items/Inventories.h"
#include "items/PickUp.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "scenes/ItemsBuilder.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/Statics.h"

namespace items_test {

constexpr float kFrame = 1.0f / 60;

struct ItemsScene : ::testing::Test {
    gg::Scene scene;
    gg::GameObject* field = nullptr;  // where dropped items lie
    CoreInventory* cores = nullptr;
    MaterialInventory* materials = nullptr;
    EquipmentInventory* equipment = nullptr;
    gg::GameObject* pool = nullptr;

    void SetUp() override {
        // Comes before anything is built, so the scene does not start from values a previous test
        // left in the statics.
        ResetGameStatics();
        if (GamePaths::assets.empty()) GamePaths::assets = GG_SOURCE_DIR "/assets";
        gg::PhysicsWorld::Install(scene);
        gg::InstallInterfaceRaycaster(scene);
        scene.CreateObject("Camera1")->AddComponent<gg::Camera>();
        scene.Find("Camera1")->SetLocalPosition({0, 0, -10});
        kit::MakeCanvas(scene, "Canvas", 10);
        BuildItems(scene);
        auto* ground = scene.CreateObject("Ground");
        ground->SetLocalPosition({0, -3.7f, 0});
        ground->AddComponent<gg::BoxCollider2D>()->size = {40, 1};
        field = scene.CreateObject("UsedDropParent");
        // These lookups need the objects BuildItems makes, so they must stay below that call; the
        // found object is used without a null test.
        cores = scene.Find("CoreInventory")->GetComponent<CoreInventory>();
        materials = scene.Find("MaterialInventory")->GetComponent<MaterialInventory>();
        equipment = scene.Find("EquipmentInventory")->GetComponent<EquipmentInventory>();
        pool = scene.Find("DropItemParent");
        scene.Finish();
    }

    void frames(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest frame: 0.01 s gives 1.1, so one
        // frame, and 0.005 s gives 0.8, so none.
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) scene.Frame(kFrame);
    }
    template <class Inv>
    Inv* catalogue(const char* name) {
        return scene.Find(name)->GetComponent<Inv>();
    }
    // As the drop code does: the first pooled item, active, on the field, filled by kind.
    gg::GameObject* drop(int kind, int id, gg::Vec2 at = {2, -2}) {
        // SetParent below takes the item out of the pool, so the next call finds another one at
        // index 0. An empty pool fails the test and returns null.
        gg::GameObject* item = pool->child(0);
        EXPECT_NE(item, nullptr) << "pool empty";
        if (!item) return nullptr;
        item->SetActive(true);
        item->SetParent(field);
        item->SetPosition(at);
        auto* c = item->GetComponent<ClickEventObj>();
        if (kind == DropKinds::Material) c->PutMaterial(*catalogue<MaterialInventory>("DatabaseMT")->ReturnIndexMaterial(id));
        if (kind == DropKinds::Equipment) c->PutEquipment(catalogue<EquipmentInventory>("DatabaseEQ")->ReturnIndexEquipment(id));
        if (kind == DropKinds::Core) c->PutCore(catalogue<CoreInventory>("DatabaseCore")->ReturnIndexCore(id));
        return item;
    }
};

}  // namespace items_test

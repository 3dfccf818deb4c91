// Pictures of the slime creator at work, driven by taps as a player gives them:
//   creator_tour [DIR]   (default build/creator-tour/)
// creator-open.png (the panel with a core and a material in, the inventory beside it),
// creation-half.png (the bar half drained, the halves closed), new-slime.png (it tumbles out),
// egg-mixing.png, egg-carried.png, egg-hatched.png (the lever's egg sequence), home-three.png.
#include <cstdio>
#include <filesystem>
#include <string>

#include "items/Inventories.h"
#include "platform/core/Camera.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/util/Random.h"
#include "presentation/CameraControl.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "tools/TourKit.h"

using namespace gg;

int main(int argc, char** argv) {
    Tour tour;
    if (!tour.Open("creator_tour", argc > 1 ? argv[1] : "build/creator-tour")) return 1;
    auto run = [&](int frames) { tour.Run(frames); };
    auto shot = [&](const char* name) { tour.Shot(name); };
    auto tap = [&](GameObject* o, const char* what) {
        Scene& s = *SceneManager::current();
        if (!o || !play::TapObject(s, *o)) std::fprintf(stderr, "creator_tour: cannot tap %s\n", what);
        run(2);
    };

    SceneManager::LoadNow(kGameScene);
    Scene& s = *SceneManager::current();
    run(80);
    // Loot as battles bring it: two cores and a few materials.
    auto* cores = s.Find("CoreInventory")->GetComponent<CoreInventory>();
    auto* materials = s.Find("MaterialInventory")->GetComponent<MaterialInventory>();
    auto* coreDB = s.Find("DatabaseCore")->GetComponent<CoreInventory>();
    auto* mtDB = s.Find("DatabaseMT")->GetComponent<MaterialInventory>();
    for (int id : {6, 3}) cores->AddCore(*coreDB->ReturnIndexCore(id));
    for (int id : {11, 32, 36, 2}) {
        MaterialRef m = MaterialInventory::DeepCopyMT(*mtDB->ReturnIndexMaterial(id));
        m->Amount = 3;
        materials->AddMaterialAmount(*m);
    }

    CameraController::CameraPosition = 3;
    run(90);
    GameObject* canvas = s.Find("Canvas");
    GameObject* inventory = canvas->FindChild("InventoryUI");
    GameObject* panel = canvas->FindChild("SlimeCreatorUI");
    tap(s.Find("Creator"), "the creator");
    run(50);
    tap(GameObject::FindBelow(inventory, "TabCores"), "the cores tab");
    GameObject* coreGrid = GameObject::FindBelow(GameObject::FindBelow(inventory, "ScrollViewCore"), "Content");
    GameObject* materialGrid = GameObject::FindBelow(GameObject::FindBelow(inventory, "ScrollViewMaterial"), "Content");
    tap(coreGrid->child(0), "the first core");
    tap(GameObject::FindBelow(inventory, "TabMaterials"), "the materials tab");
    tap(materialGrid->child(1), "the fire essence");
    run(30);
    shot("creator-open.png");
    tap(GameObject::FindBelow(panel, "ButtonCreate"), "create");
    run(60 * 5);
    shot("creation-half.png");
    run(60 * 5 - 6);
    run(24);
    shot("new-slime.png");
    run(60 * 3);

    // The lever's show, with the second core and a clover.
    tap(s.Find("Creator"), "the creator");
    run(50);
    tap(GameObject::FindBelow(inventory, "TabCores"), "the cores tab");
    tap(coreGrid->child(1), "the second core");
    tap(GameObject::FindBelow(inventory, "TabMaterials"), "the materials tab");
    tap(materialGrid->child(0), "the clover");
    tap(GameObject::FindBelow(panel, "ButtonCloseCreator"), "close");
    run(60);
    tap(s.Find("Rev"), "the lever");
    run(150);
    shot("egg-mixing.png");
    run(130);
    shot("egg-carried.png");
    run(200);
    shot("egg-hatched.png");
    run(60 * 8);
    CameraController::CameraPosition = 0;
    run(120);
    shot("home-three.png");
    SceneManager::Unload();
    return 0;
}

// The autoplayer at the slime creator: walks to the creator's room by the arrows, opens the
// creator, taps a core and a material in from the inventory, presses create, watches the bar, and
// walks home once the new slimes have found their way to the home field.
#include <string>

#include "creation/ScripCreate.h"
#include "creation/SlimeHomeward.h"
#include "items/Inventories.h"
#include "presentation/CameraControl.h"
#include "autoplay/AutoplayMoves.h"
#include "scenes/CreatorBuilder.h"
#include "autoplay/PlayerInput.h"
#include "slimes/SlimeRoster.h"

using namespace gg;

namespace auto_moves {

namespace {

// Materials the creator gives the most for, best first; any other material makes a slime too.
constexpr int kFavourites[] = {36, 39, 31, 27, 29, 23, 38, 32, 33, 34, 35, 24, 25, 11};

int firstCore(const CoreInventory& inv) {
    for (int i = 0; i < inv.ReturnLength(); ++i)
        if (inv.ReturnIndexCore(i)->coreID != 0) return i;
    return -1;
}

int chosenMaterial(const MaterialInventory& inv) {
    for (int id : kFavourites)
        if (int at = inv.IsThereSuchMaterialReturnIndex(id); id != 0 && at != -1 && inv.ReturnIndexMaterial(at)->Amount > 0) return at;
    // Otherwise the biggest stack: it is missed the least.
    int best = -1;
    for (int i = 0; i < inv.ReturnLength(); ++i) {
        const Material& m = *inv.ReturnIndexMaterial(i);
        if (m.materialID != 0 && m.Amount > 0 && (best == -1 || m.Amount > inv.ReturnIndexMaterial(best)->Amount)) best = i;
    }
    return best;
}

// The views from left to right; the arrows at their edges lead to the neighbours.
constexpr int kViewsLeftToRight[] = {4, 3, 1, 0, 2};

int place(int view) {
    for (int i = 0; i < 5; ++i)
        if (kViewsLeftToRight[i] == view) return i;
    return 3;
}

// Walks to a view by its arrows, one neighbour at a time, tapping the arrow on screen.
Sequence walkTo(Scene& s, int view) {
    for (int tries = 0; tries < 8 && CameraController::CameraPosition != view; ++tries) {
        const int here = place(CameraController::CameraPosition);
        const int next = kViewsLeftToRight[here + (place(view) < here ? -1 : 1)];
        if (GameObject* markers = s.Find("NavigationMarkers"))
            for (int i = 0; i < markers->childCount(); ++i) {
                auto* move = markers->child(i)->GetComponent<CameraMove01>();
                if (move && move->Position == next && play::TapObject(s, *markers->child(i))) break;
            }
        co_await Frames(80);  // the camera glides over
    }
}

bool anyOnTheWay(Scene& s) {
    for (auto* h : s.FindAll<SlimeHomeward>())
        if (h->away()) return true;
    return false;
}

}  // namespace

Sequence CreateSlimes(Scene& s) {
    GameObject* coreHolder = s.Find("CoreInventory");
    GameObject* materialHolder = s.Find("MaterialInventory");
    GameObject* parent = s.Find("SlimeParent");
    GameObject* canvas = s.Find("Canvas");
    if (!coreHolder || !materialHolder || !parent || !canvas) co_return;
    auto* cores = coreHolder->GetComponent<CoreInventory>();
    auto* materials = materialHolder->GetComponent<MaterialInventory>();
    auto wanted = [&] {
        return firstCore(*cores) != -1 && chosenMaterial(*materials) != -1 && LiveSlimeCount(*parent) < SlimeNumberCounter::MaximumSlime;
    };
    if (!wanted()) co_return;

    co_await walkTo(s, kCreatorView);
    GameObject* inventory = canvas->FindChild("InventoryUI");
    GameObject* panel = canvas->FindChild("SlimeCreatorUI");
    for (int made = 0; made < 30 && wanted() && CameraController::CameraPosition == kCreatorView; ++made) {
        bool ok = false;
        co_await TapWhenReachable(s, Ref<GameObject>(s.Find("Creator")), 2.0, ok);
        if (!ok) break;
        co_await Frames(45);  // both panels slide in
        GameObject* coreGrid = GameObject::FindBelow(GameObject::FindBelow(inventory, "ScrollViewCore"), "Content");
        GameObject* materialGrid = GameObject::FindBelow(GameObject::FindBelow(inventory, "ScrollViewMaterial"), "Content");
        co_await TapWhenReachable(s, Ref<GameObject>(GameObject::FindBelow(inventory, "TabCores")), 1.0, ok);
        co_await Frames(3);
        const int core = firstCore(*cores);
        if (ok && coreGrid && core != -1) co_await TapWhenReachable(s, Ref<GameObject>(coreGrid->child(core)), 1.0, ok);
        co_await TapWhenReachable(s, Ref<GameObject>(GameObject::FindBelow(inventory, "TabMaterials")), 1.0, ok);
        co_await Frames(3);
        const int material = chosenMaterial(*materials);
        if (ok && materialGrid && material != -1) co_await TapWhenReachable(s, Ref<GameObject>(materialGrid->child(material)), 1.0, ok);
        co_await Frames(3);
        co_await TapWhenReachable(s, Ref<GameObject>(GameObject::FindBelow(panel, "ButtonCreate")), 1.0, ok);
        co_await Frames(3);
        if (!ok || !ScripCreate::IsCreation) {
            co_await TapWhenReachable(s, Ref<GameObject>(GameObject::FindBelow(panel, "ButtonCloseCreator")), 1.0, ok);
            co_await Frames(40);
            break;
        }
        for (int f = 0; f < 60 * 12 && ScripCreate::IsCreation; ++f) co_await Frames(1);
        co_await Frames(30);
    }
    co_await Frames(40);
    co_await walkTo(s, 0);
    for (int f = 0; f < 60 * 12 && anyOnTheWay(s); ++f) co_await Frames(1);
    co_await Frames(60);
}

}  // namespace auto_moves

#include "autoplay/AutoplayWorkshop.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "battle/ButtonStartBattle.h"
#include "battle/RaidConfirm.h"
#include "battle/StageCurrent.h"
#include "items/Crafting.h"
#include "items/Inventories.h"
#include "items/RequiredMaterial.h"
#include "platform/core/Graphics.h"
#include "presentation/CameraControl.h"
#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayMoves.h"
#include "autoplay/PlayerInput.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"

using namespace gg;

namespace auto_moves {

namespace {

float viewX(int view) {
    float x = 0;
    CameraController::ViewX(view, x);
    return x;
}

// Walks the camera to a view by the arrows at the views' edges, as a player does.
Sequence goToView(Scene& s, int view) {
    for (int hops = 0; hops < 6 && CameraController::CameraPosition != view; ++hops) {
        const bool left = viewX(view) < viewX(CameraController::CameraPosition);
        GameObject* markers = s.Find("NavigationMarkers");
        bool tapped = false;
        for (int i = 0; markers && i < markers->childCount() && !tapped; ++i)
            if (markers->child(i)->name == (left ? "MarkerLeft" : "MarkerRight")) tapped = play::TapObject(s, *markers->child(i));
        if (!tapped) co_return;
        co_await NextFrame{};
        const double until = Time::time + 2.0;
        while (Time::time < until) {
            GameObject* cam = s.Find("Camera1");
            if (cam && std::abs(cam->position().x - viewX(CameraController::CameraPosition)) < 0.3f) break;
            co_await NextFrame{};
        }
        co_await frames(5);
    }
}

Sequence tapNamed(Scene& s, GameObject* o, bool& ok) { co_await tapWhenReachable(s, Ref<GameObject>(o), 2.0, ok); }

MaterialInventory* materials(Scene& s) {
    GameObject* o = s.Find("MaterialInventory");
    return o ? o->GetComponent<MaterialInventory>() : nullptr;
}

// The recipes and the raid list are built with the scene and stay as they are while it lasts:
// looked up once, not at every question (a search of the whole scene each time, many times a
// frame between battles, was most of a long run's time).
struct Book {
    const Scene* scene = nullptr;
    std::unordered_map<int, CraftingItemsSlot*> recipes;  // the first row that makes each material
    GameObject* raidList = nullptr;
    std::unordered_map<int, bool> neededForRaids;
};
Book book;

Book& bookOf(Scene& s) {
    if (book.scene != &s) {
        book = Book{};
        book.scene = &s;
        for (auto* row : s.FindAll<CraftingItemsSlot>(true))
            if (row->TypeOfItem == 1 && row->CreationMT) book.recipes.try_emplace(row->CreationMT->materialID, row);
    }
    return book;
}

// The recipe row that makes the material, paid or not.
CraftingItemsSlot* recipeFor(Scene& s, int material) {
    const Book& b = bookOf(s);
    auto it = b.recipes.find(material);
    return it == b.recipes.end() ? nullptr : it->second;
}

// The row to craft next on the way to the material: its own recipe when it can be paid, else
// one that makes a requirement it lacks (Token B wants Token C), a few steps deep.
CraftingItemsSlot* nextCraft(Scene& s, MaterialInventory& mats, int material, int depth) {
    CraftingItemsSlot* row = recipeFor(s, material);
    if (!row) return nullptr;
    if (row->EnoughMT()) return row;
    if (depth == 0) return nullptr;
    for (const MaterialRef& need : row->RequireMT)
        if (need && mats.HowManyItems(need->materialID) < need->Amount)
            if (CraftingItemsSlot* sub = nextCraft(s, mats, need->materialID, depth - 1)) return sub;
    return nullptr;
}
constexpr int kCraftDepth = 3;

// The raid list; it may be hidden, so it is reached through the confirmation pop-up, which
// knows it.
GameObject* raidList(Scene& s) {
    Book& b = bookOf(s);
    if (!b.raidList)
        for (auto* pop : s.FindAll<RaidConfirm>(true))
            if (pop->RaidContent && pop->RaidContent->childCount() > 0) {
                b.raidList = pop->RaidContent.get();
                break;
            }
    return b.raidList;
}

// The target raid entry's cost: what the autoplayer saves up for.
RequiredMaterial* targetRaidCost(Scene& s) {
    GameObject* list = raidList(s);
    if (!list) return nullptr;
    const int i = std::clamp(Standing::raidTarget, 0, list->childCount() - 1);
    return list->child(i)->GetComponent<RequiredMaterial>();
}

bool neededFor(Scene& s, int material, int wanted, int depth) {
    if (material == wanted) return true;
    CraftingItemsSlot* row = depth > 0 ? recipeFor(s, wanted) : nullptr;
    if (!row) return false;
    for (const MaterialRef& need : row->RequireMT)
        if (need && neededFor(s, material, need->materialID, depth - 1)) return true;
    return false;
}

}  // namespace

bool NeededForRaids(Scene& s, int material) {
    GameObject* list = raidList(s);
    if (!list) return false;
    auto [it, fresh] = book.neededForRaids.try_emplace(material, false);
    if (!fresh) return it->second;
    for (int i = 0; i < list->childCount() && !it->second; ++i)
        if (auto* cost = list->child(i)->GetComponent<RequiredMaterial>(); cost && cost->RequireMT)
            it->second = neededFor(s, material, cost->RequireMT->materialID, kCraftDepth + 1);
    return it->second;
}

void ForgetTheScene() { book = Book{}; }

bool Standing::Strong() { return lastWon && lastHpFraction >= 0.5f; }

void Standing::After(bool won, float hpFraction, int boss) {
    lastWon = won;
    lastHpFraction = hpFraction;
    // A raid is a treat after a run of won stages, not a farm.
    winStreak = boss >= 0 || !won ? 0 : winStreak + 1;
    // Beaten bosses lead on to the next; a lost raid sends it back a step to build up.
    if (boss >= 0) raidTarget = won ? boss + 1 : std::max(0, boss - 1);
}

Sequence SendIdleSlimesToWork(Autoplayer& self) {
    Scene& s = *self.gameObject().scene();
    GameObject* parent = s.Find("SlimeParent");
    // A slime left in the field because its placement failed waits for the next try while the
    // castle is empty: sent to the mine it could not be placed again, and no battle would start.
    bool guarded = false;
    for (int k = 0; parent && k < parent->childCount(); ++k)
        if (auto* st = parent->child(k)->GetComponent<SlimeState>(); st && st->slimeState->SlimePlaceIndex != -1) guarded = true;
    if (!guarded) co_return;
    for (int k = 0; parent && k < parent->childCount(); ++k) {
        GameObject* slime = parent->child(k);
        auto* st = slime->GetComponent<SlimeState>();
        if (st && st->slimeState->SlimePlaceIndex == -1) co_await SendToWork(self, slime);
    }
}

GameObject* PickWorker(Scene& s) {
    GameObject* parent = s.Find("SlimeParent");
    if (!parent || parent->childCount() < 2 || !Standing::Strong()) return nullptr;
    // The one already in the mine stays there: a new choice would send a second slime and
    // leave the first where no placement reaches it.
    for (int k = 0; k < parent->childCount(); ++k)
        if (auto* work = parent->child(k)->GetComponent<SlimeWork>(); work && work->WorkIndex != 0 && !parent->child(k)->destroyed())
            return parent->child(k);
    // The luckiest earns the most; one slime always stays on guard.
    GameObject* best = nullptr;
    float luck = -1;
    for (int k = 0; k < parent->childCount(); ++k) {
        GameObject* slime = parent->child(k);
        auto* st = slime->GetComponent<SlimeState>();
        if (st && !slime->destroyed() && st->slimeState->LUK > luck) best = slime, luck = st->slimeState->LUK;
    }
    return best;
}

Sequence SendToWork(Autoplayer& self, GameObject* slime) {
    Scene& s = *self.gameObject().scene();
    auto* work = slime ? slime->GetComponent<SlimeWork>() : nullptr;
    if (!work || work->WorkIndex != 0) co_return;
    auto* st = slime->GetComponent<SlimeState>();
    // A slime on the castle is tapped where it stands, in the battle view, once the placement
    // panel that stays open there is out of the way.
    if (st && st->slimeState->SlimePlaceIndex != -1) {
        co_await goToView(s, 2);
        bool closed = false;
        if (SlimeCasUITrans::SwitchCasUI) co_await tapNamed(s, s.Find("ButtonCastle"), closed);
        if (closed) co_await frames(40);
    }
    while (!SlimeSelection::NowClickable) co_await NextFrame{};
    bool ok = false;
    co_await tapNamed(s, slime, ok);
    if (!ok) co_return;
    co_await frames(30);
    co_await tapNamed(s, s.Find("ButtonSlimeWork"), ok);
    co_await frames(40);
    if (ok) co_await tapNamed(s, s.Find("WorkPlaceMine"), ok);
    co_await frames(10);
    co_await tapNamed(s, s.Find("ButtonCancel"), ok);
    co_await frames(60);
}

Sequence CraftWhatHelps(Autoplayer& self) {
    Scene& s = *self.gameObject().scene();
    RequiredMaterial* cost = targetRaidCost(s);
    MaterialInventory* mats = materials(s);
    if (!cost || !cost->RequireMT || !mats || !Standing::Strong()) co_return;
    const int token = cost->RequireMT->materialID;
    const int wanted = cost->RequireMT->Amount;
    if (mats->HowManyItems(token) >= wanted || !nextCraft(s, *mats, token, kCraftDepth)) co_return;
    const int view = CameraController::CameraPosition;
    co_await goToView(s, 4);
    bool ok = false;
    co_await tapNamed(s, s.Find("ButtonWorkbench"), ok);
    co_await frames(50);
    if (ok) {
        // Each step: the row's tab, then its craft control.
        for (int i = 0; i < 8 && mats->HowManyItems(token) < wanted; ++i) {
            CraftingItemsSlot* row = nextCraft(s, *mats, token, kCraftDepth);
            if (!row) break;
            GameObject* list = row->gameObject().parent();
            const std::string tab = list ? "CraftTab" + list->name.substr(0, list->name.size() - 4) : "";
            if (!list || !list->activeInHierarchy()) {
                co_await tapNamed(s, s.Find(tab), ok);
                co_await frames(5);
            }
            const int product = row->CreationMT->materialID;
            const int before = mats->HowManyItems(product);
            co_await tapNamed(s, row->gameObject().child(3), ok);
            co_await frames(5);
            if (mats->HowManyItems(product) > before) ++Standing::crafted;
            else break;
        }
        co_await tapNamed(s, s.Find("ButtonCloseCraft"), ok);
        co_await frames(50);
    }
    co_await goToView(s, view == 4 ? 0 : view);
}

Sequence ChallengeABoss(Autoplayer& self, int& boss) {
    Scene& s = *self.gameObject().scene();
    boss = -1;
    RequiredMaterial* cost = targetRaidCost(s);
    MaterialInventory* mats = materials(s);
    // Counted here: the entry's own count is only kept while the raid panel is open.
    if (!cost || !cost->RequireMT || !mats || Standing::winStreak < kStreakForRaid || !Standing::Strong() || !ButtonStartBattle::Clickable)
        co_return;
    if (!mats->IsThereSuchMaterial(cost->RequireMT->materialID) || mats->HowManyItems(cost->RequireMT->materialID) < cost->RequireMT->Amount)
        co_return;
    bool ok = false;
    // The raid button keeps out of the way of the placement panel.
    if (SlimeCasUITrans::SwitchCasUI) {
        co_await tapNamed(s, s.Find("ButtonCastle"), ok);
        co_await frames(40);
    }
    co_await tapNamed(s, s.Find("ButtonRaid"), ok);
    co_await frames(50);
    GameObject* entry = cost->gameObject().parent() ? &cost->gameObject() : nullptr;
    if (ok && entry) co_await tapNamed(s, entry, ok);
    co_await frames(10);
    if (ok) co_await tapNamed(s, s.Find("ButtonRaidConfirm"), ok);
    co_await frames(2);
    if (RaidConfirm::BossIndexReal != -1) boss = RaidConfirm::BossIndexReal;
    else if (GameObject* close = s.Find("ButtonCloseRaid")) play::TapObject(s, *close);
}

}  // namespace auto_moves

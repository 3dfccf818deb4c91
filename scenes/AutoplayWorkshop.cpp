#include "scenes/AutoplayWorkshop.h"

#include <cmath>

#include "battle/ButtonStartBattle.h"
#include "battle/RaidConfirm.h"
#include "battle/StageCurrent.h"
#include "items/Crafting.h"
#include "items/Inventories.h"
#include "items/RequiredMaterial.h"
#include "platform/core/Graphics.h"
#include "presentation/CameraControl.h"
#include "scenes/Autoplay.h"
#include "scenes/AutoplayMoves.h"
#include "scenes/PlayerInput.h"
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

// A recipe row that makes the material and can be paid now.
CraftingItemsSlot* tokenRecipe(Scene& s, int material) {
    for (auto* row : s.FindAll<CraftingItemsSlot>(true))
        if (row->TypeOfItem == 1 && row->CreationMT && row->CreationMT->materialID == material && row->EnoughMT()) return row;
    return nullptr;
}

// The first raid entry's cost: what the autoplayer saves up for. The list may be hidden, so
// it is reached through the confirmation pop-up, which knows it.
RequiredMaterial* firstRaidCost(Scene& s) {
    for (auto* pop : s.FindAll<RaidConfirm>(true))
        if (pop->RaidContent && pop->RaidContent->childCount() > 0) return pop->RaidContent->child(0)->GetComponent<RequiredMaterial>();
    return nullptr;
}

}  // namespace

bool Standing::Strong() { return lastWon && lastHpFraction >= 0.5f; }

void Standing::After(bool won, float hpFraction, bool raid) {
    lastWon = won;
    lastHpFraction = hpFraction;
    // A raid is a treat after a run of won stages, not a farm.
    winStreak = raid || !won ? 0 : winStreak + 1;
}

Sequence SendIdleSlimesToWork(Autoplayer& self) {
    Scene& s = *self.gameObject().scene();
    GameObject* parent = s.Find("SlimeParent");
    for (int k = 0; parent && k < parent->childCount(); ++k) {
        GameObject* slime = parent->child(k);
        auto* st = slime->GetComponent<SlimeState>();
        if (st && st->slimeState->SlimePlaceIndex == -1) co_await SendToWork(self, slime);
    }
}

GameObject* PickWorker(Scene& s) {
    GameObject* parent = s.Find("SlimeParent");
    if (!parent || parent->childCount() < 2 || !Standing::Strong()) return nullptr;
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
    RequiredMaterial* cost = firstRaidCost(s);
    MaterialInventory* mats = materials(s);
    if (!cost || !cost->RequireMT || !mats || !Standing::Strong()) co_return;
    const int token = cost->RequireMT->materialID;
    if (mats->HowManyItems(token) >= cost->RequireMT->Amount) co_return;
    CraftingItemsSlot* row = tokenRecipe(s, token);
    if (!row) co_return;
    const int view = CameraController::CameraPosition;
    co_await goToView(s, 4);
    bool ok = false;
    co_await tapNamed(s, s.Find("ButtonWorkbench"), ok);
    co_await frames(50);
    if (ok) {
        // The recipe's tab, then its craft control, while it still pays.
        GameObject* list = row->gameObject().parent();
        const std::string tab = list ? "CraftTab" + list->name.substr(0, list->name.size() - 4) : "";
        co_await tapNamed(s, s.Find(tab), ok);
        co_await frames(5);
        for (int i = 0; i < 3 && row->EnoughMT() && mats->HowManyItems(token) < cost->RequireMT->Amount; ++i) {
            const int before = mats->HowManyItems(token);
            co_await tapNamed(s, row->gameObject().child(3), ok);
            co_await frames(5);
            if (mats->HowManyItems(token) > before) ++Standing::crafted;
        }
        co_await tapNamed(s, s.Find("ButtonCloseCraft"), ok);
        co_await frames(50);
    }
    co_await goToView(s, view == 4 ? 0 : view);
}

Sequence ChallengeABoss(Autoplayer& self, int& boss) {
    Scene& s = *self.gameObject().scene();
    boss = -1;
    RequiredMaterial* cost = firstRaidCost(s);
    MaterialInventory* mats = materials(s);
    // Counted here: the entry's own count is only kept while the raid panel is open.
    if (!cost || !cost->RequireMT || !mats || Standing::winStreak < kStreakForRaid || !ButtonStartBattle::Clickable) co_return;
    if (!mats->IsThereSuchMaterial(cost->RequireMT->materialID) || mats->HowManyItems(cost->RequireMT->materialID) < cost->RequireMT->Amount)
        co_return;
    bool ok = false;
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

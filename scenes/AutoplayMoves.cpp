/*
 * Drives the game's own controls by simulated taps to give unplaced slimes a castle cell.
 * PrepareForBattle walks the children of SlimeParent, picks a free index for each unplaced one and
 * taps through the menu, with frame waits between taps. Each tap reports success through a shared
 * flag that decides whether the following step runs.
 */
#include "scenes/AutoplayMoves.h"

#include "battle/StageCurrent.h"
#include "records/Holders.h"
#include "scenes/Autoplay.h"
#include "scenes/PlayerInput.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace auto_moves {

namespace {

// Depth-first search that never tests the root itself; a null root gives null, so a failed Find
// can be passed straight in.
GameObject* findBelow(GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* c = root->child(i);
        if (c->name == name) return c;
        if (GameObject* d = findBelow(c, name)) return d;
    }
    return nullptr;
}

Sequence frames(int n) {
    for (int i = 0; i < n; ++i) co_await NextFrame{};
}

// Taps an object once it can be reached, for at most `patience` seconds.
Sequence tapWhenReachable(Scene& s, Ref<GameObject> target, double patience, bool& done) {
    // Cleared first, so a timeout leaves it false. The caller's flag must outlive this coroutine.
    done = false;
    double until = Time::time + patience;
    while (Time::time < until) {
        if (target && target->activeInHierarchy() && play::TapObject(s, *target)) {
            done = true;
            co_return;
        }
        co_await NextFrame{};
    }
}

// Lowest index from 0 to 24 with no slime on it, or -1 when all are taken or the list is null.
int freePlace(const SlimeInventoryCopy* places) {
    if (!places) return -1;
    for (int i = 0; i < 25; ++i)
        if (!SlimeOnPlace(places->SlimeList1, i)) return i;
    return -1;
}

}  // namespace

Sequence PrepareForBattle(Autoplayer& self) {
    Scene& s = *self.gameObject().scene();
    GameObject* parent = s.Find("SlimeParent");
    GameObject* copyHolder = s.Find("CasUICOPY");
    auto* places = copyHolder ? copyHolder->GetComponent<SlimeInventoryCopy>() : nullptr;
    if (!parent || !places) co_return;
    for (int k = 0; k < parent->childCount(); ++k) {
        GameObject* slime = parent->child(k);
        auto* state = slime ? slime->GetComponent<SlimeState>() : nullptr;
        if (!state || state->slimeState->SlimePlaceIndex != -1) continue;
        // Looked up again for each slime, since the previous round may have filled a cell.
        int place = freePlace(places);
        if (place < 0) break;
        // Tap the slime in the field, open the placement panel, tap a free cell, go back.
        while (!SlimeSelection::NowClickable) co_await NextFrame{};
        bool ok = false;
        co_await tapWhenReachable(s, Ref<GameObject>(slime), 3.0, ok);
        if (!ok) continue;
        co_await frames(30);
        co_await tapWhenReachable(s, Ref<GameObject>(s.Find("ButtonSlimePlace")), 2.0, ok);
        co_await frames(30);
        // Skipped if the panel button was not tapped; index 7 looks for "Place7". The cancel tap
        // below is tried either way.
        if (ok) co_await tapWhenReachable(s, Ref<GameObject>(findBelow(s.Find("SlimeCascleUI"), "Place" + std::to_string(place))), 2.0, ok);
        co_await frames(10);
        co_await tapWhenReachable(s, Ref<GameObject>(s.Find("ButtonCancel")), 2.0, ok);
        co_await frames(60);
    }
}

Sequence FightStep(Autoplayer&) { co_await NextFrame{}; }

Sequence AfterBattleStep(Autoplayer&) { co_await NextFrame{}; }

}  // namespace auto_moves

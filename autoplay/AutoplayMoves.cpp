#include "autoplay/AutoplayMoves.h"

#include <algorithm>
#include <cmath>

#include "aids/AutoBattle.h"
#include "battle/GateWayHP.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "records/Holders.h"
#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayGrowth.h"
#include "autoplay/AutoplayItems.h"
#include "autoplay/AutoplayWorkshop.h"
#include "autoplay/AutoplayShop.h"
#include "autoplay/PlayerInput.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"

using namespace gg;

namespace auto_moves {

Sequence frames(int n) {
    for (int i = 0; i < n; ++i) co_await NextFrame{};
}

Sequence tapWhenReachable(Scene& s, Ref<GameObject> target, double patience, bool& done) {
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

namespace {

int freePlace(const SlimeInventoryCopy* places) {
    if (!places) return -1;
    for (int i = 0; i < 25; ++i)
        if (!SlimeOnPlace(places->SlimeList1, i)) return i;
    return -1;
}

}  // namespace

namespace {

bool anyUpgradeAffordable(Scene& s) {
    for (auto* up : s.FindAll<UpGradeCas>(true))
        if (up->Enough()) return true;
    return false;
}

// Raises the castle with the materials the battles brought: select a slime, open the placement
// panel (the castle panel comes with it), tap every upgrade that is affordable, go back.
Sequence buyUpgrades(Scene& s) {
    if (!anyUpgradeAffordable(s)) co_return;
    GameObject* parent = s.Find("SlimeParent");
    bool ok = false;
    for (int k = 0; parent && k < parent->childCount() && !ok; ++k) {
        while (!SlimeSelection::NowClickable) co_await NextFrame{};
        co_await tapWhenReachable(s, Ref<GameObject>(parent->child(k)), 0.5, ok);
    }
    if (!ok) co_return;
    co_await frames(30);
    co_await tapWhenReachable(s, Ref<GameObject>(s.Find("ButtonSlimePlace")), 2.0, ok);
    co_await frames(40);
    for (int round = 0; ok && round < 12 && anyUpgradeAffordable(s); ++round) {
        for (auto* up : s.FindAll<UpGradeCas>(false)) {
            auto* button = up->GetComponent<Button>();
            if (up->Enough() && (!button || button->interactable)) play::TapObject(s, up->gameObject());
        }
        co_await frames(6);
    }
    co_await tapWhenReachable(s, Ref<GameObject>(s.Find("ButtonCancel")), 2.0, ok);
    co_await frames(60);
}

}  // namespace

Sequence PrepareForBattle(Autoplayer& self) {
    Scene& s = *self.gameObject().scene();
    co_await ManageItems(self);
    co_await WatchAdvertAndShop(self);
    co_await buyUpgrades(s);
    co_await CreateSlimes(s);
    GameObject* parent = s.Find("SlimeParent");
    GameObject* copyHolder = s.Find("CasUICOPY");
    auto* places = copyHolder ? copyHolder->GetComponent<SlimeInventoryCopy>() : nullptr;
    if (!parent || !places) co_return;
    for (int k = 0; k < parent->childCount(); ++k) {
        GameObject* slime = parent->child(k);
        auto* state = slime ? slime->GetComponent<SlimeState>() : nullptr;
        if (!state || state->slimeState->SlimePlaceIndex != -1) continue;
        if (auto* work = slime->GetComponent<SlimeWork>(); work && work->WorkIndex != 0 && slime == PickWorker(s)) continue;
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
        if (ok) co_await tapWhenReachable(s, Ref<GameObject>(GameObject::FindBelow(s.Find("SlimeCascleUI"), "Place" + std::to_string(place))), 2.0, ok);
        co_await frames(10);
        co_await tapWhenReachable(s, Ref<GameObject>(s.Find("ButtonCancel")), 2.0, ok);
        co_await frames(60);
    }
    co_await BuyGrowth(self);
}

Sequence FightStep(Autoplayer& self, double until) {
    Scene& s = *self.gameObject().scene();
    // Skills first: a tap on a skill that cannot be used now does nothing.
    for (int i = 0; i < 7; ++i)
        if (GameObject* skill = s.Find("SkillButton" + std::to_string(i))) play::TapObject(s, *skill);
    GameObject* control = s.Find("ButtonLunch");
    auto* lunch = control ? control->GetComponent<LunchingAttack>() : nullptr;
    std::optional<auto_aim::Release> r;
    if (lunch) r = auto_aim::Plan(s, *lunch, s.Find("EnemyParent"));
    if (!r) {
        co_await WaitSeconds{std::clamp(until - Time::time, 0.0, 0.1)};
        co_return;
    }
    // A throw that would run past the give-up moment waits for it instead.
    if (Time::time + r->holdSeconds + 0.1 > until) {
        co_await NextFrame{};
        co_return;
    }
    // The same aim as the "Auto" toggle, through pointer events as a player's finger gives them.
    auto_aim::Hand hand{[&s](Vec2 at) { play::Press(s, at); }, [&s](Vec2 to) { play::MoveTo(s, to); },
                        [&s](Vec2 at) { play::Release(s, at); }};
    co_await auto_aim::Throw(hand, *r);
}

Sequence AfterBattleStep(Autoplayer&) { co_await NextFrame{}; }

Sequence Frames(int n) { co_await frames(n); }
Sequence TapWhenReachable(Scene& s, Ref<GameObject> target, double patience, bool& done) { co_await tapWhenReachable(s, std::move(target), patience, done); }

}  // namespace auto_moves

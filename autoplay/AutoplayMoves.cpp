#include "autoplay/AutoplayMoves.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "aids/AutoBattle.h"
#include "battle/ButtonStartBattle.h"
#include "battle/GateWayHP.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "aids/FirstSteps.h"
#include "presentation/CameraControl.h"
#include "records/Holders.h"
#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayGrowth.h"
#include "autoplay/AutoplayItems.h"
#include "autoplay/AutoplayPlayers.h"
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

// The mine's view, where slimes at work dig and empty their bags.
constexpr int kMineView = 1;

bool nonePlaced(const SlimeInventoryCopy* places) {
    for (int i = 0; places && i < 25; ++i)
        if (SlimeOnPlace(places->SlimeList1, i)) return false;
    return true;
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
    const PlayerModel& model = Player::Model();
    if (model.managesItems) co_await ManageItems(self);
    co_await WatchAdvertAndShop(self, model.shops);
    // A player who was told to raise the castle does, once.
    const CardAdvice advice = std::exchange(Player::advice, CardAdvice{});
    if (model.raisesCastle || advice.raiseCastle) co_await buyUpgrades(s);
    // More slimes to place come from the cores it holds.
    if (model.createsSlimes || advice.placeMore) co_await CreateSlimes(s);
    GameObject* parent = s.Find("SlimeParent");
    GameObject* copyHolder = s.Find("CasUICOPY");
    auto* places = copyHolder ? copyHolder->GetComponent<SlimeInventoryCopy>() : nullptr;
    if (!parent || !places) co_return;
    // A slime out of reach is left for next time, unless none is left on guard (every slime
    // away at work): then one is fetched from the mine.
    for (int round = 0; round < 2 && (round == 0 || nonePlaced(places)); ++round) {
    const int view = CameraController::CameraPosition;
    if (round == 1) co_await GoToView(s, kMineView);
    for (int k = 0; k < parent->childCount() && (round == 0 || nonePlaced(places)); ++k) {
        GameObject* slime = parent->child(k);
        auto* state = slime ? slime->GetComponent<SlimeState>() : nullptr;
        if (!state || state->slimeState->SlimePlaceIndex != -1) continue;
        if (auto* work = slime->GetComponent<SlimeWork>(); round == 0 && work && work->WorkIndex != 0 && slime == PickWorker(s)) continue;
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
    if (round == 1) co_await GoToView(s, view);
    }
    // Told to level up, it buys every level the money allows, and nothing else.
    if (advice.levelUp) co_await BuyGrowth(self, kMostPurchases, false, true);
    else co_await BuyGrowth(self, model.mostPurchases, model.skillEveryMax > 0 || model.exact);
}

namespace {

// The pull that sends a shot off at `degrees` above the horizontal: down and to the left, as
// the shots fly the other way; as long as the exact player's.
Vec2 pullFor(double degrees) {
    const double r = degrees * 3.14159265358979 / 180.0;
    return Vec2{float(-std::cos(r)), float(-std::sin(r))} * 72.0f;
}

// The angle at which a shot of speed v lands `reach` away (ahead, up): the flat arc or the
// steep one; 45 degrees when it cannot get there.
double angleFor(Vec2 reach, float v, bool steep) {
    const double g = 9.81, d = std::max(1.0f, reach.x), v2 = double(v) * v;
    const double disc = v2 * v2 - g * (g * d * d + 2 * reach.y * v2);
    if (disc < 0) return 45.0;
    return std::atan((v2 + (steep ? 1 : -1) * std::sqrt(disc)) / (g * d)) * 180.0 / 3.14159265358979;
}
// The speed the exact player's lob reads off a full ring.
constexpr float kFullRingSpeed = 12.0f;

// Taps one skill button on show, now and then.
void maybeUseSkill(Scene& s) {
    const PlayerModel& model = Player::Model();
    if (model.skillEveryMax <= 0 || Time::time < Player::nextSkillAt) return;
    Player::nextSkillAt = Time::time + Player::Uniform(model.skillEveryMin, model.skillEveryMax);
    std::vector<GameObject*> shown;
    for (int i = 0; i < 7; ++i)
        if (GameObject* skill = s.Find("SkillButton" + std::to_string(i)); skill && play::Reaches(s, *skill)) shown.push_back(skill);
    if (!shown.empty()) play::TapObject(s, *shown[std::min(shown.size() - 1, size_t(Player::Uniform(0, double(shown.size()))))]);
}

// A player who is not exact: it sees a chance, takes a moment to react, and aims by eye.
Sequence humanFightStep(Scene& s, double until) {
    const PlayerModel& model = Player::Model();
    maybeUseSkill(s);
    GameObject* control = s.Find("ButtonLunch");
    auto* lunch = control ? control->GetComponent<LunchingAttack>() : nullptr;
    std::optional<auto_aim::Release> r;
    if (lunch) r = auto_aim::Plan(s, *lunch, s.Find("EnemyParent"));
    if (!r) {
        co_await WaitSeconds{std::clamp(until - Time::time, 0.0, 0.1)};
        co_return;
    }
    const double react = Player::Reaction();
    const double hold = model.holdsToFullRing ? 2.0 + model.lateReleaseMax : r->holdSeconds;
    if (Time::time + react + hold + 0.2 > until) {
        co_await NextFrame{};
        co_return;
    }
    co_await WaitSeconds{react};
    // The enemy has walked on meanwhile: aim at where it is now.
    r = auto_aim::Plan(s, *lunch, s.Find("EnemyParent"));
    if (!r) co_return;
    play::Press(s, r->control);
    double degrees = 45;
    // The hint of a stalled battle, read as it shows: the arc is steered onto the enemies.
    const bool byTheArc = model.followsHints && s.Find("StallHint");
    if (model.holdsToFullRing) {
        for (double give = Time::time + 3.0; lunch->Gauge() < 1.0f && Time::time < give;) co_await NextFrame{};
        co_await WaitSeconds{Player::Uniform(model.lateReleaseMin, model.lateReleaseMax)};
        if (auto again = auto_aim::Plan(s, *lunch, s.Find("EnemyParent"))) r->reach = again->reach;
        const bool steep = Player::Uniform(0, 1) < model.steepArcs;
        degrees = angleFor(r->reach, kFullRingSpeed, steep && !byTheArc);
    } else {
        co_await WaitSeconds{r->holdSeconds};
    }
    const Vec2 pull = pullFor(degrees + (byTheArc ? Player::AimError(model.arcAimErrorDegrees) : Player::AimError()));
    play::MoveTo(s, r->control + pull * 0.4f);
    co_await NextFrame{};
    play::MoveTo(s, r->control + pull);
    co_await NextFrame{};
    play::Release(s, r->control + pull);
    co_await WaitSeconds{0.2};
}

}  // namespace

Sequence FightStep(Autoplayer& self, double until) {
    Scene& s = *self.gameObject().scene();
    if (!Player::Model().exact) {
        co_await humanFightStep(s, until);
        co_return;
    }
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

namespace {

// Where the hint's arrow points, as an eye follows it: the first thing below its tip that a tap
// does something to (a button, or a thing in the world).
bool hintPoint(Scene& s, Vec2& at) {
    GameObject* hint = s.Find("FirstStepHint");
    GameObject* arrow = hint && hint->activeInHierarchy() ? hint->FindChild("Arrow") : nullptr;
    if (!arrow) return false;
    auto* look = arrow->GetComponent<UIImage>();
    const bool up = look && look->sprite && look->sprite->name == "ui/arrow_up";
    const float dir = up ? 1.0f : -1.0f;
    const Vec2 tip = play::ScreenPointOf(*arrow) + Vec2{0, 26 * dir};
    for (float d = 4; d < 160; d += 4) {
        Scene::Hit hit = s.RaycastScreen(tip + Vec2{0, d * dir});
        if (hit.object && (!hit.isInterface || hit.object->GetComponent<Button>())) {
            at = tip + Vec2{0, (d + 8) * dir};
            return true;
        }
    }
    return false;
}

}  // namespace

Sequence FollowHints(Autoplayer& self, bool& started) {
    Scene& s = *self.gameObject().scene();
    started = false;
    GameObject* guideObject = s.Find("FirstSteps");
    auto* guide = guideObject ? guideObject->GetComponent<FirstSteps>() : nullptr;
    for (int taps = 0; guide && guide->step() != FirstSteps::Step::Done && taps < 80; ++taps) {
        Vec2 at;
        bool shown = false;
        for (const double until = Time::time + 3.0; !shown && Time::time < until;) {
            shown = hintPoint(s, at);
            if (!shown) co_await NextFrame{};
        }
        if (!shown) co_return;
        co_await WaitSeconds{Player::Reaction()};
        if (!hintPoint(s, at)) continue;
        play::Tap(s, at);
        co_await frames(45);  // a menu rises, a panel slides in, or the battle's banner shows
        if (StageCurrent::IsItFighting || !ButtonStartBattle::Clickable) {
            started = true;
            co_return;
        }
    }
}

Sequence AfterBattleStep(Autoplayer&) { co_await NextFrame{}; }

Sequence Frames(int n) { co_await frames(n); }
Sequence TapWhenReachable(Scene& s, Ref<GameObject> target, double patience, bool& done) { co_await tapWhenReachable(s, std::move(target), patience, done); }

}  // namespace auto_moves

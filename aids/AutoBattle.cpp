#include "aids/AutoBattle.h"

#include <algorithm>
#include <cmath>

#include "battle/EnemyBehaviours.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "records/Records.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace auto_aim {

namespace {

bool onScreen(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < View::width && p.y < View::height; }

// The living enemy closest to the castle among those on screen (an enemy shows its HP bar
// until it falls), or none.
const GameObject* nearestEnemy(const GameObject* parent) {
    const GameObject* best = nullptr;
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        const GameObject* e = parent->child(i);
        auto* st = e->GetComponent<EnemyState>();
        if (!e->activeInHierarchy() || e->destroyed() || !st || !st->enemystate || st->enemystate->EnemyNowHP <= 0) continue;
        if (!onScreen(ScreenPointOf(*e))) continue;
        if (!best || e->position().x < best->position().x) best = e;
    }
    return best;
}

// Where the charged slimes (the ones that glow) shoot from, and whether any is charged.
bool chargedSlimes(const LunchingAttack& lunch, Vec2& from) {
    auto* places = lunch.SlimeCas ? lunch.SlimeCas->GetComponent<SlimeInventoryCopy>() : nullptr;
    if (!places) return false;
    int n = 0;
    Vec2 sum{};
    for (int i = 0; i < CastlePlaceCount; ++i) {
        GameObject* slime = SlimeOnPlace(places->SlimeList1, i);
        auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
        if (!st || !st->slimeState || !st->slimeState->AttackReady) continue;
        sum += slime->position().xy();
        ++n;
    }
    if (n == 0) return false;
    from = sum / float(n);
    return true;
}

}  // namespace

std::optional<Release> Plan(Scene& s, const LunchingAttack& lunch, const GameObject* enemyParent) {
    Vec2 from;
    const GameObject* target = nearestEnemy(enemyParent);
    if (!target || !chargedSlimes(lunch, from) || !Reaches(s, lunch.gameObject())) return std::nullopt;
    // Aim at 45 degrees, a little ahead of the enemy, which walks towards the castle: the push
    // that lands a shot there follows from the throw's arc, y = x - g x² / v².
    float d = std::max(1.0f, target->position().x - 0.8f - from.x);
    float dy = target->position().y + 0.5f - from.y;
    float v = std::sqrt(9.81f * d * d / std::max(0.5f, d - dy));
    float gauge = std::clamp(v / 12.0f, 0.15f, 1.0f);
    return Release{ScreenPointOf(lunch.gameObject()), gauge * 2.0f, {d, dy}};  // the gauge fills 0.01 a physics step
}

Sequence Throw(Hand& hand, Release r) {
    hand.press(r.control);
    co_await WaitSeconds{r.holdSeconds};
    // Pull down and to the left: the shots fly the other way.
    hand.move(r.control + Vec2{-20, -20});
    co_await NextFrame{};
    hand.move(r.control + Vec2{-51, -51});
    co_await NextFrame{};
    hand.release(r.control + Vec2{-51, -51});
    co_await WaitSeconds{0.2};
}

}  // namespace auto_aim

void AutoBattle::Toggle() {
    On = !On;
    if (!On) stop(false);
}

void AutoBattle::PlayerPressed(int pointerId) {
    if (pointerId == kPointerId || !On) return;
    On = false;
    if (AutoBattle* a = current_.get()) a->stop(true);
}

void AutoBattle::Start() {
    current_ = Ref<AutoBattle>(this);
    hand_.press = [this](Vec2 at) { press(at); };
    hand_.move = [this](Vec2 to) { move(to); };
    hand_.release = [this](Vec2 at) { release(at); };
}

void AutoBattle::Update() {
    if (On && sequence_ == 0) begin();
    if (Frame) Frame->sprite = On ? OnSprite : OffSprite;
    if (Label) Label->color = On ? Color{1, 0.93f, 0.45f, 1} : Color{1, 0.98f, 0.92f, 1};
}

void AutoBattle::OnDisable() { stop(false); }

void AutoBattle::ResetStatics() {
    On = false;
    current_ = {};
}

void AutoBattle::begin() { sequence_ = StartSequence(drive()); }

void AutoBattle::stop(bool playerHolds) {
    if (sequence_) StopSequence(sequence_);
    sequence_ = 0;
    LunchingAttack* lunch = Lunch.get();
    if (lunch && dragging_) lunch->OnEndDrag(ev_);
    if (lunch && holding_ && !playerHolds) lunch->Reset();
    holding_ = dragging_ = false;
}

Sequence AutoBattle::drive() {
    Scene& s = *gameObject().scene();
    while (true) {
        std::optional<auto_aim::Release> r;
        if (Lunch && StageCurrent::IsItFighting) r = auto_aim::Plan(s, *Lunch, EnemyParent.get());
        if (!r) {
            co_await WaitSeconds{0.1};
            continue;
        }
        co_await auto_aim::Throw(hand_, *r);
    }
}

// The hand: the control's own handlers in the order the pointer events would call them.
void AutoBattle::press(Vec2 at) {
    if (!Lunch) return;
    ev_ = PointerEvent{};
    ev_.pointerId = kPointerId;
    ev_.position = ev_.pressPosition = at;
    ev_.pointerPress = ev_.pointerDrag = &Lunch->gameObject();
    holding_ = true;
    Lunch->OnPointerDown(ev_);
}

void AutoBattle::move(Vec2 to) {
    if (!Lunch || !holding_) return;
    ev_.delta = to - ev_.position;
    ev_.position = to;
    if (!dragging_) {
        dragging_ = ev_.dragging = true;
        Lunch->OnBeginDrag(ev_);
    }
    Lunch->OnDrag(ev_);
}

void AutoBattle::release(Vec2 at) {
    if (!Lunch || !holding_) return;
    ev_.delta = at - ev_.position;
    ev_.position = at;
    holding_ = false;
    Lunch->OnPointerUp(ev_);
    if (dragging_) Lunch->OnEndDrag(ev_);
    dragging_ = ev_.dragging = false;
}

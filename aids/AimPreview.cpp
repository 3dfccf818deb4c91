/*
 * Predicts the flight of the coming shot and draws the launch aids from the launch control's live
 * state. FirstChargedSlime picks the shooter, ShotPath steps its flight, and AimArc spreads dots
 * along the returned points. BattleReport judges releases with the same two functions, so a change
 * to either also shifts its tips. LaunchReadyCue and ChargedGlow share no state with the arc.
 */
#include "aids/AimPreview.h"

#include <cmath>

#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "platform/physics/Physics.h"
#include "records/Records.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"

using namespace gg;

std::vector<Vec2> ShotPath(Vec2 from, Vec2 force, float mass, float gravityScale, float groundY, float seconds) {
    const float h = Time::fixedDeltaTime;
    const Vec2 g = Physics2D::gravity * gravityScale;
    std::vector<Vec2> path{from};
    Vec2 p = from;
    // Force over one step becomes speed: with h = 0.02, a force of 600 and a mass of 1 start the
    // shot at 12 units a second. The floor on mass avoids a division by zero.
    Vec2 v = force * (h / std::max(mass, 1e-4f));
    for (float t = 0; t < seconds; t += h) {
        v += g * h;
        Vec2 next = p + v * h;
        // A rising shot does not count as landed, so one that starts at ground level can still
        // take off.
        if (next.y <= groundY && v.y < 0) {
            // Where the step crosses the ground.
            float k = (p.y - groundY) / std::max(p.y - next.y, 1e-6f);
            // From 0.3 above the ground to 0.1 below it, k is 0.75. A step that starts below the
            // ground gives a negative k, which the clamp turns into p itself.
            path.push_back(p + (next - p) * std::clamp(k, 0.0f, 1.0f));
            return path;
        }
        p = next;
        path.push_back(p);
    }
    return path;
}

GameObject* FirstChargedSlime(const LunchingAttack& lunch) {
    auto* copy = lunch.SlimeCas ? lunch.SlimeCas->GetComponent<SlimeInventoryCopy>() : nullptr;
    if (!copy) return nullptr;
    for (int i = 0; i < CastlePlaceCount; ++i) {
        GameObject* slime = SlimeOnPlace(copy->SlimeList1, i);
        auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
        // Callers may use the result's SlimeState and its slimeState unchecked, as both are tested
        // here.
        if (st && st->slimeState && st->slimeState->AttackReady) return slime;
    }
    return nullptr;
}

void AimArc::hide() {
    if (!showing_ || !Dots) return;
    showing_ = false;
    for (int i = 0; i < Dots->childCount(); ++i) Dots->child(i)->SetActive(false);
}

void AimArc::LateUpdate() {
    LunchingAttack* lunch = Lunch.get();
    GameObject* slime = lunch && Shown && StageCurrent::IsItFighting && lunch->pointerDown ? FirstChargedSlime(*lunch) : nullptr;
    auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
    GameObject* pool = st ? lunch->PoolFor(st->slimeState->AttackType, st->TypeOfElement) : nullptr;
    // Kept per pool, so a pool with no shot left to read still has the values of an earlier frame.
    if (pool)
        if (GameObject* shot = pool->child(0))
            if (auto* body = shot->GetComponent<Rigidbody2D>()) shotBodies_[pool] = {body->mass(), body->gravityScale()};
    auto known = pool ? shotBodies_.find(pool) : shotBodies_.end();
    if (!Dots || known == shotBodies_.end() || lunch->SubVec.length() < 1e-4f) {
        hide();
        return;
    }
    Vec2 force = lunch->SubVec.normalized() * (lunch->Gauge() * LunchingAttack::kFullPush);
    std::vector<Vec2> path = ShotPath(slime->position().xy(), force, known->second.first, known->second.second, GroundY, LifeSeconds);
    landing_ = path.back();
    const int dots = Dots->childCount();
    if (dots == 0) return;
    showing_ = true;
    // Dots evenly spread over the flight; the last child marks the landing point.
    for (int i = 0; i < dots; ++i) {
        GameObject* dot = Dots->child(i);
        // With 61 points and 10 dots, the first dot takes point 6, the ninth point 54 and the last
        // point 60.
        size_t at = i == dots - 1 ? path.size() - 1 : size_t(float(path.size() - 1) * float(i + 1) / float(dots));
        dot->SetPosition(Vec3{path[at], dot->position().z});
        if (!dot->activeSelf()) dot->SetActive(true);
    }
}

void LaunchReadyCue::Update() {
    LunchingAttack* lunch = Lunch.get();
    bool full = lunch && lunch->pointerDown && lunch->Gauge() >= 1.0f;
    // Fires once per fill: full_ holds the frame before, and letting go arms it again.
    if (full && !full_) {
        left_ = FlashSeconds;
        if (Sound) Sound->Play();
    }
    full_ = full;
    if (!Flash) return;
    if (left_ > 0) left_ = std::max(0.0f, left_ - Time::deltaTime);
    float a = FlashSeconds > 0 ? left_ / FlashSeconds : 0;
    bool on = a > 0;
    if (Flash->object()->activeSelf() != on) Flash->object()->SetActive(on);
    Flash->color.a = a;
    // Grows from 1 to 1.35 as the flash fades; at half alpha it is 1.175.
    float grow = 1.0f + 0.35f * (1.0f - a);
    Flash->object()->SetLocalScale({grow, grow, 1});
}

void ChargedGlow::LateUpdate() {
    if (!Glows || !Lunch) return;
    auto* copy = Lunch->SlimeCas ? Lunch->SlimeCas->GetComponent<SlimeInventoryCopy>() : nullptr;
    // A gentle pulse, by game time so that it stands still while paused.
    float pulse = 0.8f + 0.2f * std::sin(float(Time::time) * 6.0f);
    for (int i = 0; i < Glows->childCount() && i < CastlePlaceCount; ++i) {
        GameObject* glow = Glows->child(i);
        GameObject* slime = copy ? SlimeOnPlace(copy->SlimeList1, i) : nullptr;
        auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
        bool on = StageCurrent::IsItFighting && st && st->slimeState && st->slimeState->AttackReady && slime->activeInHierarchy();
        if (glow->activeSelf() != on) glow->SetActive(on);
        if (!on) continue;
        auto* own = slime->GetComponent<SpriteRenderer>();
        auto* sr = glow->GetComponent<SpriteRenderer>();
        if (!own || !sr || !own->sprite || !sr->sprite || sr->sprite->worldWidth() <= 0) continue;
        // Behind the slime, half as wide again as the slime is drawn.
        const float width = own->sprite->worldWidth() * std::abs(slime->lossyScale().x);
        // A slime 2 units wide and a glow sprite 4 wide give 0.8.
        const float scale = 1.6f * width / sr->sprite->worldWidth();
        Vec3 at = slime->position();
        glow->SetLocalScale({scale, scale * 0.8f, 1});
        glow->SetPosition({at.x, at.y + own->sprite->worldHeight() * std::abs(slime->lossyScale().y) * 0.45f, at.z + 0.05f});
        sr->sortingOrder = own->sortingOrder;
        sr->color.a = pulse;
    }
}

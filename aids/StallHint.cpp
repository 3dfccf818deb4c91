/*
 * Each frame of a fight, Update has stalled() compare enemy and castle HP with the frame before
 * and keep two times: the last hit and the start of a harmless stand. begin() resets both when a
 * fight starts, before the first comparison. The verdict is latched, and the latch alone decides
 * whether the bar shows.
 */
#include "aids/StallHint.h"

#include "battle/EnemyBehaviours.h"
#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"

using namespace gg;

std::string StallHint::AimWords(KeyControls::Device d) {
    return d == KeyControls::Device::Keys ? kAimKeys : d == KeyControls::Device::Pad ? kAimPad : kAim;
}

std::string StallHint::GiveUpWords(KeyControls::Device d) { return d == KeyControls::Device::Pointer ? kGiveUp : kGiveUpPress; }

void StallHint::begin() {
    fighting_ = true;
    latched_ = false;
    // Counting from the start of the fight keeps the hint away for its first 7 seconds.
    lastHit_ = StageCurrent::NowTime;
    standSince_ = -1;
    hp_.clear();
    auto* castle = Castle ? Castle->GetComponent<GateWayHP>() : nullptr;
    castleHp_ = castle ? castle->GateWayHPNow : 0;
}

bool StallHint::stalled() {
    const float now = StageCurrent::NowTime;
    // A hit is any enemy's HP going down, a shot's or a skill's.
    int left = 0;
    bool standing = false;
    for (int i = 0; EnemyParent && i < EnemyParent->childCount(); ++i) {
        GameObject* e = EnemyParent->child(i);
        auto* st = e->GetComponent<EnemyState>();
        if (!st || !st->enemystate) continue;
        const float hp = st->enemystate->EnemyNowHP;
        // A newly seen enemy only has its HP stored, so its arrival is no hit. Later, 30 to 20 is
        // a hit; 20 to 30 just becomes the new value to compare with.
        auto [at, fresh] = hp_.try_emplace(st->handle(), hp);
        if (!fresh && hp < at->second) lastHit_ = now;
        at->second = hp;
        // Checked after the comparison, so a killing blow still counts as a hit.
        if (hp <= 0 || e->destroyed() || !e->activeSelf()) continue;
        ++left;
        if (auto* walk = e->GetComponent<EnemyMovement>(); walk && walk->SwitchMovement) standing = true;
    }
    // Enemies at their attack places that take nothing off the castle will stand there forever.
    auto* castle = Castle ? Castle->GetComponent<GateWayHP>() : nullptr;
    const float castleHp = castle ? castle->GateWayHPNow : 0;
    const bool harmed = castleHp < castleHp_;
    castleHp_ = castleHp;
    if (!standing) standSince_ = -1;
    else if (harmed || standSince_ < 0) standSince_ = now;

    if (left == 0) return false;
    if (now - lastHit_ < kQuietSeconds) return false;
    auto* stage = StageCuUI ? StageCuUI->GetComponent<StageCurrent>() : nullptr;
    const bool raid = stage && stage->IsItBossRaid;
    const bool noMoreComing = !raid && now > StageCurrent::TimeConst;
    const bool harmless = standSince_ >= 0 && now - standSince_ >= kQuietSeconds;
    return noMoreComing || harmless;
}

void StallHint::Update() {
    if (StageCurrent::IsItFighting && !fighting_) begin();
    if (!StageCurrent::IsItFighting) {
        fighting_ = latched_ = false;
    } else {
        // stalled() moves lastHit_, so a changed value means a hit this frame.
        const float hitBefore = lastHit_;
        const bool stall = stalled();
        // Once shown it stays until a hit, whatever the castle does meanwhile.
        if (lastHit_ != hitBefore) latched_ = false;
        latched_ = latched_ || stall;
        if (latched_) {
            if (Line) Line->text = AimWords();
            if (GiveUpLine) GiveUpLine->text = GiveUpWords();
        }
    }
    // Reached outside a fight too, which hides the bar when the battle ends.
    if (Bar && Bar->activeSelf() != latched_) Bar->SetActive(latched_);
}

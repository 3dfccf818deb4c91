/*
 * Sets the game speed, the words over the time gauge and the start button's look afresh each frame
 * from shared battle state. Because each Update reads flags such as StageCurrent::IsItFighting
 * itself, no call has to announce that a battle starts or ends.
 */
#include "aids/BattleSpeed.h"

#include <cmath>
#include <string>

#include "battle/ButtonStartBattle.h"
#include "battle/EnemyBehaviours.h"
#include "battle/RaidConfirm.h"
#include "battle/StageCurrent.h"
#include "platform/core/Application.h"
#include "records/Records.h"

using namespace gg;

void BattleSpeedControl::Update() {
    gg::Application::gameSpeed = StageCurrent::IsItFighting ? Chosen : 1;
    if (Label) Label->text = std::to_string(Chosen) + "\xC3\x97";  // "×"
}

// gameSpeed is static and outlives this object: without the reset, a speed of 3 would stay with no
// Update left to lower it.
void BattleSpeedControl::OnDestroy() { gg::Application::gameSpeed = 1; }

void BattleSpeedControl::ResetStatics() { gg::Application::gameSpeed = 1; }

int BattleClockText::EnemiesLeft(const GameObject* parent) {
    int n = 0;
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        const GameObject* e = parent->child(i);
        if (e->destroyed() || !e->activeSelf()) continue;
        auto* st = e->GetComponent<EnemyState>();
        // An enemy without readable state still counts, so the field is not called clear too soon;
        // one at 0 HP drops out even before its object is destroyed.
        if (!st || !st->enemystate || st->enemystate->EnemyNowHP > 0) ++n;
    }
    return n;
}

void BattleClockText::Update() {
    if (!Label) return;
    if (!StageCurrent::IsItFighting) {
        Label->text.clear();
        return;
    }
    // A raid ends when its field is clear, however many minions were still to come.
    const StageCurrent* stage = StageCuUI ? StageCuUI->GetComponent<StageCurrent>() : nullptr;
    const int raid = stage && stage->IsItBossRaid ? RaidConfirm::BossIndexReal : -1;
    if (const std::string* boss = stage ? stage->RaidTitle(raid) : nullptr; boss && stage->RaidBossStands(raid)) {
        Label->text = "Defeat the " + *boss + "!";
        return;
    }
    float left = StageCurrent::TimeConst - StageCurrent::NowTime;
    // Rounded up, so 0.2 s left reads 1 and the count never shows 0.
    if (left > 0 && raid == -1) {
        // Enemies are out from the first second: the count is how long more of them come.
        Label->text = "More enemies for " + std::to_string(int(std::ceil(left))) + " s";
        return;
    }
    int n = EnemiesLeft(EnemyParent.get());
    Label->text = n == 1 ? "Defeat the last enemy!" : n > 0 ? "Defeat " + std::to_string(n) + " enemies left" : "All clear!";
}

void StartButtonLook::Update() {
    if (auto* b = GetComponent<Button>()) b->interactable = ButtonStartBattle::Clickable;
}

/*
 * Runs the battle's skill buttons from the shared Skill objects in SkillDB. A tap checks and pays
 * the MP cost, fires the skill and starts its cooldown. CoolDownImage then counts that cooldown
 * down frame by frame and sets CoolingState again at the end, so without its Update a used skill
 * would stay blocked here. The remaining behaviours poll skill or battle state each frame and
 * adjust labels, visibility and the shield's glow.
 */
#include "skills/SkillBar.h"

#include <algorithm>
#include <cmath>

#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"
#include "platform/util/Format.h"
#include "presentation/SoundController.h"

using namespace gg;

namespace {

constexpr int kRepairIndex = 1;
constexpr int kShieldIndex = 4;

// The skill of the button `b` (its sibling index in SkillDB), or none.
Skill* SkillOf(const Behaviour& b, const Ref<GameObject>& database) {
    auto* db = database ? database->GetComponent<SkillDatabase>() : nullptr;
    if (!db) return nullptr;
    const int i = b.gameObject().siblingIndex();
    // An index past the end of SkillDB gives null, so callers must test the result.
    return i >= 0 && i < int(db->SkillDB.size()) ? db->SkillDB[size_t(i)] : nullptr;
}

}  // namespace

void UseSkill::UseSkills() {
    Skill* skill = SkillOf(*this, SkillDB);
    auto* castle = GateWayOB ? GateWayOB->GetComponent<GateWayHP>() : nullptr;
    if (!skill || !castle) return;
    // Despite its name, CoolingState is true when the skill is ready.
    if (!skill->CoolingState || !StageCurrent::IsItFighting) return;
    if (castle->GateWayMPNow < float(skill->ManaConsumption)) return;
    if (skill->SkillLevel < 1) return;

    castle->GateWayMPNow -= float(skill->ManaConsumption);
    const int i = gameObject().siblingIndex();
    // A missing sound source only mutes the tap; the skill still fires. Index 4 plays nothing
    // here.
    if (auto* sound = SoundDB ? SoundDB->GetComponent<SoundController>() : nullptr) {
        if (i == kRepairIndex) sound->CallFixSound();
        else if (i != kShieldIndex) sound->CallSkillUseSound();
    }
    skill->UseSkill();
    // Set after UseSkill(), so this overwrites any CoolDownNow written there.
    skill->CoolDownNow = skill->CoolDown;
    // Ready again only through the cooldown: a second tap in the same frame must not pay twice.
    skill->CoolingState = false;
}

void CoolDownImage::Update() {
    Skill* skill = SkillOf(*this, SkillDBS);
    if (!skill) return;
    GameObject* cover = gameObject().child(0);
    GameObject* overlayObj = cover ? cover->child(0) : nullptr;
    auto* overlay = overlayObj ? overlayObj->GetComponent<UIImage>() : nullptr;
    auto show = [&](float fill) {
        if (overlay) overlay->fillAmount = std::clamp(fill, 0.0f, 1.0f);
    };

    // A skill without a cooldown is ready at once rather than dividing by zero.
    float fill = skill->CoolDown > 0 ? skill->CoolDownNow / skill->CoolDown : 0.0f;
    // Returning here freezes the cooldown and leaves CoolingState untouched while the overlay
    // stays full.
    if (skill->SkillLevel <= 0) {
        show(1);
        return;
    }
    // CoolDownNow can end slightly below zero; a negative fill also counts as ready. With CoolDown
    // 10, 6 left gives fill 0.6, and ready comes below 0.01.
    if (fill < 0.001f) {
        fill = 0;
        skill->CoolingState = true;
    } else {
        skill->CoolingState = false;
        skill->CoolDownNow -= Time::deltaTime;
    }
    show(fill);
}

void SkillButtonInfo::Update() {
    Skill* skill = SkillOf(*this, SkillDBS);
    if (!skill) return;
    if (Cost) Cost->text = "MP " + FormatDecimal(skill->ManaConsumption);
    const bool locked = skill->SkillLevel <= 0;
    // Comparing first limits SetActive to real changes.
    if (Lock && Lock->activeSelf() != locked) Lock->SetActive(locked);
}

void SkillBarShow::Update() {
    const bool on = StageCurrent::IsItFighting;
    if (Bar && Bar->activeSelf() != on) Bar->SetActive(on);
}

void ShieldEffect::Update() {
    if (!SkillDatabase::ShieldBuffer) {
        gameObject().SetActive(false);
        return;
    }
    // Alpha swings between 0.6 and 1.0, about once every 1.57 seconds (2π / 4).
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->color.a = 0.8f + 0.2f * float(std::sin(Time::time * 4.0));
}

/*
 * Lets the player pick a skill, shows it in a pop-up and sells its next level. A tap on a row
 * finds the skill by the row's sibling index and stores its pointer in SelectedSkill, which both
 * the pop-up and the confirm handler read. A purchase changes only the money and the level; the
 * new price and texts appear once SkillDatabase::Update has run again. Labels are found by child
 * index, so the order of children in the scene must match the code.
 */
#include "skills/SkillUpgrade.h"

#include <string>

#include "battle/ButtonStartBattle.h"
#include "economy/MoneyUnitControl.h"
#include "items/PanelParts.h"
#include "platform/util/Format.h"
#include "presentation/CameraControl.h"
#include "presentation/Motion.h"
#include "presentation/SendingMessage.h"
#include "presentation/SoundController.h"
#include "records/Records.h"
#include "slimes/SlimeSelection.h"

using namespace gg;

namespace {

// Null until a row has been tapped; the callers then leave everything unchanged.
Skill* SelectedOf(const Ref<GameObject>& holder) {
    auto* sel = holder ? holder->GetComponent<SelectedSkill>() : nullptr;
    return sel ? sel->SelectedSkillS : nullptr;
}

// The skill at index `i` of the database on `holder`, or none.
Skill* SkillAt(const Ref<GameObject>& holder, int i) {
    auto* db = holder ? holder->GetComponent<SkillDatabase>() : nullptr;
    if (!db || i < 0 || i >= int(db->SkillDB.size())) return nullptr;
    return db->SkillDB[size_t(i)];
}

// Accepts a null parent, so calls can be nested: a missing object at any depth gives null.
GameObject* ChildAt(GameObject* o, int i) { return o && i >= 0 && i < o->childCount() ? o->child(i) : nullptr; }

using panel_parts::SetText;
using panel_parts::SetActive;

}  // namespace

void SkillUI::Update() {
    if (!OriginalDummy || !TargetDummy) return;
    // Read again on each run, so the panel follows its markers when they move.
    Original = OriginalDummy->position();
    Target = TargetDummy->position();
    SlidePanel(gameObject(), SkillUISwit, Original, Target);
}

void SKillUpgradeUI::Update() {
    if (!OriginalDummy || !TargetDummy) return;
    Original = OriginalDummy->position();
    Target = TargetDummy->position();
    SlidePanel(gameObject(), SkillUpgradeSwit, Original, Target);
}

void ClickTheButtonOpenUpgrade::ClickTheItem() {
    auto* sel = SSkill ? SSkill->GetComponent<SelectedSkill>() : nullptr;
    Skill* skill = SkillAt(SKillDB, gameObject().siblingIndex());
    // Checked before the switch is set, so a tap cannot open the pop-up without a skill to show.
    if (!sel || !skill) return;
    SKillUpgradeUI::SkillUpgradeSwit = true;
    sel->SelectedSkillS = skill;
}

void UpdateImageTextSkill::Update() {
    const Skill* skill = SkillAt(SkillDB, gameObject().siblingIndex());
    if (!skill) return;
    GameObject* badge = ChildAt(&gameObject(), 3);
    // A skill at level 0 is not learned yet, so its badge does not react.
    if (auto* b = badge ? badge->GetComponent<Button>() : nullptr) b->interactable = skill->SkillLevel != 0;
    SetText(ChildAt(ChildAt(badge, 1), 0),
            skill->SkillLevel < maxValueController::MaxSkillLevel ? "LV " + FormatDecimal(skill->SkillLevel) : "Max");
}

void SkillUpgradeUpdate::Update() {
    const Skill* s = SelectedOf(SelectedSKillGO);
    if (!s) return;
    GameObject* self = &gameObject();
    GameObject* iconObj = ChildAt(ChildAt(self, 2), 0);
    if (auto* icon = iconObj ? iconObj->GetComponent<UIImage>() : nullptr) icon->sprite = s->SkillImage;
    SetText(ChildAt(self, 3), s->SkillName);
    SetText(ChildAt(self, 7), s->Description);
    const bool below = s->SkillLevel < maxValueController::MaxSkillLevel;
    if (below) {
        SetText(ChildAt(self, 4), FormatDecimal(s->SkillLevel));
        SetText(ChildAt(self, 5), FormatDecimal(std::int64_t(s->SkillLevel) + 1));
        SetText(ChildAt(self, 6), MoneyUnitControl::FormatNumber(s->Price));
    } else {
        // Labels keep their last text, so the figures of the skill shown before must be cleared.
        for (int i : {4, 5, 6}) SetText(ChildAt(self, i), "");
    }
    // The two groups use opposite conditions, so one is hidden whenever the other is shown.
    for (int i : {8, 9, 12}) SetActive(ChildAt(self, i), below);
    for (int i : {13, 14}) SetActive(ChildAt(self, i), !below);
}

void SKillUpgradeConfirm::onClickConfirm() {
    Skill* s = SelectedOf(SelectedSkillSA);
    if (!s) return;
    // With 500 money a price of 500 is refused; with 501 it is paid and 1 remains.
    if (s->Price >= PlayerInfor::Money) {
        if (auto* msg = MessageSender ? MessageSender->GetComponent<SendingMessage>() : nullptr) msg->ActTheText("Not enough money");
        return;
    }
    PlayerInfor::Money -= s->Price;
    s->SkillLevel += 1;
    if (auto* snd = SoundDB ? SoundDB->GetComponent<SoundController>() : nullptr) snd->CallConfirmSound();
}

void SkillUIButtonShow::Update() {
    auto* sel = SS ? SS->GetComponent<SlimeSelection>() : nullptr;
    // A missing selection holder counts as nothing selected.
    const bool on = ButtonStartBattle::Clickable && CameraController::CameraPosition == 0 && !(sel && sel->SelectedSlime);
    SetActive(Button.get(), on);
}

#pragma once
// Buying skill levels: the skill list, its rows and the upgrade pop-up.
//
// Rows of the skill list are children of one parent in SkillDB order, so a row's sibling index
// is the index of its skill. Row layout (UpdateImageTextSkill relies on it):
//   0 icon   1 name   2 summary   3 level badge (a button) -> 1 -> 0 "LV n" / "Max"
// Pop-up layout (SkillUpgradeUpdate relies on it):
//   2 -> 0 icon   3 name   4 level   5 next level   6 price   7 description
//   8, 9, 12: shown below the top level (12 is the confirm control)   13, 14: shown at the top

#include "platform/core/Graphics.h"
#include "skills/SkillDatabase.h"

// The skill the upgrade pop-up shows (one of the records of SkillDB).
class SelectedSkill : public gg::BehaviourOf<SelectedSkill> {
public:
    Skill* SelectedSkillS = nullptr;  // points into the SkillDatabase, which outlives the panels
};

// The skill list: slides to TargetDummy while SkillUISwit is set, else back to OriginalDummy.
class SkillUI : public gg::BehaviourOf<SkillUI> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;
    static inline bool SkillUISwit = false;

    void Update() override;
    void SetSwitValue() { SkillUISwit = !SkillUISwit; }
    static void ResetStatics() { SkillUISwit = false; }

private:
    gg::Vec3 Original{}, Target{};
};

// The upgrade pop-up; slides like the skill list on its own switch.
class SKillUpgradeUI : public gg::BehaviourOf<SKillUpgradeUI> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;
    static inline bool SkillUpgradeSwit = false;

    void Update() override;
    void SetSwitValue() { SkillUpgradeSwit = !SkillUpgradeSwit; }
    static void ResetStatics() { SkillUpgradeSwit = false; }

private:
    gg::Vec3 Original{}, Target{};
};

// On each row of the skill list: a tap opens the pop-up for the row's skill.
class ClickTheButtonOpenUpgrade : public gg::BehaviourOf<ClickTheButtonOpenUpgrade> {
public:
    gg::Ref<gg::GameObject> SSkill;   // holder of SelectedSkill
    gg::Ref<gg::GameObject> SKillDB;  // holder of SkillDatabase
    void ClickTheItem();
};

// On each entry of a row of seven skill entries: the level badge.
class UpdateImageTextSkill : public gg::BehaviourOf<UpdateImageTextSkill> {
public:
    gg::Ref<gg::GameObject> SkillDB;  // holder of SkillDatabase
    void Update() override;
};

// On the pop-up: shows the selected skill, and the purchase controls only below the top level.
class SkillUpgradeUpdate : public gg::BehaviourOf<SkillUpgradeUpdate> {
public:
    gg::Ref<gg::GameObject> SelectedSKillGO;  // holder of SelectedSkill
    void Update() override;
};

// On the pop-up's confirm control.
class SKillUpgradeConfirm : public gg::BehaviourOf<SKillUpgradeConfirm> {
public:
    gg::Ref<gg::GameObject> SelectedSkillSA;  // holder of SelectedSkill
    gg::Ref<gg::GameObject> MessageSender;    // the message template (SendingMessage)
    gg::Ref<gg::GameObject> SoundDB;          // "SoundSources"

    // Money equal to the price is not enough. The level is not checked here: the pop-up hides
    // this control at the top level.
    void onClickConfirm();
};

// On the button that opens the skill list: shown on the home field while nothing is selected
// and no battle is under way, so it never covers the battle view or the slime menu.
class SkillUIButtonShow : public gg::BehaviourOf<SkillUIButtonShow> {
public:
    gg::Ref<gg::GameObject> Button;  // the button itself (a child, so this keeps running)
    gg::Ref<gg::GameObject> SS;      // holder of SlimeSelection
    void Update() override;
};

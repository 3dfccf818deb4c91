#pragma once
// The battle's skill bar: seven skill buttons, children of one parent in SkillDB order, so a
// button's sibling index is the index of its skill.
//
// Button layout (the behaviours rely on it):
//   0 "CoolDown" -> 0 "Overlay" (filled image covering the icon while the skill cools down)
//   1 "Cost" (MP cost label)    2 "Lock" (shown while the skill is not learned)

#include "platform/core/Graphics.h"
#include "skills/SkillDatabase.h"

// On each skill button: uses the button's skill.
class UseSkill : public gg::BehaviourOf<UseSkill> {
public:
    MagicShield A;                     // not read
    gg::Ref<gg::GameObject> SkillDB;   // "SelectedSkill"
    gg::Ref<gg::GameObject> SoundDB;   // "SoundSources"
    gg::Ref<gg::GameObject> GateWayOB; // the castle "GateWayMain"

    // Bound to the button. Refused silently while no battle runs, while the skill cools down,
    // when the castle's MP is short of its cost, and while it is not learned.
    void UseSkills();
};

// On each skill button: runs its skill's cooldown and draws the overlay.
class CoolDownImage : public gg::BehaviourOf<CoolDownImage> {
public:
    gg::Ref<gg::GameObject> SkillDBS;   // "SelectedSkill"
    gg::Ref<gg::GameObject> GatewayOB;  // not read
    void Update() override;
};

// On each skill button: the MP cost label and the padlock of an unlearned skill.
class SkillButtonInfo : public gg::BehaviourOf<SkillButtonInfo> {
public:
    gg::Ref<gg::GameObject> SkillDBS;  // "SelectedSkill"
    gg::Ref<gg::Text> Cost;
    gg::Ref<gg::GameObject> Lock;
    void Update() override;
};

// On the bar's holder: the bar is shown while a battle runs.
class SkillBarShow : public gg::BehaviourOf<SkillBarShow> {
public:
    gg::Ref<gg::GameObject> Bar;
    void Update() override;
};

// On the shield drawn over the castle: the shield skill shows it, and it hides itself once the
// shield buff has ended.
class ShieldEffect : public gg::BehaviourOf<ShieldEffect> {
public:
    void Update() override;
};

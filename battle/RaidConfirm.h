#pragma once
// Boss raids: the raid list with each entry's material cost, the confirmation pop-up that pays
// and records the boss, and the "3", "2", "1", "Raid Start!" countdown that begins the raid
// battle (the stage flow fights it).
#include "items/ShowDetails.h"
#include "platform/core/Scene.h"

// On each entry of the raid list; the entry's place among its siblings is its boss index.
class ClickTheBottonRaid : public gg::BehaviourOf<ClickTheBottonRaid> {
public:
    int Index = 0;                  // not read
    gg::Ref<gg::GameObject> RaidPop;  // the confirmation pop-up
    void ClickTheRaidMonster();
};

// On the confirmation pop-up. Child 2 shows the chosen entry's title.
class RaidConfirm : public gg::BehaviourOf<RaidConfirm> {
public:
    int BossIndex = -1;                   // the entry chosen in the list
    gg::Ref<gg::GameObject> RaidContent;  // the list of entries ("ContentRaid")
    gg::Ref<gg::GameObject> BossDB;       // "BossMonsterDB"
    static inline int BossIndexReal = -1;  // boss of the raid paid for and not yet over, -1 for none
    gg::Ref<gg::GameObject> StageRaidT;   // the countdown text

    void Start() override;
    void Update() override;
    void RaidConfirming();
    void CancelRaid() { gameObject().SetActive(false); }
    static void ResetStatics() { BossIndexReal = -1; }

private:
    gg::GameObject* entry(int index) const;
};

// The raid panel: slides to TargetDummy while RaidUISwit is on, else home, where it hides.
class RaidUISC : public gg::BehaviourOf<RaidUISC> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;
    gg::Vec3 Original{}, Target{};
    static inline bool RaidUISwit = false;
    void Update() override;
    void SetSwitValue() { RaidUISwit = !RaidUISwit; }
    static void ResetStatics() { RaidUISwit = false; }

private:
    DetailsCloseWithPanel details_;  // a cost's details close with the panel
};

// The countdown: each number slides in, rests a second, slides out; after "Raid Start!" the
// raid battle begins.
class StageRaidText : public gg::BehaviourOf<StageRaidText> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy1, TargetDummy2;
    gg::Vec3 Original{}, Target{}, Target2{};
    static inline bool SwitStageRaid = true;
    int Counter = 3;  // the number shown; 0 or less shows "Raid Start!"
    bool After = false;
    gg::Ref<gg::GameObject> StageCuUI;  // holder of StageCurrent

    void FixedUpdate() override;
    void RaidStart();
    void SetFalse() { SwitStageRaid = false; }
    void SetFalseLater() { Invoke("SetFalse", 1.0, [this] { SetFalse(); }); }
    static void ResetStatics() { SwitStageRaid = true; }
};

// Marks the raid state; it does nothing.
class RaidStateController : public gg::BehaviourOf<RaidStateController> {};

#pragma once
// The battle speed control, the words on the time gauge and the start button's look.
#include "platform/core/Graphics.h"

// 1x, 2x, 3x: a faster battle runs more whole frames per presented frame (never longer ones), so
// it plays out exactly as at 1x. Home screens always run at 1x.
class BattleSpeedControl : public gg::BehaviourOf<BattleSpeedControl> {
public:
    static inline int Chosen = 1;  // the player's choice, kept from battle to battle
    gg::Ref<gg::Text> Label;

    void Cycle() { Chosen = Chosen % 3 + 1; }
    void Update() override;
    void OnDestroy() override;
    static void ResetStatics();
};

// Over the time gauge: while enemies still arrive, the seconds until the last one is sent; after
// that, how many are left to defeat, because that is what ends the battle.
class BattleClockText : public gg::BehaviourOf<BattleClockText> {
public:
    gg::Ref<gg::Text> Label;
    gg::Ref<gg::GameObject> EnemyParent;
    gg::Ref<gg::GameObject> StageCuUI;  // holder of StageCurrent: a raid is won on its own terms
    void Update() override;
    static int EnemiesLeft(const gg::GameObject* parent);
};

// On the start button: it looks pressable only while it reacts, so the second and a half of the
// start banner (and a raid's countdown) shows it greyed rather than ready for another tap.
class StartButtonLook : public gg::BehaviourOf<StartButtonLook> {
public:
    void Update() override;
};

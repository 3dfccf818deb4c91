#pragma once
#include "platform/core/Scene.h"

// The named sound calls. Each plays the first free source of its pool (a child of "SoundSources"
// addressed by sibling index) and is dropped when every source of the pool is busy.
class SoundController : public gg::BehaviourOf<SoundController> {
public:
    void CallConfirmSound() { play(0, 0); }
    void CallCancelSound() { play(0, 1); }
    void CallSuccessSound() { play(0, 2); }
    void CallFailSound() { play(0, 3); }
    void CallSkillUseSound() { play(0, 4); }
    void CallFixSound() { play(0, 5); }
    void CallEuipSound() { play(0, 6); }
    void CallSellSound() { play(0, 7); }
    void CallBowSound() { play(2, -1); }
    void CallMagicSound() { play(3, -1); }
    void CallHitSound() { play(4, -1); }

    // The sound controller of the scene (on "SoundSources"), or none.
    static SoundController* Find(gg::Scene& scene);

private:
    void play(int pool, int subPool);
};

// An empty marker class; it holds nothing.
class AudioController : public gg::BehaviourOf<AudioController> {};

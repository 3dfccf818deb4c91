#pragma once
#include "platform/core/Scene.h"

// The start button. `Clickable` is false from a start until the battle is closed; while it is
// false the home-screen panels stay closed and the camera keeps to the battle view.
class ButtonStartBattle : public gg::BehaviourOf<ButtonStartBattle> {
public:
    gg::Ref<gg::GameObject> TextStart;  // the start banner (TransFormStage)
    static inline bool Clickable = true;
    gg::Ref<gg::GameObject> SlimeDB;    // holder of the castle place list
    gg::Ref<gg::GameObject> Message;    // message pop-up (SendingMessage)
    gg::Ref<gg::GameObject> SoundS;     // sound controller

    void Start() override;  // links left empty by the scene are found by name
    void ClickTextStart();
    void IsFightingSetUp();
    bool CheckIfThereIsSomething() const;

    static void ResetStatics() { Clickable = true; }
};

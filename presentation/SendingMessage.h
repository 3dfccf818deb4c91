#pragma once
#include <string>

#include "platform/core/Graphics.h"

// A short message to the player: each call makes its own copy of this (inactive) template,
// which slides to the show marker, stays long enough to be read, slides to the leave marker and
// disappears.
class SendingMessage : public gg::BehaviourOf<SendingMessage> {
public:
    // A refusal of one line still wants reading time after the eye has found it.
    static constexpr double kShowSeconds = 2.5;
    gg::Ref<gg::GameObject> OriginalDummy;
    gg::Ref<gg::GameObject> TargetDummy1;
    gg::Ref<gg::GameObject> TargetDummy2;
    gg::Vec3 Original{}, Target{}, Target2{};
    bool SwitchMessage = false;
    gg::Ref<gg::GameObject> Instant;

    void ActTheText(const std::string& text);
    void SetFalseDF() { SwitchMessage = false; }
    void Update() override;
    // A message asked for in the pause menu (its settings) shows at once; it leaves once the game
    // runs again.
    bool RunsWhilePaused() const override { return true; }
};

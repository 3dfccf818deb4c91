#pragma once
// Feedback around the launch control: a cue when the ring is full, a dotted arc of where the
// first charged slime's shot will land, and a glow behind every charged slime. None of it
// changes a throw; the arc follows the same flight the physics step gives a shot.
#include <map>
#include <vector>

#include "platform/core/Graphics.h"
#include "platform/engine/AudioSource.h"

class LunchingAttack;

// The flight of a shot pushed once with `force` from `from`: the push acts for one physics step,
// then gravity alone, integrated as the physics step does. Sampled every step until the shot
// comes down to `groundY` (the last point is where it lands) or `seconds` have passed.
std::vector<gg::Vec2> ShotPath(gg::Vec2 from, gg::Vec2 force, float mass, float gravityScale, float groundY, float seconds);

// The charged slime that fires first (lowest castle place), or null.
gg::GameObject* FirstChargedSlime(const LunchingAttack& lunch);

class AimArc : public gg::BehaviourOf<AimArc> {
public:
    static inline bool Shown = true;  // the player's choice; the arc never shows when off
    gg::Ref<LunchingAttack> Lunch;
    gg::Ref<gg::GameObject> Dots;  // children: the dot sprites, the last one marks the landing
    float GroundY = 0;
    float LifeSeconds = 3;

    void LateUpdate() override;
    bool showing() const { return showing_; }
    gg::Vec2 Landing() const { return landing_; }

private:
    void hide();
    bool showing_ = false;
    gg::Vec2 landing_{};
    std::map<const gg::GameObject*, std::pair<float, float>> shotBodies_;  // pool -> mass, gravity scale
};

// The ring filling up is shown by the gauge itself; when it is full a flash and a short sound say so.
class LaunchReadyCue : public gg::BehaviourOf<LaunchReadyCue> {
public:
    gg::Ref<LunchingAttack> Lunch;
    gg::Ref<gg::UIImage> Flash;
    gg::Ref<gg::AudioSource> Sound;
    float FlashSeconds = 0.45f;

    void Update() override;

private:
    bool full_ = false;
    float left_ = 0;
};

// A soft glow behind each charged slime on the castle, so a player sees who will fire.
class ChargedGlow : public gg::BehaviourOf<ChargedGlow> {
public:
    gg::Ref<LunchingAttack> Lunch;
    gg::Ref<gg::GameObject> Glows;  // 25 children, one per castle place
    void LateUpdate() override;
};

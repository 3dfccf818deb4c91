#pragma once
// A battle that has stalled: nothing has been hit for a while, and either no more enemies are
// coming or the enemies at the castle do it no harm. A player who has not understood the launch
// control would wait for minutes; the hint bar says how to hit them, and that Give Up ends the
// battle. It goes once a shot hits or the battle ends, and comes back if the stall does.
#include <map>
#include <string>

#include "aids/KeyControls.h"
#include "platform/core/Graphics.h"

class StallHint : public gg::BehaviourOf<StallHint> {
public:
    // Long enough that a player who fires now and then never sees it; short enough that one who
    // does not is told before giving up on the game.
    static constexpr float kQuietSeconds = 7;

    static constexpr const char* kAim =
        "Press the launch control and drag it away from the enemies until the dotted arc meets them, then let go with the ring full.";
    static constexpr const char* kAimKeys =
        "Hold Space and steer the dotted arc onto the enemies with the arrow keys, then let go with the ring full.";
    static constexpr const char* kAimPad =
        "Hold a trigger and steer the dotted arc onto the enemies with the left stick, then let go with the ring full.";
    static constexpr const char* kGiveUp = "Or tap Give Up to end the battle.";
    static constexpr const char* kGiveUpPress = "Or press Give Up to end the battle.";
    static constexpr const char* kAllTexts[] = {kAim, kAimKeys, kAimPad, kGiveUp, kGiveUpPress};

    gg::Ref<gg::GameObject> Bar;  // the hint's bubble, shown and hidden here
    gg::Ref<gg::Text> Line, GiveUpLine;
    gg::Ref<gg::GameObject> EnemyParent;
    gg::Ref<gg::GameObject> Castle;     // GateWayHP
    gg::Ref<gg::GameObject> StageCuUI;  // StageCurrent: a raid has no time that runs out

    // The two lines in the words of the hands the player plays with.
    static std::string AimWords(KeyControls::Device d = KeyControls::LastUsed);
    static std::string GiveUpWords(KeyControls::Device d = KeyControls::LastUsed);

    bool shown() const { return Bar && Bar->activeSelf(); }
    void Update() override;

private:
    void begin();
    bool stalled();  // watches the battle's frame; true while it stands still

    bool fighting_ = false;
    bool latched_ = false;  // once shown, until a hit or the end
    float lastHit_ = 0;
    float standSince_ = -1;  // since when enemies have stood at the castle doing no harm
    float castleHp_ = 0;
    std::map<gg::HandlePtr, float> hp_;  // each enemy's HP the frame before, by its state's handle
};

#pragma once
// First-time guidance: a chain of hints, each an arrow with one short line, from a first tap on
// a slime to the first shot. A hint moves on when the player does its step and never stands in
// the way of a tap (only its skip control catches taps); steps already done are passed over, and
// once the chain is done (or skipped) it never shows again.
#include <string>
#include <vector>

#include "aids/KeyControls.h"
#include "platform/core/Graphics.h"

class FirstSteps : public gg::BehaviourOf<FirstSteps> {
public:
    enum class Step { TapSlime, TapPlace, TapCell, TapBattle, HoldLaunch, DragAim, Release, Done, TapBack, TapNextSlime,
                      LevelSlime, TapStatus, TapLevelUp, ToCastle };  // the last three: the first level-up, after a first win
    // TapNextSlime only names the words of TapSlime once a slime is on the castle.
    static constexpr const char* kDoneKey = "guidanceDone";
    static constexpr const char* kLevelUpDoneKey = "levelUpGuidanceDone";

    gg::Ref<gg::GameObject> Hint;    // arrow and bubble
    gg::Ref<gg::GameObject> Arrow;
    gg::Sprite ArrowDownLook, ArrowUpLook;  // the arrow's pictures, pointing down and up
    gg::Ref<gg::UIImage> Bubble;
    gg::Ref<gg::Text> Line;
    gg::Ref<gg::GameObject> Skip;
    gg::Ref<gg::GameObject> SlimeParent, Selection, Places;  // field slimes, "SC", the castle place list holder
    gg::Ref<gg::GameObject> StatusButton, StatusPanel, LevelUpButton, CastleMarker;  // ... and the way to the castle's view  // a slime's menu's Status, its panel
    gg::Ref<gg::GameObject> PlaceButton, PlacementPanel, BattleButton, Lunch, BackButton;
    // The panels the steps open themselves (placement, and the castle's beside it): the hints lie
    // over them by design. Any other panel on screen keeps the hint off itself.
    std::vector<gg::Ref<gg::GameObject>> FlowPanels;
    // A stalled battle's hint has the bar: the step waits under it.
    gg::Ref<gg::GameObject> StallBar;

    void Start() override;
    void LateUpdate() override;
    void SkipAll() { step_ == Step::Done ? finishLevelUp() : finish(); }
    // From the first step again, whatever the stage (the settings' guidance reset).
    void Restart();
    Step step() const { return step_; }
    // The level-up steps' own place: the first chain (which the novice player follows) stays Done.
    Step levelUpStep() const { return levelUp_; }
    // The step's line, naming the keys or buttons of what the player last played with.
    static std::string Words(Step s, KeyControls::Device d = KeyControls::LastUsed);

private:
    // LateUpdate's phases.
    bool advanceStep();  // false once the chain is done
    bool hintWaits() const;
    bool pointable(gg::GameObject* t, gg::Vec2& at, gg::Vec2& low) const;
    void placeArrow(gg::Vec2 at, gg::Vec2 low);
    void placeBubble();
    bool clearOfPanels(gg::GameObject* t, gg::Vec2 at, gg::Vec2 low) const;
    void finish();
    bool advanceLevelUp();  // false while the level-up steps have nothing to show
    void finishLevelUp();
    gg::GameObject* levelableSlime(bool onScreen = true) const;
    Step homeStep() const;
    gg::GameObject* nextFieldSlime() const;
    gg::GameObject* target(Step s) const;
    Step step_ = Step::TapSlime;
    Step battleStep_ = Step::HoldLaunch;
    bool stageSeen_ = false;
    bool levelUpSeen_ = false;
    const class Slime* watched_ = nullptr;  // the picked slime and its level, to see it levelled up
    int watchedLevel_ = 0;
    Step levelUp_ = Step::LevelSlime;
    Step shown_ = Step::TapSlime;  // the step the hint shows, from either chain
};

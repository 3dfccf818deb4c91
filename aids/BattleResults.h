#pragma once
// The results card: when a battle closes it tells how it went and, after a defeat, the one or two
// concrete things that matter most to try next time, drawn from what happened and what the
// player could do now. It only watches; the stage flow goes on
// without waiting for it, and one tap (or the next battle) puts it away. Coins and items of the
// battle may still be on their way when it shows, so its tally keeps counting until the next
// battle begins.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Graphics.h"

class LunchingAttack;

class BattleReport : public gg::BehaviourOf<BattleReport> {
public:
    static inline bool Shown = true;  // the player's choice

    gg::Ref<gg::GameObject> Castle;       // GateWayHP
    gg::Ref<gg::GameObject> EnemyParent;
    gg::Ref<gg::GameObject> Lunch;        // LunchingAttack
    gg::Ref<gg::GameObject> Card;         // shown and hidden here; a tap on it closes it
    gg::Ref<gg::Text> Title, Reason, Lines, Repaired, Tip, Tip2;
    gg::Ref<gg::Text> CloseHint;          // how to close it, in the words of the hands in use
    float GroundY = 0;
    // An enemy this near the castle stands at its foot, where a full ring's flat arc flies over.
    static constexpr float kFootReach = 4.0f;
    // How much a card closes up, at its top and at its bottom, for each of its bands (the repair
    // line, the first tip, the second tip) it has nothing in.
    static constexpr float kRepairedCut = 14, kTipCut = 38;
    static constexpr int kMostTips = 2;

    // Every tip the card gives.
    static constexpr const char* kTipFireKeys = "Tip: hold Space, aim with the arrow keys, then let go to fire.";
    static constexpr const char* kTipFirePad = "Tip: hold a trigger, aim with the left stick, then let go to fire.";
    static constexpr const char* kTipFire = "Tip: press and hold the launch control, drag to aim, then let go to fire.";
    static constexpr const char* kTipUncharged = "Tip: let go while your slimes glow - uncharged slimes do not fire.";
    static constexpr const char* kTipShort = "Tip: your shots fell short - hold until the ring is full, and follow the dotted arc.";
    static constexpr const char* kTipOver = "Tip: shots flew over the enemies at the castle - aim lower, straight at them, and level up your slimes.";
    static constexpr const char* kTipWeak = "Tip: hold until the ring is full - a fuller ring throws farther.";
    static constexpr const char* kTipLevelUp = "Tip: your coins can level up a slime - pick one between battles, then Level Up.";
    static constexpr const char* kTipCreate = "Tip: you hold a core and a material - make a new slime from them at the creator.";
    static constexpr const char* kTipCastle = "Tip: enemies reached the castle - level up your slimes, place more of them and raise the castle.";
    static constexpr const char* kTipStronger = "Tip: stronger slimes and castle upgrades make the next try easier.";
    static constexpr const char* kAllTips[] = {kTipFireKeys, kTipFirePad, kTipFire, kTipUncharged, kTipShort, kTipOver,
                                               kTipWeak, kTipLevelUp, kTipCreate, kTipCastle, kTipStronger};
    double CardDelay = 1.6;  // just after the stage flow closes the battle

    // What the last battle did (read by the card and by tests).
    struct Result {
        bool victory = false, gaveUp = false, raid = false;
        int stage = 0;
        float seconds = 0;
        int enemiesDefeated = 0;
        std::int64_t coins = 0;
        int items = 0;
        float castleHp = 0, castleHpMax = 0;
        std::vector<std::string> tips;  // most important first; none after a win
    };
    const Result& last() const { return last_; }
    bool cardShown() const { return Card && Card->activeSelf(); }

    void GaveUp() { gaveUp_ = true; }
    void Close();
    void Update() override;

private:
    void begin();
    void watch();
    void end();
    void showCard();
    void tally();      // coins and items the battle has brought in so far
    void fillLines();
    void layoutCard();  // closes the card up around the bands it has nothing in
    int itemsHeld() const;
    const char* aimTip() const;     // how the launch control was used, when that lost the battle
    const char* growthTip() const;  // what the player can buy or make now
    std::vector<std::string> tipsFor(bool firstDefeat) const;

    bool fighting_ = false;
    bool gaveUp_ = false;
    bool wasHeld_ = false;
    float heldGauge_ = 0;
    bool heldCharged_ = false, heldShort_ = false, heldOver_ = false;
    int releases_ = 0, unchargedReleases_ = 0, weakReleases_ = 0, shortReleases_ = 0, overReleases_ = 0;
    bool castleHit_ = false;
    int cardView_ = 0;
    // The card's full height and its texts' heights in it, as built.
    bool laidOut_ = false;
    float cardHeight_ = 0;
    float titleY_ = 0, reasonY_ = 0, linesY_ = 0, repairedY_ = 0, tipY_ = 0, tip2Y_ = 0, closeY_ = 0;
    bool counting_ = false;  // from a battle's start to the next one's
    std::int64_t paidAtStart_ = 0;
    int itemsAtStart_ = 0;
    std::set<gg::HandlePtr> dead_;  // enemies seen at 0 HP, by their state's handle
    Result last_;
};

class SendingMessage;

// Giving up ends the battle as a defeat, and its button sits beside the battle's other controls:
// the first tap in a battle asks, and the next one in the same battle gives up.
class GiveUpConfirm : public gg::BehaviourOf<GiveUpConfirm> {
public:
    static constexpr const char* kWords = "Give Up";
    static constexpr const char* kAskWords = "Tap again";
    static constexpr const char* kQuestion = "Tap Give Up again to end this battle as a defeat.";
    // The same asked of a player on keys or a controller, who presses rather than taps.
    static constexpr const char* kAskPressWords = "Press again";
    static constexpr const char* kPressQuestion = "Press Give Up again to end this battle as a defeat.";
    gg::Ref<gg::Text> Label;
    gg::Ref<gg::GameObject> Message;  // the message template
    std::vector<std::function<void()>> GiveUp;  // what giving up does

    void Tap();
    bool asking() const { return asking_; }
    void OnEnable() override;  // each battle shows the button afresh and asks again

private:
    bool asking_ = false;
};

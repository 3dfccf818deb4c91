#pragma once
// Aiming and firing as a player does it, from what the battle view shows: the enemies on screen,
// the glow of the charged slimes and the launch control. The "Auto" toggle and the simulated
// player of --autoplay both aim with it; each brings its own hand.
#include <functional>
#include <optional>

#include "platform/core/Graphics.h"

class LunchingAttack;

namespace auto_aim {

// One release of the launch control: where it rests on screen and how long to hold it.
struct Release {
    gg::Vec2 control{};
    float holdSeconds = 0;
    // Where it aims, from the charged slimes: ahead and up, world units.
    gg::Vec2 reach{};
};

// A release at the living enemy nearest the castle, lobbed at 45 degrees from the charged slimes;
// none while no slime glows charged, no enemy is on screen or the control cannot be reached.
std::optional<Release> Plan(gg::Scene& s, const LunchingAttack& lunch, const gg::GameObject* enemyParent);

// What presses the control, in view pixels.
struct Hand {
    std::function<void(gg::Vec2)> press, move, release;
};

// Press, hold while the ring fills, pull down and to the left, let go, and a short breath.
gg::Sequence Throw(Hand& hand, Release r);

}  // namespace auto_aim

// The "Auto" toggle of the battle view: while on, the battle's aiming and firing are done for
// the player. Its hand works the launch control directly, never through the pointer queue, so
// that an input recording holds only the player's own taps (a replayed tap on the toggle makes
// the same throws again). The player takes over at any moment: a press on the launch control or
// a tap on the toggle ends it.
class AutoBattle : public gg::BehaviourOf<AutoBattle> {
public:
    static inline bool On = false;  // kept from battle to battle; off when the game scene loads
    static constexpr int kPointerId = -7;  // the id Auto's own presses carry

    gg::Ref<LunchingAttack> Lunch;
    gg::Ref<gg::GameObject> EnemyParent;
    gg::Ref<gg::UIImage> Frame;  // the toggle's frame: pressed in while on
    gg::Ref<gg::Text> Label;
    gg::Sprite OnSprite, OffSprite;

    void Toggle();
    // A press on the launch control by anything but Auto's own hand.
    static void PlayerPressed(int pointerId);

    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void ResetStatics();

private:
    void begin();
    // Lets go of the control: a drag is ended; a hold is emptied unless the player holds it now.
    void stop(bool playerHolds);
    gg::Sequence drive();
    void press(gg::Vec2 at);
    void move(gg::Vec2 to);
    void release(gg::Vec2 at);

    static inline gg::Ref<AutoBattle> current_;
    auto_aim::Hand hand_;
    gg::PointerEvent ev_;
    bool holding_ = false, dragging_ = false;
    std::uint64_t sequence_ = 0;
};

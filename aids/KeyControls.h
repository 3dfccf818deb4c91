#pragma once
// Playing by keyboard or game controller. Every key and button works a control the way a tap
// on it would: it clicks the same buttons and holds, drags and lets go of the same launch control,
// so the game's rules never see the difference.
//
// The focus walks the controls a tap can reach now: the buttons, and the things in the world a
// tap works on (a slime in the field that can be picked, the view arrows, the creator and its
// lever). Pressing a world thing calls what a tap on it calls.
//
// Keys: 1-7 the skills, Space held the launch control (arrow keys aim while it is held), B
// "Battle!", I the inventory, Escape closes the top panel (then pauses), Tab and Shift-Tab move
// the focus in reading order and the arrow keys (out of battle) to the nearest control that way,
// Enter presses the focused one, S moves it to the next slime in the field, Q and E switch views,
// M picks up the item of the focused grid slot and puts it down on the next slot M is pressed on
// (the swap a drag from slot to slot makes).
// Controller: the left stick aims and either trigger holds the launch control, the d-pad moves
// the focus as the arrow keys do, A presses, B backs out, X the next slime (on a grid slot: moves its
// item, as M), Y "Battle!", Start pauses, the shoulder buttons switch views.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Graphics.h"
#include "platform/engine/Controls.h"

class LunchingAttack;

class KeyControls : public gg::BehaviourOf<KeyControls> {
public:
    static constexpr int kPointerId = -8;    // the id the keys' presses on the launch control carry
    static constexpr float kMostPull = 64;   // view pixels: a little inside the control's reach
    static constexpr float kPullStep = 3;    // view pixels a frame while an arrow key is held

    // What the player last played with, so that the hints name the right keys. Not game state:
    // it stays from one scene to the next, as the player's hands do.
    enum class Device { Pointer, Keys, Pad };
    static inline Device LastUsed = Device::Pointer;
    // `tap` for a pointer player, `press` for one on keys or a controller.
    static const char* TapOrPress(const char* tap, const char* press) { return LastUsed == Device::Pointer ? tap : press; }

    gg::Ref<LunchingAttack> Lunch;
    gg::Ref<gg::GameObject> FocusFrame;  // four bars drawn around the focused control
    // What Enter and A press while nothing has the focus (the title's tap to start); unset, they
    // show the focus on the first control.
    gg::Ref<gg::GameObject> FirstFocus;
    // The placement panel (its cells "Place0".."Place24") and the holder of the castle's place
    // list: a press that opens the panel hands the focus to the first free place.
    gg::Ref<gg::GameObject> PlacementPanel, Places;
    // Frames after a press in which a panel it opens takes the focus; after a battle, in which
    // the results card does.
    static constexpr int kRefocusFrames = 90, kResultsFrames = 600;
    // Frames a panel's new controls keep still before the focus goes to them: one sliding in
    // shows its far controls first.
    static constexpr int kSettledFrames = 3, kLoneWayOutFrames = 30;
    static constexpr float kStillPixels = 2;  // view pixels a frame

    // The key list of the settings panel: one line for each key or button and what it does.
    static const std::vector<std::pair<std::string, std::string>>& KeyList();

    bool RunsWhilePaused() const override { return true; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void ResetStatics();

    // The controls a tap could reach now, top to bottom, left to right: buttons and world things.
    static std::vector<gg::GameObject*> Focusable(gg::Scene& s);
    // Whether `o` is a world thing a tap would work on now, and reach (nothing over it).
    static bool TappableInWorld(gg::Scene& s, gg::GameObject& o);
    // Where a tap on `o` lands, in view pixels: a button's centre, a world thing's tap area's.
    static gg::Vec2 TapPoint(const gg::GameObject& o);
    // The control that backs out of the top panel (its close, cancel or done button), if any.
    static gg::Button* BackOut(gg::Scene& s);
    static gg::GameObject* Focused() { return focused_.get(); }
    static gg::GameObject* Carried() { return carried_.get(); }  // the item icon M picked up
    // The control the arrows or the d-pad move the focus to from `from` (0 left, 1 right, 2 up,
    // 3 down): the nearest that way, or none.
    static gg::GameObject* Toward(gg::Scene& s, gg::GameObject* from, int direction);

private:
    void take(const gg::ControlEvent& e);
    void key(int code, bool down);
    void button(int code, bool down);
    void axis(int code, float value);
    void moveFocus(int by);
    void moveFocusToward(int direction);
    static gg::GameObject* towardFrom(gg::Scene& s, gg::Vec2 at, gg::GameObject* from, int direction);
    void press(gg::Button* b);
    void press(gg::GameObject* o);
    bool reaches(gg::GameObject& o);
    void nextSlime();
    bool carry();  // false when the focus is on no grid slot
    void dropCarried();
    void switchView(int by);
    void pressFocused();
    void pressNamed(const char* name);
    void hold();
    void aimTo(gg::Vec2 pull);
    void letGo();
    void showFocus();
    // A press by keys or a controller: what it opens gets the focus once it stands still.
    // `closing`: the press closes a panel, and the focus goes back to what opened it.
    void watchForOpening(int frames = kRefocusFrames, bool closing = false);
    void handFocusToWhatOpened();
    gg::GameObject* firstOfWhatOpened(const std::vector<gg::GameObject*>& fresh);

    static inline gg::Ref<gg::GameObject> focused_;
    static inline gg::Ref<gg::GameObject> carried_;
    bool shift_ = false;
    bool holdingKey_ = false, holdingTrigger_ = false;
    bool holding_ = false, dragging_ = false;
    bool arrows_[4] = {};  // left, right, up, down held
    gg::Vec2 stick_{};
    gg::Vec2 pull_{};
    gg::Vec2 mouseAtHold_{};
    gg::PointerEvent ev_;
    bool triggerDown_[2] = {};
    int refocus_ = 0;  // frames left in which what opens takes the focus
    // As things stood when the press came: what could be focused, whether the game was paused
    // and the inventory open.
    std::vector<gg::Ref<gg::GameObject>> before_;
    bool pausedBefore_ = false, inventoryBefore_ = false;
    gg::Ref<gg::GameObject> pressedFrom_;  // the focus when the press came
    bool closing_ = false;
    // The controls that opened the panels still open, the innermost last.
    std::vector<gg::Ref<gg::GameObject>> openers_;
    std::vector<std::pair<gg::GameObject*, gg::Vec2>> settling_;  // the new controls, where they were last frame
    int still_ = 0;
    bool wasPaused_ = false, wasFighting_ = false;
};

// Keeps its label in the words of the hands in use: `tap` for a pointer, `press` for keys or a
// controller.
class TapOrPressLabel : public gg::BehaviourOf<TapOrPressLabel> {
public:
    std::string tap, press;
    void Update() override;
};

#pragma once
// Keys and game-controller input as the game's own mapping takes it. Hosts (and replays) hand
// every key and controller event here in the order they come; the game scene's mapping takes them
// at its next update and works the same buttons and launch control a tap would.
#include <functional>
#include <string>
#include <vector>

namespace gg {

// Controller buttons and axes, after SDL's GameController layout.
namespace pad {
enum Button { A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, ButtonCount };
enum Axis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, AxisCount };
const char* ButtonName(int b);  // "a", "dpup", ...; null when unknown
const char* AxisName(int a);    // "leftx", ...; null when unknown
int ButtonCode(const std::string& name);  // -1 when unknown
int AxisCode(const std::string& name);
}  // namespace pad

// A key, pad button or pad axis as it came, before the game's mapping reads it.
struct ControlEvent {
    enum class Kind { Key, Button, Axis };
    Kind kind = Kind::Key;
    int code = 0;        // key code (platform/render/Input.h), pad::Button or pad::Axis
    bool down = true;    // Key, Button: pressed or released
    float value = 0;     // Axis: -1..1 (triggers 0..1)
};

// Responsible for the keyboard and pad events of a frame, queued for the game's mapping, and for
// what that mapping says back (whether Escape would close a panel).
class Controls {
public:
    static void Push(const ControlEvent& e);
    // Everything pushed since the last call, in order.
    static std::vector<ControlEvent> Take();
    static void Clear();
    // Set by the game's mapping: whether a panel is open that Escape (or B) would close before
    // pausing. Unset, Escape only pauses.
    static inline std::function<bool()> panelOpen;
    // Set by the mapping while a key holds the launch control: the mouse aims then, so hosts pass
    // on its moves without a button held (they are recorded as any pointer move is).
    static inline bool mouseAims = false;
};

}  // namespace gg

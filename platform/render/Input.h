#pragma once
#include <cstdint>

// Input as the game sees it, free of SDL types.
namespace gg {

enum class InputKind { PointerDown, PointerUp, PointerMove, Key, Quit, FocusLost, FocusGained, Resized, PadButton, PadAxis };

// Pointer 0 is the mouse (left button only); touches get ids from 1 upwards, the smallest free
// one while the finger is down, so a second finger never reuses a live id.
inline constexpr int kMousePointer = 0;

// One input from the window: a pointer, a key, a pad button or axis, focus, a resize or quitting.
struct InputEvent {
    InputKind kind = InputKind::Quit;
    int pointer = kMousePointer;
    // Pointer position in view pixels (1280x720, origin top left, y downwards). Presses on the
    // letterbox bars still carry a position, but inView is false and the game should ignore
    // them; a release over a bar is still reported so that a drag always ends.
    float x = 0, y = 0;
    bool inView = false;
    // Pointer: whether it is held (moves of a hovering mouse have down == false).
    // Key: pressed (true) or released.
    bool down = false;
    bool repeat = false;  // key auto-repeat
    int key = 0;          // key code; printable keys are their lower-case character
    int control = 0;      // PadButton, PadAxis: the button or axis, in SDL's GameController numbering
    float value = 0;      // PadAxis: -1..1 (triggers 0..1)
    int width = 0, height = 0;  // Resized: new window size in window pixels
    std::uint32_t timeMs = 0;   // milliseconds since the window layer started
};

// Key codes for the keys the game binds; printable keys are their ASCII character.
namespace keys {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int F11 = 0x40000044;
inline constexpr int Right = 0x4000004F;
inline constexpr int Left = 0x40000050;
inline constexpr int Down = 0x40000051;
inline constexpr int Up = 0x40000052;
inline constexpr int Shift = 0x400000E1;  // either shift key
}  // namespace keys

}  // namespace gg

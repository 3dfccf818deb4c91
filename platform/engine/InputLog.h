#pragma once
// Input records: every pointer event, key and focus change a run is given, with the frame that
// takes it, as JSON lines (one header line first). Played back at the fixed step on the same start
// save, they make the same run again, byte for byte in the save file it leaves.
//
// Frames count from 0, one per step a host runs (a game frame, or a paused frame), the same in
// the window and headless. Pointer events are recorded where the scene takes them, so whatever
// queued them (a player, the autoplayer, a test) is recorded alike. What the game does for the
// player (the battle's Auto aiming) works its controls directly, outside the pointer queue, so it
// is not recorded: playing back the tap that turned it on does it again.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Events.h"

namespace gg {

// One input of a replay, with the frame it came on.
struct ReplayEvent {
    enum class Kind { Pointer, Key, Focus, Button, Axis };
    long frame = 0;
    Kind kind = Kind::Pointer;
    PointerInput pointer;    // Pointer: in view pixels, lower-left origin, as the scene takes it
    bool toAdvert = false;   // Pointer: given to the playing advert, not the scene
    int key = 0;             // Key: its code (platform/render/Input.h)
    bool down = true;        // Key: pressed or released
    bool focused = true;     // Focus: the window gained or lost it
    int control = 0;         // Button, Axis: the controller's pad::Button or pad::Axis (Key, Button: `down`)
    float value = 0;         // Axis: where it stands, -1..1 (triggers 0..1)
};

// What a run starts from, beside its input: a replay plays only on the same.
struct ReplayStart {
    std::string version;               // the game's version
    std::uint64_t seed = 0;            // the base seed of every generator
    std::optional<std::string> save;   // the start save's checksum; none for a new game
    std::string scene = "title";       // the first scene
    bool ads = true;                   // rewarded adverts on
    nlohmann::json settings = nlohmann::json::object();  // the player's settings
};

// Responsible for recording a run's inputs frame by frame and playing them back, so that a run
// can be repeated exactly.
class InputLog {
public:
    // --record: writes the start line now, each input as it comes, the end line at Close. The file
    // must be new or a regular file (never followed through a link). False with the reason.
    static bool Record(const std::filesystem::path& file, const ReplayStart& start, std::string* error);
    // --replay: reads a whole replay; false with "<file>:<line>: <reason>".
    static bool Load(const std::filesystem::path& file, std::string* error);
    static bool Recording();
    static bool Replaying();
    static const ReplayStart& Start();
    // A replay has played its last frame (the end line's, or the one after its last input).
    static bool Finished();
    // Ends the record with its end line (the frame count, and the checksum of the save the run
    // ended with when given), or the replay; idempotent.
    static void Close(const std::optional<std::string>& endSave = std::nullopt);
    // A replay's record of the save its run ended with: a replay that ends with another went
    // another way (another seed or settings than the recording's). None in a hand-written record.
    static const std::optional<std::string>& RecordedEndSave();

    // Hosts, around every step they run (game or paused frame): Begin gives a replay's input for
    // this frame to the scene (or the playing advert) and to the host's own handling.
    static void BeginFrame(Scene& scene);
    static void EndFrame();
    static long Frame();

    // What hosts take themselves, before the scene sees anything: recorded for the next frame.
    static void AdvertPointer(const PointerInput& in);
    static void Key(int key, bool down);
    static void Focus(bool focused);
    static void PadButton(int button, bool down);
    static void PadAxis(int axis, float value);

    // Parsing and writing one line; exposed for tests. Parse throws std::runtime_error.
    static std::string Line(const ReplayEvent& e);
    static std::vector<ReplayEvent> ParseLine(const nlohmann::json& line);
};

// A key as the game takes it: P pauses or resumes a game that can be paused, Escape too unless a
// panel is open (the game's mapping closes that first); every key goes on to the mapping.
void TakeKey(int key, bool down, bool repeat);
// A controller's button or axis: Start pauses and resumes, B backs out like Escape; every one goes
// on to the game's mapping.
void TakePadButton(int button, bool down);
void TakePadAxis(int axis, float value);
// The window's focus: losing it tells the scene (which saves) and pauses a game that can be
// paused. Returns whether the state changed.
bool TakeFocus(Scene& scene, bool focused);
// Whether the window is in the background (its focus lost).
bool InBackground();

}  // namespace gg

/*
 * Writes a run's input to a file as JSON lines, and feeds such a file back into a later run at the
 * same frame numbers. Record and Load both begin with Close, so a run is either recorded or
 * replayed, and they share one State. BeginFrame and EndFrame must bracket each step: the first
 * writes out waiting lines or delivers the replayed events now due, the second moves the frame
 * count on. Host input is recorded through hostTook and pointer input through the event system's
 * dispatch hook. Replayed keys, pad input and focus act through the Take functions at the end.
 */
#include "platform/engine/InputLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/ads/Advertising.h"
#include "platform/core/Application.h"
#include "platform/engine/Controls.h"
#include "platform/render/Camera.h"
#include "platform/render/Input.h"
#include "platform/util/Files.h"

namespace gg {

namespace {

using json = nlohmann::ordered_json;

// parseStart's error text spells this number out, so the two change together.
constexpr int kFormat = 1;
constexpr const char* kFormatKey = "goo-garrison-replay";
// The start line holds the settings file's object, which may be as large as a settings file may
// be; no other line comes near it.
constexpr std::size_t kLongestLine = gg::kMaxSmallJsonBytes + (64u << 10);
// About 19 days of play at 60 frames a second: further than any run, near enough to end.
constexpr long long kLastFrame = 100'000'000;

// One line of `in` into `text`, without its newline; false at the end of the input. A line longer
// than `longest` is cut there (and `tooLong` set) instead of being read on into memory.
bool readLine(std::istream& in, std::string& text, std::size_t longest, bool& tooLong) {
    text.clear();
    std::streambuf* buf = in.rdbuf();
    // Reads the stream buffer directly, so the end shows in the returned value and not in the
    // stream's flags. After a cut the rest of the line is still unread, and the caller has to stop
    // there, as Load does.
    for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
        if (c == '\n') return true;
        if (text.size() >= longest) {
            tooLong = true;
            return true;
        }
        text.push_back(char(c));
    }
    // A last line without a newline still counts, while input that ends in a newline gives no
    // extra empty line.
    return !text.empty();
}

// Shared by recording and replaying. Recording is on while `out` is a descriptor; `events`, `next`
// and `end` serve a replay.
struct State {
    // The step being run or, between steps, the one to run next; so it also equals the number of
    // steps completed.
    long frame = 0;
    bool inStep = false;
    int out = -1;  // the record being written
    bool replaying = false;
    ReplayStart start;
    std::vector<ReplayEvent> events;
    std::size_t next = 0;
    // The first frame that is not run: with 42 here, the replay runs frames 0 to 41.
    long end = 0;
    std::optional<std::string> endSave;  // a replay's: the save its recorded run ended with
    bool background = false;
    // What hosts took between steps, written once the step that takes it begins: a run that
    // quits first (a key's release after "Quit game", the focus lost as the window closes)
    // never took it, and its end line must not come before it.
    std::vector<std::string> pending;
};

State& state() {
    static State s;
    return s;
}

// Input a host takes between steps belongs to the next step; input queued during a step, to the one after.
long nextFrame() { return state().inStep ? state().frame + 1 : state().frame; }

// Does nothing when no record is open, so callers need not check. A write may take only part of
// the text, hence the loop; one interrupted by a signal is tried again.
void writeLine(const std::string& line) {
    State& s = state();
    if (s.out < 0) return;
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(s.out, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk ends the record short; the run goes on
        done += std::size_t(n);
    }
}

const std::pair<int, const char*> kKeyNames[] = {
    {keys::Escape, "escape"}, {keys::Return, "return"}, {keys::Backspace, "backspace"}, {keys::Tab, "tab"},
    {keys::Space, "space"},   {keys::F11, "f11"},       {keys::Left, "left"},           {keys::Right, "right"},
    {keys::Up, "up"},         {keys::Down, "down"},         {keys::Shift, "shift"},
};

// Keys in the table get their name, other printable ASCII its own character, and the rest stay
// numbers. keyCode accepts all three forms.
json keyName(int key) {
    for (const auto& [code, name] : kKeyNames)
        if (code == key) return name;
    if (key > ' ' && key < 127) return std::string(1, char(key));
    return key;
}

// Load catches this and puts the file and line number in front; a direct caller of ParseLine gets
// the exception itself.
[[noreturn]] void bad(const std::string& why) { throw std::runtime_error(why); }

int keyCode(const json& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (!v.is_string()) bad("\"key\" is not a key name or code");
    const std::string n = v.get<std::string>();
    for (const auto& [code, name] : kKeyNames)
        if (n == name) return code;
    // Letters are lowered, so a hand-written "P" gives 'p', the code TakeKey compares with.
    if (n.size() == 1 && n[0] > ' ' && n[0] < 127) return std::tolower(static_cast<unsigned char>(n[0]));
    bad("unknown key \"" + n + "\"");
}

// T picks the type check: bool, string, or otherwise a number of any sort, so a whole number is
// accepted where a double is wanted.
template <class T>
T field(const json& line, const char* name, const char* what) {
    auto it = line.find(name);
    if (it == line.end()) bad(std::string("\"") + name + "\" is missing");
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) bad(std::string("\"") + name + "\" is not " + what);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) bad(std::string("\"") + name + "\" is not " + what);
    } else {
        if (!it->is_number()) bad(std::string("\"") + name + "\" is not " + what);
    }
    return it->get<T>();
}

// Only a missing field gives the fallback; one of the wrong type is still an error.
bool flag(const json& line, const char* name, bool fallback) {
    auto it = line.find(name);
    if (it == line.end()) return fallback;
    if (!it->is_boolean()) bad(std::string("\"") + name + "\" is not true or false");
    return it->get<bool>();
}

// View coordinates in the file have their origin at the top left, as on a screenshot; the scene's
// at the lower left. Worked in doubles, both ways are exact, so a recorded position comes back bit
// for bit.
double fileY(float sceneY) { return double(kViewHeight) - double(sceneY); }
// With a view 720 high, a scene y of 100.25 is written as 619.75 and read back as 100.25.
float sceneY(double fileY) { return float(double(kViewHeight) - fileY); }

// Version, seed and save are required. Scene, ads and settings may be left out, and ads then count
// as on.
ReplayStart parseStart(const json& j) {
    if (!j.is_object() || !j.contains(kFormatKey)) bad(std::string("the first line is not a replay's start line (it has no \"") + kFormatKey + "\")");
    if (!j[kFormatKey].is_number_integer() || j[kFormatKey].get<long long>() != kFormat)
        bad(std::string("\"") + kFormatKey + "\" is not 1, the only format this game reads");
    ReplayStart st;
    st.version = field<std::string>(j, "version", "the game's version");
    auto seed = j.find("seed");
    // The parser stores whole numbers from 0 up as unsigned, so this refuses -1 and 1.0 yet keeps
    // the full 64-bit range.
    if (seed == j.end() || !seed->is_number_unsigned()) bad("\"seed\" is missing or not a whole number of at least 0");
    st.seed = seed->get<std::uint64_t>();
    auto save = j.find("save");
    // A new game has to say null outright, so a forgotten checksum is not taken for one.
    if (save == j.end()) bad("\"save\" is missing (the start save's checksum, or null for a new game)");
    if (save->is_string()) st.save = save->get<std::string>();
    else if (!save->is_null()) bad("\"save\" is not a checksum or null");
    if (j.contains("scene")) {
        st.scene = field<std::string>(j, "scene", "title or game");
        if (st.scene != "title" && st.scene != "game") bad("\"scene\" is not title or game");
    }
    st.ads = flag(j, "ads", true);
    if (j.contains("settings")) {
        if (!j["settings"].is_object()) bad("\"settings\" is not an object");
        st.settings = nlohmann::json(j["settings"]);
    }
    return st;
}

}  // namespace

// The reverse of ParseLine for a single event. Floats are widened to double before printing, so
// reading them back and narrowing restores the same float.
std::string InputLog::Line(const ReplayEvent& e) {
    json j;
    j["frame"] = e.frame;
    switch (e.kind) {
        case ReplayEvent::Kind::Pointer: {
            const PointerInput& p = e.pointer;
            j["event"] = p.kind == PointerInput::Kind::Down ? "down" : p.kind == PointerInput::Kind::Up ? "up" : "move";
            j["x"] = double(p.position.x);
            j["y"] = fileY(p.position.y);
            // Pointer 0 and a scene pointer are the plain case and are left out; ParseLine reads a
            // missing "advert" as false.
            if (p.id != 0) j["pointer"] = p.id;
            if (e.toAdvert) j["advert"] = true;
            break;
        }
        case ReplayEvent::Kind::Key:
            j["event"] = "key";
            j["key"] = keyName(e.key);
            // Always written, because ParseLine turns a key line without "down" into a press and a
            // release.
            j["down"] = e.down;
            break;
        case ReplayEvent::Kind::Focus:
            j["event"] = "focus";
            j["focused"] = e.focused;
            break;
        case ReplayEvent::Kind::Button:
            j["event"] = "button";
            j["button"] = pad::ButtonName(e.control);
            j["down"] = e.down;
            break;
        case ReplayEvent::Kind::Axis:
            j["event"] = "axis";
            j["axis"] = pad::AxisName(e.control);
            j["value"] = double(e.value);
            break;
    }
    return j.dump();
}

// One line gives no event ("end"), one, or two ("tap", and a key or button without "down").
// Anything malformed throws.
std::vector<ReplayEvent> InputLog::ParseLine(const nlohmann::json& line) {
    if (!line.is_object()) bad("not a JSON object");
    auto frame = line.find("frame");
    // A number of 2^63 or more turns negative in the conversion, so it is refused here too.
    if (frame == line.end() || !frame->is_number_integer() || frame->get<long long>() < 0)
        bad("\"frame\" is missing or not a whole number of at least 0");
    // The bound also keeps Load's "last frame + 1" far from overflowing.
    if (frame->get<long long>() > kLastFrame)
        bad("\"frame\" " + frame->dump() + " is past frame " + std::to_string(kLastFrame) + " (19 days of play), the last a replay may reach");
    ReplayEvent e;
    e.frame = long(frame->get<long long>());
    const std::string ev = field<std::string>(line, "event", "an event name");
    std::vector<ReplayEvent> out;
    if (ev == "down" || ev == "up" || ev == "move" || ev == "tap") {
        const double x = field<double>(line, "x", "a number"), y = field<double>(line, "y", "a number");
        // The edges belong to the view. Putting the test as "not inside" also refuses a NaN, which
        // compares false with everything.
        if (!(x >= 0 && x <= double(kViewWidth)) || !(y >= 0 && y <= double(kViewHeight)))
            bad("the point " + nlohmann::json(x).dump() + ", " + nlohmann::json(y).dump() + " is outside the 1280x720 view");
        e.kind = ReplayEvent::Kind::Pointer;
        e.pointer.position = {float(x), sceneY(y)};
        if (line.contains("pointer")) {
            const auto& id = line["pointer"];
            if (!id.is_number_integer() || id.get<long long>() < 0 || id.get<long long>() > 1000) bad("\"pointer\" is not a pointer number from 0");
            e.pointer.id = id.get<int>();
        }
        e.toAdvert = flag(line, "advert", false);
        // A tap starts out as a Down; its Up is added below with the same frame, place and
        // pointer.
        e.pointer.kind = ev == "up" ? PointerInput::Kind::Up : ev == "move" ? PointerInput::Kind::Move : PointerInput::Kind::Down;
        out.push_back(e);
        if (ev == "tap") {
            e.pointer.kind = PointerInput::Kind::Up;
            out.push_back(e);
        }
    } else if (ev == "key") {
        e.kind = ReplayEvent::Kind::Key;
        if (!line.contains("key")) bad("\"key\" is missing");
        e.key = keyCode(line["key"]);
        if (line.contains("down")) {
            e.down = flag(line, "down", true);
            out.push_back(e);
        } else {  // a press and its release
            // The press takes `down` as ReplayEvent sets it at the start, so that default has to
            // stay true.
            out.push_back(e);
            e.down = false;
            out.push_back(e);
        }
    } else if (ev == "focus") {
        e.kind = ReplayEvent::Kind::Focus;
        e.focused = field<bool>(line, "focused", "true or false");
        out.push_back(e);
    } else if (ev == "button") {
        e.kind = ReplayEvent::Kind::Button;
        e.control = pad::ButtonCode(field<std::string>(line, "button", "a controller button's name"));
        // field() has already established that this is a string, so reading it again for the
        // message cannot throw.
        if (e.control < 0) bad("unknown button \"" + line["button"].get<std::string>() + "\"");
        if (line.contains("down")) {
            e.down = flag(line, "down", true);
            out.push_back(e);
        } else {  // a press and its release
            out.push_back(e);
            e.down = false;
            out.push_back(e);
        }
    } else if (ev == "axis") {
        e.kind = ReplayEvent::Kind::Axis;
        e.control = pad::AxisCode(field<std::string>(line, "axis", "a controller axis's name"));
        if (e.control < 0) bad("unknown axis \"" + line["axis"].get<std::string>() + "\"");
        const double v = field<double>(line, "value", "a number");
        // The one range serves all axes, so a trigger below 0 is accepted here as well.
        if (!(v >= -1 && v <= 1)) bad("\"value\" is not from -1 to 1");
        e.value = float(v);
        out.push_back(e);
    } else if (ev != "end") {
        // "end" passes through with no events; Load reads its frame and save itself.
        bad("unknown event \"" + ev + "\" (down, up, move, tap, key, button, axis, focus or end)");
    }
    return out;
}

// Closes any earlier record or replay first, even if the new file then cannot be opened. `error`
// may be null and is left alone on success.
bool InputLog::Record(const std::filesystem::path& file, const ReplayStart& start, std::string* error) {
    Close();
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot record to " + file.string() + ": " + why;
        return false;
    };
    // Only a regular file is written over: never what a link names, a directory or a device.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    // The file is opened without truncating, so its contents survive until it has proved to be a
    // regular file. O_NONBLOCK keeps the open from hanging on a pipe that nobody reads.
    if (fd < 0) return fail(errno == ELOOP ? "it is a symbolic link (give the file's own path)" : errno == EISDIR ? "it is a directory" : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("it is not a regular file");
    }
    if (::ftruncate(fd, 0) != 0) {
        // Kept before close, which may change errno.
        const int e = errno;
        ::close(fd);
        return fail(std::strerror(e));
    }
    State& s = state();
    // From here on Recording() is true and writeLine has somewhere to write, so this must come
    // before the start line.
    s.out = fd;
    s.start = start;
    json head;
    head[kFormatKey] = kFormat;
    head["version"] = start.version;
    head["seed"] = start.seed;
    // Null is written out, since parseStart refuses a start line without "save".
    head["save"] = start.save ? json(*start.save) : json(nullptr);
    head["scene"] = start.scene;
    head["ads"] = start.ads;
    head["settings"] = start.settings;
    writeLine(head.dump());
    // Scene pointer input is recorded at dispatch, stamped with the current frame and written at
    // once; it does not pass through hostTook or `pending`.
    EventSystem::onDispatch = [](const PointerInput& in) {
        ReplayEvent e;
        e.frame = state().frame;
        e.pointer = in;
        writeLine(Line(e));
    };
    return true;
}

// Everything is read into locals and moved into the state only after the last check, so a bad file
// leaves no replay half loaded. The earlier run is closed either way.
bool InputLog::Load(const std::filesystem::path& file, std::string* error) {
    Close();
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "replay " + file.string() + (lineNo ? ":" + std::to_string(lineNo) : "") + ": " + why;
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail(std::filesystem::exists(file, ec) ? "it is not a regular file" : "no such file");
    std::ifstream in(file);
    if (!in) return fail(std::strerror(errno));
    ReplayStart start;
    std::vector<ReplayEvent> events;
    long end = -1;
    std::optional<std::string> endSave;
    bool haveStart = false;
    bool tooLong = false;
    for (std::string text; readLine(in, text, kLongestLine, tooLong);) {
        ++lineNo;
        // This must end the load: the rest of the cut line would otherwise be read as a line of
        // its own.
        if (tooLong) return fail("the line is far longer than any replay's");
        // Blank lines and lines starting with # are for people writing replays by hand.
        const std::size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') continue;
        const json j = json::parse(text, nullptr, false);
        if (j.is_discarded()) return fail("not a line of JSON");
        try {
            // The first line that is neither blank nor a comment has to be the start line.
            if (!haveStart) {
                start = parseStart(j);
                haveStart = true;
                continue;
            }
            // `end` is -1 until an end line has been read, so this refuses a second end line as
            // well.
            if (end >= 0) return fail("input after the end line");
            for (ReplayEvent& e : ParseLine(j)) events.push_back(e);
            if (j.value("event", "") == "end") {
                // ParseLine has just checked that "frame" is a whole number in range, so it can be
                // read without another test.
                end = long(j["frame"].get<long long>());
                if (j.contains("save") && j["save"].is_string()) endSave = j["save"].get<std::string>();
            }
        } catch (const std::exception& e) {
            return fail(e.what());
        }
    }
    // The remaining errors concern the whole file, and 0 leaves the line number out of the
    // message.
    lineNo = 0;
    if (!haveStart) return fail("it is empty");
    // Hand-written lines may come in any order; within a frame they keep theirs.
    std::stable_sort(events.begin(), events.end(), [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
    // One past the last input, so that its own step still runs: input at frame 41 needs an end of
    // at least 42, and an end line at 41 is refused.
    const long last = events.empty() ? 0 : events.back().frame + 1;
    if (end >= 0 && end < last) {
        return fail("the end line's frame " + std::to_string(end) + " comes before input at frame " + std::to_string(last - 1));
    }
    State& s = state();
    s.start = std::move(start);
    s.events = std::move(events);
    s.next = 0;
    // Without an end line the replay stops right after the step of its last input; with no input
    // either, it is finished before the first step.
    s.end = end >= 0 ? end : last;
    s.endSave = std::move(endSave);
    s.replaying = true;
    return true;
}

bool InputLog::Recording() { return state().out >= 0; }
bool InputLog::Replaying() { return state().replaying; }
const ReplayStart& InputLog::Start() { return state().start; }
// Meant to be asked before BeginFrame, as HeadlessHost does, so that the end frame itself is not
// run.
bool InputLog::Finished() { return state().replaying && state().frame >= state().end; }
long InputLog::Frame() { return state().frame; }

const std::optional<std::string>& InputLog::RecordedEndSave() { return state().endSave; }

// Also resets the state for the next run, with or without a record open. `start` is kept, so
// Start() still answers for the run just closed.
void InputLog::Close(const std::optional<std::string>& endSave) {
    State& s = state();
    if (s.out >= 0) {
        // Between steps `frame` is the count of completed steps, which is what Load expects as the
        // end: after frames 0 to 41 it is 42.
        json end{{"frame", s.frame}, {"event", "end"}};
        if (endSave) end["save"] = *endSave;
        writeLine(end.dump());
        ::fsync(s.out);
        ::close(s.out);
        s.out = -1;
        EventSystem::onDispatch = nullptr;
    }
    // Input that no step took is dropped here, not written.
    s.pending.clear();
    s.replaying = false;
    s.endSave.reset();
    s.events.clear();
    s.next = 0;
    s.frame = 0;
    s.background = false;
}

// Has to come before the host looks at Application::paused, since a replayed key, button or loss
// of focus may change it for this very step.
void InputLog::BeginFrame(Scene& scene) {
    State& s = state();
    s.inStep = true;
    // These lines were stamped with this frame when the host took them, so they go out before
    // anything the step itself records.
    for (const std::string& line : s.pending) writeLine(line);
    s.pending.clear();
    // The events are sorted by frame, so the first later one ends the loop.
    while (s.replaying && s.next < s.events.size() && s.events[s.next].frame <= s.frame) {
        // Copied, with `next` already moved on, so the event would outlast `events` being cleared
        // while it is handled.
        const ReplayEvent e = s.events[s.next++];
        switch (e.kind) {
            case ReplayEvent::Kind::Pointer:
                // Scene pointers are queued for the scene to dispatch. An advert's go straight to
                // the advertising service and are dropped if there is none.
                if (!e.toAdvert) scene.QueuePointerEvent(e.pointer);
                else if (AdvertisingService* ads = Advertising::Current()) ads->Pointer(e.pointer);
                break;
            // Replayed through the same function that decides on pausing, with repeat false
            // because records hold no repeats.
            case ReplayEvent::Kind::Key: TakeKey(e.key, e.down, false); break;
            case ReplayEvent::Kind::Focus: TakeFocus(scene, e.focused); break;
            case ReplayEvent::Kind::Button: TakePadButton(e.control, e.down); break;
            case ReplayEvent::Kind::Axis: TakePadAxis(e.control, e.value); break;
        }
    }
}

// Clearing `inStep` and raising `frame` belong together: after step 7 begins, nextFrame() says 8,
// and it still says 8 once the step has ended.
void InputLog::EndFrame() {
    State& s = state();
    s.inStep = false;
    ++s.frame;
}

namespace {
// An input the host took between two steps is written when the next step begins (and dropped if
// the run ends first), so a record never names a frame that did not run.
void hostTook(ReplayEvent e) {
    if (!InputLog::Recording()) return;
    State& s = state();
    e.frame = nextFrame();
    // A key taken during step 7 is written at once as frame 8, and may stand ahead of pointer
    // input from step 7; Load's sort restores the order.
    if (s.inStep) writeLine(InputLog::Line(e));
    else s.pending.push_back(InputLog::Line(e));
}
}  // namespace

// `kind` is left at its default, which has to be Pointer for Line to write the position.
void InputLog::AdvertPointer(const PointerInput& in) {
    ReplayEvent e;
    e.pointer = in;
    e.toAdvert = true;
    hostTook(e);
}

// Writes the record only; acting on the key is TakeKey's part.
void InputLog::Key(int key, bool down) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Key;
    e.key = key;
    e.down = down;
    hostTook(e);
}

void InputLog::Focus(bool focused) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Focus;
    e.focused = focused;
    hostTook(e);
}

void InputLog::PadButton(int button, bool down) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Button;
    e.control = button;
    e.down = down;
    hostTook(e);
}

void InputLog::PadAxis(int axis, float value) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Axis;
    e.control = axis;
    e.value = value;
    hostTook(e);
}

namespace {
// False while the mapping has not set the callback, so Escape then pauses.
bool panelOpen() { return Controls::panelOpen && Controls::panelOpen(); }
void togglePause() {
    if (Application::pausable) Application::paused = !Application::paused;
}
}  // namespace

// The panel is asked about before the event is queued, while it is still open. With a panel open,
// Escape is only passed on for the mapping to close it; otherwise it toggles the pause and is
// queued as well.
void TakeKey(int key, bool down, bool repeat) {
    // Held-key repeats are dropped entirely, or a held 'p' would flip the pause over and over.
    if (repeat) return;
    // Pausing is decided here, before the frame, as it always was: a replay pauses on the same frame.
    const bool backOut = key == keys::Escape && panelOpen();
    if (down && (key == 'p' || (key == keys::Escape && !backOut))) togglePause();
    Controls::Push({ControlEvent::Kind::Key, key, down, 0});
}

void TakePadButton(int button, bool down) {
    if (button < 0 || button >= pad::ButtonCount) return;
    // Start toggles the pause whether or not a panel is open, unlike Escape.
    if (down && button == pad::Start) togglePause();
    // B backs out of a panel, and out of the pause menu.
    if (down && button == pad::B && !panelOpen() && Application::paused) togglePause();
    Controls::Push({ControlEvent::Kind::Button, button, down, 0});
}

void TakePadAxis(int axis, float value) {
    if (axis < 0 || axis >= pad::AxisCount) return;
    // Out-of-range values are brought to the nearest limit, so 1.2 arrives as 1. `down` has no
    // meaning for an axis.
    Controls::Push({ControlEvent::Kind::Axis, axis, true, std::clamp(value, -1.0f, 1.0f)});
}

bool TakeFocus(Scene& scene, bool focused) {
    State& s = state();
    // The flags are opposites, so equal values mean a change: in the background (true) and now
    // focused (true). A repeated report does not reach the scene again.
    const bool changed = s.background == focused;
    if (changed) {
        s.background = !focused;
        scene.ApplicationPause(!focused);
    }
    // A game left in the background waits for the player to resume it.
    if (!focused && Application::pausable) Application::paused = true;
    // Regaining focus leaves Application::paused as it is; resuming takes a key or button.
    return changed;
}

bool InBackground() { return state().background; }

}  // namespace gg

/*
 * Keeps one process-wide queue of input events, which Push fills and Take hands over whole, and
 * translates pad codes to names and back. The name tables are indexed by the enum values, so their
 * order has to match pad::Button and pad::Axis.
 */
#include "platform/engine/Controls.h"

#include <iterator>

namespace gg {

namespace {
const char* const kButtons[] = {"a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
                                "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};
const char* const kAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
// Compares lengths only: two names swapped within a table would still compile.
static_assert(std::size(kButtons) == pad::ButtonCount && std::size(kAxes) == pad::AxisCount);

// A scene that never takes its input (the title) must not let it pile up.
constexpr std::size_t kMostQueued = 512;

std::vector<ControlEvent>& queue() {
    static std::vector<ControlEvent> q;
    return q;
}
}  // namespace

namespace pad {
const char* ButtonName(int b) { return b >= 0 && b < ButtonCount ? kButtons[b] : nullptr; }
const char* AxisName(int a) { return a >= 0 && a < AxisCount ? kAxes[a] : nullptr; }
int ButtonCode(const std::string& name) {
    for (int i = 0; i < ButtonCount; ++i)
        if (name == kButtons[i]) return i;
    return -1;
}
int AxisCode(const std::string& name) {
    for (int i = 0; i < AxisCount; ++i)
        if (name == kAxes[i]) return i;
    return -1;
}
}  // namespace pad

void Controls::Push(const ControlEvent& e) {
    auto& q = queue();
    // When full, the oldest event goes: the 513th push drops the first.
    if (q.size() >= kMostQueued) q.erase(q.begin());
    q.push_back(e);
}

std::vector<ControlEvent> Controls::Take() {
    std::vector<ControlEvent> out;
    // The swap leaves the queue empty for the next Push.
    out.swap(queue());
    return out;
}

void Controls::Clear() { queue().clear(); }

}  // namespace gg

/*
 * Works out each frame what reinforcing the selected item would change, and puts the answer into
 * one line of text and the confirm button. ReinforceGain supplies both the values to describe and
 * the verdict that picks text, colour and button state together.
 */
#include "aids/ReinforcePreview.h"

#include <string>

#include "items/ReinforceGain.h"
#include "items/SelectedItem.h"

using namespace gg;

namespace {

const Color kGrows{0.15f, 0.55f, 0.2f, 1};
const Color kRefused{0.7f, 0.2f, 0.15f, 1};

std::string describe(const ReinforceGain& g) {
    std::string out;
    // Two values at most keep the line on one row (an aura may grow in three).
    for (size_t i = 0; i < g.values.size() && i < 2; ++i) {
        const auto& v = g.values[i];
        out += (i ? ", " : "") + std::string(v.name) + " " + ItemText::General(v.now) + " \xE2\x86\x92 " + ItemText::General(v.next);
    }
    return out;
}

}  // namespace

void ReinforcePreview::LateUpdate() {
    // The leading :: is needed because the member of the same name hides the class.
    auto* sel = SelectedItem ? SelectedItem->GetComponent<::SelectedItem>() : nullptr;
    if (!sel || !Line) return;
    ReinforceGain g;
    if (ForCore && sel->selectedCore) g = ReinforceGain::Of(*sel->selectedCore);
    else if (!ForCore && sel->selectedEQ) g = ReinforceGain::Of(*sel->selectedEQ);
    else return;
    const bool ok = g.worthIt();
    Line->text = ok ? describe(g) : kNothingGrows;
    Line->color = ok ? kGrows : kRefused;
    if (Confirm) Confirm->interactable = ok;
}

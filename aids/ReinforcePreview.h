#pragma once
// On each reinforcement panel: one line under the levels says what the next level changes
// ("Physical 4 -> 5.25"). An item on which nothing would grow, or whose attempt would cost
// nothing, cannot be reinforced: the confirm control is disabled and the line says why.
#include "platform/core/Graphics.h"

class ReinforcePreview : public gg::BehaviourOf<ReinforcePreview> {
public:
    static constexpr const char* kNothingGrows = "Reinforcing it would change nothing.";

    bool ForCore = false;                  // the core panel, else the equipment panel
    gg::Ref<gg::GameObject> SelectedItem;  // "SelectedItem"
    gg::Ref<gg::Text> Line;
    gg::Ref<gg::Button> Confirm;

    void LateUpdate() override;
};

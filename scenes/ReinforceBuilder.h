#pragma once
#include "platform/core/Scene.h"

// The two reinforcement panels ("ReinforceUI" for equipment, "ReinforceCoreUI" for cores) on a
// canvas of their own above the details panels, opened by the details panels' reinforce
// controls and filled by "SelectedItem". Needs the items, the details panels and the roster.
void BuildReinforcement(gg::Scene& scene);

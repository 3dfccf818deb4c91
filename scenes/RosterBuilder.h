#pragma once
#include "platform/core/Scene.h"

// The slimes: the slime template and the two starter slimes under "SlimeParent" in the home
// field, the field they wander in, the aura effects ("AuraGBHolder"), the castle place list
// ("CasUICOPY") with the 25 place markers on the castle "GateWayMain", the placement panel
// "SlimeCascleUI", the slime menu, the delete confirmation and the panel controller.
// Runs after the presentation and battle-field builders, before Finish().
void BuildRoster(gg::Scene& scene);

// Layers: slimes touch only the ground of their field.
inline constexpr int kSlimeLayer = 8;
inline constexpr int kSlimeFieldLayer = 9;

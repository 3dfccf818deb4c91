#pragma once
#include "platform/core/Scene.h"

// Boss raids (assets/raids.json): the boss list "BossMonsterDB" with the bosses' heights and
// minion gates given to the stage flow, the raid panel with its entries ("ContentRaid"), the
// confirmation pop-up, the countdown text and the button that opens the panel. Runs after the
// battle field, the shooting and the crafting builders.
void BuildRaids(gg::Scene& scene);

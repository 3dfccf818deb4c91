#pragma once
#include "platform/core/Scene.h"

// What helps a player through the game without changing its rules: first-time hints, the aim
// arc and charge cues, the results card, the pause menu, the battle speed and the clock's words.
// Built after everything it points at.
void BuildPlayerAids(gg::Scene& s);
// Keys and controllers, and the frame that shows which control has the focus, over every panel;
// without a launch control (the title) only the buttons.
class LunchingAttack;
class KeyControls;
KeyControls* BuildKeyControls(gg::Scene& s, LunchingAttack* lunch);

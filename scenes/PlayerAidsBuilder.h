#pragma once
#include "platform/core/Scene.h"

// What helps a player through the game without changing its rules: first-time hints, the aim
// arc and charge cues, the results card, the pause menu, the battle speed and the clock's words.
// Built after everything it points at.
void BuildPlayerAids(gg::Scene& s);

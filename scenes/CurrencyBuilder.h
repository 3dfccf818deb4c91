#pragma once
#include "platform/core/Scene.h"

// Money and diamonds: the limits keeper "maxValueController", the money display with its icon
// "CoinICon2" and the diamond count beside it (top right of every view, on "Canvas"). Needs the
// presentation's "Canvas".
// Builds nothing when the displays are already there.
void BuildCurrency(gg::Scene& scene);

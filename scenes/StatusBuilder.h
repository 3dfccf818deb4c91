#pragma once
#include "platform/core/Scene.h"

// The slime status panel "SlimeStatusUI" on "Canvas", sliding in on the right for the selected
// slime, with its level-up button. Needs the roster ("SC", "SlimeInterfaces") and the message
// template; the item buttons open the worn items in the details panels.
void BuildSlimeStatus(gg::Scene& scene);

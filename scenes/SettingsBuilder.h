#pragma once
#include "platform/core/Scene.h"

// The settings and statistics panels, the gear that opens them on the home views, the pause
// menu's way to them, the left-handed layout of the battle controls and the lifetime counts.
// Built after the pause menu and the battle controls.
void BuildSettings(gg::Scene& s);
// The title scene only keeps the window and the mixer in step with the settings.
void BuildSettingsKeeper(gg::Scene& s);

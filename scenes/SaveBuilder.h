#pragma once
#include "platform/core/Scene.h"

// The save file's behaviour "SaveSystem" (SaveButtonForExample), linked to the inventories, the
// catalogues, the slime parent, the castle place list, the skills and the castle, with an
// initial save tree whose lists hold an entry for every slot, slime, skill and castle level.
// Runs last, after every other builder: it finds all of those by name.
void BuildSave(gg::Scene& scene);

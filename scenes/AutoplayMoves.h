#pragma once
// The autoplayer's moves between and during battles.
#include "platform/core/Scene.h"

class Autoplayer;

namespace auto_moves {

// Puts every slime that is not on the castle onto a free place, through the slime menu and the
// placement panel, then closes the selection.
gg::Sequence PrepareForBattle(Autoplayer& self);
// One step of fighting: aim and fire when slimes are charged, use skills, collect drops.
gg::Sequence FightStep(Autoplayer& self);
// While the result banner shows: collect what is left on the field.
gg::Sequence AfterBattleStep(Autoplayer& self);

}  // namespace auto_moves

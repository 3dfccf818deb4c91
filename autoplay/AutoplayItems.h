#pragma once
// The autoplayer's item moves between battles, through taps and drags on the inventory screen:
// sell the materials it has no use for, sell the weakest equipment when the inventory fills, and
// put the best weapon it holds on every slime it can reach.
#include "platform/core/Scene.h"

class Autoplayer;

namespace auto_moves {

gg::Sequence ManageItems(Autoplayer& self);
// Items held: the filled slots of the three inventories.
int ItemsHeld(gg::Scene& s);

}  // namespace auto_moves

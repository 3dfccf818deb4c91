#pragma once
// The autoplayer's moves between and during battles.
#include "platform/core/Scene.h"

class Autoplayer;

namespace auto_moves {

// Waits n frames.
gg::Sequence frames(int n);
// Taps an object once it can be reached, for at most `patience` seconds; `done` tells.
gg::Sequence tapWhenReachable(gg::Scene& s, gg::Ref<gg::GameObject> target, double patience, bool& done);

// Puts every slime that is not on the castle (but the one kept at work) onto a free place, through the slime menu and the
// placement panel, then closes the selection.
gg::Sequence PrepareForBattle(Autoplayer& self);
// One step of fighting: aim and fire when slimes are charged, use skills, collect drops. It
// begins no aim that would still be held at game time `until`.
gg::Sequence FightStep(Autoplayer& self, double until = 1e300);
// Before a battle, while the first-steps hints show: taps what each hint's arrow points at, a
// reaction's time after it shows, until no hint shows; `started` tells whether that started
// the battle.
gg::Sequence FollowHints(Autoplayer& self, bool& started);
// While the result banner shows: collect what is left on the field.
gg::Sequence AfterBattleStep(Autoplayer& self);
// Between battles: turns every core it holds into a slime in the creator, while it holds a
// material and has fewer than 30 slimes, and comes back home once they have arrived there.
gg::Sequence CreateSlimes(gg::Scene& s);

// Shared by the moves: wait n frames; tap an object once it can be reached (done tells).
gg::Sequence Frames(int n);
gg::Sequence TapWhenReachable(gg::Scene& s, gg::Ref<gg::GameObject> target, double patience, bool& done);

}  // namespace auto_moves

#pragma once
// The autoplayer between battles spends its money on growth, cheapest purchase first: levels of
// its slimes (status panel), levels of the skills that act in battle (skill list), and
// reinforcements of worn weapons while they cannot fail (below level 5). All by taps.
#include <string>

#include "platform/core/Scene.h"

class Autoplayer;

namespace auto_moves {

// At most `most` purchases; skill levels only when `skills`, nothing but slime levels when
// `onlyLevels`.
inline constexpr int kMostPurchases = 400;
gg::Sequence BuyGrowth(Autoplayer& self, int most, bool skills, bool onlyLevels = false);
// What it bought since last asked, for the battle's line ("" when nothing).
std::string TakeGrowthNotes();

}  // namespace auto_moves

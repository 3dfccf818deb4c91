#pragma once
// The autoplayer between battles: it watches a rewarded advert when one is ready and spends its
// diamonds in the shop where that helps, saying what it did.
#include <string>

#include "platform/core/Scene.h"

class Autoplayer;

namespace auto_moves {

// Spends diamonds only when `shops`.
gg::Sequence WatchAdvertAndShop(Autoplayer& self, bool shops);
// Walks the camera to a view through the arrows between views.
gg::Sequence GoToView(gg::Scene& s, int view);
// What it watched and bought since last asked, for the battle's line ("" when nothing).
std::string TakeShopNotes();

}  // namespace auto_moves

#pragma once
// The economy's interface: the advert button with its confirmation pop-up (and the object
// "Adverts" that checks the advertising service), on the presentation's "Canvas".
//
//   "Canvas" -> "HomeCorner" -> "ButtonAdvert"   (shown at home while a video is ready)
//   "Canvas" -> "AdvertConfirm" -> "ButtonWatch" (ShowAD), "ButtonNotNow"
//   "Canvas" -> "HomeCorner" -> "ButtonShop"
#include "platform/core/Scene.h"

void BuildAdverts(gg::Scene& scene);

// The diamond shop: "Canvas" -> "ShopUI" (PurchaseController, ShopTransferUI) with its cards
// under child 2 -> 0 -> 0, and "ButtonShop" in the home corner. Needs the item catalogues and
// inventories, and the home corner of BuildAdverts.
void BuildShop(gg::Scene& scene);

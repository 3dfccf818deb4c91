#pragma once
// The economy's interface: the advert button with its confirmation pop-up (and the object
// "Adverts" that checks the advertising service), on the presentation's "Canvas".
//
//   "Canvas" -> "HomeCorner" -> "ButtonAdvert"   (shown at home while a video is ready)
//   "Canvas" -> "AdvertConfirm" -> "ButtonWatch" (ShowAD), "ButtonNotNow"
#include "platform/core/Scene.h"

void BuildAdverts(gg::Scene& scene);

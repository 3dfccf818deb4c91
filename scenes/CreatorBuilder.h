#pragma once
// The slime creator in its room (view 3) and its panel.
//
//   "Creator" (ScripCreate, ButtonSwitSC, tap area) -> "Base", "CoreWindow", "MaterialWindow",
//       "Parts" -> 0 "UpperHalf", 1 "LowerHalf", 2 "Liquid1", 3 "Liquid2", 4 "MixingBall" (eggs after them),
//       "Rev" (the lever), "EggWaypoint1", "EggWaypoint2", "SlimeOutlet", "CreationBar", "Floor"
//   "CoreInventory_Creator", "MaterialInventory_Creator": the one-entry slots
//   "Canvas" -> "SlimeCreatorUI": the panel, with "CoreSlot", "MaterialSlot", "ButtonCreate", "ButtonCloseCreator"
//   "Canvas" -> "UIS" -> "ButtonCreatorToggle": shown in the creator's room
//   templates: "NewSlimeS" ... "NewSlimeD" (new slimes by core rank), "Egg"
// Runs after the items and roster builders, before the save builder.
#include "platform/core/Scene.h"

void BuildCreator(gg::Scene& scene);

// The camera view the creator stands in.
inline constexpr int kCreatorView = 3;

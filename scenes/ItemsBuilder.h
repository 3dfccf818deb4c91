#pragma once
// The items: the player's three inventories, the three item catalogues under "Database", the
// pool of dropped items and the inventory button.
//
//   "CoreInventory", "MaterialInventory" (with its display refresh), "EquipmentInventory"
//   "Database" -> 0 "DatabaseMT", 1 "DatabaseEQ", 2 "DatabaseCore"   (index i holds identifier i)
//   "DropItemParent" -> kDropItemPoolSize inactive drop item objects (layout in items/PickUp.h)
//   "Canvas" -> "ButtonInventory" -> "Icon", and the inventory screen (scenes/InventoryBuilder.h)
#include <vector>

#include "platform/core/Scene.h"
#include "records/Records.h"
#include "records/SaveMending.h"
#include "scenes/Content.h"

inline constexpr int kCoreSlots = 30;
inline constexpr int kMaterialSlots = 40;
inline constexpr int kEquipmentSlots = 40;
inline constexpr int kDropItemPoolSize = 24;
// Layer of the drop item objects: the loot layer, which lands on the battle ground only.
inline constexpr int kDropItemLayer = 11;

// Needs "Canvas" (the presentation builder's). Throws ContentError for bad content files.
// Builds the inventory screen too (scenes/InventoryBuilder.h).
void BuildItems(gg::Scene& scene);

// The catalogues from content (assets/materials.json, equipment.json, cores.json): the record
// with identifier i at index i, empty records in between, current values derived at level 0.
// Problems are noted in the file; the caller's Finish() reports them.
std::vector<MaterialRef> LoadMaterialCatalogue(ContentFile& file);
std::vector<EquipmentRef> LoadEquipmentCatalogue(ContentFile& file);
std::vector<CoreRef> LoadCoreCatalogue(ContentFile& file);
// The identifiers the three catalogues hold, for checking a save without the scene (--import-save).
// Throws ContentError for bad content files.
SaveBounds CatalogueBounds();

// Materials that change a core when a slime is made from them; the catalogue must hold them all.
inline constexpr int kCreatorBonusMaterials[] = {11, 23, 24, 25, 27, 29, 31, 32, 33, 34, 35, 36, 38, 39};
// Equipment a new game hands out: a physical starter weapon, a magical one, and an aura.
inline constexpr int kStarterPhysicalWeapon = 1;
inline constexpr int kStarterMagicalWeapon = 50;
inline constexpr int kStarterAura = 106;
inline constexpr int kStarterCore = 1;
// The cores of the diamond shop: fire, ice, light, dark and iris, in card order.
inline constexpr int kShopCores[] = {10, 11, 12, 13, 14};
// The materials of the diamond shop: challenge tokens C, B, A, S, then the fire, ice, light and
// dark essences, in card order.
inline constexpr int kShopMaterials[] = {40, 41, 42, 43, 32, 33, 34, 35};

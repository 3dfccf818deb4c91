#pragma once
#include <vector>

#include "platform/core/Scene.h"

// The workshop's crafting panel from the recipe book (assets/recipes.json): five tabs of recipe
// rows, and the workbench button that opens it. Runs after the items and shooting builders
// (recipes are checked against the catalogues and the drop tables, and every catalogued
// material must be dropped or made by a recipe).
void BuildCrafting(gg::Scene& scene);

// Whether a player can come by the material: some enemy drops it, a built recipe makes it, or
// it is one of `craftedAlso`.
bool MaterialObtainable(gg::Scene& scene, int material, const std::vector<int>& craftedAlso = {});

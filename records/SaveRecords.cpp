/*
 * Pads the save record's lists up to requested sizes; the per-slime lists share one count, so a
 * slime index below it fits them all.
 */
#include "records/SaveRecords.h"

namespace {

template <class T>
void growTo(std::vector<T>& list, int size) {
    // Zero and negative sizes stop here: cast to unsigned, -1 would ask for a gigantic list.
    if (size > 0 && list.size() < static_cast<std::size_t>(size)) list.resize(static_cast<std::size_t>(size));
}

}  // namespace

void PlayerData::EnsureSizes(int materials, int equipment, int cores, int slimes, int skills, int gates) {
    growTo(Material, materials);
    growTo(Equipment, equipment);
    growTo(Core, cores);
    growTo(PositionsOfSlime, slimes);
    growTo(SlimeWeapon, slimes);
    growTo(SlimeAura, slimes);
    growTo(SlimeAcc, slimes);
    growTo(SlimeCore, slimes);
    growTo(SlimeStates, slimes);
    growTo(SLimeOtherStates, slimes);
    growTo(LevelOfSkills, skills);
    growTo(LevelOfGates, gates);
}

/*
 * Creates the save object and links it by name to the inventories, catalogues, slimes, skills and
 * castle that other builders have made, then sizes the lists of its save tree. Sizes come from the
 * linked objects where those exist and do not drop below fixed minimums, so a missing object costs
 * only its link and its extra entries.
 */
#include "scenes/SaveBuilder.h"

#include <algorithm>

#include "battle/GateWayHP.h"
#include "items/Inventories.h"
#include "records/SaveButtonForExample.h"
#include "scenes/ItemsBuilder.h"
#include "skills/SkillDatabase.h"
#include "slimes/SlimeInventory.h"

using namespace gg;

void BuildSave(Scene& s) {
    GameObject* o = s.CreateObject("SaveSystem");
    auto* save = o->AddComponent<SaveButtonForExample>();
    save->MaterialInv = s.Find("MaterialInventory");
    save->EquipmentInv = s.Find("EquipmentInventory");
    save->CoreInv = s.Find("CoreInventory");
    save->OriginalEQDB = s.Find("DatabaseEQ");
    save->OriginalCoreDB = s.Find("DatabaseCore");
    save->SlimeDBOB = s.Find("SlimeParent");
    save->Skills = s.Find("SelectedSkill");
    save->GateWay = s.Find("GateWayMain");
    save->CasUICOPY = s.Find("CasUICOPY");
    // The placement panel starts hidden (inactive), out of Find's sight: reach it through the
    // place list's other holder, which links it.
    save->CasUI = s.Find("SlimeCascleUI");
    if (!save->CasUI && save->CasUICOPY)
        if (auto* copy = save->CasUICOPY->GetComponent<SlimeInventoryCopy>(); copy && copy->SlimeINVORI)
            save->CasUI = &copy->SlimeINVORI->gameObject();

    // The tag pointer is null and only carries the inventory type to look up. With a fallback of
    // 40, an inventory of 55 slots gives 55, and no inventory gives 40.
    auto length = [](const Ref<GameObject>& obj, auto* tag, int fallback) {
        using Inv = std::remove_pointer_t<decltype(tag)>;
        const Inv* inv = obj ? obj->GetComponent<Inv>() : nullptr;
        return std::max(fallback, inv ? inv->ReturnLength() : 0);
    };
    // The castle list gets at least 6 entries: a table of 9 stats gives 9, no castle gives 6.
    const GateWayHP* castle = save->GateWay ? save->GateWay->GetComponent<GateWayHP>() : nullptr;
    save->PD->EnsureSizes(length(save->MaterialInv, (MaterialInventory*)nullptr, kMaterialSlots),
                          length(save->EquipmentInv, (EquipmentInventory*)nullptr, kEquipmentSlots),
                          length(save->CoreInv, (CoreInventory*)nullptr, kCoreSlots), SaveButtonForExample::kMaxSlimes,
                          SkillDatabase::kSkillCount, std::max<int>(6, castle ? int(castle->GateWayStat.size()) : 0));
}

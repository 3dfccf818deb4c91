/*
 * Shows a material requirement against what the player holds and takes the cost from the
 * inventory. Each frame the requirement gets its display fields from the catalogue, then the
 * counts are read and written to the icon and its label. EnoughMT asks the inventory directly, so
 * its answer does not wait for that refresh. Tapping the requirement opens its details through the
 * parent object.
 */
#include "items/RequiredMaterial.h"

#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "items/ShowDetails.h"
#include "platform/core/Graphics.h"
#include "platform/util/Format.h"
#include "presentation/SoundController.h"

using namespace gg;

namespace {

// Checks parent and index, so calls can be nested and a missing level simply yields null.
GameObject* childAt(GameObject* o, int i) { return o && i >= 0 && i < o->childCount() ? o->child(i) : nullptr; }

MaterialInventory* materialsOn(const Ref<GameObject>& o) { return o ? o->GetComponent<MaterialInventory>() : nullptr; }

}  // namespace


// Holding 3 of 5 reads "3/5" in red; 5 of 5 is already white.
void ShowRequirementCount(GameObject* label, int held, int required) {
    auto* t = label ? label->GetComponent<Text>() : nullptr;
    if (!t) return;
    t->text = FormatDecimal(held) + "/" + FormatDecimal(required);
    t->color = held >= required ? Color{1, 1, 1, 1} : Color{1, 0, 0, 1};
}

void FillMaterialDisplay(Material& m, const GameObject* materialCatalogue) {
    auto* cat = materialCatalogue ? materialCatalogue->GetComponent<MaterialInventory>() : nullptr;
    // The identifier doubles as the catalogue index. An unknown identifier or a hole leaves the
    // record's current display fields as they are.
    if (!cat || m.materialID < 0 || m.materialID >= int(cat->materials.size()) || !cat->materials[size_t(m.materialID)]) return;
    const Material& src = *cat->materials[size_t(m.materialID)];
    m.MaterialImage = src.MaterialImage;
    m.MaterialName = src.MaterialName;
    m.MaterialRank = src.MaterialRank;
    m.Price = src.Price;
    m.Description = src.Description;
}

// ---- RequiredMaterial

void RequiredMaterial::Start() {
    Scene* s = gameObject().scene();
    // References that are already set are kept; the search by name only fills the gaps.
    if (!MTDB) MTDB = s->Find("MaterialInventory");
    if (!MTDatabaseOrigin) MTDatabaseOrigin = s->Find("DatabaseMT");
    if (!SoundDB) SoundDB = s->Find("SoundSources");
}

void RequiredMaterial::Update() {
    if (!RequireMT) return;
    // Comes before the icon is set, since the picture shown below is the one copied here. Amount
    // is not touched by it and stays the required count.
    FillMaterialDisplay(*RequireMT, MTDatabaseOrigin.get());
    HowManyRequired = RequireMT->Amount;
    auto* inv = materialsOn(MTDB);
    HowManyHas = inv ? inv->HowManyItems(RequireMT->materialID) : 0;
    IsThereEnoughMT = EnoughMT();
    GameObject* icon = childAt(childAt(&gameObject(), 2), 1);
    if (auto* img = icon ? icon->GetComponent<UIImage>() : nullptr) img->sprite = RequireMT->MaterialImage;
    ShowRequirementCount(childAt(icon, 0), HowManyHas, HowManyRequired);
}

// A stack must exist, so even a requirement of Amount 0 fails when the player has none of the
// material.
bool RequiredMaterial::EnoughMT() const {
    auto* inv = materialsOn(MTDB);
    if (!inv || !RequireMT || !inv->IsThereSuchMaterial(RequireMT->materialID)) return false;
    return inv->HowManyItems(RequireMT->materialID) >= RequireMT->Amount;
}

// RemoveMaterial takes the full amount or nothing, and its result is not passed on. A caller has
// to ask EnoughMT first to know that the cost will really be paid.
void RequiredMaterial::RemoveItemsFromInvCrafting() {
    if (auto* inv = materialsOn(MTDB); inv && RequireMT) inv->RemoveMaterial(*RequireMT, RequireMT->Amount);
}

// ---- ItemDes

void ItemDes::Start() {
    Scene* s = gameObject().scene();
    if (!SelecItem) SelecItem = s->Find("SelectedItem");
    if (!SoundDB) SoundDB = s->Find("SoundSources");
}

void ItemDes::ClickReqItem() {
    // The sound comes before the checks, so a tap is heard even when there is no requirement to
    // open.
    if (auto* snd = SoundDB ? SoundDB->GetComponent<SoundController>() : nullptr) snd->CallCancelSound();
    auto* req = gameObject().parent() ? gameObject().parent()->GetComponent<RequiredMaterial>() : nullptr;
    if (!req || !req->RequireMT) return;
    ShowMaterialDetails(SelecItem.get(), req->RequireMT);
}

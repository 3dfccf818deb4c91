#include "items/Equipping.h"

#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "items/PanelParts.h"
#include "items/SelectedItem.h"
#include "presentation/SoundController.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"

using namespace gg;

EquipmentRef* SlotForKind(Slime& slime, const std::string& typeOfEQ) {
    if (typeOfEQ == EquipmentKinds::Weapon) return &slime.Weapon;
    if (typeOfEQ == EquipmentKinds::Aura) return &slime.Aura;
    if (typeOfEQ == EquipmentKinds::Accessories) return &slime.Accessory;
    return nullptr;
}

namespace {


Slime* selectedSlime(const Ref<GameObject>& sc) {
    auto* selection = sc ? sc->GetComponent<SlimeSelection>() : nullptr;
    GameObject* o = selection ? selection->SelectedSlime.get() : nullptr;
    auto* st = o ? o->GetComponent<SlimeState>() : nullptr;
    return st ? st->slimeState.get() : nullptr;
}

template <class Control>
void findLinks(Control& c) {
    Scene* s = c.gameObject().scene();
    if (!s) return;
    if (!c.SC) c.SC = s->Find("SC");
    if (!c.SSItem) c.SSItem = s->Find("SelectedItem");
    if (!c.EQInventory) c.EQInventory = s->Find("EquipmentInventory");
    if (!c.SoundDB) c.SoundDB = s->Find("SoundSources");
}

void playEquip(const Ref<GameObject>& holder) {
    if (auto* snd = holder ? holder->GetComponent<SoundController>() : nullptr) snd->CallEuipSound();
}

// What both controls start from, once a slime is selected (the equip sound plays then):
// the slime, the selection and the inventory; none of them missing.
struct Move {
    Slime* slime = nullptr;
    SelectedItem* sel = nullptr;
    EquipmentInventory* inv = nullptr;
    explicit operator bool() const { return slime && sel && sel->selectedEQ && inv; }
};

template <class Control>
Move begin(Control& c) {
    findLinks(c);  // also when tapped before the panel was first shown
    Move m;
    m.slime = selectedSlime(c.SC);
    if (!m.slime) return m;
    playEquip(c.SoundDB);
    m.sel = c.SSItem ? c.SSItem->template GetComponent<SelectedItem>() : nullptr;
    m.inv = c.EQInventory ? c.EQInventory->template GetComponent<EquipmentInventory>() : nullptr;
    return m;
}

// Keeps the piece on its way in the field of its kind, as the controls show it.
void hold(const std::string& kind, const EquipmentRef& piece, EquipmentRef& weapon, EquipmentRef& aura, EquipmentRef& acc) {
    if (kind == EquipmentKinds::Weapon) weapon = piece;
    else if (kind == EquipmentKinds::Aura) aura = piece;
    else if (kind == EquipmentKinds::Accessories) acc = piece;
}

}  // namespace

void EuipmentIndexController::Update() {
    auto* inv = GetComponent<EquipmentInventory>();
    if (!inv) return;
    for (int i = 0; i < inv->ReturnLength(); ++i) {
        if (!inv->eqs[size_t(i)]) continue;
        inv->eqs[size_t(i)]->EQPositionIndex = i;
        inv->eqs[size_t(i)]->IsItEquipped = false;
    }
}

void EquipEquip::Start() { findLinks(*this); }

void EquipEquip::EquipWeapon() {
    const Move m = begin(*this);
    if (!m) return;
    Slime* S = m.slime;
    EquipmentInventory* inv = m.inv;
    EquipmentRef piece = m.sel->selectedEQ.share();
    Index = piece->EQPositionIndex;
    // Only a piece that sits in the inventory slot it names can be put on: a display copy, a
    // worn piece or a stale index would otherwise empty a slot that holds something else.
    if (Index < 0 || Index >= inv->ReturnLength() || !(inv->eqs[size_t(Index)] == piece)) return;
    EquipmentRef* slot = SlotForKind(*S, piece->typeOfEQ);
    if (!slot) return;
    hold(piece->typeOfEQ, piece, weapon, aura, acc);
    if (!*slot || (*slot)->EquipmentID == 0) {
        *slot = piece;
        inv->eqs[size_t(Index)] = EquipmentRef();
        return;
    }
    TempEQ = *slot;
    *slot = piece;
    inv->eqs[size_t(Index)] = TempEQ;
}

void UnEquipItem::Start() { findLinks(*this); }

void UnEquipItem::UnEquip() {
    const Move m = begin(*this);
    if (!m || m.inv->FindEmptyFirstIndex() == -1) return;
    Slime* S = m.slime;
    EquipmentInventory* inv = m.inv;
    SelectedItem* sel = m.sel;
    EquipmentRef piece = sel->selectedEQ.share();
    EquipmentRef* slot = SlotForKind(*S, piece->typeOfEQ);
    // Only what this slime wears comes off: anything else would leave one record in two places.
    if (!slot || !(*slot == piece)) return;
    hold(piece->typeOfEQ, piece, weapon, aura, acc);
    Index = inv->FindEmptyFirstIndex();
    inv->eqs[size_t(Index)] = piece;
    *slot = EquipmentRef();
    sel->selectedEQ = inv->eqs[size_t(Index)];
}

// ---- status panel buttons

void ButtonWeaponSClick::Start() {
    if (Scene* s = gameObject().scene()) STItem = s->Find("SelectedItem");
}

void ButtonWeaponSClick::Update() {
    GameObject* panel = panel_parts::Ancestor(&gameObject(), 4);
    if (!panel) return;
    for (auto& b : panel->behaviours())
        if (auto* shows = dynamic_cast<ShowsSlime*>(b.get()))
            if (SlimeRef s = shows->ShownSlime()) slime = s;
}

void ButtonWeaponSClick::openWorn(const EquipmentRef& piece) {
    auto* sel = STItem ? STItem->GetComponent<SelectedItem>() : nullptr;
    if (!sel || !piece || piece->EquipmentID == 0) return;
    CoreUI::SwitchCoreUI = false;
    MaterialUI::SwitchMaterialUI = false;
    EquipmentUI::SwitchEQUI = true;
    sel->selectedEQ = piece;
}

void ButtonWeaponSClick::onClickThisWeapon() {
    if (slime) openWorn(slime->Weapon);
}
void ButtonWeaponSClick::onClickThisAcc() {
    if (slime) openWorn(slime->Accessory);
}
void ButtonWeaponSClick::onClickThisAura() {
    if (slime) openWorn(slime->Aura);
}

void ButtonWeaponSClick::onClickUsedCore() {
    auto* sel = STItem ? STItem->GetComponent<SelectedItem>() : nullptr;
    if (!sel || !slime || !slime->UsedCore || slime->UsedCore->coreID == 0) return;
    CoreUI::SwitchCoreUI = true;
    MaterialUI::SwitchMaterialUI = false;
    EquipmentUI::SwitchEQUI = false;
    sel->selectedCore = slime->UsedCore;
}

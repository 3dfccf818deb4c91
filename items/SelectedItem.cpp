/*
 * Opens, slides and fills the item detail panels, the texts of the reinforcement panels and the
 * description pop-ups. A tap stores a record in SelectedItem and raises the static switch for its
 * kind; the rest is polled. Each panel's Update slides it in or out by its switch, while
 * SelectedItem::Update derives the selected record and writes its texts. Clearing a switch only
 * starts the slide out, and the panel is deactivated once it arrives. The pop-ups stand apart:
 * they are filled once per tap and use no switch.
 */
#include "items/SelectedItem.h"

#include <cmath>
#include <initializer_list>

#include "economy/MoneyUnitControl.h"
#include "items/Inventories.h"
#include "items/ItemRefactorizing.h"
#include "items/PanelParts.h"
#include "platform/util/Format.h"
#include "platform/util/Rounding.h"
#include "presentation/Motion.h"
#include "presentation/SoundController.h"
#include "slimes/Reinforcement.h"

using namespace gg;
using namespace panel_parts;

namespace ItemText {
std::string General(float v) { return FormatGeneral(v); }
std::string Whole(float v) { return FormatDecimal(RoundToLong(v)); }
// A value of 12.5 over a base of 10 reads "12.5 (+2.5)".
std::string Gain(float value, float base) { return General(value) + " (+" + General(value - base) + ")"; }
std::string WholeGain(float value, float base) { return Whole(value) + " (+" + Whole(value - base) + ")"; }
}  // namespace ItemText

namespace {

template <class Panel>
void slide(Panel& p, bool open, bool& wasOpen) {
    // Only the change from closed to open brings the panel to the front. Doing it every frame
    // would make two open panels compete for the top place.
    if (open && !wasOpen) p.gameObject().SetAsLastSibling();
    wasOpen = open;
    // The end points are read again each frame, so the panel follows its markers when the layout
    // moves them. Without a marker, the stored position stays in use.
    if (p.OriginalDummy) p.Original = p.OriginalDummy->position();
    if (p.TargetDummy) p.Target = p.TargetDummy->position();
    GameObject& o = p.gameObject();
    if (open) {
        SmoothMove(o, p.Target.xy());
        return;
    }
    SmoothMove(o, p.Original.xy());
    Vec3 at = o.position();
    // A smoothed move closes in on its goal without having to hit it exactly, hence the tolerance
    // of 0.3 on both axes. Deactivating before that would make the panel vanish in mid-slide.
    if (std::abs(at.x - p.Original.x) < 0.3f && std::abs(at.y - p.Original.y) < 0.3f) o.SetActive(false);
}

SelectedItem* selectionOn(const Ref<GameObject>& holder) { return holder ? holder->GetComponent<SelectedItem>() : nullptr; }

SoundController* soundOn(const Ref<GameObject>& holder) { return holder ? holder->GetComponent<SoundController>() : nullptr; }

}  // namespace

// ---- the panels

void CoreUI::Update() {
    slide(*this, SwitchCoreUI, wasOpen_);
    auto* sel = selectionOn(SelectedIT);
    // Having nothing selected counts as a display copy, so the action control is offered only for
    // a real record. The two children are always set to opposite states.
    const bool copy = !sel || !sel->selectedCore || sel->selectedCore->IsThisDesc;
    SetActive(gameObject().child(DetailPanel::CoreAction), !copy);
    SetActive(gameObject().child(DetailPanel::CoreDisplayCopy), copy);
}

void CoreUI::SellButton() {
    if (ConfirmationSell) ConfirmationSell->SetActive(true);
}

void MaterialUI::Update() {
    slide(*this, SwitchMaterialUI, wasOpen_);
    auto* sel = selectionOn(SI);
    const bool copy = !sel || !sel->selectedMT || sel->selectedMT->IsThisDesc;
    SetActive(gameObject().child(DetailPanel::MaterialActionFirst), !copy);
    SetActive(gameObject().child(DetailPanel::MaterialActionSecond), !copy);
    SetActive(gameObject().child(DetailPanel::MaterialDisplayCopy), copy);
    // The sell dialog must not outlive its stack. When SelectedItem::Update drops a stack that has
    // left the inventory, selectedMT becomes null, copy turns true and the dialog closes here.
    if (copy && SellUI) SellUI->SetActive(false);
}

void MaterialUI::TurnOnSellUI() {
    if (SellUI) SellUI->SetActive(true);
}

void EquipmentUI::Update() {
    slide(*this, SwitchEQUI, wasOpen_);
    auto* sel = selectionOn(SelectedIT);
    const bool copy = !sel || !sel->selectedEQ || sel->selectedEQ->IsThisDesc;
    SetActive(gameObject().child(DetailPanel::EquipmentAction), !copy);
    SetActive(gameObject().child(DetailPanel::EquipmentDisplayCopy), copy);
}

void EquipmentUI::SellConfirmEQPOP() {
    if (SellConfirmEQ) SellConfirmEQ->SetActive(true);
}

// ---- the selection

bool ColorControl::Default(const std::string& rank, Color& out) {
    if (rank == Ranks::D) out = {1, 1, 1, 1};
    else if (rank == Ranks::C) out = {0, 1, 0, 1};
    else if (rank == Ranks::B) out = {0, 0, 1, 1};
    else if (rank == Ranks::A) out = {1, 0, 0, 1};
    else if (rank == Ranks::S) out = {1, 0, 1, 1};
    else return false;
    return true;
}

// Gives null when the scene has no such object or the object lacks the component.
SelectedItem* SelectedItem::Find(Scene& scene) {
    GameObject* o = scene.Find("SelectedItem");
    return o ? o->GetComponent<SelectedItem>() : nullptr;
}

// The rank colours are copied once; a later change in ColorControl does not reach this object.
// Without a ColorControl the members keep the values they already have.
void SelectedItem::Start() {
    if (auto* colors = ColorCon ? ColorCon->GetComponent<ColorControl>() : nullptr) {
        D = colors->D;
        C = colors->C;
        B = colors->B;
        A = colors->A;
        S = colors->S;
    }
}

bool SelectedItem::RankColor(const std::string& rank, Color& out) const {
    if (rank == Ranks::D) out = D;
    else if (rank == Ranks::C) out = C;
    else if (rank == Ranks::B) out = B;
    else if (rank == Ranks::A) out = A;
    else if (rank == Ranks::S) out = S;
    else return false;
    return true;
}

// Raises only its own switch. Unlike ButtonClickForDesc it does not close the other two panels, so
// a core can be shown while a material panel stays open.
void SelectedItem::ShowCore(const CoreRef& core) {
    selectedCore = core;
    CoreUI::SwitchCoreUI = true;
}

// True when the selected stack is no longer among the player's records. Display copies are ruled
// out first, since they need not be in that list and would be deselected at once. With no
// inventory to search the answer is false, which keeps the selection.
bool SelectedItem::MaterialLeftInventory() const {
    if (!selectedMT || selectedMT->IsThisDesc) return false;
    const auto* inv = MaterialInv ? MaterialInv->GetComponent<MaterialInventory>() : nullptr;
    if (!inv) return false;
    for (const MaterialRef& m : inv->materials)
        if (m.get() == selectedMT.get()) return false;
    return true;
}

void SelectedItem::ShowMaterial(const MaterialRef& material) {
    selectedMT = material;
    MaterialUI::SwitchMaterialUI = true;
}

void SelectedItem::ShowEquipment(const EquipmentRef& eq) {
    selectedEQ = eq;
    EquipmentUI::SwitchEQUI = true;
}

// Each section runs only while its switch is on and its record and content are set. When a panel
// is closing, its texts therefore stay as last written while it slides out.
void SelectedItem::Update() {
    auto colourRank = [this](GameObject* o, const std::string& rank) {
        Color c;
        if (o && RankColor(rank, c))
            if (auto* t = o->GetComponent<Text>()) t->color = c;
    };

    // This comes before the drawing below, so that a stack which has just left the inventory is
    // not shown for another frame.
    if (MaterialLeftInventory()) {
        selectedMT = MaterialRef(nullptr);
        MaterialUI::SwitchMaterialUI = false;
    }

    if (CoreUI::SwitchCoreUI && selectedCore && CoreContent) {
        // Derives the selected record in place, not a copy, so whoever shares the record sees the
        // new values too. Repeating this every frame does not pile up, because the results follow
        // from the base values and the level alone.
        Core& c = ItemRefactorizing::ChangingCore(*selectedCore);
        GameObject* root = CoreContent.get();
        const float now[4] = {c.fire, c.ice, c.light, c.dark};
        const float base[4] = {c.Originalfire, c.Originalice, c.Originallight, c.Originaldark};
        for (int i = 0; i < 4; ++i) SetText(At(root, {0, i}), ItemText::Gain(now[i], base[i]));
        SetText(At(root, {1, 0}), c.coreName + " (+" + std::to_string(c.coreLevel) + ")");
        SetText(At(root, {1, 1}), ItemText::General(c.corePower));
        SetIcon(At(root, {1, 2, 0}), c.itemImage);
        SetText(At(root, {1, 2, 1}), c.coreRank);
        SetText(At(root, {1, 2, 2}), "+" + std::to_string(c.coreLevel));
        SetText(At(root, {1, 3}), c.coreRank);
        SetText(At(root, {1, 4}), FormatDecimal(c.price));
        SetText(At(root, {1, 5, 0}), c.CoreDescription);
        const float stat[4] = {c.STR, c.INT, c.DEX, c.LUK};
        const float statBase[4] = {c.STROri, c.INTOri, c.DEXOri, c.LUKOri};
        for (int i = 0; i < 4; ++i) SetText(At(root, {2, i}), ItemText::WholeGain(stat[i], statBase[i]));
        // The upgrade price sits outside the content: three levels up to the panel, then down to
        // its own child.
        SetText(At(Ancestor(root, 3), {4, 0}), MoneyUnitControl::FormatNumber(RoundToLong(c.priceToUpgrade)));
        colourRank(At(root, {1, 0}), c.coreRank);
        colourRank(At(root, {1, 2, 1}), c.coreRank);
        colourRank(At(root, {1, 3}), c.coreRank);
    }

    if (MaterialUI::SwitchMaterialUI && selectedMT && MaterialContent) {
        // Materials have no level, so nothing is derived here and the record is only read.
        const Material& m = *selectedMT;
        GameObject* root = At(MaterialContent.get(), {0});
        SetIcon(At(root, {0, 0}), m.MaterialImage);
        SetText(At(root, {1}), m.MaterialName);
        SetText(At(root, {2, 0}), m.MaterialRank);
        SetText(At(root, {3, 0}), m.Description);
        SetText(At(root, {4}), FormatDecimal(m.Price));
        colourRank(At(root, {1}), m.MaterialRank);
        colourRank(At(root, {2, 0}), m.MaterialRank);
    }

    if (EquipmentUI::SwitchEQUI && selectedEQ && EQContent) {
        // As for cores, this updates the selected record itself. It also sets the PriceToUpgrade
        // that the reinforcement panel reads further down.
        Equipment& e = ItemRefactorizing::ChaningEQ(*selectedEQ);
        GameObject* root = EQContent.get();
        const float now[4] = {e.fire, e.ice, e.light, e.dark};
        const float base[4] = {e.originalfire, e.originalice, e.originallight, e.originaldark};
        for (int i = 0; i < 4; ++i) SetText(At(root, {0, i}), ItemText::Gain(now[i], base[i]));
        SetText(At(root, {1, 0}), e.EquipmentName + " (+" + std::to_string(e.EqLevel) + ")");
        SetText(At(root, {1, 1}), e.typeOfEQ);
        SetText(At(root, {1, 2}), ItemText::WholeGain(e.PhysicalAttack, e.PhysicalAttackOrigin));
        SetText(At(root, {1, 3}), ItemText::WholeGain(e.MagicalAttack, e.MagicalAttackOrigin));
        SetIcon(At(root, {1, 4, 0}), e.EquipmentImage);
        SetText(At(root, {1, 4, 1}), e.EquipmentRank);
        SetText(At(root, {1, 4, 2}), "+" + std::to_string(e.EqLevel));
        SetText(At(root, {1, 5}), FormatDecimal(e.Price));
        SetText(At(root, {1, 6, 0}), e.Description);
        GameObject* panel = Ancestor(root, 3);
        SetText(At(panel, {DetailPanel::EquipmentAction, 0}), MoneyUnitControl::FormatNumber(e.PriceToUpgrade));
        colourRank(At(root, {1, 0}), e.EquipmentRank);
        colourRank(At(root, {1, 4, 1}), e.EquipmentRank);
        // A record shown for information offers neither control.
        SetActive(At(panel, {DetailPanel::EquipControl}), !e.IsItEquipped && !e.IsThisDesc);
        SetActive(At(panel, {DetailPanel::UnequipControl}), e.IsItEquipped && !e.IsThisDesc);
    }

    // The reinforcement panels: picture, name, level now and next, chance and price.
    auto fillReinforce = [](GameObject* panel, const Sprite& image, const std::string& name, int level, std::int64_t price) {
        if (!panel) return;
        SetIcon(At(panel, {2, 0}), image);
        SetText(At(panel, {3}), name + " (+" + std::to_string(level) + ")");
        SetText(At(panel, {4}), "+" + std::to_string(level));
        // Widened to 64 bits before adding, so the largest int level does not overflow.
        SetText(At(panel, {5}), "+" + std::to_string(std::int64_t(level) + 1));
        // The chance is a fraction: 0.25 is shown as "25 %".
        SetText(At(panel, {6}), ItemText::General(MoneyUnitControl::ReturnProbForRein(level) * 100) + " %");
        SetText(At(panel, {8}), MoneyUnitControl::FormatNumber(price));
    };
    if (ReinforceUI::SwitchReinUI && selectedEQ) {
        // The record is read as it stands. It is derived only in the detail section above, and
        // only while that panel's switch is on.
        const Equipment& e = *selectedEQ;
        fillReinforce(ReinforceUIA.get(), e.EquipmentImage, e.EquipmentName, e.EqLevel, e.PriceToUpgrade);
    }
    if (ReinforceCoreUI::SwitchReinCoreUI && selectedCore) {
        const Core& c = *selectedCore;
        fillReinforce(ReinforceUICore.get(), c.itemImage, c.coreName, c.coreLevel, RoundToLong(c.priceToUpgrade));
    }
}

// ---- selecting

void ButtonClickForDesc::Start() {
    // Taken once, so slots must keep their order among their siblings. It is the same numbering
    // the grids use to pair child i with record i, which is why a tap opens the item drawn in that
    // slot.
    Index = gameObject().siblingIndex();
    GameObject* view = Ancestor(&gameObject(), 3);
    const std::string name = view ? view->name : "";
    // The kind of item comes from the name of the scroll view three levels up. Any other name
    // gives 0, and taps are then ignored.
    CMQ = name == "ScrollViewCore" ? 1 : name == "ScrollViewMaterial" ? 2 : name == "ScrollViewEquipment" ? 3 : 0;
}

void ButtonClickForDesc::OnClickButtonItem() {
    auto* sel = selectionOn(STItem);
    if (!sel) return;
    // Opens one panel and closes the other two. It is called only after the record has passed its
    // checks, so tapping an empty slot makes no sound and leaves the open panel alone.
    auto open = [&](bool core, bool material, bool eq) {
        if (auto* snd = soundOn(SoundDB)) snd->CallCancelSound();
        CoreUI::SwitchCoreUI = core;
        MaterialUI::SwitchMaterialUI = material;
        EquipmentUI::SwitchEQUI = eq;
    };
    if (CMQ == 3) {
        auto* inv = DatabaseEQ ? DatabaseEQ->GetComponent<EquipmentInventory>() : nullptr;
        // Checked before the look-up, because an index past the end would be answered with an
        // empty record instead of a failure.
        if (!inv || Index >= inv->ReturnLength()) return;
        EquipmentRef r = inv->ReturnIndexEquipment(Index);
        if (!r || r->EquipmentID == 0) return;
        open(false, false, true);
        sel->selectedEQ = r;
    } else if (CMQ == 2) {
        auto* inv = DatabaseMaterial ? DatabaseMaterial->GetComponent<MaterialInventory>() : nullptr;
        if (!inv || Index >= inv->ReturnLength()) return;
        MaterialRef r = inv->ReturnIndexMaterial(Index);
        if (!r || r->materialID == 0) return;
        open(false, true, false);
        sel->selectedMT = r;
    } else if (CMQ == 1) {
        auto* inv = DatabaseCore ? DatabaseCore->GetComponent<CoreInventory>() : nullptr;
        if (!inv || Index >= inv->ReturnLength()) return;
        CoreRef r = inv->ReturnIndexCore(Index);
        if (!r || r->coreID == 0) return;
        open(true, false, false);
        sel->selectedCore = r;
    }
}

void ClickTheItemDesc::Start() {
    Scene* s = gameObject().scene();
    if (!s) return;
    MaterialOriDB = s->Find("DatabaseMT");
    EquipmentOriDB = s->Find("DatabaseEQ");
    CoreOriDB = s->Find("DatabaseCore");
    Sitem1 = s->Find("SelectedItem");
    SoundDB = s->Find("SoundSources");
}

// Shows the catalogue's entry for an item, not the record held here, so a level or amount on the
// held record does not appear. ItemType counts differently from CMQ in ButtonClickForDesc: here 1
// is a material, 2 equipment and 3 a core, while there 1 is a core, 2 a material and 3 equipment.
void ClickTheItemDesc::ClickItemForDesc() {
    if (auto* snd = soundOn(SoundDB)) snd->CallCancelSound();
    auto* sel = selectionOn(Sitem1);
    if (!sel) return;
    // An identifier the catalogue does not hold selects nothing rather than a record that is not there.
    if (ItemType == 1 && MT) {
        auto* db = MaterialOriDB ? MaterialOriDB->GetComponent<MaterialInventory>() : nullptr;
        // The identifier serves directly as the index, because the catalogue keeps the record with
        // identifier i at index i.
        if (db && MT->materialID >= 0 && MT->materialID < db->ReturnLength()) sel->ShowMaterial(db->ReturnIndexMaterial(MT->materialID));
    } else if (ItemType == 3 && CR) {
        auto* db = CoreOriDB ? CoreOriDB->GetComponent<CoreInventory>() : nullptr;
        if (db && CR->coreID >= 0 && CR->coreID < db->ReturnLength()) sel->ShowCore(db->ReturnIndexCore(CR->coreID));
    } else if (ItemType == 2 && EQ) {
        auto* db = EquipmentOriDB ? EquipmentOriDB->GetComponent<EquipmentInventory>() : nullptr;
        if (db && EQ->EquipmentID >= 0 && EQ->EquipmentID < db->ReturnLength()) sel->ShowEquipment(db->ReturnIndexEquipment(EQ->EquipmentID));
    }
}

// ---- pop-ups

namespace {
template <class Inv>
Inv* listOn(const Ref<GameObject>& o) {
    return o ? o->GetComponent<Inv>() : nullptr;
}
}  // namespace

// The texts are written at the tap and not refreshed, so a later change to the core shows only
// after the next tap.
void OnClickDescription::ClickDes() {
    auto* db = listOn<CoreInventory>(Database);
    if (!PopUpThis || !db || Index >= db->ReturnLength()) return;
    PopUpThis->SetActive(true);
    CoreT = db->ReturnIndexCore(Index);
    GameObject* p = PopUpThis.get();
    SetIcon(At(p, {0, 0}), CoreT->itemImage);
    SetText(At(p, {1, 0}), CoreT->coreName);
    SetText(At(p, {3, 0}), CoreT->coreRank);
    SetText(At(p, {4, 0}), CoreT->CoreDescription);
    SetText(At(p, {6, 0}), "+ " + std::to_string(CoreT->coreLevel));
    // The power is shown as stored in the record; nothing is derived here, unlike in
    // SelectedItem::Update.
    SetText(At(p, {8, 0}), ItemText::General(CoreT->corePower));
}

void OnClickDescriptionEq::ClickDes() {
    auto* db = listOn<EquipmentInventory>(Database);
    if (!PopUpThis || !db || Index >= db->ReturnLength()) return;
    PopUpThis->SetActive(true);
    EqT = db->ReturnIndexEquipment(Index);
    GameObject* p = PopUpThis.get();
    SetIcon(At(p, {0, 0}), EqT->EquipmentImage);
    SetText(At(p, {1, 0}), EqT->EquipmentName);
    SetText(At(p, {3, 0}), EqT->EquipmentRank);
    SetText(At(p, {4, 0}), EqT->Description);
    SetText(At(p, {6, 0}), "+ " + std::to_string(EqT->EqLevel));
    // Child 8 holds the price here, where the core pop-up has its power.
    SetText(At(p, {8, 0}), FormatDecimal(EqT->Price));
}

void OnClickDescriptionMaterial::ClickDes() {
    auto* db = listOn<MaterialInventory>(Database);
    if (!PopUpThis || !db || Index >= db->ReturnLength()) return;
    PopUpThis->SetActive(true);
    MaterialT = db->ReturnIndexMaterial(Index);
    GameObject* p = PopUpThis.get();
    SetIcon(At(p, {0, 0}), MaterialT->MaterialImage);
    SetText(At(p, {1, 0}), MaterialT->MaterialName);
    SetText(At(p, {3, 0}), MaterialT->MaterialRank);
    SetText(At(p, {4, 0}), MaterialT->Description);
    // A material has no level, so its price takes child 6, and child 8 is not written.
    SetText(At(p, {6, 0}), FormatDecimal(MaterialT->Price));
}

/*
 * Turns the selected record into money and then empties or reduces it. The panels share one
 * selection: their Update methods read it, refresh the question or the quantity and close the
 * panel when nothing is left to sell, while the tap handlers test it again before paying. Payment
 * comes before the record is changed, because the price is read from that same record. No
 * inventory is touched here, since the slot shares the record and sees the change itself.
 */
#include "items/Selling.h"

#include <algorithm>
#include <limits>

#include "economy/MoneyUnitControl.h"
#include "items/DetailSwitches.h"
#include "items/ItemRefactorizing.h"
#include "items/SelectedItem.h"
#include "platform/core/Graphics.h"
#include "presentation/SoundController.h"

using namespace gg;

void EarnMoney(std::int64_t amount) {
    // A zero or negative amount changes nothing, which also keeps the subtraction below from
    // overflowing.
    if (amount <= 0) return;
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    // The room left is compared instead of the sum, which could itself overflow: with Money 5
    // below the top and an amount of 10, the result is the top.
    PlayerInfor::Money = PlayerInfor::Money > top - amount ? top : PlayerInfor::Money + amount;
}

namespace {

SelectedItem* selectionOn(const Ref<GameObject>& holder) { return holder ? holder->GetComponent<SelectedItem>() : nullptr; }

void playSell(const Ref<GameObject>& holder) {
    if (auto* snd = holder ? holder->GetComponent<SoundController>() : nullptr) snd->CallSellSound();
}

// The confirmation's question (its child 0) names what is sold and for how much.
void askAbout(GameObject& confirm, const std::string& name, std::int64_t price) {
    if (auto* t = confirm.child(0) ? confirm.child(0)->GetComponent<Text>() : nullptr)
        t->text = "Sell " + name + " for " + MoneyUnitControl::FormatNumber(price) + "?";
}

}  // namespace

// ---- equipment

void ItemDeleteConfirmUI::Update() {
    auto* sel = selectionOn(SelectedIT);
    const Equipment* e = sel ? sel->selectedEQ.get() : nullptr;
    // The null test must stay first, as the others read the record. An ID of 0 marks an empty
    // record, so the question also closes once its item is gone.
    if (!e || e->EquipmentID == 0 || e->IsThisDesc || !EquipmentUI::SwitchEQUI) {
        gameObject().SetActive(false);
        return;
    }
    askAbout(gameObject(), e->EquipmentName, e->Price);
}

void ItemDeleteConfirmUI::SellThisItemEQ() {
    auto* sel = selectionOn(SelectedIT);
    // A tap can arrive before the next Update closes the question, so the selection is tested
    // again here.
    if (!sel || !sel->selectedEQ || sel->selectedEQ->IsThisDesc) return;
    playSell(SoundDB);
    // Must come before ResetEQ, which wipes the record the price is read from.
    EarnMoney(sel->selectedEQ->Price);
    ResetEQ();
}

void ItemDeleteConfirmUI::ResetEQ() {
    auto* sel = selectionOn(SelectedIT);
    if (!sel || !sel->selectedEQ) return;
    EmptyEquipment(*sel->selectedEQ);
}

// ---- cores

void ItemDeleteConfirmUICore::Update() {
    auto* sel = selectionOn(SelectedIT);
    const Core* c = sel ? sel->selectedCore.get() : nullptr;
    if (!c || c->coreID == 0 || c->IsThisDesc || !CoreUI::SwitchCoreUI) {
        gameObject().SetActive(false);
        return;
    }
    askAbout(gameObject(), c->coreName, c->price);
}

void ItemDeleteConfirmUICore::SellThisItemCore() {
    auto* sel = selectionOn(SelectedIT);
    if (!sel || !sel->selectedCore || sel->selectedCore->IsThisDesc) return;
    playSell(SoundDB);
    EarnMoney(sel->selectedCore->price);
    ResetCore();
}

void ItemDeleteConfirmUICore::ResetCore() {
    auto* sel = selectionOn(SelectedIT);
    if (!sel || !sel->selectedCore) return;
    EmptyCore(*sel->selectedCore);
}

// ---- materials

void SellButton::add(int n) {
    // Held inside what an int can count; the frame's clamp brings it to the stack.
    long long next = static_cast<long long>(Amount) + n;
    // The sum is made in a long long: 2147483647 plus 100 stays at 2147483647 instead of wrapping
    // to a negative quantity.
    Amount = int(std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SellButton::ClickP4() {
    auto* sel = selectionOn(SelectedIT);
    // Adds the stack to what is already chosen and leaves the excess to Update: 30 chosen of 50
    // becomes 80, then 50.
    if (sel && sel->selectedMT && !sel->MaterialLeftInventory()) add(sel->selectedMT->Amount);
}

void SellButton::ClickCancel() {
    gameObject().SetActive(false);
    // Update resets the quantity only for a different material, so without this the panel would
    // reopen on the same one with the cancelled quantity.
    Amount = 0;
}

void SellButton::Update() {
    auto* sel = selectionOn(SelectedIT);
    const MaterialRef selected = sel ? sel->selectedMT.share() : nullptr;
    if (!selected) {
        gameObject().SetActive(false);
        return;
    }
    // The comparison is by ID, not by record: moving to another stack of the same material keeps
    // the chosen quantity, which is then clamped to the new stack.
    if (!ItemComparor || ItemComparor->materialID != selected->materialID) Amount = 0;
    ItemComparor = selected;
    // The lower bound is applied last, so a negative stack size still ends in a quantity of 0.
    if (Amount > selected->Amount) Amount = selected->Amount;
    if (Amount < 0) Amount = 0;
    GameObject& o = gameObject();
    if (GameObject* t = o.child(3))
        if (auto* text = t->GetComponent<Text>()) text->text = std::to_string(Amount);
    if (GameObject* box = o.child(0)) {
        if (GameObject* icon = box->child(0))
            if (auto* img = icon->GetComponent<UIImage>()) img->sprite = selected->MaterialImage;
        if (GameObject* count = box->child(1))
            if (auto* text = count->GetComponent<Text>()) text->text = std::to_string(selected->Amount);
    }
    if (selected->materialID == 0 || selected->Amount == 0) o.SetActive(false);
}

void SellButton::Confirm() {
    auto* sel = selectionOn(SelectedIT);
    if (!sel || !sel->selectedMT || sel->selectedMT->IsThisDesc || sel->MaterialLeftInventory()) return;
    Material& m = *sel->selectedMT;
    // Two taps within one frame come before the frame's clamp: never sell more than the stack.
    const int sold = std::clamp(Amount, 0, std::max(0, m.Amount));
    // The count is widened before multiplying: 100000 units at 50000 each make 5000000000, more
    // than an int holds.
    EarnMoney(static_cast<std::int64_t>(sold) * m.Price);
    // The chosen quantity is kept after a sale. Selling 30 of 50 leaves 20, and the next Update
    // lowers the 30 to 20; selling all 50 makes it close the panel.
    m.Amount -= sold;
}

/*
 * Sells money, stage jumps, cores and materials for diamonds, and slides the shop panel. Each
 * purchase makes all its checks before Confirm; after that nothing can refuse, so diamonds are
 * taken only when the good is handed over. Cores and materials are found through the record on
 * their card, looked up in the catalogue and added to the player's inventory as copies.
 */
#include "economy/PurchaseController.h"

#include <algorithm>
#include <limits>

#include "economy/MoneyUnitControl.h"
#include "items/Inventories.h"
#include "items/SelectedItem.h"
#include "presentation/Motion.h"
#include "presentation/SendingMessage.h"
#include "presentation/SoundController.h"
#include "records/Records.h"

using namespace gg;

// A null at any level of the walk ends it and gives null, which the two identifier lookups turn
// into 0.
GameObject* PurchaseController::Card(int card) const {
    GameObject* o = gameObject().child(2);
    o = o ? o->child(0) : nullptr;
    o = o ? o->child(0) : nullptr;
    return o ? o->child(card) : nullptr;
}

int PurchaseController::CardCoreID(int card) const {
    GameObject* c = Card(card);
    auto* d = c ? c->GetComponent<ClickTheItemDesc>() : nullptr;
    return d && d->CR ? d->CR->coreID : 0;
}

int PurchaseController::CardMaterialID(int card) const {
    GameObject* c = Card(card);
    auto* d = c ? c->GetComponent<ClickTheItemDesc>() : nullptr;
    return d && d->MT ? d->MT->materialID : 0;
}

void PurchaseController::Say(const std::string& text) {
    if (auto* m = MessageOB ? MessageOB->GetComponent<SendingMessage>() : nullptr) m->ActTheText(text);
}

void PurchaseController::Confirm() {
    if (auto* snd = SoundDB ? SoundDB->GetComponent<SoundController>() : nullptr) snd->CallConfirmSound();
    Say(Purchased);
}

// Only tests the balance and reports a shortage; the caller subtracts the price itself. A balance
// equal to the price is enough.
bool PurchaseController::CanPay(int price) {
    if (PlayerInfor::Diamond >= price) return true;
    Say("Not enough Diamond");
    return false;
}

void PurchaseController::BuyMoney(int price, std::int64_t amount) {
    if (!CanPay(price)) return;
    Confirm();
    PlayerInfor::Diamond -= price;
    PlayerInfor::Money += amount;  // the money limit lowers it in the next frame
}

void PurchaseController::BuyStage(int price, int steps) {
    if (!CanPay(price)) return;
    Confirm();
    PlayerInfor::Diamond -= price;
    // No bound in either direction; the stage only never wraps round.
    const std::int64_t next = std::int64_t(PlayerInfor::Stage) + steps;
    // The sum is made in 64 bits and then clamped: stage 2,147,483,640 plus 50 stops at
    // 2,147,483,647.
    PlayerInfor::Stage = std::int32_t(std::clamp<std::int64_t>(next, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void PurchaseController::BuyCore(int price, int card) {
    auto* inv = InventoryC ? InventoryC->GetComponent<CoreInventory>() : nullptr;
    auto* db = CDB ? CDB->GetComponent<CoreInventory>() : nullptr;
    if (!inv || !db) return;
    // Room is tested before price, so a player with a full inventory and too few diamonds hears
    // about the inventory.
    if (inv->FindEmptyFirstIndex() == -1) {
        MessageFull();
        return;
    }
    if (!CanPay(price)) return;
    // A card that names no catalogue core sells nothing, and takes nothing.
    CoreRef original = db->ReturnIndexCore(CardCoreID(card));
    if (!original || original->coreID == EmptyItemID) return;
    Confirm();
    PlayerInfor::Diamond -= price;
    inv->AddCore(*CoreInventory::DeepCopyCore(*original));
}

void PurchaseController::BuyMaterial(int price, int card, int amount) {
    auto* inv = InventoryM ? InventoryM->GetComponent<MaterialInventory>() : nullptr;
    auto* db = MDB ? MDB->GetComponent<MaterialInventory>() : nullptr;
    if (!inv || !db) return;
    const int id = CardMaterialID(card);
    // Room means a free slot or a stack of this material to add to; EmptyItemID never counts as
    // such a stack.
    const bool slot = inv->FindEmptyFirstIndex() != -1 || (id != EmptyItemID && inv->IsThereSuchMaterial(id));
    // Reaching the limit is refused as well: with 99,899 held, 100 more would make 99,999 and is
    // turned down, while 99,898 held passes.
    if (!slot || std::int64_t(inv->HowManyItems(id)) + amount >= maxValueController::MaxItemAmount) {
        MessageFull();
        return;
    }
    if (!CanPay(price)) return;
    MaterialRef original = db->ReturnIndexMaterial(id);
    if (!original || original->materialID == EmptyItemID) return;
    Confirm();
    MaterialRef bought = MaterialInventory::DeepCopyMT(*original);
    // The pack size is set on the copy, so the catalogue record keeps its own amount.
    bought->Amount = amount;
    PlayerInfor::Diamond -= price;
    inv->AddMaterialAmount(*bought);
}

void ShopTransferUI::Update() {
    if (OriginalDummy) Original = OriginalDummy->position();
    if (TargetDummy) Target = TargetDummy->position();
    // Both markers are read again each frame, so the slide follows them if they move. With either
    // one missing the panel stays where it is.
    if (OriginalDummy && TargetDummy) SlidePanel(gameObject(), ShopSwit, Original, Target);
}

/*
 * Plays the inventory screen for the autoplayer: what to sell or wear is decided by reading the
 * inventory components directly, while the changes are made by taps and drags on the screen.
 * ManageItems runs the two sales first and then offers the best weapon to the slimes in turn. The
 * helpers pass one `ok` flag along, which a failed tap turns false, so later steps are skipped
 * until the closing ones. Waits counted in frames sit between taps to let the screen catch up. The
 * sales search the inventory again after each round instead of trusting an index from before.
 */
#include "autoplay/AutoplayItems.h"

#include <algorithm>
#include <set>
#include <vector>

#include "battle/GateWayHP.h"
#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "presentation/InventoryPanel.h"
#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayMoves.h"
#include "autoplay/AutoplayWorkshop.h"
#include "scenes/ItemsBuilder.h"
#include "autoplay/PlayerInput.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace auto_moves {

namespace {

// The values index the name arrays in gridSlot and openInventory, so a new or moved tab must
// change in both.
enum Tab { CoreTab, MaterialTab, EquipmentTab };

// Gives null when the object or its component is missing; callers test for that before reading
// slots.
template <class Inv>
Inv* inventory(Scene& s, const char* name) {
    GameObject* o = s.Find(name);
    return o ? o->GetComponent<Inv>() : nullptr;
}

GameObject* panelPart(Scene& s, const char* panel, const char* part) {
    GameObject* details = s.Find("DetailCanvas");
    GameObject* p = details ? details->FindChild(panel) : nullptr;
    return p ? p->FindChild(part) : nullptr;
}

// The slot is the i-th child of the scroll view's content. Callers pass an inventory index as i,
// so the grid must show its slots in inventory order.
GameObject* gridSlot(Scene& s, Tab tab, int i) {
    GameObject* canvas = s.Find("Canvas");
    GameObject* ui = canvas ? canvas->FindChild("InventoryUI") : nullptr;
    const char* views[] = {"ScrollViewCore", "ScrollViewMaterial", "ScrollViewEquipment"};
    GameObject* view = ui ? ui->FindChild(views[tab]) : nullptr;
    GameObject* content = view && view->child(0) ? view->child(0)->child(0) : nullptr;
    return content ? content->child(i) : nullptr;
}

// Sums the six attack values, so 10 physical and 3 fire score 13. Null, an empty slot and a piece
// that is no weapon give -1, which lets even a weapon scoring 0 beat a bare hand.
float weaponScore(const Equipment* e) {
    if (!e || e->EquipmentID == 0 || e->typeOfEQ != EquipmentKinds::Weapon) return -1;
    return e->PhysicalAttack + e->MagicalAttack + e->fire + e->ice + e->light + e->dark;
}

// Index of the highest score, or -1 when no weapon is held. Only a strictly higher score replaces
// the best so far: scores -1, 5, 8, 8 give index 2.
int bestWeapon(EquipmentInventory& inv) {
    int best = -1;
    for (int i = 0; i < inv.ReturnLength(); ++i)
        if (weaponScore(inv.eqs[size_t(i)].get()) > (best < 0 ? -1 : weaponScore(inv.eqs[size_t(best)].get()))) best = i;
    return best;
}

Sequence openInventory(Scene& s, Tab tab, bool& ok) {
    // Starts true because an inventory that is already open needs no first tap and goes straight
    // on to its tab.
    ok = true;
    // The same button opens and closes the inventory, so it is tapped here only while the
    // inventory is shut.
    if (!ButtonSwitch::Swit) {
        co_await tapWhenReachable(s, Ref<GameObject>(s.Find("ButtonInventory")), 2.0, ok);
        co_await frames(40);
    }
    if (!ok) co_return;
    GameObject* ui = s.Find("InventoryUI");
    GameObject* tabs = ui ? ui->FindChild("Tabs") : nullptr;
    const char* names[] = {"TabCores", "TabMaterials", "TabEquipment"};
    co_await tapWhenReachable(s, Ref<GameObject>(tabs ? tabs->FindChild(names[tab]) : nullptr), 1.0, ok);
    co_await frames(3);
}

// Closes the details panels and the inventory, as their own controls do.
Sequence closeAll(Scene& s) {
    bool ok = false;
    static const char* const panels[] = {"CoreUI", "MaterialUI", "EquipmentUI"};
    for (const char* panel : panels)
        if (GameObject* close = panelPart(s, panel, "ButtonClose"); close && play::Reaches(s, *close)) {
            play::TapObject(s, *close);
            co_await frames(2);
        }
    if (ButtonSwitch::Swit) co_await tapWhenReachable(s, Ref<GameObject>(s.Find("ButtonInventory")), 1.0, ok);
    co_await frames(40);
}

// Opens a slot's item in its panel and taps the panel's controls in turn.
struct Control {
    const char* panel;
    const char* name;
};
using Controls = std::vector<Control>;

// The controls are taken by value, so the list lives in the coroutine across its waits.
Sequence tapSlotThen(Scene& s, Tab tab, int slot, Controls controls, bool& ok) {
    co_await tapWhenReachable(s, Ref<GameObject>(gridSlot(s, tab, slot)), 1.0, ok);
    co_await frames(25);  // the panel slides in
    for (const Control& c : controls) {
        // One failed tap ends the chain, so a confirm button is not tapped unless the steps before
        // it worked.
        if (!ok) co_return;
        GameObject* details = s.Find("DetailCanvas");
        GameObject* h = details ? details->FindChild(c.panel) : nullptr;
        GameObject* control = h ? h->FindChild(c.name) : nullptr;
        // A control may sit inside a part of the panel, so the panel's children are asked when the
        // panel itself does not give it.
        for (int i = 0; h && i < h->childCount() && !control; ++i) control = h->child(i)->FindChild(c.name);
        co_await tapWhenReachable(s, Ref<GameObject>(control), 1.0, ok);
        co_await frames(3);
    }
}

// Drags an icon of the grid onto another slot over a few frames, as a finger would.
Sequence dragSlot(Scene& s, Tab tab, int from, int to) {
    GameObject* a = gridSlot(s, tab, from);
    GameObject* b = gridSlot(s, tab, to);
    if (!a || !b || !a->child(0)) co_return;
    const Vec2 p = play::ScreenPointOf(*a->child(0)), q = play::ScreenPointOf(*b);
    play::Press(s, p);
    co_await NextFrame{};
    // Eight equal steps, one a frame: from x 100 to x 180 the finger moves 10 at a time and lands
    // exactly on the target before release.
    for (int k = 1; k <= 8; ++k) {
        play::MoveTo(s, p + (q - p) * (float(k) / 8));
        co_await NextFrame{};
    }
    play::Release(s, q);
    co_await frames(2);
}

// Materials the game has a use for: the castle's upgrade costs, the creator's bonuses, what
// the diamond shop sells (challenge tokens among them) and what the raids' costs are crafted
// from. Rare ranks are kept as well.
bool usable(Scene& s, const Material& m, const std::vector<int>& upgradeCosts) {
    if (m.MaterialRank == "A" || m.MaterialRank == "S") return true;
    if (NeededForRaids(s, m.materialID)) return true;
    for (int id : kCreatorBonusMaterials)
        if (id == m.materialID) return true;
    for (int id : kShopMaterials)
        if (id == m.materialID) return true;
    return std::find(upgradeCosts.begin(), upgradeCosts.end(), m.materialID) != upgradeCosts.end();
}

// The materials the castle's upgrades ask for now.
std::vector<int> upgradeCosts(Scene& s) {
    std::vector<int> ids;
    for (auto* up : s.FindAll<UpGradeCas>(true))
        if (up->NeededMat) ids.push_back(up->NeededMat->materialID);
    return ids;
}

Sequence sellMaterials(Scene& s) {
    auto* mats = inventory<MaterialInventory>(s, "MaterialInventory");
    if (!mats) co_return;
    auto next = [&] {
        // Read anew at each search, so the list follows what the upgrades ask for at that moment.
        const std::vector<int> costs = upgradeCosts(s);
        for (int i = 0; i < mats->ReturnLength(); ++i)
            if (mats->materials[size_t(i)]->materialID != 0 && !usable(s, *mats->materials[size_t(i)], costs)) return i;
        return -1;
    };
    // With nothing to sell, the inventory is not opened at all.
    if (next() < 0) co_return;
    bool ok = false;
    co_await openInventory(s, MaterialTab, ok);
    // The 40 rounds bound the loop should a sale leave its slot filled, since the search would
    // then find the same slot again.
    for (int round = 0, i = next(); ok && i >= 0 && round < 40; ++round, i = next()) {
        Controls sell;
        sell.push_back({"MaterialUI", "ButtonSell"});
        sell.push_back({"MaterialSellUI", "ButtonAll"});
        sell.push_back({"MaterialSellUI", "ButtonConfirm"});
        co_await tapSlotThen(s, MaterialTab, i, std::move(sell), ok);
        co_await frames(2);
    }
    co_await closeAll(s);
}

Sequence sellSurplusEquipment(Scene& s) {
    auto* eqs = inventory<EquipmentInventory>(s, "EquipmentInventory");
    if (!eqs) co_return;
    auto filled = [&] {
        int n = 0;
        for (auto& e : eqs->eqs) n += e->EquipmentID != 0;
        return n;
    };
    const int cap = eqs->ReturnLength();
    // Selling starts at four free slots or fewer and stops at ten free: with 50 slots it begins at
    // 46 filled and goes down to 40. The gap keeps the next few finds from starting another sale.
    if (filled() < cap - 4) co_return;
    bool ok = false;
    co_await openInventory(s, EquipmentTab, ok);
    for (int round = 0; ok && filled() > cap - 10 && round < 20; ++round) {
        // The weakest piece, never the best weapon held.
        const int keep = bestWeapon(*eqs);
        // Weakest means the lowest Price, not the lowest weapon score, so pieces of other kinds
        // are sold too. On equal prices the earlier slot goes.
        int weakest = -1;
        for (int i = 0; i < cap; ++i) {
            const Equipment& e = *eqs->eqs[size_t(i)];
            if (e.EquipmentID == 0 || i == keep) continue;
            if (weakest < 0 || e.Price < eqs->eqs[size_t(weakest)]->Price) weakest = i;
        }
        if (weakest < 0) break;
        Controls sell;
        sell.push_back({"EquipmentUI", "ButtonSell"});
        sell.push_back({"EquipmentSellConfirm", "ButtonConfirm"});
        co_await tapSlotThen(s, EquipmentTab, weakest, std::move(sell), ok);
        co_await frames(2);
    }
    co_await closeAll(s);
}

Sequence equipBest(Scene& s, GameObject& slimeObject) {
    auto* eqs = inventory<EquipmentInventory>(s, "EquipmentInventory");
    auto* st = slimeObject.GetComponent<SlimeState>();
    if (!eqs || !st || !st->slimeState) co_return;
    const int best = bestWeapon(*eqs);
    // Only a strictly better weapon is worth the taps: with 12 worn, a 12 in the bag changes
    // nothing and a 13 does.
    if (best < 0 || weaponScore(eqs->eqs[size_t(best)].get()) <= weaponScore(st->slimeState->Weapon.get())) co_return;
    while (!SlimeSelection::NowClickable) co_await NextFrame{};
    bool ok = false;
    co_await tapWhenReachable(s, Ref<GameObject>(&slimeObject), 1.0, ok);
    // No panel has been opened yet, so there is nothing to close. Failures further down fall
    // through to the closing steps instead.
    if (!ok) co_return;
    co_await frames(30);
    co_await tapWhenReachable(s, Ref<GameObject>(s.Find("ButtonSlimeEquip")), 2.0, ok);
    co_await frames(40);
    if (ok) co_await openInventory(s, EquipmentTab, ok);
    // The weapon about to be worn goes to the front of the grid first, as a tidy player does.
    if (ok && best != 0) co_await dragSlot(s, EquipmentTab, best, 0);
    // Slot 0 is tapped below because the best weapon was either there already or has just been
    // dragged there.
    Controls equip;
    equip.push_back({"EquipmentUI", "ButtonEquip"});
    if (ok) co_await tapSlotThen(s, EquipmentTab, 0, std::move(equip), ok);
    co_await closeAll(s);
    // Tapped whatever `ok` says, so that the slime's selection does not stay open for the next
    // move.
    co_await tapWhenReachable(s, Ref<GameObject>(s.Find("ButtonCancel")), 2.0, ok);
    co_await frames(60);
}

}  // namespace

// Counts slots with a nonzero id, not amounts; an inventory that is not found adds nothing.
int ItemsHeld(Scene& s) {
    int n = 0;
    if (auto* c = inventory<CoreInventory>(s, "CoreInventory"))
        for (auto& r : c->cores) n += r->coreID != 0;
    if (auto* m = inventory<MaterialInventory>(s, "MaterialInventory"))
        for (auto& r : m->materials) n += r->materialID != 0;
    if (auto* e = inventory<EquipmentInventory>(s, "EquipmentInventory"))
        for (auto& r : e->eqs) n += r->EquipmentID != 0;
    return n;
}

// Slimes are served in child order, and the best weapon is looked up again for each, so earlier
// ones choose first. A slime out of reach is passed over without waiting.
Sequence ManageItems(Autoplayer& self) {
    Scene& s = *self.gameObject().scene();
    co_await sellMaterials(s);
    co_await sellSurplusEquipment(s);
    GameObject* parent = s.Find("SlimeParent");
    for (int k = 0; parent && k < parent->childCount(); ++k)
        if (GameObject* slime = parent->child(k); slime && play::Reaches(s, *slime)) co_await equipBest(s, *slime);
}

}  // namespace auto_moves

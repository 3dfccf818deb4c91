/*
 * Takes a dropped item from the field into the player's inventory and flies its object to the
 * inventory button. A Put method fills one holder, then a tap or the timer started on enabling
 * runs GetTheItem, which stores the item and starts the flight. SetValue marks a flight in
 * progress: Update moves the object only while it is set, and Reset clears it and returns the
 * object to its pool.
 */
#include "items/PickUp.h"

#include <cmath>

#include "items/Inventories.h"
#include "platform/physics/Physics.h"
#include "presentation/Motion.h"

using namespace gg;

void ClickEventObj::Awake() {
    Scene* s = gameObject().scene();
    Inventory = s->Find("CoreInventory");
    InventoryM = s->Find("MaterialInventory");
    InventoryE = s->Find("EquipmentInventory");
}

void ClickEventObj::Start() {
    Scene* s = gameObject().scene();
    InventoryButton = s->Find("ButtonInventory");
    if (GameObject* c = s->Find("Camera1")) cam = c->GetComponent<Camera>();
}

// Each appearance starts its own countdown. If there is no room when it runs out, nothing here
// starts it again, and the item waits for a tap.
void ClickEventObj::OnEnable() {
    // An appearance that ended without Reset (its container was switched off) must not leave
    // the item weightless and untouchable.
    if (SetValue) {
        restorePhysics();
        SetValue = false;
    }
    Invoke("GetTheItem", kAutoPickUpDelay, [this] { GetTheItem(); });
}

// Nothing pending may reach the item once it is back in its pool or in its next appearance.
void ClickEventObj::OnDisable() { CancelInvoke(); }

void ClickEventObj::GetTheItem() {
    auto* fc = GetComponent<filedCore>();
    auto* fm = GetComponent<FiledMaterial>();
    auto* fe = GetComponent<FiledEq>();
    core = fc ? fc->GetCore() : CoreRef(nullptr);
    material = fm ? fm->material.share() : nullptr;
    equipment = fe ? fe->equipment.share() : nullptr;
    // Without this a tap during the flight, or the timer after a tap, would store the item a
    // second time.
    if (SetValue) return;

    auto* ci = Inventory ? Inventory->GetComponent<CoreInventory>() : nullptr;
    auto* ei = InventoryE ? InventoryE->GetComponent<EquipmentInventory>() : nullptr;
    auto* mi = InventoryM ? InventoryM->GetComponent<MaterialInventory>() : nullptr;
    // Bounds the flight in time: an object that never gets close enough to the button is still
    // returned to the pool.
    auto flightEnds = [this] { Invoke("Reset", kFlightLimit, [this] { Reset(); }); };

    // Blank holders have identifier 0 and are passed over. Room is checked beforehand because the
    // result of AddCore is not looked at, and without room the item must stay on the field.
    if (core && core->coreID != 0 && ci && ci->FindEmptyFirstIndex() != -1) {
        flightEnds();
        ci->AddCore(*core);
        startFlight();
    }
    if (equipment && equipment->EquipmentID != 0 && ei && ei->FindEmptyFirstIndex() != -1) {
        flightEnds();
        ei->AddEq(*equipment);
        startFlight();
    }
    // A full inventory still takes a material that already has a stack there, which cores and
    // equipment cannot do.
    if (material && material->materialID != 0 && mi && (mi->FindEmptyFirstIndex() != -1 || mi->IsThereSuchMaterial(material->materialID))) {
        flightEnds();
        material->Amount = 1;
        mi->AddMaterial(*material);
        startFlight();
    }
}

void ClickEventObj::startFlight() {
    if (auto* rb = GetComponent<Rigidbody2D>()) {
        rb->SetGravityScale(0);
        rb->SetVelocity({0, 0});  // a catch in mid-air should not drift off the flight path
    }
    // With its collider off the item is not stopped by other bodies on the way.
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    SetValue = true;
}

// Gravity goes back to 1, not to a remembered value, so drops are expected to be built with a
// scale of 1.
void ClickEventObj::restorePhysics() {
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetGravityScale(1);
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(true);
}

void ClickEventObj::Update() {
    // Worked out anew each frame, so the flight follows the button when the camera moves.
    if (InventoryButton && cam) {
        target = cam->WorldToScreen(InventoryButton->position().xy());
        Retarget = cam->ScreenToWorld(target);
    } else {
        Retarget = gameObject().position().xy();  // nowhere to fly: the flight ends at once
    }
    if (!SetValue) return;
    SmoothMove(gameObject(), Retarget, kFlightSmoothTime);
    Vec2 p = gameObject().position().xy();
    // The axes are tested separately: being off by 0.9 on both counts as arrived, while 0.2 and
    // 1.5 does not.
    if (std::abs(p.x - Retarget.x) < 1 && std::abs(p.y - Retarget.y) < 1) Reset();
}

// Cancels the time limit if the flight arrived early. Physics and SetValue are restored before the
// object is switched off, so the next OnEnable finds nothing left to repair.
void ClickEventObj::Reset() {
    CancelInvoke();
    restorePhysics();
    SetValue = false;
    if (OriginalParent) gameObject().SetParent(OriginalParent.get());
    gameObject().SetActive(false);
}

void ClickEventObj::showSprite(const Sprite& s) {
    if (auto* r = GetComponent<SpriteRenderer>()) r->sprite = s;
}

void ClickEventObj::PutMaterial(const Material& prototype) {
    auto* fc = GetComponent<filedCore>();
    auto* fm = GetComponent<FiledMaterial>();
    auto* fe = GetComponent<FiledEq>();
    // A copy is needed because the pick-up writes to the held Amount and may leave it at 0. On the
    // catalogue's own record that would make the inventory Update clear its identifier.
    if (fm) fm->material = MaterialInventory::DeepCopyMT(prototype);
    if (fe) fe->equipment = EquipmentRef();
    if (fc) fc->core = CoreRef();
    showSprite(prototype.MaterialImage);
}

// The other holders are blanked because a pooled object may still carry its previous item, which
// GetTheItem would then store as well. An empty eq leaves a blank record that is never picked up.
void ClickEventObj::PutEquipment(const EquipmentRef& eq) {
    auto* fc = GetComponent<filedCore>();
    auto* fm = GetComponent<FiledMaterial>();
    auto* fe = GetComponent<FiledEq>();
    if (fe) fe->equipment = eq ? eq.share() : std::make_shared<Equipment>();
    if (fm) fm->material = MaterialRef();
    if (fc) fc->core = CoreRef();
    showSprite(eq ? eq->EquipmentImage : nullptr);
}

// Works like PutEquipment, with the core's holder filled and the other two blanked.
void ClickEventObj::PutCore(const CoreRef& c) {
    auto* fc = GetComponent<filedCore>();
    auto* fm = GetComponent<FiledMaterial>();
    auto* fe = GetComponent<FiledEq>();
    if (fc) fc->core = c ? c.share() : std::make_shared<Core>();
    if (fm) fm->material = MaterialRef();
    if (fe) fe->equipment = EquipmentRef();
    showSprite(c ? c->itemImage : nullptr);
}

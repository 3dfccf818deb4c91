#pragma once
// Dropped items on the battle field: a pooled object with three item holders (exactly one holds
// a real record) that goes into the player's inventory when tapped, or by itself 3 seconds after
// it appeared, if there is room; it then flies to the inventory button and returns to its pool.
//
// Layout of a drop item object (the items builder makes the pool "DropItemParent"):
//   SpriteRenderer, Rigidbody2D, BoxCollider2D, filedCore, FiledMaterial, FiledEq, ClickEventObj.
#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "records/Records.h"

// Carries the core a drop item object holds.
class filedCore : public gg::BehaviourOf<filedCore> {
public:
    CoreRef core;
    gg::Ref<gg::SpriteRenderer> image;
    CoreRef GetCore() const { return core.share(); }  // the held record itself
};

// Carries the material a drop item object holds.
class FiledMaterial : public gg::BehaviourOf<FiledMaterial> {
public:
    MaterialRef material;
    gg::Ref<gg::SpriteRenderer> image;
};

// Carries the equipment a drop item object holds.
class FiledEq : public gg::BehaviourOf<FiledEq> {
public:
    EquipmentRef equipment;
    gg::Ref<gg::SpriteRenderer> image;
};

// Puts a dropped item into the player's inventory when tapped or after three seconds.
class ClickEventObj : public gg::BehaviourOf<ClickEventObj> {
public:
    static constexpr double kAutoPickUpDelay = 3;  // seconds after the item appeared
    static constexpr double kFlightLimit = 2;      // seconds a flight may take
    static constexpr float kFlightSmoothTime = 0.1f;

    gg::Ref<gg::GameObject> Inventory, InventoryM, InventoryE;  // the player's inventories, found when created
    CoreRef core;                                               // the holders' records, read at each pick-up
    MaterialRef material;
    EquipmentRef equipment;
    gg::Ref<gg::GameObject> InventoryButton;  // "ButtonInventory", found when first active
    gg::Ref<gg::Camera> cam;                  // the camera of "Camera1"
    gg::Vec2 target{};                        // the button in screen coordinates
    gg::Vec2 Retarget{};                      // ... and back in world coordinates: the flight target
    bool SetValue = false;                    // flying to the button
    gg::Ref<gg::GameObject> OriginalParent;   // the pool

    // Filling by the drop code (the object already active): the item goes into its holder, the
    // other two holders get blank records, and the sprite shows the item's picture.
    void PutMaterial(const Material& prototype);  // holds a copy of the prototype
    void PutEquipment(const EquipmentRef& eq);    // holds the record itself (the pick-up copies it)
    void PutCore(const CoreRef& c);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnMouseDown() override { GetTheItem(); }

    // The pick-up: into the matching player inventory when it has room, then the flight.
    void GetTheItem();
    // Ends the flight and puts the item back into its pool, cancelling whatever is still pending.
    void Reset();

private:
    void startFlight();
    void restorePhysics();
    void showSprite(const gg::Sprite& s);
};

#pragma once
// The slime creator: a core and a material go into its two one-entry slots (tapped in from the
// inventory panel, or a core dragged onto it), and the create button turns them into a new slime
// once the creation bar has drained.
//
// The slots are ordinary inventories of which only entry 0 is used: "CoreInventory_Creator" holds
// the very core record that left the player's inventory, the material slot a copy of one unit.
#include <string_view>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Scene.h"
#include "records/Records.h"

// On the creator.
class ScripCreate : public gg::BehaviourOf<ScripCreate> {
public:
    gg::Ref<gg::GameObject> SC1;  // the creator core slot
    gg::Ref<gg::GameObject> SC2;  // the creator material slot
    static inline bool IsCreation = false;  // a creation is running
    static inline void (*OnSlimeCreated)() = nullptr;  // told of every slime that joins
    gg::Ref<gg::GameObject> bar;            // the creation bar: its image's fill runs from 1 down to 0
    gg::Ref<gg::GameObject> Slime;          // the new-slime prototype
    // Prototypes by the rank of the core that goes in (S, A, B, C, D); `Slime` for a rank without one.
    std::vector<gg::Ref<gg::GameObject>> SlimeByRank;
    gg::Ref<gg::GameObject> ObjectPlace;  // where new slimes appear
    gg::Ref<gg::GameObject> SlimeParen;   // the parent of every slime
    gg::Ref<gg::GameObject> CoreInv, MaterialInv;  // the player's inventories

    static constexpr gg::Vec2 kRollOut{8, 0};  // a new slime tumbles out to the right

    void Update() override;
    // Only the player's inventories are saved: whatever is in the creator goes back there first.
    void OnApplicationQuit() override { GiveBack(); }
    void GiveBack();
    void CreateTheSlime();
    // Adds the material bonus to the core in the creator and re-derives the core.
    void CoreValueAdded();
    // The bonus of one material to a core's base values (no re-derivation); other materials add nothing.
    static void AddMaterialBonus(Core& core, int materialID);

    // Turns what the slots hold into a slime at `at` leaving with `velocity`: the bonus goes onto
    // the core, the slime carries that very core, both slots are emptied. Nothing happens (null)
    // unless both slots hold an item and there is room for another slime.
    gg::GameObject* MakeSlime(gg::Vec3 at, gg::Vec2 velocity);
    gg::GameObject* LastMade() const { return instant.get(); }
    const gg::GameObject* PrototypeFor(std::string_view coreRank) const;

    static void ResetStatics() { IsCreation = false; }

private:
    gg::Ref<gg::GameObject> instant;  // the slime made last
};

// On the create button.
class ClickCreateButton : public gg::BehaviourOf<ClickCreateButton> {
public:
    gg::Ref<gg::GameObject> SCC;   // the creator core slot
    gg::Ref<gg::GameObject> SCM;   // the creator material slot
    gg::Ref<gg::GameObject> Mess;  // the message template
    // True when a creation started.
    bool ClickCreate();
};

// On every slot of the inventory panel's core grid: a tap while the creator is open swaps the
// tapped core with the one in the creator.
class ClickItemForCreator : public gg::BehaviourOf<ClickItemForCreator> {
public:
    gg::Ref<gg::GameObject> SCDatabase;    // the creator core slot
    gg::Ref<gg::GameObject> ItemDatabase;  // the player's core inventory
    int index = 0;                         // the slot's sibling index, read when first active
    void Start() override { index = gameObject().siblingIndex(); }
    void OnClickItem();

private:
    CoreRef TempCore;
};

// On every slot of the material grid: a tap while the creator is open puts one unit of the
// tapped material into the creator and gives back the one that was there.
class ClickItemForCreatorMaterial : public gg::BehaviourOf<ClickItemForCreatorMaterial> {
public:
    gg::Ref<gg::GameObject> SCDatabase;    // the creator material slot
    gg::Ref<gg::GameObject> ItemDatabase;  // the player's material inventory
    int index = 0;
    void Start() override { index = gameObject().siblingIndex(); }
    void OnClickItem();

private:
    MaterialRef TempMaterial;  // the material that last left the creator
};

// Drop target on the creator's core slot: a core dragged from the core grid swaps with the one
// in the creator.
class DroppingToCreatorCore : public gg::BehaviourOf<DroppingToCreatorCore>, public gg::IDropHandler {
public:
    int FromIndex = 0;
    gg::Ref<gg::GameObject> Database;              // the player's core inventory
    gg::Ref<gg::GameObject> SlimeCreatorDatabase;  // the creator core slot
    CoreRef Alter;                                 // the core dropped last
    void OnDrop(gg::PointerEvent& e) override;
    // The swap itself, for a drag that started on player slot `from`.
    void DropFrom(int from);
};

// The material slot takes no drops.
class DroppingToCreatorMaterial : public gg::BehaviourOf<DroppingToCreatorMaterial> {};

// On the core icon inside the creator: a tap puts the core back into the first empty slot.
class CoreInSCClick : public gg::BehaviourOf<CoreInSCClick> {
public:
    gg::Ref<gg::GameObject> Database;    // the player's core inventory
    gg::Ref<gg::GameObject> DatabaseSC;  // the creator core slot
    void ClickInCoreIcon();
};

// On the material icon inside the creator: a tap gives the material back.
class MaterialInSCClick : public gg::BehaviourOf<MaterialInSCClick> {
public:
    gg::Ref<gg::GameObject> Database;    // the player's material inventory
    gg::Ref<gg::GameObject> DatabaseSC;  // the creator material slot
    gg::Ref<gg::GameObject> content;     // the material grid's slot holder
    gg::Color OriginalColor{0.97f, 0.8f, 0.67f, 1};
    void ClickInMaterialIcon();
};

// Keep a picture of what is in a creator slot: the sprite renderer (or interface image) on the
// same object shows the core's, resp. the material's, picture; an empty slot shows nothing.
class CoreSaverSC : public gg::BehaviourOf<CoreSaverSC> {
public:
    gg::Ref<gg::GameObject> SCDatabaes;  // the creator core slot
    void Update() override;
};
// Shows the material in the creator's slot through the machine's window.
class MaterialSaverSC : public gg::BehaviourOf<MaterialSaverSC> {
public:
    gg::Ref<gg::GameObject> SCDatabaes;  // the creator material slot
    void Update() override;
};

// Copies `Slime` at its own position, floating (a binding for the scene; no code calls it).
class SlimeCreate : public gg::BehaviourOf<SlimeCreate> {
public:
    gg::Ref<gg::GameObject> Slime;
    gg::Vec3 Pos{};
    void Start() override { Pos = gameObject().position(); }
    void CreateSlimeEgg();
};

#pragma once
// The item selection and its details panels.
//
// SelectedItem (on "SelectedItem") holds the last core, material and piece of equipment the
// player tapped: the records themselves, shared with their inventory slot, slime or catalogue,
// never copies. Every frame it rewrites the open panels' texts from them, so a reinforcement or
// an equip shows at once. To show an item from elsewhere (status panel, shop, crafting), set the
// selection and the panel's switch (items/DetailSwitches.h), or call one of the Show helpers.
//
// Content layouts it writes into (0-based child indices; the builder makes them):
//   core panel CoreContent:       0 -> 0..3 fire ice light dark
//                                 1 -> 0 name (+level), 1 power, 2 -> (0 icon, 1 rank, 2 "+level"),
//                                      3 rank, 4 price, 5 -> 0 description
//                                 2 -> 0..3 STR INT DEX LUK
//                                 third ancestor -> 4 -> 0 upgrade price
//   material panel MaterialContent: 0 -> (0 -> 0 icon, 1 name, 2 -> 0 rank, 3 -> 0 description, 4 price)
//   equipment panel EQContent:    0 -> 0..3 elements
//                                 1 -> 0 name (+level), 1 kind, 2 physical, 3 magical,
//                                      4 -> (0 icon, 1 rank, 2 "+level"), 5 price, 6 -> 0 description
//                                 third ancestor -> 5 -> 0 upgrade price, -> 2 equip, -> 3 unequip
#include <string>

#include "items/DetailSwitches.h"
#include "platform/core/Graphics.h"
#include "records/Records.h"

// The rank colours ("ColorCon"); the details and status panels copy them when first active.
class ColorControl : public gg::BehaviourOf<ColorControl> {
public:
    gg::Color D{1, 1, 1, 1}, C{0, 1, 0, 1}, B{0, 0, 1, 1}, A{1, 0, 0, 1}, S{1, 0, 1, 1}, SS{1, 0.5f, 0, 1};
    // The default colour of a rank letter; false for anything but the five letters.
    static bool Default(const std::string& rank, gg::Color& out);
};

// Holds the item the player has selected and fills the details panels with it.
class SelectedItem : public gg::BehaviourOf<SelectedItem> {
public:
    gg::Ref<gg::GameObject> ColorCon;
    gg::Color D{1, 1, 1, 1}, C{0, 1, 0, 1}, B{0, 0, 1, 1}, A{1, 0, 0, 1}, S{1, 0, 1, 1};
    EquipmentRef selectedEQ;
    MaterialRef selectedMT;
    CoreRef selectedCore;
    gg::Ref<gg::GameObject> CoreContent, MaterialContent, EQContent;
    // The reinforcement panels, filled while open: 2 -> 0 picture, 3 name (+level), 4 "+level",
    // 5 "+next level", 6 success chance, 8 price.
    gg::Ref<gg::GameObject> ReinforceUIA, ReinforceUICore;
    // The player's materials. A used-up stack leaves its slot to a fresh record: a selection still
    // on the old one is dropped and its panels close, so nothing sells units already spent.
    gg::Ref<gg::GameObject> MaterialInv;

    void Start() override;
    void Update() override;

    // The colour of a rank letter; false (colour untouched) for anything but the five letters.
    bool RankColor(const std::string& rank, gg::Color& out) const;

    // Select and open, leaving the other panels as they are (a shop entry opens beside them).
    void ShowCore(const CoreRef& core);
    void ShowMaterial(const MaterialRef& material);
    void ShowEquipment(const EquipmentRef& eq);
    // The selected material is the player's own and no slot holds it any more.
    bool MaterialLeftInventory() const;

    // The "SelectedItem" of the scene, or none.
    static SelectedItem* Find(gg::Scene& scene);
};

// On each slot of the inventory grids: a tap on a filled slot selects its item and opens its
// panel alone. The grid is told by the slot's third ancestor's name.
class ButtonClickForDesc : public gg::BehaviourOf<ButtonClickForDesc> {
public:
    int Index = 0;
    gg::Ref<gg::GameObject> DatabaseCore, DatabaseMaterial, DatabaseEQ;  // the player's inventories
    gg::Ref<gg::GameObject> STItem;   // "SelectedItem"
    int CMQ = 0;                      // 1 cores, 2 materials, 3 equipment, 0 none
    gg::Ref<gg::GameObject> SoundDB;  // "SoundSources"

    void Start() override;
    void OnClickButtonItem();
};

// On an entry of a list of prototypes (shop cards, recipes): shows the catalogue record of the
// entry's identifier, beside whatever else is open.
class ClickTheItemDesc : public gg::BehaviourOf<ClickTheItemDesc> {
public:
    gg::Ref<gg::GameObject> MaterialOriDB, EquipmentOriDB, CoreOriDB;  // the catalogues
    int ItemType = 0;  // 1 material, 2 equipment, 3 core
    gg::Ref<gg::GameObject> Sitem1;
    MaterialRef MT;
    EquipmentRef EQ;
    CoreRef CR;
    gg::Ref<gg::GameObject> SoundDB;

    void Start() override;
    void ClickItemForDesc();
};

// On an entry of a plain list of records: a tap fills the pop-up from record `Index` of the list:
//   0 -> 0 icon, 1 -> 0 name, 3 -> 0 rank, 4 -> 0 description, 6 -> 0 and 8 -> 0 by kind.
class OnClickDescription : public gg::BehaviourOf<OnClickDescription> {
public:
    gg::Ref<gg::GameObject> Database, PopUpThis;
    CoreRef CoreT;
    int Index = 0;
    void Start() override { Index = gameObject().siblingIndex(); }
    void ClickDes();
};
// Shows an equipment entry of a plain list in its pop-up.
class OnClickDescriptionEq : public gg::BehaviourOf<OnClickDescriptionEq> {
public:
    gg::Ref<gg::GameObject> Database, PopUpThis;
    EquipmentRef EqT;
    int Index = 0;
    void Start() override { Index = gameObject().siblingIndex(); }
    void ClickDes();
};
// Shows a material entry of a plain list in its pop-up.
class OnClickDescriptionMaterial : public gg::BehaviourOf<OnClickDescriptionMaterial> {
public:
    gg::Ref<gg::GameObject> Database, PopUpThis;
    MaterialRef MaterialT;
    int Index = 0;
    void Start() override { Index = gameObject().siblingIndex(); }
    void ClickDes();
};

// Texts of the details panels.
namespace ItemText {
std::string General(float v);              // 12, 12.5: at most 7 significant digits
std::string Whole(float v);                // to the nearest whole number, halves to even
std::string Gain(float value, float base);  // "28 (+18)"; a loss reads "(+-3)"
std::string WholeGain(float value, float base);
}  // namespace ItemText

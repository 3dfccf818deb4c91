/*
 * Turns the three item content files into catalogues and builds the scene objects that use them.
 * Each loader reads its entries, reports bad ones to its ContentFile and carries on, then returns
 * a list in which an item's index is its identifier. BuildItems gathers the problems of all three
 * files and throws them together before it creates any object. After that it moves the lists into
 * the database objects, then makes the player's inventories, the pool of drop items and the
 * inventory button. That order matters, because the inventory screen needs both the canvas and the
 * inventories. CatalogueBounds runs the same loaders on their own to work out limits for saves.
 */
#include "scenes/ItemsBuilder.h"

#include "presentation/InventoryPanel.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "battle/GateWayHP.h"
#include "items/Inventories.h"
#include "items/ItemRefactorizing.h"
#include "items/PickUp.h"
#include "items/ReinforceGain.h"
#include "platform/physics/Physics.h"
#include "presentation/SmallBehaviours.h"
#include "scenes/InventoryBuilder.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"

using namespace gg;

namespace {

const std::vector<std::string> kRanks = {"S", "A", "B", "C", "D"};
// The position of a word here is the variant number handed to the icon maker, so "ore" is 0 and
// "bone" is 3. Inserting or reordering words changes the pictures of existing materials; new words
// belong at the end.
const std::vector<std::string> kMaterialLooks = {"ore",    "herb", "crystal", "bone",  "wood",  "jelly", "feather",
                                                 "scale",  "clover", "seed", "potion", "token", "shard", "fang"};

// An item's own colour, when its entry names one: 0 (the look's) else.
int colourOf(ContentFile::Entry& e) {
    if (!e.Has("colour")) return 0;
    const auto names = art::ItemTintNames();
    const std::string c = e.OneOf("colour", std::vector<std::string>(names.begin(), names.end()));
    // The position is shifted up by one so that 0 stays free for "no colour named": the first tint
    // name gives 1, the third gives 3.
    return int(std::find(names.begin(), names.end(), c) - names.begin()) + 1;
}
// The loaders pass this as the upper limit of an identifier. It also limits memory, since Finish
// makes a record for every number up to the highest one used.
constexpr int kMaxItemID = 999;

// The element an icon is tinted with: the one strictly above the other three, else none.
int dominantElement(float fire, float ice, float light, float dark) {
    const std::array<float, 4> v{fire, ice, light, dark};
    for (int i = 0; i < 4; ++i) {
        // Starting from "greater than 0" makes four zeros yield no element. With 5, 3, 0, 0 fire
        // wins and the result is 1; with 5, 5, 0, 0 each of the two fails against the other, so
        // the result is 0.
        bool top = v[size_t(i)] > 0;
        for (int j = 0; j < 4 && top; ++j)
            if (j != i && v[size_t(j)] >= v[size_t(i)]) top = false;
        if (top) return i + 1;
    }
    return 0;
}

// Places records at the index of their identifier; reports duplicates.
template <class T>
class Catalogue {
public:
    bool Claim(ContentFile::Entry& e, int id) {
        // emplace leaves an existing entry alone, so seen_ keeps the place of the first claimant
        // and the message can name it. Callers must claim before Put, which would otherwise
        // overwrite the earlier record.
        if (!seen_.emplace(id, e.where()).second) {
            e.Problem("id", std::to_string(id) + " is already used by " + seen_[id]);
            return false;
        }
        return true;
    }
    void Put(int id, gg::Record<T> rec) { byId_[id] = std::move(rec); }
    std::vector<gg::Record<T>> Finish() {
        // The map is ordered, so its last key is the highest identifier. An empty catalogue still
        // gives a list of one blank record.
        int top = byId_.empty() ? 0 : byId_.rbegin()->first;
        std::vector<gg::Record<T>> out;
        out.reserve(size_t(top) + 1);
        for (int i = 0; i <= top; ++i) {
            auto it = byId_.find(i);
            // Gaps are filled with default-made items rather than nulls, so a lookup by identifier
            // can dereference whatever it finds. Identifiers 1 and 4 give five records, of which
            // 0, 2 and 3 are blank.
            out.emplace_back(it != byId_.end() ? it->second.share() : std::make_shared<T>());
        }
        return out;
    }

private:
    std::map<int, std::string> seen_;
    std::map<int, gg::Record<T>> byId_;
};

// Items whose looks would still give them the same picture are told apart by the first colour
// no other item of that look has taken, in identifier order: the first keeps its picture.
struct ItemLook {
    art::ItemKind kind = art::ItemKind::Material;
    int variant = 0, rank = 0;
};
template <class T>
void tellApart(std::vector<gg::Record<T>>& list, const std::map<int, ItemLook>& looks, gg::Sprite T::*image) {
    // Pictures are compared by address, so two items clash only when they hold the very same
    // sprite object.
    std::set<const void*> taken;
    for (auto& rec : list) {
        // The identifier is recovered from the record's position in the list, which works because
        // Finish places each record at its own identifier. Blank records have no look and are
        // skipped.
        auto it = looks.find(int(&rec - list.data()));
        if (it == looks.end() || !((*rec).*image)) continue;
        if (taken.insert(((*rec).*image).get()).second) continue;
        // Tint 0 is the look's own colour, so the search starts at 1. insert both tests and
        // reserves a picture, which stops a later item from taking it. If every tint is taken, the
        // item keeps the picture it shares.
        for (int tint = 1; tint < art::kItemTints; ++tint) {
            gg::Sprite other = art::GetItemIcon(it->second.kind, it->second.variant, it->second.rank, tint);
            if (other && taken.insert(other.get()).second) {
                (*rec).*image = other;
                break;
            }
        }
    }
}

template <class T, class F>
void require(ContentFile& f, const char* key, const std::vector<gg::Record<T>>& list, int id, const char* what, F&& ok) {
    // The size test comes first, so the list is not indexed past its end. An identifier in a gap
    // passes that test and reaches a blank record, so it is up to the ok callback to turn blanks
    // down.
    bool present = id < int(list.size()) && ok(*list[size_t(id)]);
    if (!present) f.Problem("top level", key, "needs entry " + std::to_string(id) + ": " + what);
}

// Reinforcement levels checked for a price and a change. Values only grow with the level, so
// an item that pays and changes at these pays and changes at every level above them.
constexpr int kReinforceLevelsChecked = 10;

// Every reinforcement costs something and changes something: an item whose attempt at some
// level would be free, or would leave every value as it was, is refused.
template <class T>
void requireWorthReinforcing(ContentFile::Entry& e, const T& item, int T::*level, const char* field, const char* what) {
    // The levels are tried on a copy, so the item that goes into the catalogue keeps its own
    // level.
    T probe = item;
    for (int l = 0; l < kReinforceLevelsChecked; ++l) {
        probe.*level = l;
        const ReinforceGain g = ReinforceGain::Of(probe);
        if (g.worthIt()) continue;
        e.Problem(field, std::string("reinforcing it from +") + std::to_string(l) + (g.price <= 0 ? " would cost 0" : " would change nothing") +
                             ": " + what);
        // Stops at the first failing level, so an item gets at most one such problem instead of up
        // to ten.
        return;
    }
}

void wireCastleUpgrades() {
    // The castle upgrades pay with materials of the player's inventory.
    UpGradeCas::HowManyItemsHook = [](GameObject& inv, int id) {
        auto* m = inv.GetComponent<MaterialInventory>();
        return m ? m->HowManyItems(id) : 0;
    };
    UpGradeCas::RemoveMaterialHook = [](GameObject& inv, const Material& mt, int amount) {
        auto* m = inv.GetComponent<MaterialInventory>();
        return m && m->RemoveMaterial(mt, amount);
    };
}

// Makes one pooled object able to stand for any kind of item: the core, material and equipment
// components all sit on it and share one sprite renderer.
GameObject* dropItem(Scene& s, GameObject* pool, int i) {
    GameObject* o = s.CreateObject("DropItem" + std::to_string(i), pool);
    o->layer = kDropItemLayer;
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sortingOrder = 40;
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    rb->SetMass(0.5f);
    o->AddComponent<BoxCollider2D>()->size = {0.6f, 0.6f};
    o->AddComponent<filedCore>()->image = sprite;
    o->AddComponent<FiledMaterial>()->image = sprite;
    o->AddComponent<FiledEq>()->image = sprite;
    o->AddComponent<ClickEventObj>()->OriginalParent = pool;
    // Switched off only after its components are attached and wired, so it enters the pool
    // complete.
    o->SetActive(false);
    return o;
}

}  // namespace

std::vector<MaterialRef> LoadMaterialCatalogue(ContentFile& f) {
    Catalogue<Material> cat;
    std::map<int, ItemLook> looks;
    for (auto& e : f.Entries("materials")) {
        int id = e.Int("id", 1, kMaxItemID);
        // A fresh reference already holds an item of its own, which the lines below fill in field
        // by field.
        MaterialRef m;
        m->materialID = id;
        m->Amount = 1;  // a prototype with no units would be swept into an empty slot
        m->MaterialName = e.String("name");
        m->MaterialRank = e.OneOf("rank", kRanks);
        m->Price = e.Int("price", 0, 1000000000);
        m->Description = e.String("description");
        std::string look = e.OneOf("look", kMaterialLooks);
        int variant = int(std::find(kMaterialLooks.begin(), kMaterialLooks.end(), look) - kMaterialLooks.begin());
        m->MaterialImage = art::GetItemIcon(art::ItemKind::Material, variant, art::RankIndex(m->MaterialRank), colourOf(e));
        looks[id] = {art::ItemKind::Material, variant, art::RankIndex(m->MaterialRank)};
        // A repeated identifier is reported and its record dropped, so the first entry stays in
        // the catalogue while loading goes on to find further problems.
        if (cat.Claim(e, id)) cat.Put(id, std::move(m));
    }
    auto list = cat.Finish();
    // Runs on the finished list because it needs every item in identifier order to decide which
    // one keeps the plain picture.
    tellApart(list, looks, &Material::MaterialImage);
    // These identifiers are fixed in code, so the content must supply them. A blank filler has
    // identifier 0, which is how the test tells it from a real material.
    for (int id : kCreatorBonusMaterials)
        require(f, "materials", list, id, "a material the slime creator gives a bonus for", [](const Material& m) { return m.materialID != 0; });
    for (int id : kShopMaterials)
        require(f, "materials", list, id, "a material of the diamond shop", [](const Material& m) { return m.materialID != 0; });
    return list;
}

std::vector<EquipmentRef> LoadEquipmentCatalogue(ContentFile& f) {
    Catalogue<Equipment> cat;
    std::map<int, ItemLook> looks;
    for (auto& e : f.Entries("equipment")) {
        int id = e.Int("id", 1, kMaxItemID);
        EquipmentRef q;
        q->EquipmentID = id;
        q->EquipmentName = e.String("name");
        q->EquipmentRank = e.OneOf("rank", kRanks);
        q->Description = e.String("description");
        q->typeOfEQ = e.OneOf("kind", {"Weapon", "Accessories", "Aura"});
        std::string icon = e.OneOf("icon", {"sword", "bow", "staff", "ring", "amulet", "aura"});
        q->PhysicalAttackOrigin = e.FloatOr("physical", 0, 0, 100000);
        q->MagicalAttackOrigin = e.FloatOr("magical", 0, 0, 100000);
        q->originalfire = e.FloatOr("fire", 0, 0, 100000);
        q->originalice = e.FloatOr("ice", 0, 0, 100000);
        q->originallight = e.FloatOr("light", 0, 0, 100000);
        q->originaldark = e.FloatOr("dark", 0, 0, 100000);
        q->CriticalPoint = e.FloatOr("critical", 0, 0, 1);
        q->Price = e.Long("price", 0, 1000000000000LL);
        int variant = e.IntOr("variant", 0, 0, 15);

        const bool weapon = q->typeOfEQ == EquipmentKinds::Weapon, accessory = q->typeOfEQ == EquipmentKinds::Accessories,
                   aura = q->typeOfEQ == EquipmentKinds::Aura;
        // The optional fields are read for every kind of item first, and the checks below decide
        // which of them that kind may carry.
        std::string attack = e.StringOr("attack", "");
        float working = e.FloatOr("working", 0, 0, 100000);
        float movement = e.FloatOr("movement", 0, 0, 100);
        if (weapon) {
            // The second test compares two yes-or-no answers and reports a mismatch: a "Magical"
            // bow is yes against no, a "Physical" staff is no against yes.
            if (attack != AttackTypes::Physical && attack != AttackTypes::Magical) e.Problem("attack", "a weapon is \"Physical\" or \"Magical\"");
            // Staffs cast magic; swords and bows launch arrows.
            else if ((attack == AttackTypes::Magical) != (icon == "staff")) e.Problem("attack", "a staff, and only a staff, is \"Magical\"");
            q->typeOfAttack = attack;
        } else if (e.Has("attack")) {
            e.Problem("attack", "only a weapon has an attack type");
        }
        // Has looks at whether the field is written, not at its value, so even a "working" of 0 on
        // an aura is reported.
        if (weapon || accessory) q->WorkingPoint = working;
        else if (e.Has("working")) e.Problem("working", "only a weapon or an accessory adds to mining");
        if (accessory) q->MovementSpeed = movement;
        else if (e.Has("movement")) e.Problem("movement", "only an accessory adds movement speed");

        // Reports whenever exactly one side holds: an aura numbered 42 and a ring numbered 120
        // both fail, each with its own message.
        if (aura != (id >= FirstAuraID)) e.Problem("id", aura ? "auras are numbered from 100" : "numbers from 100 are for auras");
        // Sword is the starting value, so the chain below needs no branch for it.
        art::ItemKind kind = art::ItemKind::Sword;
        if (icon == "bow") kind = art::ItemKind::Bow;
        else if (icon == "staff") kind = art::ItemKind::Staff;
        else if (icon == "ring") kind = art::ItemKind::Ring;
        else if (icon == "amulet") kind = art::ItemKind::Amulet;
        else if (icon == "aura") kind = art::ItemKind::Aura;
        bool fits = weapon ? (icon == "sword" || icon == "bow" || icon == "staff") : accessory ? (icon == "ring" || icon == "amulet") : icon == "aura";
        if (!fits) e.Problem("icon", "\"" + icon + "\" does not fit a \"" + q->typeOfEQ + "\"");
        // Auras show the colour of their element; other gear of an element wears its colour,
        // unless the entry names another.
        const int element = dominantElement(q->originalfire, q->originalice, q->originallight, q->originaldark);
        // An aura's element replaces the variant read from its entry, with 0 for an aura that has
        // no dominant element.
        if (aura) variant = element;
        const int colour = colourOf(e);
        // A named colour wins over the element. The element number doubles as a tint number here,
        // so tints 1 to 4 must stay in the order fire, ice, light, dark.
        q->EquipmentImage = art::GetItemIcon(kind, variant, art::RankIndex(q->EquipmentRank), colour ? colour : element);
        looks[id] = {kind, variant, art::RankIndex(q->EquipmentRank)};
        // Comes before the reinforcing check and before the item is stored, so the check sees the
        // item just as the catalogue will keep it.
        ItemRefactorizing::ChaningEQ(*q);
        requireWorthReinforcing(e, *q, &Equipment::EqLevel, "physical",
                                "give it a physical or magical attack, or an element of at least 3");
        // The record is moved away here, so everything that reads q has to come earlier.
        if (cat.Claim(e, id)) cat.Put(id, std::move(q));
    }
    auto list = cat.Finish();
    tellApart(list, looks, &Equipment::EquipmentImage);
    // The starter items are tested for their kind as well as their presence, so renumbering the
    // entries cannot quietly hand a new player the wrong sort of item.
    require(f, "equipment", list, kStarterPhysicalWeapon, "the physical starter weapon",
            [](const Equipment& q) { return q.typeOfEQ == EquipmentKinds::Weapon && q.typeOfAttack == AttackTypes::Physical; });
    require(f, "equipment", list, kStarterMagicalWeapon, "the magical starter weapon",
            [](const Equipment& q) { return q.typeOfEQ == EquipmentKinds::Weapon && q.typeOfAttack == AttackTypes::Magical; });
    require(f, "equipment", list, kStarterAura, "the starter aura", [](const Equipment& q) { return q.typeOfEQ == EquipmentKinds::Aura; });
    return list;
}

std::vector<CoreRef> LoadCoreCatalogue(ContentFile& f) {
    Catalogue<Core> cat;
    for (auto& e : f.Entries("cores")) {
        int id = e.Int("id", 1, kMaxItemID);
        CoreRef c;
        c->coreID = id;
        c->coreName = e.String("name");
        c->coreRank = e.OneOf("rank", kRanks);
        c->CoreDescription = e.String("description");
        c->Originalfire = e.FloatOr("fire", 0, 0, 100000);
        c->Originalice = e.FloatOr("ice", 0, 0, 100000);
        c->Originallight = e.FloatOr("light", 0, 0, 100000);
        c->Originaldark = e.FloatOr("dark", 0, 0, 100000);
        c->STROri = e.FloatOr("str", 0, 0, 100000);
        c->INTOri = e.FloatOr("int", 0, 0, 100000);
        c->DEXOri = e.FloatOr("dex", 0, 0, 100000);
        c->LUKOri = e.FloatOr("luk", 0, 0, 100000);
        // For a core the element selects the variant of the picture and not a tint. Cores are not
        // told apart afterwards, so two with the same element and rank ask for the same icon.
        int element = dominantElement(c->Originalfire, c->Originalice, c->Originallight, c->Originaldark);
        c->itemImage = art::GetItemIcon(art::ItemKind::Core, element, art::RankIndex(c->coreRank));
        ItemRefactorizing::ChangingCore(*c);
        requireWorthReinforcing(e, *c, &Core::coreLevel, "str", "give it an attribute (str, int, dex, luk) or an element of at least 3");
        if (cat.Claim(e, id)) cat.Put(id, std::move(c));
    }
    auto list = cat.Finish();
    auto real = [](const Core& c) { return c.coreID != 0; };
    require(f, "cores", list, kStarterCore, "the starter core", real);
    for (int id : kShopCores) require(f, "cores", list, id, "a core of the diamond shop", real);
    return list;
}

SaveBounds CatalogueBounds() {
    ContentFile mf("materials.json"), ef("equipment.json"), cf("cores.json");
    const auto materials = LoadMaterialCatalogue(mf);
    const auto equipment = LoadEquipmentCatalogue(ef);
    const auto cores = LoadCoreCatalogue(cf);
    // The first file with problems throws here and ends the call, whereas BuildItems collects the
    // problems of all three.
    for (ContentFile* f : {&mf, &ef, &cf}) f->Finish();
    return SaveBounds::Of(&materials, &equipment, &cores);
}

void BuildItems(Scene& s) {
    GameObject* canvas = s.Find("Canvas");
    // The canvas is only used for the button at the end, but checking it first means a wrong build
    // order fails before anything has been created.
    if (!canvas) throw std::logic_error("BuildItems: the interface canvas \"Canvas\" must be built first");

    ContentFile mf("materials.json"), ef("equipment.json"), cf("cores.json");
    auto materials = LoadMaterialCatalogue(mf);
    auto equipment = LoadEquipmentCatalogue(ef);
    auto cores = LoadCoreCatalogue(cf);
    std::string problems;
    for (ContentFile* f : {&mf, &ef, &cf}) {
        // Each file is finished in its own try block, so an error in the materials does not hide
        // those in the equipment or cores. The messages are joined with line breaks.
        try {
            f->Finish();
        } catch (const ContentError& err) {
            problems += (problems.empty() ? "" : "\n") + std::string(err.what());
        }
    }
    if (!problems.empty()) throw ContentError(problems);

    // The catalogues: display copies, read by identifier.
    GameObject* db = s.CreateObject("Database");
    GameObject* dbMT = s.CreateObject("DatabaseMT", db);
    // The lists are moved into the database components, so the local variables must not be read
    // after this.
    dbMT->AddComponent<MaterialInventory>()->materials = std::move(materials);
    GameObject* dbEQ = s.CreateObject("DatabaseEQ", db);
    dbEQ->AddComponent<EquipmentInventory>()->eqs = std::move(equipment);
    GameObject* dbCore = s.CreateObject("DatabaseCore", db);
    dbCore->AddComponent<CoreInventory>()->cores = std::move(cores);

    // The player's inventories.
    auto* ci = s.CreateObject("CoreInventory")->AddComponent<CoreInventory>();
    ci->SetCapacity(kCoreSlots);
    ci->IsThisInventoryForUser = true;
    GameObject* mObj = s.CreateObject("MaterialInventory");
    auto* mi = mObj->AddComponent<MaterialInventory>();
    mi->SetCapacity(kMaterialSlots);
    mi->IsThisInventoryForUser = true;
    // The player's materials are linked to the material database object, which therefore has to
    // exist by now.
    mObj->AddComponent<ThisMaterialUpdate>()->DatabaseMT = dbMT;
    auto* ei = s.CreateObject("EquipmentInventory")->AddComponent<EquipmentInventory>();
    ei->SetCapacity(kEquipmentSlots);
    ei->IsThisInventoryForUser = true;
    wireCastleUpgrades();

    // Dropped items wait here, inactive, until an enemy drops them.
    GameObject* pool = s.CreateObject("DropItemParent");
    // The index becomes part of the object's name, starting at "DropItem0".
    for (int i = 0; i < kDropItemPoolSize; ++i) dropItem(s, pool, i);

    // The inventory button, at the bottom right: it opens and closes the inventory panel, and
    // picked-up items fly to it.
    auto* button = kit::IconButton(s, canvas, "ButtonInventory", art::GetSprite(art::sprite::RoundButton), {-575, -300}, {100, 100}, nullptr);
    kit::Image(s, &button->gameObject(), "Icon", art::GetItemIcon(art::ItemKind::Core, 0, 2), {0, 6}, {60, 60}, Color::White(), false);
    // Named as the skills button beside it is: a bare gem said nothing of what it opens.
    kit::Label(s, &button->gameObject(), "Text", "Inventory", {0, -32}, {100, 26}, 18, kit::kLight, Text::Align::MiddleCenter, true)->outlineColor =
        kit::kOutline;
    button->gameObject().AddComponent<ButtonInventory>();
    auto* panel = button->gameObject().AddComponent<UserInterfaceController>();
    // The screen is built only now because it needs the player's inventories made above. The panel
    // is stored before the listener is added, so a click has something to open.
    panel->InventoryUI = BuildInventoryScreen(s, canvas);
    // The listener keeps a plain pointer to the controller, which sits on the button's own object.
    button->AddListener([panel] { panel->TurnOnOfInVUI(); });
}

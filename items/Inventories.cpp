/*
 * Keeps cores, materials and equipment in slot lists where a slot with identifier 0 or no record
 * counts as empty. Adding looks for a free slot and stores a deep copy there, while look-ups hand
 * back the stored record. Materials stack, so adding or removing them searches by identifier
 * first; cores and equipment take one slot per piece. Each inventory's per-frame update repairs
 * holes before it touches the records, and a separate behaviour beside a material inventory copies
 * display fields from the catalogue into its stacks.
 */
#include "items/Inventories.h"

#include <algorithm>

namespace {

// The size is cast to int so that the comparison stays signed and a negative index is rejected
// instead of turning into a huge unsigned one.
template <class R>
bool inRange(const std::vector<R>& list, int i) {
    return i >= 0 && i < int(list.size());
}

// Slots are never absent; a hole left by careless scene data reads as an empty slot.
template <class T>
void fillHoles(std::vector<gg::Record<T>>& list) {
    for (auto& r : list)
        if (!r) r = std::make_shared<T>();
}

// Both indices are checked before anything moves, so a bad one leaves the list and temp as they
// were. Equal indices leave the list unchanged. Afterwards temp still holds what slot a held,
// until the next swap.
template <class T>
void swapSlots(std::vector<gg::Record<T>>& list, gg::Record<T>& temp, int a, int b) {
    if (!inRange(list, a) || !inRange(list, b)) return;
    temp = list[size_t(a)];
    list[size_t(a)] = list[size_t(b)];
    list[size_t(b)] = temp;
}

template <class T>
void makeEmpty(std::vector<gg::Record<T>>& list, int capacity) {
    list.clear();
    // Every slot gets a record of its own; a shared one would make an in-place change show up in
    // all slots. A capacity of 0 or less gives an empty list.
    for (int i = 0; i < capacity; ++i) list.emplace_back(std::make_shared<T>());
}

}  // namespace

// ---- cores

void CoreInventory::SetCapacity(int capacity) { makeEmpty(cores, capacity); }

// With identifiers 3, 0, 5, 0 the answer is 1. A hole counts as empty too, so this works before
// the first Update has filled it.
int CoreInventory::FindEmptyFirstIndex() const {
    for (size_t i = 0; i < cores.size(); ++i)
        if (!cores[i] || cores[i]->coreID == 0) return int(i);
    return -1;
}

// Cores do not stack: adding the same core twice fills two slots. The copy arrives with IsThisDesc
// true, and the player's inventory clears that in its next Update.
bool CoreInventory::AddCore(const Core& _core) {
    int i = FindEmptyFirstIndex();
    if (i == -1) return false;
    cores[size_t(i)] = DeepCopyCore(_core);
    return true;
}

CoreRef CoreInventory::ReturnIndexCore(int Index) const {
    if (!inRange(cores, Index) || !cores[size_t(Index)]) return CoreRef();
    return cores[size_t(Index)].share();
}

void CoreInventory::CoreSort(int Index1, int Index2) { swapSlots(cores, TempCore, Index1, Index2); }

// The copy is made field by field, so a field added to Core must be added here too or it is lost
// on every add. The flags are left out on purpose of the copy's fresh state: a copy of a worn core
// does not count as worn.
CoreRef CoreInventory::DeepCopyCore(const Core& CORE) {
    CoreRef c;  // IsItEquipped false, IsItDescOnly and IsThisDesc true
    c->coreID = CORE.coreID;
    c->CoreDescription = CORE.CoreDescription;
    c->coreLevel = CORE.coreLevel;
    c->coreName = CORE.coreName;
    c->corePower = CORE.corePower;
    c->coreRank = CORE.coreRank;
    c->dark = CORE.dark;
    c->DEX = CORE.DEX;
    c->DEXOri = CORE.DEXOri;
    c->fire = CORE.fire;
    c->ice = CORE.ice;
    c->INT = CORE.INT;
    c->INTOri = CORE.INTOri;
    c->itemImage = CORE.itemImage;
    c->light = CORE.light;
    c->LUK = CORE.LUK;
    c->LUKOri = CORE.LUKOri;
    c->OriginalcorePower = CORE.OriginalcorePower;
    c->Originaldark = CORE.Originaldark;
    c->Originalfire = CORE.Originalfire;
    c->Originalice = CORE.Originalice;
    c->Originallight = CORE.Originallight;
    c->price = CORE.price;
    c->priceToUpgrade = CORE.priceToUpgrade;
    c->STR = CORE.STR;
    c->STROri = CORE.STROri;
    return c;
}

void CoreInventory::Update() {
    // Must come first, as the loop below dereferences every slot. Inventories without the user
    // flag stop after this and leave their display flags alone.
    fillHoles(cores);
    if (!IsThisInventoryForUser) return;
    for (auto& c : cores) c->IsThisDesc = false;
}

// ---- materials

void MaterialInventory::SetCapacity(int capacity) { makeEmpty(materials, capacity); }

int MaterialInventory::FindEmptyFirstIndex() const { return IsThereSuchMaterialReturnIndex(0); }

// A hole matches only ID 0, which is what lets FindEmptyFirstIndex search for 0. With identifiers
// 4, 0, 7, ID 7 gives 2, ID 0 gives 1 and ID 9 gives -1.
int MaterialInventory::IsThereSuchMaterialReturnIndex(int ID) const {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i] ? materials[i]->materialID == ID : ID == 0) return int(i);
    return -1;
}

// Reads the first matching stack only and does not sum over several. This relies on the add
// methods raising an existing stack before they open a new one.
int MaterialInventory::HowManyItems(int MaterialID) const {
    int i = IsThereSuchMaterialReturnIndex(MaterialID);
    return i == -1 || !materials[size_t(i)] ? 0 : materials[size_t(i)]->Amount;
}

bool MaterialInventory::AddMaterial(Material& _material) {
    // A search for ID 0 may answer with a hole, and the lines below dereference the slot found, so
    // holes are filled first.
    fillHoles(materials);
    // The stack is looked for before an empty slot, so a full inventory still accepts a material
    // it already holds.
    int stack = IsThereSuchMaterialReturnIndex(_material.materialID);
    if (stack != -1) {
        materials[size_t(stack)]->Amount += 1;
        return true;
    }
    int empty = FindEmptyFirstIndex();
    if (empty == -1) return false;
    // The 1 has to be set before the copy, because the copy takes Amount along. Given a record
    // with Amount 7 and no stack, the slot gets 1 and the caller's record ends at 0; with a stack
    // of 4, the stack becomes 5 and the caller keeps 7.
    _material.Amount = 1;
    materials[size_t(empty)] = DeepCopyMT(_material);
    _material.Amount = 0;
    return true;
}

bool MaterialInventory::AddMaterialAmount(const Material& _material) {
    if (_material.Amount < 0) return false;
    fillHoles(materials);
    int stack = IsThereSuchMaterialReturnIndex(_material.materialID);
    if (stack != -1) {
        materials[size_t(stack)]->Amount += _material.Amount;
        return true;
    }
    int empty = FindEmptyFirstIndex();
    if (empty == -1) return false;
    materials[size_t(empty)] = DeepCopyMT(_material);
    return true;
}

// Only the identifier of _material counts here, not its Amount. From a stack of 5, removing 3
// leaves 2, removing 5 empties the slot, and removing 6 returns false with all 5 still there.
bool MaterialInventory::RemoveMaterial(const Material& _material, int AmountOfRe) {
    if (AmountOfRe < 0) return false;  // would add units
    fillHoles(materials);
    int stack = IsThereSuchMaterialReturnIndex(_material.materialID);
    if (stack == -1) return false;
    Material& s = *materials[size_t(stack)];
    if (AmountOfRe < s.Amount) {
        s.Amount -= AmountOfRe;
        return true;
    }
    if (AmountOfRe > s.Amount) return false;
    // The slot gets a new blank record, so name, price and the rest go as well. The reference s
    // belongs to the old record and must not be used after this.
    materials[size_t(stack)] = std::make_shared<Material>();
    return true;
}

MaterialRef MaterialInventory::ReturnIndexMaterial(int Index) const {
    if (!inRange(materials, Index) || !materials[size_t(Index)]) return MaterialRef();
    return materials[size_t(Index)].share();
}

MaterialRef MaterialInventory::ReturnMaterialByID(int ID) const {
    int i = IsThereSuchMaterialReturnIndex(ID);
    if (i == -1 || !materials[size_t(i)]) return MaterialRef();
    return materials[size_t(i)].share();
}

void MaterialInventory::MaterialSort(int Index1, int Index2) { swapSlots(materials, TempMaterial, Index1, Index2); }

MaterialRef MaterialInventory::DeepCopyMT(const Material& MT) {
    MaterialRef m;  // IsThisDesc stays true
    m->Amount = MT.Amount;
    m->Description = MT.Description;
    m->IsItForDescOnly = MT.IsItForDescOnly;
    m->materialID = MT.materialID;
    m->MaterialImage = MT.MaterialImage;
    m->MaterialName = MT.MaterialName;
    m->MaterialRank = MT.MaterialRank;
    m->Price = MT.Price;
    return m;
}

void MaterialInventory::Update() {
    fillHoles(materials);
    for (auto& m : materials) {
        // A stack brought to nothing by a direct subtraction becomes an empty slot here.
        if (m->Amount == 0) {
            m->materialID = 0;
            m->MaterialImage = nullptr;
        }
        if (IsThisInventoryForUser) m->IsThisDesc = false;
    }
}

// ---- equipment

void EquipmentInventory::SetCapacity(int capacity) { makeEmpty(eqs, capacity); }

int EquipmentInventory::FindEmptyFirstIndex() const {
    for (size_t i = 0; i < eqs.size(); ++i)
        if (!eqs[i] || eqs[i]->EquipmentID == 0) return int(i);
    return -1;
}

// Equipment is stored like cores, one slot per piece; when the list is full nothing is changed.
bool EquipmentInventory::AddEq(const Equipment& _eq) {
    int i = FindEmptyFirstIndex();
    if (i == -1) return false;
    eqs[size_t(i)] = DeepCopyEQ(_eq);
    return true;
}

EquipmentRef EquipmentInventory::ReturnIndexEquipment(int Index) const {
    if (!inRange(eqs, Index) || !eqs[size_t(Index)]) return EquipmentRef();
    return eqs[size_t(Index)].share();
}

void EquipmentInventory::EquipmentSort(int Index1, int Index2) { swapSlots(eqs, TempEq, Index1, Index2); }

// As with cores, a new field of Equipment has to be listed here to survive an add. The slot
// position is not carried over, so the copy does not claim the place of its source.
EquipmentRef EquipmentInventory::DeepCopyEQ(const Equipment& EQ) {
    EquipmentRef e;  // IsItEquipped false, EQPositionIndex -1, IsItDescOnly and IsThisDesc true
    e->EquipmentID = EQ.EquipmentID;
    e->EqLevel = EQ.EqLevel;
    e->AttackPoint = EQ.AttackPoint;
    e->CriticalPoint = EQ.CriticalPoint;
    e->dark = EQ.dark;
    e->Description = EQ.Description;
    e->EquipmentImage = EQ.EquipmentImage;
    e->fire = EQ.fire;
    e->EquipmentName = EQ.EquipmentName;
    e->EquipmentRank = EQ.EquipmentRank;
    e->ice = EQ.ice;
    e->light = EQ.light;
    e->MagicalAttack = EQ.MagicalAttack;
    e->MagicalAttackOrigin = EQ.MagicalAttackOrigin;
    e->MovementSpeed = EQ.MovementSpeed;
    e->originaldark = EQ.originaldark;
    e->originalfire = EQ.originalfire;
    e->originalice = EQ.originalice;
    e->originallight = EQ.originallight;
    e->PhysicalAttack = EQ.PhysicalAttack;
    e->PhysicalAttackOrigin = EQ.PhysicalAttackOrigin;
    e->Price = EQ.Price;
    e->PriceToUpgrade = EQ.PriceToUpgrade;
    e->typeOfAttack = EQ.typeOfAttack;
    e->typeOfEQ = EQ.typeOfEQ;
    e->WorkingPoint = EQ.WorkingPoint;
    return e;
}

void EquipmentInventory::Update() {
    fillHoles(eqs);
    if (!IsThisInventoryForUser) return;
    for (auto& e : eqs) e->IsThisDesc = false;
}

// ---- material display refresh

void ThisMaterialUpdate::Start() {
    auto* inv = GetComponent<MaterialInventory>();
    count_ = inv ? inv->ReturnLength() : 0;
}

void ThisMaterialUpdate::Update() {
    auto* inv = GetComponent<MaterialInventory>();
    auto* db = DatabaseMT ? DatabaseMT->GetComponent<MaterialInventory>() : nullptr;
    if (!inv || !db) return;
    // Covers a list that changed length since Start: 20 slots then and 12 now refresh 12, while 30
    // now still refresh 20. Before Start has run the count is 0 and nothing is refreshed.
    const int n = std::min(count_, inv->ReturnLength());
    for (int i = 0; i < n; ++i) {
        Material* m = inv->materials[size_t(i)].get();
        // An identifier the catalogue does not know (a save from another version) keeps what it shows.
        if (!m || m->materialID < 0 || m->materialID >= db->ReturnLength()) continue;
        // The identifier is used directly as the catalogue index, so the order of the catalogue
        // must match its identifiers. Empty slots have identifier 0 and therefore take the display
        // fields of entry 0.
        MaterialRef proto = db->ReturnIndexMaterial(m->materialID);
        m->MaterialImage = proto->MaterialImage;
        m->MaterialName = proto->MaterialName;
        m->MaterialRank = proto->MaterialRank;
        m->Price = proto->Price;
        m->Description = proto->Description;
    }
}

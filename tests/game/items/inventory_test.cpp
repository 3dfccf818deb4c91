/*
 * Checks the slot model that the material, core and equipment inventories have in common: a list
 * of records in which identifier 0 marks an empty slot. Material operations run from tables that
 * compare the slots before and after a call; cores and equipment go through one typed fixture,
 * with small adapters hiding their different method names. Separate tests cover what a deep copy
 * keeps and what it resets. The last group builds a scene with catalogues and owned inventories,
 * then runs frames to see display flags cleared and stacks refreshed from the catalogue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/Inventories.h"
#include "platform/core/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Two integers stand for a stack, so a whole inventory compares with == in one assertion. An empty
// slot has id 0, though its amount need not be 0.
struct Slot {
    int id;
    int amount;
    friend bool operator==(const Slot&, const Slot&) = default;
};

std::vector<Slot> slotsOf(const MaterialInventory& inv) {
    std::vector<Slot> out;
    for (auto& m : inv.materials) out.push_back({m->materialID, m->Amount});
    return out;
}

// Slot has no stream operator, so GoogleTest would print it as raw bytes; this gives a failure
// text such as (5,4)(6,1) instead.
std::string show(const std::vector<Slot>& slots) {
    std::string s;
    for (auto& x : slots) s += "(" + std::to_string(x.id) + "," + std::to_string(x.amount) + ")";
    return s;
}

// SetCapacity must come first, because the loop writes into records that already exist. An
// identifier of 5 gets the name m5, while 0 gets an empty name, as a later test expects of an
// emptied slot.
void fill(MaterialInventory& inv, const std::vector<Slot>& slots) {
    inv.SetCapacity(int(slots.size()));
    for (size_t i = 0; i < slots.size(); ++i) {
        inv.materials[i]->materialID = slots[i].id;
        inv.materials[i]->Amount = slots[i].amount;
        inv.materials[i]->MaterialName = slots[i].id ? "m" + std::to_string(slots[i].id) : "";
    }
}

TEST(MaterialInventoryOps, AddStackLimitAndRemove) {
    enum class Op { Add, AddAmount, Remove };
    // One call on one inventory. For a removal, arg names the material and removeAmount gives the
    // quantity. argAmountAfter is there because AddMaterial can change its argument: opening a new
    // stack sets the argument's Amount to 0, while raising an existing stack leaves it alone.
    struct Case {
        const char* what;
        std::vector<Slot> start;
        Op op;
        Slot arg;           // the argument record's id and Amount
        int removeAmount;   // for Remove
        bool result;
        std::vector<Slot> after;
        int argAmountAfter;
    };
    // AddMaterial adds one unit whatever the argument's Amount: {5, 7} onto {5, 3} gives {5, 4}.
    // AddMaterialAmount adds the whole amount, so 100 onto 3 gives 103. A refused call, for want
    // of room, of stock or of a positive amount, returns false and leaves both the slots and the
    // argument as they were.
    const Case cases[] = {
        {"a stacked material is added without an empty slot", {{5, 3}, {6, 1}}, Op::Add, {5, 7}, 0, true, {{5, 4}, {6, 1}}, 7},
        {"a new stack holds one unit and empties the argument", {{0, 0}, {6, 1}}, Op::Add, {9, 7}, 0, true, {{9, 1}, {6, 1}}, 0},
        {"no stack and no room", {{5, 3}, {6, 1}}, Op::Add, {9, 7}, 0, false, {{5, 3}, {6, 1}}, 7},
        {"an empty slot between full ones comes first", {{5, 1}, {0, 0}, {6, 1}, {0, 0}}, Op::Add, {9, 1}, 0, true, {{5, 1}, {9, 1}, {6, 1}, {0, 0}}, 0},
        {"identifier 0 raises the first empty slot, which stays empty", {{5, 1}, {0, 0}, {0, 0}}, Op::Add, {0, 0}, 0, true, {{5, 1}, {0, 1}, {0, 0}}, 0},
        {"an amount onto an existing stack", {{5, 3}, {0, 0}}, Op::AddAmount, {5, 100}, 0, true, {{5, 103}, {0, 0}}, 100},
        {"an amount as a new stack", {{6, 2}, {0, 0}}, Op::AddAmount, {5, 100}, 0, true, {{6, 2}, {5, 100}}, 100},
        {"an amount with no stack and no room", {{6, 2}}, Op::AddAmount, {5, 100}, 0, false, {{6, 2}}, 100},
        {"a negative amount would take units away", {{5, 3}}, Op::AddAmount, {5, -2}, 0, false, {{5, 3}}, -2},
        {"removing part of a stack", {{5, 3}}, Op::Remove, {5, 0}, 2, true, {{5, 1}}, 0},
        {"removing exactly the stack empties its slot", {{6, 1}, {5, 3}}, Op::Remove, {5, 0}, 3, true, {{6, 1}, {0, 0}}, 0},
        {"removing more than the stack holds removes nothing", {{5, 3}}, Op::Remove, {5, 0}, 4, false, {{5, 3}}, 0},
        {"removing a material that is not there", {{5, 3}}, Op::Remove, {7, 0}, 1, false, {{5, 3}}, 0},
        {"a negative removal would add units", {{5, 3}}, Op::Remove, {5, 0}, -1, false, {{5, 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gg::Scene scene;
        auto* inv = scene.CreateObject("inv")->AddComponent<MaterialInventory>();
        fill(*inv, c.start);
        Material arg;
        arg.materialID = c.arg.id;
        arg.Amount = c.arg.amount;
        bool r = false;
        switch (c.op) {
            case Op::Add: r = inv->AddMaterial(arg); break;
            case Op::AddAmount: r = inv->AddMaterialAmount(arg); break;
            case Op::Remove: r = inv->RemoveMaterial(arg, c.removeAmount); break;
        }
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(slotsOf(*inv), c.after) << show(slotsOf(*inv));
        EXPECT_EQ(arg.Amount, c.argAmountAfter);
        EXPECT_EQ(inv->ReturnLength(), int(c.start.size())) << "the capacity never changes";
    }
}

TEST(MaterialInventoryOps, RemovingAWholeStackLeavesAFreshEmptyRecord) {
    gg::Scene scene;
    auto* inv = scene.CreateObject("inv")->AddComponent<MaterialInventory>();
    fill(*inv, {{5, 3}});
    // This handle keeps the old record alive after the removal. Without it the new record could be
    // allocated at the same address, and the comparison of pointers would prove nothing.
    MaterialRef old = inv->materials[0].share();
    Material five;
    five.materialID = 5;
    ASSERT_TRUE(inv->RemoveMaterial(five, 3));
    EXPECT_NE(inv->materials[0].get(), old.get());
    EXPECT_EQ(inv->materials[0]->MaterialName, "");
    EXPECT_EQ(old->Amount, 3) << "whoever still holds the old record sees it unchanged";
}

TEST(MaterialInventoryOps, LookUps) {
    gg::Scene scene;
    auto* inv = scene.CreateObject("inv")->AddComponent<MaterialInventory>();
    // Slot 1 is empty yet holds an amount of 4, which shows that emptiness is decided by the
    // identifier alone. It is the first empty slot and also what a search for 0 finds.
    fill(*inv, {{5, 3}, {0, 4}, {8, 1}, {0, 0}});
    struct Case { int id; int index; int howMany; bool stored; };
    const Case cases[] = {
        {5, 0, 3, true},
        {8, 2, 1, true},
        {0, 1, 4, true},  // an empty slot counts as the stack of identifier 0, Amount and all
        {7, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(inv->IsThereSuchMaterialReturnIndex(c.id), c.index);
        EXPECT_EQ(inv->IsThereSuchMaterial(c.id), c.index != -1);
        EXPECT_EQ(inv->HowManyItems(c.id), c.howMany);
        MaterialRef r = inv->ReturnMaterialByID(c.id);
        ASSERT_TRUE(r);
        // For 7 the index is -1, so the non-null result is compared with nullptr; that is false,
        // which matches stored. For the others the result must be the record in the slot, not a
        // copy.
        EXPECT_EQ(r.get() == (c.index >= 0 ? inv->materials[size_t(c.index)].get() : nullptr), c.stored);
        if (!c.stored) {
            EXPECT_EQ(r->materialID, 0);
        }
    }
    EXPECT_EQ(inv->FindEmptyFirstIndex(), 1);
    EXPECT_EQ(inv->ReturnIndexMaterial(2).get(), inv->materials[2].get()) << "the stored record itself";
}

// Cores and equipment share the slot model; one table runs against both.
template <class Inv>
struct Kind;
// Gives the shared tests one set of names for calls that each inventory names differently. list()
// and id() return references, so a test can write identifiers straight into the stored records;
// at() passes on the lookup by index, including its answer for an index outside the list.
template <>
struct Kind<CoreInventory> {
    using Rec = Core;
    static auto& list(CoreInventory& i) { return i.cores; }
    static int& id(Core& c) { return c.coreID; }
    static bool add(CoreInventory& i, const Core& c) { return i.AddCore(c); }
    static void sort(CoreInventory& i, int a, int b) { i.CoreSort(a, b); }
    static gg::Record<Core> at(CoreInventory& i, int k) { return i.ReturnIndexCore(k); }
};
template <>
struct Kind<EquipmentInventory> {
    using Rec = Equipment;
    static auto& list(EquipmentInventory& i) { return i.eqs; }
    static int& id(Equipment& e) { return e.EquipmentID; }
    static bool add(EquipmentInventory& i, const Equipment& e) { return i.AddEq(e); }
    static void sort(EquipmentInventory& i, int a, int b) { i.EquipmentSort(a, b); }
    static gg::Record<Equipment> at(EquipmentInventory& i, int k) { return i.ReturnIndexEquipment(k); }
};

// Holds one inventory of the given kind for a whole test. A test may load several slot lists one
// after another: ids(list) sets the capacity and then overwrites the identifier in each slot, so
// no identifier is left from the previous list. ids() reads them back, and item() makes a default
// record with just its identifier set.
template <class Inv>
struct SlotInventory : ::testing::Test {
    using K = Kind<Inv>;
    gg::Scene scene;
    Inv* inv = nullptr;
    void SetUp() override { inv = scene.CreateObject("inv")->template AddComponent<Inv>(); }
    void ids(std::vector<int> v) {
        inv->SetCapacity(int(v.size()));
        for (size_t i = 0; i < v.size(); ++i) K::id(*K::list(*inv)[i]) = v[i];
    }
    std::vector<int> ids() {
        std::vector<int> out;
        for (auto& r : K::list(*inv)) out.push_back(K::id(*r));
        return out;
    }
    typename K::Rec item(int id) {
        typename K::Rec r;
        K::id(r) = id;
        return r;
    }
};
using SlotKinds = ::testing::Types<CoreInventory, EquipmentInventory>;
// Each TYPED_TEST below is instantiated once for cores and once for equipment. The fixture is a
// dependent base class there, which is why its members are reached through this->.
TYPED_TEST_SUITE(SlotInventory, SlotKinds);

TYPED_TEST(SlotInventory, AddsFillTheLowestEmptySlotsUntilFull) {
    using K = typename TestFixture::K;
    // The second row shows the order of filling: in {3, 0, 5, 0} the 4 goes to slot 1 and the 7 to
    // slot 3. A full list and one with no slots both refuse the add.
    struct Case { std::vector<int> start; std::vector<int> adds; std::vector<bool> results; std::vector<int> after; };
    const Case cases[] = {
        {{0, 0, 0}, {4, 7}, {true, true}, {4, 7, 0}},
        {{3, 0, 5, 0}, {4, 7}, {true, true}, {3, 4, 5, 7}},
        {{3, 5}, {4}, {false}, {3, 5}},
        {{}, {4}, {false}, {}},
    };
    for (const Case& c : cases) {
        this->ids(c.start);
        // Comparing addresses afterwards tells an untouched slot from one whose record was
        // replaced by an equal one.
        std::vector<const void*> before;  // the records themselves
        for (auto& r : K::list(*this->inv)) before.push_back(r.get());
        int firstEmpty = -1;
        for (size_t i = 0; i < c.start.size() && firstEmpty == -1; ++i)
            if (c.start[i] == 0) firstEmpty = int(i);
        EXPECT_EQ(this->inv->FindEmptyFirstIndex(), firstEmpty);
        for (size_t k = 0; k < c.adds.size(); ++k) EXPECT_EQ(K::add(*this->inv, this->item(c.adds[k])), c.results[k]);
        EXPECT_EQ(this->ids(), c.after);
        if (c.after == c.start) {
            EXPECT_EQ(this->inv->FindEmptyFirstIndex(), -1);
            for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(K::list(*this->inv)[i].get(), before[i]) << "slots untouched";
        }
    }
}

TYPED_TEST(SlotInventory, AnAddStoresAnIndependentCopy) {
    using K = typename TestFixture::K;
    this->ids({0, 0});
    auto arg = this->item(4);
    // Each flag is set to the opposite of what the stored copy must have, so a flag copied along
    // with the rest fails the test.
    arg.IsThisDesc = false;
    arg.IsItEquipped = true;
    arg.IsItDescOnly = false;
    ASSERT_TRUE(K::add(*this->inv, arg));
    K::id(arg) = 9;
    auto stored = K::at(*this->inv, 0);
    EXPECT_EQ(K::id(*stored), 4) << "changing the argument afterwards leaves the inventory alone";
    EXPECT_TRUE(stored->IsThisDesc) << "a copy starts as a display copy";
    EXPECT_TRUE(stored->IsItDescOnly);
    EXPECT_FALSE(stored->IsItEquipped);
}

TYPED_TEST(SlotInventory, SortSwapsTheRecordsThemselves) {
    using K = typename TestFixture::K;
    this->ids({3, 0, 5});
    auto a = K::list(*this->inv)[0].share(), b = K::list(*this->inv)[2].share();
    K::sort(*this->inv, 1, 1);
    EXPECT_EQ(this->ids(), (std::vector<int>{3, 0, 5}));
    K::sort(*this->inv, 0, 2);
    EXPECT_EQ(K::list(*this->inv)[0].get(), b.get());
    EXPECT_EQ(K::list(*this->inv)[2].get(), a.get());
    // With three slots, 3 is the first index past the end and -1 the last before the start. Both
    // calls leave 5, 0, 3 as the valid swap made it.
    K::sort(*this->inv, 0, 3);  // outside the list: a caller's mistake, ignored
    K::sort(*this->inv, -1, 0);
    EXPECT_EQ(this->ids(), (std::vector<int>{5, 0, 3}));
    auto outside = K::at(*this->inv, 3);
    ASSERT_TRUE(outside);
    EXPECT_EQ(K::id(*outside), 0) << "an unstored empty record";
}

TEST(DeepCopies, CopyEveryListedFieldAndStartAsDisplayCopies) {
    // The float fields get different values, so a copy that mixed up two of them, such as DEX and
    // DEXOri with 2 and 3, would be noticed. The flags start at the opposite of what the copy must
    // hold.
    Core c;
    c.coreID = 7, c.CoreDescription = "d", c.coreLevel = 3, c.coreName = "n", c.corePower = 1.5f, c.coreRank = "A";
    c.dark = 1, c.DEX = 2, c.DEXOri = 3, c.fire = 4, c.ice = 5, c.INT = 6, c.INTOri = 7, c.light = 8, c.LUK = 9, c.LUKOri = 10;
    c.OriginalcorePower = 11, c.Originaldark = 12, c.Originalfire = 13, c.Originalice = 14, c.Originallight = 15;
    c.price = 16, c.priceToUpgrade = 17, c.STR = 18, c.STROri = 19;
    c.itemImage = std::make_shared<gg::SpriteAsset>();
    c.IsItEquipped = true, c.IsItDescOnly = false, c.IsThisDesc = false;
    CoreRef k = CoreInventory::DeepCopyCore(c);
    Core expect = c;
    expect.IsItEquipped = false, expect.IsItDescOnly = true, expect.IsThisDesc = true;
    EXPECT_EQ(k->coreID, expect.coreID);
    EXPECT_EQ(k->CoreDescription, expect.CoreDescription);
    EXPECT_EQ(k->coreLevel, expect.coreLevel);
    EXPECT_EQ(k->coreName, expect.coreName);
    EXPECT_EQ(k->coreRank, expect.coreRank);
    EXPECT_EQ(k->itemImage, expect.itemImage);
    // Pointers to members let one loop compare the whole list of fields. A new float field is
    // covered only once it is added here and given a value above.
    const float Core::*floats[] = {&Core::corePower, &Core::dark, &Core::DEX, &Core::DEXOri, &Core::fire, &Core::ice, &Core::INT,
                                   &Core::INTOri, &Core::light, &Core::LUK, &Core::LUKOri, &Core::OriginalcorePower, &Core::Originaldark,
                                   &Core::Originalfire, &Core::Originalice, &Core::Originallight, &Core::priceToUpgrade, &Core::STR,
                                   &Core::STROri};
    for (auto f : floats) EXPECT_EQ((*k).*f, expect.*f);
    EXPECT_EQ(k->price, 16);
    EXPECT_FALSE(k->IsItEquipped);
    EXPECT_TRUE(k->IsItDescOnly);
    EXPECT_TRUE(k->IsThisDesc);

    Equipment e;
    e.EquipmentID = 50, e.EqLevel = 7, e.AttackPoint = 1, e.CriticalPoint = 2, e.dark = 3, e.Description = "d";
    e.fire = 4, e.EquipmentName = "n", e.EquipmentRank = "S", e.ice = 5, e.light = 6, e.MagicalAttack = 7, e.MagicalAttackOrigin = 8;
    e.MovementSpeed = 9, e.originaldark = 10, e.originalfire = 11, e.originalice = 12, e.originallight = 13, e.PhysicalAttack = 14;
    e.PhysicalAttackOrigin = 15, e.Price = 16, e.PriceToUpgrade = 17, e.typeOfAttack = "Magical", e.typeOfEQ = "Weapon", e.WorkingPoint = 18;
    e.EquipmentImage = std::make_shared<gg::SpriteAsset>();
    // The equipped position is reset along with the equipped flag: 4 in the source, -1 in the
    // copy.
    e.IsItEquipped = true, e.EQPositionIndex = 4, e.IsItDescOnly = false, e.IsThisDesc = false;
    EquipmentRef q = EquipmentInventory::DeepCopyEQ(e);
    const float Equipment::*eqFloats[] = {&Equipment::AttackPoint, &Equipment::CriticalPoint, &Equipment::dark, &Equipment::fire,
                                          &Equipment::ice, &Equipment::light, &Equipment::MagicalAttack, &Equipment::MagicalAttackOrigin,
                                          &Equipment::MovementSpeed, &Equipment::originaldark, &Equipment::originalfire,
                                          &Equipment::originalice, &Equipment::originallight, &Equipment::PhysicalAttack,
                                          &Equipment::PhysicalAttackOrigin, &Equipment::WorkingPoint};
    for (auto f : eqFloats) EXPECT_EQ((*q).*f, e.*f);
    EXPECT_EQ(q->EquipmentID, 50);
    EXPECT_EQ(q->EqLevel, 7);
    EXPECT_EQ(q->Description, "d");
    EXPECT_EQ(q->EquipmentName, "n");
    EXPECT_EQ(q->EquipmentRank, "S");
    EXPECT_EQ(q->typeOfAttack, "Magical");
    EXPECT_EQ(q->typeOfEQ, "Weapon");
    EXPECT_EQ(q->Price, 16);
    EXPECT_EQ(q->PriceToUpgrade, 17);
    EXPECT_EQ(q->EquipmentImage, e.EquipmentImage);
    EXPECT_FALSE(q->IsItEquipped);
    EXPECT_EQ(q->EQPositionIndex, -1);
    EXPECT_TRUE(q->IsItDescOnly);
    EXPECT_TRUE(q->IsThisDesc);

    Material m;
    // IsItForDescOnly is carried over from the source, whereas the copies of cores and equipment
    // set IsItDescOnly to true regardless. Of a material's two flags, only IsThisDesc is forced.
    m.materialID = 3, m.Amount = 12, m.Description = "d", m.IsItForDescOnly = false, m.MaterialName = "n", m.MaterialRank = "B", m.Price = 40;
    m.MaterialImage = std::make_shared<gg::SpriteAsset>();
    m.IsThisDesc = false;
    MaterialRef n = MaterialInventory::DeepCopyMT(m);
    EXPECT_EQ(n->materialID, 3);
    EXPECT_EQ(n->Amount, 12);
    EXPECT_EQ(n->Description, "d");
    EXPECT_FALSE(n->IsItForDescOnly);
    EXPECT_EQ(n->MaterialName, "n");
    EXPECT_EQ(n->MaterialRank, "B");
    EXPECT_EQ(n->Price, 40);
    EXPECT_EQ(n->MaterialImage, m.MaterialImage);
    EXPECT_TRUE(n->IsThisDesc);
}

// ---- the per-frame sweep and the material display refresh

struct Sweep : ::testing::Test {
    gg::Scene scene;
    CoreInventory* cores = nullptr;
    EquipmentInventory* eqs = nullptr;
    MaterialInventory* mats = nullptr;
    CoreInventory* coreCatalogue = nullptr;
    MaterialInventory* catalogue = nullptr;

    void SetUp() override {
        auto* db = scene.CreateObject("DatabaseMT");
        catalogue = db->AddComponent<MaterialInventory>();
        catalogue->SetCapacity(4);
        // Entry i carries identifier i and price 10 * i, so entry 2 is Mat2 at 20. Entry 0 keeps
        // identifier 0 and stands for the empty slot.
        for (int i = 1; i < 4; ++i) {
            auto& m = *catalogue->materials[size_t(i)];
            m.materialID = i, m.Amount = 1, m.MaterialName = "Mat" + std::to_string(i), m.MaterialRank = "C", m.Price = 10 * i;
            m.Description = "about " + std::to_string(i);
            m.MaterialImage = std::make_shared<gg::SpriteAsset>();
        }
        catalogue->materials[0]->MaterialName = "";  // what an empty slot shows
        coreCatalogue = scene.CreateObject("DatabaseCore")->AddComponent<CoreInventory>();
        coreCatalogue->SetCapacity(2);
        coreCatalogue->cores[1]->coreID = 1;

        cores = scene.CreateObject("CoreInventory")->AddComponent<CoreInventory>();
        cores->SetCapacity(2);
        // This flag is what separates owned inventories from catalogues: the catalogues above
        // leave it alone, and their records keep the display flag.
        cores->IsThisInventoryForUser = true;
        eqs = scene.CreateObject("EquipmentInventory")->AddComponent<EquipmentInventory>();
        eqs->SetCapacity(2);
        eqs->IsThisInventoryForUser = true;
        auto* mo = scene.CreateObject("MaterialInventory");
        mats = mo->AddComponent<MaterialInventory>();
        mats->SetCapacity(4);
        mats->IsThisInventoryForUser = true;
        // The refresh component sits on the same object as the material inventory it updates, and
        // has to be told which object holds the catalogue.
        mo->AddComponent<ThisMaterialUpdate>()->DatabaseMT = db;
        scene.Finish();
    }
};

TEST_F(Sweep, OwnedRecordsStopBeingDisplayCopiesOnTheNextFrameCataloguesStay) {
    Core c;
    c.coreID = 1;
    Equipment e;
    e.EquipmentID = 2;
    Material m;
    m.materialID = 3;
    ASSERT_TRUE(cores->AddCore(c));
    ASSERT_TRUE(eqs->AddEq(e));
    ASSERT_TRUE(mats->AddMaterial(m));
    // A freshly added record is still a display copy; it is the frame that clears the flag, so
    // code running between the add and the next frame sees it set.
    EXPECT_TRUE(cores->cores[0]->IsThisDesc);
    EXPECT_TRUE(eqs->eqs[0]->IsThisDesc);
    EXPECT_TRUE(mats->materials[0]->IsThisDesc);
    scene.Frame(kFrame);
    EXPECT_FALSE(cores->cores[0]->IsThisDesc);
    EXPECT_FALSE(eqs->eqs[0]->IsThisDesc);
    EXPECT_FALSE(mats->materials[0]->IsThisDesc);
    EXPECT_FALSE(cores->cores[1]->IsThisDesc) << "empty slots too";
    // Something that puts a display flag back on an owned record is undone every frame.
    cores->cores[0]->IsThisDesc = true;
    scene.Frame(kFrame);
    EXPECT_FALSE(cores->cores[0]->IsThisDesc);
    EXPECT_TRUE(coreCatalogue->cores[1]->IsThisDesc) << "a catalogue keeps its display copies";
    EXPECT_TRUE(catalogue->materials[1]->IsThisDesc);
}

TEST_F(Sweep, StacksTakeTheirDisplayFieldsFromTheCatalogueAndEmptyOnesClear) {
    struct Case { int id; int amount; int idAfter; std::string name; int price; bool image; };
    // One row per slot. The second row has identifier 3 but no units, and the frame turns the slot
    // into an empty one: identifier 0, no name, no price, no picture.
    const Case cases[] = {
        {2, 5, 2, "Mat2", 20, true},    // a loaded stack: identifier and amount only
        {3, 0, 0, "", 0, false},        // brought to nothing by a direct subtraction: now empty
        {0, 0, 0, "", 0, false},
        {9, 1, 9, "kept", 7, false},    // not in the catalogue: keeps what it shows
    };
    for (size_t i = 0; i < 4; ++i) {
        auto& m = *mats->materials[i];
        m.materialID = cases[i].id, m.Amount = cases[i].amount;
        // Old values go in first, so that a match afterwards can come only from the refresh.
        // Identifier 9 is the exception: with no catalogue entry, its name and its price of 7 must
        // survive.
        m.MaterialName = cases[i].id == 9 ? "kept" : "stale", m.Price = cases[i].id == 9 ? 7 : 99;
    }
    scene.Frame(kFrame);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& m = *mats->materials[i];
        EXPECT_EQ(m.materialID, cases[i].idAfter);
        EXPECT_EQ(m.MaterialName, cases[i].name);
        EXPECT_EQ(m.Price, cases[i].price);
        EXPECT_EQ(bool(m.MaterialImage), cases[i].image);
    }
    EXPECT_EQ(mats->materials[0]->Description, "about 2");
    EXPECT_EQ(mats->materials[0]->MaterialRank, "C");
}

}  // namespace

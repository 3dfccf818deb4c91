/*
 * Checks the item scene as built, then the loaders that read the catalogues. The scene tests take
 * catalogues, player inventories, drop pool and inventory button from ItemsScene and look at their
 * records, wiring and the hooks through which castle upgrades count and remove materials. The last
 * test needs no scene: it passes small JSON documents through a ContentFile and a loader, and
 * expects Finish to throw an error that points to the mistake.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ItemsScene.h"
#include "battle/GateWayHP.h"
#include "items/ItemRefactorizing.h"
#include "presentation/InventoryPanel.h"

namespace {

using items_test::ItemsScene;

struct ItemsBuilder : ItemsScene {};

// A record's place in its list must equal its identifier, because other code and tests reach
// records by index. The child order under Database matters too: the three components are fetched
// by position.
TEST_F(ItemsBuilder, CataloguesHoldEachRecordAtItsIdentifierUnderDatabase) {
    gg::GameObject* db = scene.Find("Database");
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->childCount(), 3);
    EXPECT_EQ(db->child(0), scene.Find("DatabaseMT"));
    EXPECT_EQ(db->child(1), scene.Find("DatabaseEQ"));
    EXPECT_EQ(db->child(2), scene.Find("DatabaseCore"));
    auto* mt = db->child(0)->GetComponent<MaterialInventory>();
    auto* eq = db->child(1)->GetComponent<EquipmentInventory>();
    auto* co = db->child(2)->GetComponent<CoreInventory>();
    ASSERT_TRUE(mt && eq && co);
    frames(0.1);  // the per-frame sweep runs on catalogues too
    for (int i = 0; i < mt->ReturnLength(); ++i) {
        const Material& m = *mt->materials[size_t(i)];
        // A gap in the numbering is a record with identifier 0. Index 7 may hold 7 or 0, while a
        // record filed one place off, such as 8 at index 7, fails.
        EXPECT_TRUE(m.materialID == i || m.materialID == 0) << i;
        if (m.materialID) {
            EXPECT_TRUE(m.Amount > 0 && m.MaterialImage && m.IsThisDesc && !m.MaterialName.empty()) << i;
        }
    }
    for (int i = 0; i < eq->ReturnLength(); ++i) {
        const Equipment& e = *eq->eqs[size_t(i)];
        EXPECT_TRUE(e.EquipmentID == i || e.EquipmentID == 0) << i;
        if (!e.EquipmentID) continue;
        // Comparing two booleans checks both directions at once: an aura at 99 fails, and so does
        // a weapon at 100.
        EXPECT_EQ(e.typeOfEQ == "Aura", i >= 100) << i;
        EXPECT_TRUE(e.EquipmentImage && e.IsThisDesc) << i;
        EXPECT_EQ(e.PhysicalAttack, e.PhysicalAttackOrigin) << "derived at level 0: " << i;
    }
    for (int i = 0; i < co->ReturnLength(); ++i) {
        const Core& c = *co->cores[size_t(i)];
        EXPECT_TRUE(c.coreID == i || c.coreID == 0) << i;
        if (c.coreID) {
            EXPECT_TRUE(c.itemImage && c.IsThisDesc && c.price > 0) << i;
        }
    }
    // Identifiers that code names as constants must exist in the catalogues. Comparing the
    // identifier, not just the pointer, also catches a lookup that lands on a gap, whose
    // identifier is 0.
    for (int id : kCreatorBonusMaterials) EXPECT_EQ(mt->ReturnIndexMaterial(id)->materialID, id);
    EXPECT_EQ(eq->ReturnIndexEquipment(kStarterPhysicalWeapon)->typeOfAttack, "Physical");
    EXPECT_EQ(eq->ReturnIndexEquipment(kStarterMagicalWeapon)->typeOfAttack, "Magical");
    EXPECT_EQ(eq->ReturnIndexEquipment(kStarterAura)->typeOfEQ, "Aura");
    for (int id : kShopCores) EXPECT_EQ(co->ReturnIndexCore(id)->coreID, id);
    for (int id : kShopMaterials) EXPECT_EQ(mt->ReturnIndexMaterial(id)->materialID, id);
    EXPECT_EQ(mt->materials[0]->MaterialName, "") << "entry 0 is what an empty slot shows";
}

// Prices are first gathered into a lowest and highest value per kind and rank, then neighbouring
// ranks are compared within a kind. Nothing is compared across kinds, so a cheap ring beside a
// dear material is fine.
TEST_F(ItemsBuilder, RarerRanksAreWorthMoreWithinEachKindOfItem) {
    // The cheapest item of a rank costs more than the dearest of the rank below, kind by kind.
    const std::string order = "DCBAS";
    // The letters in `order` run from the lowest rank to the highest. If D spans 10 to 40, C has
    // to start at 41 or more. A rank without items skips both pairs it belongs to: with D and B
    // but no C, those two are not compared at all.
    auto check = [&](const std::string& kind, const std::map<char, std::pair<long long, long long>>& range) {
        for (size_t r = 1; r < order.size(); ++r) {
            auto lo = range.find(order[r - 1]), hi = range.find(order[r]);
            if (lo == range.end() || hi == range.end()) continue;
            EXPECT_GT(hi->second.first, lo->second.second) << kind << " " << order[r] << " over " << order[r - 1];
        }
    };
    // The first price of a rank sets both ends, later ones stretch them: 30, 10, 50 gives (30,
    // 30), (10, 30), (10, 50). An empty rank is filed under '?', which `order` lacks, so it takes
    // no part in the comparison.
    auto widen = [](std::map<char, std::pair<long long, long long>>& m, const std::string& rank, long long v) {
        auto [it, fresh] = m.try_emplace(rank.empty() ? '?' : rank[0], v, v);
        if (!fresh) it->second = {std::min(it->second.first, v), std::max(it->second.second, v)};
    };
    std::map<std::string, std::map<char, std::pair<long long, long long>>> byKind;
    for (auto& m : catalogue<MaterialInventory>("DatabaseMT")->materials)
        if (m->materialID) widen(byKind["materials"], m->MaterialRank, m->Price);
    // Equipment is split by its type, so weapons, for instance, are ranked among themselves.
    for (auto& e : catalogue<EquipmentInventory>("DatabaseEQ")->eqs)
        if (e->EquipmentID) widen(byKind[e->typeOfEQ], e->EquipmentRank, e->Price);
    for (auto& c : catalogue<CoreInventory>("DatabaseCore")->cores)
        if (c->coreID) widen(byKind["cores"], c->coreRank, c->price);
    // Materials, cores and three types of equipment. A misspelt type would open a sixth range and
    // escape the comparison with its own kind, so the count guards the loop below.
    EXPECT_EQ(byKind.size(), 5u);
    for (auto& [kind, range] : byKind) check(kind, range);
}

TEST_F(ItemsBuilder, PlayerInventoriesPoolAndButton) {
    EXPECT_EQ(cores->ReturnLength(), kCoreSlots);
    EXPECT_EQ(materials->ReturnLength(), kMaterialSlots);
    EXPECT_EQ(equipment->ReturnLength(), kEquipmentSlots);
    EXPECT_TRUE(cores->IsThisInventoryForUser && materials->IsThisInventoryForUser && equipment->IsThisInventoryForUser);
    // The first free slot is 0 because the player starts without cores.
    EXPECT_EQ(cores->FindEmptyFirstIndex(), 0);
    auto* refresh = scene.Find("MaterialInventory")->GetComponent<ThisMaterialUpdate>();
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->DatabaseMT.get(), scene.Find("DatabaseMT"));

    ASSERT_EQ(pool->childCount(), kDropItemPoolSize);
    for (int i = 0; i < pool->childCount(); ++i) {
        gg::GameObject* item = pool->child(i);
        EXPECT_FALSE(item->activeSelf());
        EXPECT_EQ(item->layer, kDropItemLayer);
        auto* c = item->GetComponent<ClickEventObj>();
        ASSERT_TRUE(c && item->GetComponent<gg::Rigidbody2D>() && item->GetComponent<gg::BoxCollider2D>());
        EXPECT_EQ(c->OriginalParent.get(), pool);
        auto* sprite = item->GetComponent<gg::SpriteRenderer>();
        // The three holders share one renderer, so the same pooled object can show a core, a
        // material or a piece of equipment.
        EXPECT_EQ(item->GetComponent<filedCore>()->image.get(), sprite);
        EXPECT_EQ(item->GetComponent<FiledMaterial>()->image.get(), sprite);
        EXPECT_EQ(item->GetComponent<FiledEq>()->image.get(), sprite);
    }

    gg::GameObject* button = scene.Find("ButtonInventory");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parent(), scene.Find("Canvas"));
    EXPECT_EQ(button->localPosition().x, -575);
    EXPECT_EQ(button->localPosition().y, -300);
    // Swit belongs to the class, not to an object, so it outlives a single button. The two clicks
    // leave it as they found it.
    EXPECT_FALSE(ButtonSwitch::Swit);
    button->GetComponent<gg::Button>()->Click();
    EXPECT_TRUE(ButtonSwitch::Swit) << "the button opens the inventory panel";
    button->GetComponent<gg::Button>()->Click();
    EXPECT_FALSE(ButtonSwitch::Swit) << "... and closes it";
}

TEST_F(ItemsBuilder, CastleUpgradesPayWithThePlayersMaterials) {
    materials->materials[2]->materialID = 7, materials->materials[2]->Amount = 5;
    // The castle reaches the inventory through these two static hooks, so both must be set before
    // they are called below.
    ASSERT_TRUE(UpGradeCas::HowManyItemsHook && UpGradeCas::RemoveMaterialHook);
    gg::GameObject& inv = *scene.Find("MaterialInventory");
    EXPECT_EQ(UpGradeCas::HowManyItemsHook(inv, 7), 5);
    // The identifier names what to remove; how many goes in as the separate third argument.
    Material seven;
    seven.materialID = 7;
    // Asking for 6 out of 5 must fail without taking a part: the next call can remove 5 only if
    // the stack is still whole.
    EXPECT_FALSE(UpGradeCas::RemoveMaterialHook(inv, seven, 6));
    EXPECT_TRUE(UpGradeCas::RemoveMaterialHook(inv, seven, 5));
    EXPECT_EQ(materials->HowManyItems(7), 0);
}

// Each case has a mistake that the thrown message must name. The loaders run outside the try
// block, so they are expected to let the error come from Finish; one thrown earlier would fail the
// test.
TEST(ItemContent, MistakesAreReportedWithFileEntryAndField) {
    // `expect` is searched for as a part of the message, so it may leave out the entry's name, and
    // other mistakes in the same JSON do not disturb the case.
    struct Case { const char* file; const char* json; const char* expect; };
    const Case cases[] = {
        {"equipment.json", R"({"equipment": [{"id": 3, "name": "Odd Staff", "rank": "C", "kind": "Weapon", "icon": "staff", "attack": "Physical", "price": 1, "description": ""}]})",
         "equipment[0] (\"Odd Staff\"), field \"attack\": a staff, and only a staff, is \"Magical\""},
        {"equipment.json", R"({"equipment": [{"id": 42, "name": "Low Aura", "rank": "C", "kind": "Aura", "icon": "aura", "price": 1, "description": ""}]})",
         "field \"id\": auras are numbered from 100"},
        {"equipment.json", R"({"equipment": [{"id": 120, "name": "High Ring", "rank": "C", "kind": "Accessories", "icon": "ring", "price": 1, "description": ""}]})",
         "field \"id\": numbers from 100 are for auras"},
        {"equipment.json", R"({"equipment": [{"id": 101, "name": "Fast Aura", "rank": "C", "kind": "Aura", "icon": "aura", "movement": 2, "price": 1, "description": ""}]})",
         "field \"movement\": only an accessory adds movement speed"},
        {"equipment.json", R"({"equipment": [{"id": 60, "name": "Ring Sword", "rank": "C", "kind": "Weapon", "icon": "ring", "attack": "Physical", "price": 1, "description": ""}]})",
         "field \"icon\": \"ring\" does not fit a \"Weapon\""},
        {"equipment.json", R"({"equipment": []})", "field \"equipment\": needs entry 50: the magical starter weapon"},
        {"materials.json", R"({"materials": [{"id": 11, "name": "A", "rank": "D", "price": 1, "look": "ore", "description": ""},
                                             {"id": 11, "name": "B", "rank": "Q", "price": 1, "look": "rock", "description": ""}]})",
         "materials[1] (\"B\"), field \"id\": 11 is already used by materials[0] (\"A\")"},
        {"materials.json", R"({"materials": [{"id": 1, "name": "A", "rank": "Q", "price": 1, "look": "ore", "description": "", "color": "red"}]})",
         "field \"color\": unknown field"},
        {"materials.json", R"({"materials": [{"id": 1, "name": "A", "rank": "D", "price": 1, "look": "ore", "description": "", "colour": "mauve"}]})",
         "field \"colour\": \"mauve\" is not one of \"red\""},
        {"materials.json", R"({"materials": []})", "needs entry 36: a material the slime creator gives a bonus for"},
        {"cores.json", R"({"cores": [{"id": 1, "name": "C", "rank": "D", "description": ""}]})", "needs entry 14: a core of the diamond shop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        // Malformed JSON throws here, before the try block, so a typing slip in a case is not
        // taken for a content error.
        ContentFile f(c.file, nlohmann::json::parse(c.json));
        std::string file = c.file;
        if (file == "equipment.json") LoadEquipmentCatalogue(f);
        if (file == "materials.json") LoadMaterialCatalogue(f);
        if (file == "cores.json") LoadCoreCatalogue(f);
        try {
            f.Finish();
            // Reached when Finish returns normally, which means the mistake went unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find(std::string(c.file) + ": "), std::string::npos) << m;
            EXPECT_NE(m.find(c.expect), std::string::npos) << m;
        }
    }
}

}  // namespace

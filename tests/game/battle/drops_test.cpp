/*
 * Follows loot from a dying enemy to the player's money. The Loot fixture builds a small battle
 * field by hand, with coin pools, item pool and catalogue; Coins adds one ready coin and a money
 * text. Setting IsAfterDeadMotion starts the spill, which moves coins and items out of their pools
 * into the field. A coin is then collected by a tap or by its own timer, flies to the icon, pays
 * into PlayerInfor::Money and returns to its pool. Time moves only through fixed frames, so delays
 * can be checked to within a few of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "items/Inventories.h"
#include "items/PickUp.h"
#include "platform/core/Camera.h"
#include "tests/game/battle/ShotScene.h"

using namespace gg;
using namespace shottest;

namespace {

// The field as the loot expects it: the enemy's grandparent holds the coin pools (child 1), the
// coins in the field (2) and the items in the field (4); "Database" and "DropItemParent" exist.
struct Loot : ::testing::Test {
    Scene scene;
    GameObject* battle = nullptr;
    GameObject* enemies = nullptr;
    GameObject* coinPools = nullptr;
    GameObject* coinsInField = nullptr;
    GameObject* itemsInField = nullptr;
    GameObject* dropPool = nullptr;
    GameObject* icon = nullptr;
    GameObject* moneyFont = nullptr;
    GameObject* fontWhere = nullptr;

    void SetUp() override {
        Random::SetBaseSeed(11);
        // Money and stage are static and survive from test to test. Stage 1 also sets the coin
        // amounts that the roll test expects.
        PlayerInfor::Reset();
        PlayerInfor::Stage = 1;
        PhysicsWorld::Install(scene);
        GameObject* camObj = scene.CreateObject("Camera1");
        camObj->SetLocalPosition({0, 0, -10});
        camObj->AddComponent<Camera>();
        battle = scene.CreateObject("Battle");
        // Children are indexed in creation order, so the order of these calls is part of the
        // layout the loot code relies on.
        enemies = scene.CreateObject("Enemies", battle);
        coinPools = scene.CreateObject("CoinPools", battle);
        coinsInField = scene.CreateObject("CoinsInField", battle);
        // Only fills index 3, so that the field items land at index 4.
        scene.CreateObject("Spare", battle);
        itemsInField = scene.CreateObject("ItemsInField", battle);
        // The pool index is the coin kind that DestroyAndDrop::CoinKind returns, 0 to 3.
        for (int k = 0; k < 4; ++k) scene.CreateObject("Coins" + std::to_string(k), coinPools);
        icon = scene.CreateObject("CoinICon2");
        icon->SetLocalPosition({-6, 4, 0});
        moneyFont = scene.CreateObject("MoneyFont");
        fontWhere = scene.CreateObject("FontWhereTo");

        GameObject* db = scene.CreateObject("Database");
        auto* mats = scene.CreateObject("Materials", db)->AddComponent<MaterialInventory>();
        // The slots must exist before they are indexed below. Each entry sits in the slot equal to
        // its ID: material 3, equipment 2, core 4.
        mats->SetCapacity(5);
        mats->materials[3]->materialID = 3;
        mats->materials[3]->MaterialName = "Meadow Herb";
        mats->materials[3]->Amount = 1;  // a catalogue entry with no amount counts as an empty slot
        auto* eqs = scene.CreateObject("Equipment", db)->AddComponent<EquipmentInventory>();
        eqs->SetCapacity(5);
        eqs->eqs[2]->EquipmentID = 2;
        auto* cores = scene.CreateObject("Cores", db)->AddComponent<CoreInventory>();
        cores->SetCapacity(5);
        cores->cores[4]->coreID = 4;

        dropPool = scene.CreateObject("DropItemParent");
        // Each pooled item carries all three loot components, because the same object may be
        // handed out as a material, an equipment or a core.
        for (int i = 0; i < 3; ++i) {
            GameObject* item = scene.CreateObject("Item", dropPool);
            item->AddComponent<SpriteRenderer>();
            item->AddComponent<Rigidbody2D>();
            item->AddComponent<filedCore>();
            item->AddComponent<FiledMaterial>();
            item->AddComponent<FiledEq>();
            item->SetActive(false);
        }
    }

    // Makes an inactive coin that knows its pool. The tests call it before scene.Finish(), like
    // the other add helpers.
    GameObject* addCoin(int kind) {
        GameObject* pool = coinPools->child(kind);
        GameObject* coin = scene.CreateObject("Coin", pool);
        coin->AddComponent<Rigidbody2D>()->SetGravityScale(0);  // stays where it is spilled, for the test
        coin->AddComponent<BoxCollider2D>()->size = {0.4f, 0.4f};
        auto* m = coin->AddComponent<GetTheMoney>();
        m->OriginalParent = pool;
        coin->SetActive(false);
        return coin;
    }
    void addMoneyText() {
        GameObject* t = scene.CreateObject("MoneyText", moneyFont);
        t->AddComponent<Text>();
        t->AddComponent<MoneyNotification>()->OriginalMoneyParent = moneyFont;
        t->SetActive(false);
    }
    // Puts the enemy under Enemies, which makes Battle its grandparent, as the loot code expects.
    // With no table it drops coins only.
    DestroyAndDrop* addEnemy(int coins, std::vector<Record<Dropp>> table = {}) {
        GameObject* e = scene.CreateObject("Enemy", enemies);
        e->SetLocalPosition({5, -2, 0});
        auto* d = e->AddComponent<DestroyAndDrop>();
        d->HowMayCoinDrops = coins;
        d->DropItems = std::move(table);
        return d;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    static int active(const GameObject* o) { return ShotScene::activeChildren(o); }
};

TEST_F(Loot, FiveCoinsComeOutAFifthOfASecondApartThenTheEnemyGoes) {
    // Eight coins in each of the two lower pools: stage 1 amounts stay within kinds 0 and 1, so
    // five drops cannot run a pool dry whichever kinds are rolled.
    for (int i = 0; i < 8; ++i) addCoin(0), addCoin(1);
    DestroyAndDrop* d = addEnemy(5);
    GameObject* enemy = &d->gameObject();
    // The enemy is destroyed during the test. The Ref turns false when that happens, whereas the
    // plain pointer would dangle.
    Ref<GameObject> alive(enemy);
    scene.Finish();
    frames(2);
    EXPECT_EQ(coinsInField->childCount(), 0) << "nothing before the death animation ends";
    d->IsAfterDeadMotion = true;
    double t0 = Time::time;
    std::vector<double> spilled;
    double gone = -1;
    // 90 frames are 1.5 s, enough to see the last coin at 0.8 s and the enemy's removal at 1.0 s.
    for (int i = 0; i < 90; ++i) {
        // One frame at a time, so each coin's time is known to the frame. Coins that appear
        // together would get equal times and fail the spacing check.
        frames(1);
        while (int(spilled.size()) < coinsInField->childCount()) spilled.push_back(Time::time - t0);
        if (!alive && gone < 0) gone = Time::time - t0;
    }
    ASSERT_EQ(spilled.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(spilled[size_t(k)], 0.2 * k, 1.5 / 60) << "coin " << k;
    // Five intervals of 0.2 s: the enemy goes one interval after its last coin.
    EXPECT_NEAR(gone, 1.0, 2.5 / 60);
}

TEST_F(Loot, DropRatesAreThousandthsAndEveryEntryRollsOnItsOwn) {
    struct Case { float rate; int k; bool drops; };
    // An entry drops when the roll k, 0 to 999, is below rate times 1000. A rate of 0.25 drops for
    // k = 249 but not for 250, 0 fails even for k = 0, and 1 succeeds even for 999.
    const Case cases[] = {{0, 0, false}, {0.001f, 0, true}, {0.001f, 1, false}, {0.25f, 249, true}, {0.25f, 250, false}, {1, 999, true}};
    for (const Case& c : cases) EXPECT_EQ(DestroyAndDrop::Drops(c.rate, c.k), c.drops) << c.rate << " k=" << c.k;

    // Only the record that matches the kind gets the ID; the other two stay 0, meaning nothing of
    // that sort.
    auto entry = [](int kind, int id, float rate) {
        Record<Dropp> d;
        d->ItemType = kind;
        d->DropRate = rate;
        d->MT->materialID = kind == DropKinds::Material ? id : 0;
        d->EQ->EquipmentID = kind == DropKinds::Equipment ? id : 0;
        d->Cor->coreID = kind == DropKinds::Core ? id : 0;
        return d;
    };
    std::vector<Record<Dropp>> table;
    table.push_back(entry(DropKinds::Material, 3, 1));
    table.push_back(entry(DropKinds::Equipment, 2, 0));
    table.push_back(entry(DropKinds::Core, 4, 1));
    // No coins, so only the table is tested. Its rates are 1 or 0, which makes the outcome
    // independent of the seed.
    DestroyAndDrop* d = addEnemy(0, std::move(table));
    scene.Finish();
    frames(1);
    d->IsAfterDeadMotion = true;
    frames(1);
    ASSERT_EQ(itemsInField->childCount(), 2) << "the sure entries, not the never entry";
    GameObject* mat = itemsInField->child(0);
    GameObject* core = itemsInField->child(1);
    EXPECT_EQ(mat->GetComponent<FiledMaterial>()->material->materialID, 3);
    // The drop table gave only the ID, so the name can only have come from the catalogue entry.
    EXPECT_EQ(mat->GetComponent<FiledMaterial>()->material->MaterialName, "Meadow Herb");
    EXPECT_FALSE(mat->GetComponent<FiledMaterial>()->material == scene.Find("Database")->child(0)->GetComponent<MaterialInventory>()->materials[3])
        << "a copy of the catalogue's material";
    // The item's other two components must stay empty, or one pickup would count as several
    // things.
    EXPECT_EQ(mat->GetComponent<FiledEq>()->equipment->EquipmentID, 0);
    EXPECT_EQ(mat->GetComponent<filedCore>()->core->coreID, 0);
    EXPECT_EQ(core->GetComponent<filedCore>()->core->coreID, 4);
    EXPECT_EQ(core->GetComponent<FiledMaterial>()->material->materialID, 0);
    EXPECT_NEAR(mat->position().x, 5, 0.5f);
    frames(10);
    EXPECT_GT(mat->position().y, -2) << "spilled upwards";
}

TEST_F(Loot, CoinAmountsFollowTheStageAndPickTheirPool) {
    struct Kind { std::int64_t amount; int kind; };
    // Both sides of each boundary: the kind goes up at 100, 1000 and 10000.
    const Kind kinds[] = {{10, 0}, {99, 0}, {100, 1}, {999, 1}, {1000, 2}, {9999, 2}, {10000, 3}};
    for (const Kind& k : kinds) EXPECT_EQ(DestroyAndDrop::CoinKind(k.amount), k.kind) << k.amount;
    struct Ceiling { int s; std::int64_t a; };
    const Ceiling ceilings[] = {{1, 121}, {4, 128}, {92, 1002}, {100, 1120}};
    for (const Ceiling& c : ceilings) EXPECT_EQ(DestroyAndDrop::CoinCeiling(c.s), c.a) << c.s;

    // Two coins per pool suffice for 2000 rolls, because SetMoneyDropIndex picks a coin without
    // taking it out of its pool.
    for (int i = 0; i < 2; ++i) addCoin(0), addCoin(1);
    DestroyAndDrop* d = addEnemy(0);
    scene.Finish();
    frames(1);
    for (int i = 0; i < 2000; ++i) {
        d->SetMoneyDropIndex();
        std::int64_t b = d->lastAmount();
        ASSERT_GE(b, 10);
        // The ceiling is exclusive: 121 at stage 1 allows amounts up to 120.
        ASSERT_LE(b, 120);
        ASSERT_EQ(d->DropCoin->parent(), coinPools->child(b <= 99 ? 0 : 1));
        ASSERT_EQ(d->DropCoin->GetComponent<GetTheMoney>()->Coin->FromMoney, b);
    }
}

// Adds one coin of pool 1 and a money text to the field. Amounts are set by hand, so a value such
// as 57 may sit in a pool that a real roll would not have picked.
struct Coins : Loot {
    GameObject* coin = nullptr;
    GetTheMoney* money = nullptr;
    void SetUp() override {
        // The base set-up comes first because the coin and the text are placed under objects it
        // creates; Finish waits until both exist.
        Loot::SetUp();
        coin = addCoin(1);
        money = coin->GetComponent<GetTheMoney>();
        addMoneyText();
        scene.Finish();
        frames(1);
    }
    void drop(std::int64_t amount) {
        // Equal bounds leave one possible amount. They are set before activation because the coin
        // takes its amount as it is dropped: a later test reads MoneyDrop right after drop(), with
        // no frame between.
        money->Coin->FromMoney = money->Coin->ToMoney = amount;
        coin->SetActive(true);
        coin->SetParent(coinsInField);
        coin->SetPosition(Vec2{5, -2});
        // Needed at every drop, since a coin that returns to its pool gets its gravity scale back
        // to 1.
        coin->GetComponent<Rigidbody2D>()->SetGravityScale(0);  // no ground here: keep it in view
    }
    // Adding 0.5 rounds to the nearest frame, where a bare cast could lose one: 2.9 s becomes 174
    // frames.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
};

TEST_F(Coins, TappedTwiceCollectsOnce) {
    drop(57);
    seconds(0.5);
    coin->GetComponent<GetTheMoney>()->OnMouseDown();
    coin->GetComponent<GetTheMoney>()->OnMouseDown();
    EXPECT_TRUE(money->SetValue);
    // Stops on the frame the money arrives, while the text is still on show; 90 frames is only the
    // upper limit.
    for (int i = 0; i < 90 && PlayerInfor::Money == 0; ++i) frames(1);
    EXPECT_EQ(PlayerInfor::Money, 57);
    GameObject* text = fontWhere->child(0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<Text>()->text, "+57G");
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->parent(), coinsInField->parent()->child(1)->child(1)) << "back in its pool";
    // Runs past the three-second mark of the drop, when the coin's own collection call would come
    // due.
    seconds(3);
    EXPECT_EQ(PlayerInfor::Money, 57) << "the self-collection still pending does not pay again";
    EXPECT_EQ(fontWhere->childCount(), 0) << "the text went back to its pool";
}

TEST_F(Coins, CollectsItselfAfterThreeSeconds) {
    drop(1234);
    // Checks at 2.9 s and again at 3.1 s bracket the three-second timer.
    seconds(2.9);
    EXPECT_FALSE(money->SetValue);
    seconds(0.2);
    EXPECT_TRUE(money->SetValue);
    // Leaves time for the flight to the icon, since the coin pays on arrival and not when
    // collection starts.
    seconds(1.5);
    EXPECT_EQ(PlayerInfor::Money, 1234);
    EXPECT_EQ(GetTheMoney::MoneyText(1234), "+1234G");
}

TEST_F(Coins, ReusedCoinPaysItsLatestRollAndLeftoverCallsLeaveItAlone) {
    drop(40);
    money->OnMouseDown();
    seconds(1);  // collected and back in the pool; its 2 s and 3 s calls were still pending
    ASSERT_EQ(PlayerInfor::Money, 40);
    ASSERT_FALSE(coin->activeSelf());
    drop(90);
    EXPECT_EQ(money->Coin->MoneyDrop, 90);
    // The second drop happens 1 s after the first, so the old three-second call falls 2 s into the
    // new appearance. At 2.5 s that call has passed while the coin's own is still to come.
    seconds(2.5);  // past the first appearance's leftover calls
    EXPECT_TRUE(coin->activeSelf()) << "still lying in the field";
    EXPECT_FALSE(money->SetValue);
    // Now 4.5 s after the second drop: its own timer fired at 3 s and the flight had time to end,
    // giving 40 + 90 = 130.
    seconds(2);
    EXPECT_EQ(PlayerInfor::Money, 130);
}

TEST_F(Coins, FlightThatNeverArrivesReturnsUnpaidAfterTwoSeconds) {
    icon->SetActive(false);  // the target cannot be reached: the coin never gets near it
    money->Icon = nullptr;
    drop(75);
    money->OnMouseDown();
    // Past the two-second flight limit but short of the three-second self-collection, so the
    // return can only be due to the former.
    seconds(2.1);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(PlayerInfor::Money, 0);
    // The pooled coin will be used again, so gravity and collider must be back to normal even
    // after a failed flight.
    EXPECT_EQ(coin->GetComponent<Rigidbody2D>()->gravityScale(), 1);
    EXPECT_TRUE(coin->GetComponent<BoxCollider2D>()->enabled());
}

}  // namespace

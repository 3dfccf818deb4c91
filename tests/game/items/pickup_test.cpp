/*
 * Follows a dropped item from the ground into the player's inventory and back to its pool. A tap
 * collects it at once, otherwise it is collected three seconds after it appears; then it flies to
 * the inventory button and is put away for reuse. The tests advance time in frames and compare
 * counts before and after, and their waits sit just before and just after each deadline.
 */
#include <gtest/gtest.h>

#include "ItemsScene.h"
#include "autoplay/PlayerInput.h"

namespace {

using items_test::ItemsScene;

struct PickUp : ItemsScene {
    // Cores and equipment count one per slot, materials by the amount in their stacks: a single
    // slot with 5 pieces counts as 5.
    int countOf(int kind, int id) {
        int n = 0;
        if (kind == DropKinds::Core)
            for (auto& c : cores->cores) n += c->coreID == id;
        if (kind == DropKinds::Equipment)
            for (auto& e : equipment->eqs) n += e->EquipmentID == id;
        if (kind == DropKinds::Material) n = materials->HowManyItems(id);
        return n;
    }
    // Both conditions are needed: an item still flying is active, and one merely hidden may sit
    // under another parent.
    bool inPool(gg::GameObject* item) { return item->parent() == pool && !item->activeSelf(); }
};

TEST_F(PickUp, TapOrThreeSecondsPutsTheItemInOnceAndItReturnsToItsPool) {
    struct Case { int kind; int id; double tapAt; };  // tapAt < 0: left alone
    const Case cases[] = {
        {DropKinds::Core, 1, -1},     {DropKinds::Core, 1, 1},
        {DropKinds::Equipment, 50, -1}, {DropKinds::Equipment, 50, 1},
        {DropKinds::Material, 36, -1}, {DropKinds::Material, 36, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.tapAt < 0 ? " left alone" : " tapped"));
        // The cases share one scene and its inventories, so the count is taken anew: the second
        // core case starts at 1 and ends at 2.
        const int before = countOf(c.kind, c.id);
        gg::GameObject* item = drop(c.kind, c.id);
        auto* pick = item->GetComponent<ClickEventObj>();
        if (c.tapAt >= 0) {
            frames(c.tapAt);
            EXPECT_EQ(countOf(c.kind, c.id), before);
            ASSERT_TRUE(play::TapObject(scene, *item));
            scene.Frame(items_test::kFrame);
            EXPECT_EQ(countOf(c.kind, c.id), before + 1) << "collected at once";
            EXPECT_TRUE(pick->SetValue);
            EXPECT_FALSE(item->GetComponent<gg::BoxCollider2D>()->enabled()) << "no second tap while it flies";
        } else {
            // 2.9 s and then 3.05 s enclose the three-second mark from both sides.
            frames(2.9);
            EXPECT_EQ(countOf(c.kind, c.id), before) << "not yet";
            EXPECT_TRUE(item->activeInHierarchy());
            frames(0.15);
            EXPECT_EQ(countOf(c.kind, c.id), before + 1) << "collected 3 s after it appeared";
        }
        // For a tapped item this wait runs past the three seconds since it appeared (1 + 3), so a
        // timer left running would show as a second copy.
        frames(3);
        EXPECT_EQ(countOf(c.kind, c.id), before + 1) << "the pending pick-up adds nothing more";
        EXPECT_TRUE(inPool(item));
        // The object will be dropped again, so its flag, collider and gravity have to be back at
        // their starting values.
        EXPECT_FALSE(pick->SetValue);
        EXPECT_TRUE(item->GetComponent<gg::BoxCollider2D>()->enabled());
        EXPECT_FLOAT_EQ(item->GetComponent<gg::Rigidbody2D>()->gravityScale(), 1);
    }
    EXPECT_EQ(cores->cores[0]->coreID, 1);
    // If slot and catalogue shared one record, a change to the player's core would change the
    // catalogue as well.
    EXPECT_NE(cores->cores[0].get(), catalogue<CoreInventory>("DatabaseCore")->cores[1].get()) << "a copy of the catalogue record";
}

TEST_F(PickUp, AFullInventoryLeavesTheItemOnTheGroundUntilThereIsRoom) {
    for (auto& c : cores->cores) c->coreID = 2;
    gg::GameObject* item = drop(DropKinds::Core, 1);
    auto* pick = item->GetComponent<ClickEventObj>();
    frames(4);
    EXPECT_EQ(countOf(DropKinds::Core, 1), 0);
    EXPECT_TRUE(item->activeInHierarchy());
    EXPECT_EQ(item->parent(), field);
    EXPECT_FALSE(pick->SetValue);
    EXPECT_NEAR(item->position().y, -2.9f, 0.15f) << "lying on the ground";
    ASSERT_TRUE(play::TapObject(scene, *item));
    scene.Frame(items_test::kFrame);
    EXPECT_EQ(countOf(DropKinds::Core, 1), 0) << "a tap is refused as well";

    // Identifier 0 marks a slot as free, so the next tap must put the core exactly here.
    cores->cores[5]->coreID = 0;  // a core sold
    ASSERT_TRUE(play::TapObject(scene, *item));
    scene.Frame(items_test::kFrame);
    EXPECT_EQ(cores->cores[5]->coreID, 1);
    EXPECT_TRUE(pick->SetValue);
}

TEST_F(PickUp, AStackedMaterialNeedsNoEmptySlot) {
    // No slot is free and one holds the matching stack, so the pick-up can only raise 4 to 5.
    for (auto& m : materials->materials) m->materialID = 3, m->Amount = 1;
    materials->materials[7]->materialID = 36, materials->materials[7]->Amount = 4;
    gg::GameObject* item = drop(DropKinds::Material, 36);
    frames(3.1);
    EXPECT_EQ(materials->materials[7]->Amount, 5);
    gg::GameObject* other = drop(DropKinds::Material, 11);  // no stack, no room
    frames(3.1);
    EXPECT_EQ(materials->HowManyItems(11), 0);
    EXPECT_TRUE(other->activeInHierarchy());
    EXPECT_TRUE(inPool(item));
}

TEST_F(PickUp, ABlockedFlightEndsTwoSecondsAfterThePickUp) {
    // The flight heads for this button, so it cannot arrive and has to end by its time limit.
    scene.Find("ButtonInventory")->SetLocalPosition({1e6f, 0, 0});  // far beyond reach
    gg::GameObject* item = drop(DropKinds::Equipment, 1);
    frames(0.1);
    ASSERT_TRUE(play::TapObject(scene, *item));
    scene.Frame(items_test::kFrame);
    EXPECT_EQ(countOf(DropKinds::Equipment, 1), 1);
    // The item was counted at the tap; 1.9 s and then 2.05 s enclose the limit, whose end must not
    // count it again.
    frames(1.9);
    EXPECT_TRUE(item->activeInHierarchy()) << "still on its way";
    frames(0.15);
    EXPECT_TRUE(inPool(item));
    EXPECT_EQ(countOf(DropKinds::Equipment, 1), 1);
}

TEST_F(PickUp, NothingPendingReachesTheItemsNextAppearance) {
    struct Case { const char* what; bool returnedByReset; };
    const Case cases[] = {{"collected and reset", true}, {"put back into the pool by other code", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& k : cores->cores) k->coreID = 0;
        gg::GameObject* item = drop(DropKinds::Core, 1);
        frames(0.5);
        if (c.returnedByReset) {
            ASSERT_TRUE(play::TapObject(scene, *item));
            frames(1);
            ASSERT_TRUE(inPool(item)) << "arrived at the button";
        } else {
            item->SetParent(pool);
            item->SetActive(false);
            frames(1);
        }
        // 1 after the collected case, 0 after the other, where the item left the field before its
        // three seconds were up.
        const int after = countOf(DropKinds::Core, 1);
        item->SetSiblingIndex(0);  // next in line in the pool
        ASSERT_EQ(drop(DropKinds::Core, 1), item) << "the same pooled object appears again";
        // 0.5 + 1 + 1.6 s is 3.1 s since the first appearance, but just 1.6 s since the second.
        frames(1.6);  // past the first appearance's 3 s
        EXPECT_EQ(countOf(DropKinds::Core, 1), after) << "its old pick-up must not fire";
        frames(1.5);  // 3 s after the new appearance
        EXPECT_EQ(countOf(DropKinds::Core, 1), after + 1);
        // Lets the flight end, so the next case finds the object in its pool.
        frames(2);
    }
}

}  // namespace

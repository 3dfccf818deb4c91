// A control that does not act says why in one line: greyed buttons when tapped, an Equip with
// nobody to dress, and an item let go where it cannot go.
#include <gtest/gtest.h>

#include <functional>

#include "battle/GateWayHP.h"
#include "presentation/CameraControl.h"
#include "presentation/SendingMessage.h"
#include "tests/game/items/InventoryScreen.h"

using namespace gg;

namespace {

// Reads the message line on top of the inventory screen's helpers. A test remembers the newest
// message object, acts, and then asks what was said since.
struct Refusals : inv_test::InventoryScreen {
    SendingMessage* messages() { return scene.Find("Canvas")->FindChild("Message")->GetComponent<SendingMessage>(); }
    // The line said since `before` (the newest message then), empty when none was.
    std::string saidSince(GameObject* before) {
        // New means another object, not another text: the same line said again in a fresh message
        // still counts, and an old one still on show does not.
        GameObject* now = messages()->Instant.get();
        if (!now || now == before) return {};
        return now->GetComponentInChildren<Text>(true)->text;
    }
    // Works because a material's place in the catalogue is its identifier.
    std::string materialName(int id) { return materialDb->materials[size_t(id)]->MaterialName; }
};

// The cases form one walk through the same scene and must stay in this order: from the second on,
// each begins by closing panels that the one before left open. The expected line is a function
// because it runs after the action, when the names it needs can be read from the scene.
TEST_F(Refusals, EachRefusalShowsItsLine) {
    // A copy goes into the player's slot 0, so the catalogue's record stays apart. The last two
    // cases tap and drag this item.
    equipment->eqs[0] = EquipmentInventory::DeepCopyEQ(*equipmentDb->ReturnIndexEquipment(1));
    struct Case {
        const char* what;
        std::function<void(Refusals&)> act;
        std::function<std::string(Refusals&)> line;
    } cases[] = {
        {"a castle upgrade without its material",
         [](Refusals& t) {
             // The wait gives the view time to move before the castle button is tapped.
             CameraController::CameraPosition = 2;
             t.frames(1.5);
             t.tap(t.scene.Find("ButtonCastle"));
             t.frames(0.8);
             t.tap(t.below(t.scene.Find("SlimeCasStatusUI"), "UpgradeHP"));
         },
         [](Refusals& t) {
             // The needed material is read from the upgrade itself, so the expected line follows
             // the catalogue's data.
             auto* up = t.below(t.scene.Find("SlimeCasStatusUI"), "UpgradeHP")->GetComponent<UpGradeCas>();
             return "HP needs 1 " + t.materialName(up->NeededMat->materialID) + " to rise (you have 0).";
         }},
        {"a raid without its token",
         [](Refusals& t) {
             t.tap(t.scene.Find("ButtonCastle"));  // closes the castle's panels
             CameraController::CameraPosition = 0;
             t.frames(1.5);
             t.tap(t.scene.Find("ButtonRaid"));
             t.frames(0.8);
             t.tap(t.scene.Find("Raid0"));
             t.frames(0.3);
             t.tap(t.scene.Find("ButtonRaidConfirm"));
         },
         [](Refusals&) { return std::string("Needs 1 Challenge Token C (you have 0)."); }},
        {"Equip with no slime chosen",
         [](Refusals& t) {
             // The confirmation closes before the raid window behind it, and both must be gone
             // before the inventory slot is tapped.
             t.tap(t.scene.Find("ButtonRaidCancel"));
             t.tap(t.scene.Find("ButtonCloseRaid"));
             t.frames(0.8);
             t.tapSlot(2, 0);
             t.tap(t.detail("EquipmentUI")->FindChild("ButtonEquip"));
         },
         [](Refusals&) { return std::string("Choose a slime first, then Equip."); }},
        {"an item dropped on a slime's worn slot",
         [](Refusals& t) {
             t.tap(t.detail("EquipmentUI")->FindChild("ButtonClose"));
             t.tap(t.scene.Find("ButtonInventory"));  // closed, off the field's slimes
             t.frames(0.8);
             // Tries once per frame, up to 60 times, and stops at the first tap that lands.
             for (int i = 0; i < 60 && !play::TapObject(t.scene, *t.slimeObject(0)); ++i) t.frame();  // it wanders
             t.frames(0.8);
             t.tap(t.scene.Find("ButtonSlimeStatus"));
             t.frames(0.8);
             t.openInventory(2);
             // The drag starts from the slot's child, the item's picture, and ends on the worn
             // slot, which must refuse it with a hint.
             t.drag(t.slot(2, 0)->child(0), t.below(t.scene.Find("SlimeStatusUI"), "Weapon"));
         },
         [](Refusals&) { return std::string("To put it on, tap it, then Equip."); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken right before the action, so a line left by the previous case is not mistaken for
        // this one's.
        GameObject* before = messages()->Instant.get();
        c.act(*this);
        frame();
        EXPECT_EQ(saidSince(before), c.line(*this));
    }
}

}  // namespace

namespace {

// Slime 0 takes the first place, then slime 1 takes it over, and slime 1 is then asked to be
// released. The two helpers act on whichever slime was chosen last, so their order decides who is
// moved.
TEST_F(Refusals, PlacingOnATakenPlaceAndReleasingSayWhatHappensToWhichSlime) {
    auto choose = [&](int k) {
        for (int i = 0; i < 60 && !play::TapObject(scene, *slimeObject(k)); ++i) frame();  // it wanders
        frames(0.8);
    };
    auto placeOnFirst = [&] {
        tap(scene.Find("ButtonSlimePlace"));
        frames(0.8);
        tap(below(scene.Find("SlimeCascleUI"), "Place0"));
        frames(0.3);
    };
    choose(0);
    placeOnFirst();
    tap(scene.Find("ButtonCancel"));
    frames(1);
    choose(1);
    // Remembered after slime 1 is chosen, so that the line found below comes from the placing.
    GameObject* before = messages()->Instant.get();
    placeOnFirst();
    EXPECT_EQ(saidSince(before), slime(0).SlimeName + " goes back to the field for " + slime(1).SlimeName + ".");
    // -1 means the slime stands on no place.
    EXPECT_EQ(slime(0).SlimePlaceIndex, -1);

    // Slime 1 is still the chosen one, so the question must carry its name and rank.
    tap(below(scene.Find("SlimeCascleUI"), "ButtonDeleteSlime"));
    frames(0.2);
    GameObject* question = scene.Find("SlimeDeleteConfirmUI");
    ASSERT_TRUE(question);
    EXPECT_EQ(textOf(question->FindChild("Text")),
              "Release " + slime(1).SlimeName + " (rank " + slime(1).SlimeRank + ", LV 1)? It leaves your roster for good.");
    // While it asks, the places behind it take no tap: a tap beside the question only cancels it.
    GameObject* place2 = below(scene.Find("SlimeCascleUI"), "Place2");
    EXPECT_FALSE(play::Reaches(scene, *place2)) << "covered while the question is asked";
    // Aims at the screen point of the covered place, so whatever lies on top receives the tap. Had
    // it gone through, slime 1 could have left index 0, which is checked next.
    play::Tap(scene, play::ScreenPointOf(*place2));
    frames(0.2);
    EXPECT_EQ(slime(1).SlimePlaceIndex, 0) << "still where it was";
    EXPECT_FALSE(question->activeSelf()) << "the tap beside the question cancelled it";
}

}  // namespace

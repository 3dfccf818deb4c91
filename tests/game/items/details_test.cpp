// The item details panels in the game scene: what a tap selects and opens, what each panel
// shows, and which controls an owned record and a record shown for information offer.
#include "tests/game/items/InventoryScreen.h"

#include "items/Equipping.h"

using namespace gg;
using namespace inv_test;

namespace {

// Adds one question to the inventory screen: activeInHierarchy also needs the parents to be
// active, so a panel under a hidden parent does not count as shown.
struct Details : InventoryScreen {
    bool shown(const char* panel) { return detail(panel)->activeInHierarchy(); }
};

// Each tap must set one switch and clear the other two. Tabs are 0 for cores, 1 for materials and
// 2 for equipment; the core case runs last because the checks after the loop expect the core panel
// to be open.
TEST_F(Details, ATapOnAFilledSlotSelectsThatRecordAndOpensOnlyItsPanel) {
    CoreRef core = ownCore(3);
    Material m = *materialDb->ReturnIndexMaterial(5);
    m.Amount = 4;
    ASSERT_TRUE(materials->AddMaterialAmount(m));
    ASSERT_TRUE(equipment->AddEq(*equipmentDb->ReturnIndexEquipment(2)));
    frame();
    struct Case {
        int tab;
        bool core, material, eq;
    } cases[] = {{2, false, false, true}, {1, false, true, false}, {0, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        tapSlot(c.tab, 0);
        EXPECT_EQ(CoreUI::SwitchCoreUI, c.core);
        EXPECT_EQ(MaterialUI::SwitchMaterialUI, c.material);
        EXPECT_EQ(EquipmentUI::SwitchEQUI, c.eq);
    }
    // The three selections are kept side by side: a tap on another kind closes the panel but does
    // not clear the earlier selected record, so all three can be compared here.
    EXPECT_TRUE(sel->selectedCore == cores->ReturnIndexCore(0)) << "the stored record itself, not a copy";
    EXPECT_TRUE(sel->selectedMT == materials->ReturnIndexMaterial(0));
    EXPECT_TRUE(sel->selectedEQ == equipment->ReturnIndexEquipment(0));
    EXPECT_TRUE(shown("CoreUI"));

    // An empty slot changes nothing.
    tapSlot(1, 7);
    EXPECT_TRUE(CoreUI::SwitchCoreUI);
    EXPECT_FALSE(MaterialUI::SwitchMaterialUI);
}

TEST_F(Details, TheCorePanelShowsTheCoreDerivedForItsLevel) {
    CoreRef core = ownCore(3, 3);
    // Only the base value is set; the frame that follows derives fire from it. For level 3 the
    // gain is 10 x 0.2 x 9 = 18, so the panel shows 28 with +18.
    core->Originalfire = 10;
    frame();
    tapSlot(0, 0);
    GameObject* content = sel->CoreContent.get();
    EXPECT_FLOAT_EQ(core->fire, 28) << "10 + 10 x 0.2 x 3 squared";
    EXPECT_EQ(textOf(content->child(0)->child(0)), "28 (+18)");
    EXPECT_EQ(textOf(content->child(1)->child(0)), core->coreName + " (+3)");
    EXPECT_EQ(textOf(content->child(1)->child(2)->child(2)), "+3");
    EXPECT_EQ(textOf(content->child(1)->child(4)), std::to_string(core->price));
    EXPECT_EQ(textOf(content->child(1)->child(5)->child(0)), core->CoreDescription);
    const std::string str = textOf(content->child(2)->child(0));
    // Takes the text up to the first space, the value before its bracketed gain, and compares it
    // with the rounded attribute.
    EXPECT_EQ(str.substr(0, str.find(' ')), std::to_string(std::lround(core->STR))) << "attributes as whole numbers";
    EXPECT_FALSE(textOf(detail("CoreUI")->child(4)->child(0)).empty()) << "the reinforcement price";
    Color rankColour;
    ASSERT_TRUE(sel->RankColor(core->coreRank, rankColour));
    auto* name = content->child(1)->child(0)->GetComponent<Text>();
    EXPECT_EQ(name->color.r, rankColour.r);
    EXPECT_EQ(name->color.b, rankColour.b);

    // The record changes in place (a reinforcement): the panel follows in the next frame.
    core->coreLevel = 0;
    // At level 0 the gain is 10 x 0.2 x 0 = 0, so one frame must bring both the derived value and
    // the text back to 10, with no new tap.
    frame();
    EXPECT_EQ(textOf(content->child(0)->child(0)), "10 (+0)");
}

// The plus sign is written whatever the gain is, so 7 over a base of 10 reads "+-3". In whole
// numbers a half goes to the even neighbour: 20.5 becomes 20 and its gain 10.5 becomes 10, while
// 21.5 becomes 22 and 11.5 becomes 12.
TEST(ItemTexts, NumbersAreWrittenAsThePanelsShowThem) {
    struct Case {
        float value, base;
        bool whole;
        const char* expected;
    } cases[] = {
        {28, 10, false, "28 (+18)"},      {12.5f, 10, false, "12.5 (+2.5)"}, {7, 10, false, "7 (+-3)"},
        {20.5f, 10, true, "20 (+10)"},    {21.5f, 10, true, "22 (+12)"},     {9, 5, true, "9 (+4)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.whole ? ItemText::WholeGain(c.value, c.base) : ItemText::Gain(c.value, c.base), c.expected) << c.expected;
}

// The same kind of record behaves differently by where it was tapped: from the inventory it
// replaces the open equipment panel, from a card it leaves that panel open and must then be drawn
// above it.
TEST_F(Details, AMaterialTapClosesTheEquipmentPanelButAShopMaterialOpensBesideIt) {
    Material m = *materialDb->ReturnIndexMaterial(5);
    m.Amount = 2;
    ASSERT_TRUE(materials->AddMaterialAmount(m));
    ASSERT_TRUE(equipment->AddEq(*equipmentDb->ReturnIndexEquipment(2)));
    frame();
    tapSlot(2, 0);
    ASSERT_TRUE(EquipmentUI::SwitchEQUI);
    tapSlot(1, 0);
    EXPECT_FALSE(EquipmentUI::SwitchEQUI);
    EXPECT_TRUE(MaterialUI::SwitchMaterialUI);

    tapSlot(2, 0);
    ASSERT_TRUE(EquipmentUI::SwitchEQUI);
    // A shop card: a prototype list entry.
    GameObject* card = scene.CreateObject("Card", scene.Find("Canvas"));
    auto* click = card->AddComponent<ClickTheItemDesc>();
    // Type 1 makes the click read MT, as type 2 in the next test makes it read EQ. The card
    // carries just an id, and the record that gets selected is looked up in the catalogue by it.
    click->ItemType = 1;
    click->MT->materialID = 40;
    frame();
    click->ClickItemForDesc();
    frames(0.5);
    EXPECT_TRUE(EquipmentUI::SwitchEQUI) << "left open";
    EXPECT_TRUE(MaterialUI::SwitchMaterialUI);
    EXPECT_TRUE(sel->selectedMT == materialDb->ReturnIndexMaterial(40)) << "the catalogue's own record";
    GameObject* panel = detail("MaterialUI");
    EXPECT_FALSE(panel->child(DetailPanel::MaterialActionFirst)->activeSelf()) << "nothing to sell";
    EXPECT_FALSE(panel->child(DetailPanel::MaterialActionSecond)->activeSelf());
    EXPECT_TRUE(panel->child(DetailPanel::MaterialDisplayCopy)->activeSelf());
    // Later siblings are drawn over earlier ones, so the last index under the parent puts this
    // panel above the equipment panel still open.
    EXPECT_EQ(panel->siblingIndex(), panel->parent()->childCount() - 1) << "opened last, drawn on top";
}

// A record shown for information gets the display group in place of the action, equip and unequip
// controls, because the player does not own it.
TEST_F(Details, APrototypeShowsItsDisplayCopyGroupAndNoControls) {
    GameObject* card = scene.CreateObject("Card", scene.Find("Canvas"));
    auto* click = card->AddComponent<ClickTheItemDesc>();
    click->ItemType = 2;
    click->EQ->EquipmentID = 2;
    frame();
    click->ClickItemForDesc();
    frames(0.5);
    GameObject* panel = detail("EquipmentUI");
    ASSERT_TRUE(panel->activeInHierarchy());
    EXPECT_TRUE(panel->child(DetailPanel::EquipmentDisplayCopy)->activeSelf());
    EXPECT_FALSE(panel->child(DetailPanel::EquipmentAction)->activeSelf());
    EXPECT_FALSE(panel->child(DetailPanel::EquipControl)->activeSelf()) << "a display copy cannot be equipped";
    EXPECT_FALSE(panel->child(DetailPanel::UnequipControl)->activeSelf());

    // An identifier the catalogue does not hold selects nothing.
    click->EQ->EquipmentID = 100000;
    click->ClickItemForDesc();
    EXPECT_TRUE(sel->selectedEQ == equipmentDb->ReturnIndexEquipment(2));
}

// Closing clears the switch at once, but the object stays active while it slides and is turned off
// when it is within 0.3 of Original on both axes.
TEST_F(Details, AClosedPanelSlidesBackAndDeactivatesNearItsClosedMarker) {
    ownCore(3);
    frame();
    tapSlot(0, 0);
    GameObject* panel = detail("CoreUI");
    auto* ui = panel->GetComponent<CoreUI>();
    tapNamed("ButtonClose", panel);
    EXPECT_FALSE(CoreUI::SwitchCoreUI);
    bool seenFar = false;
    // The limit of 300 frames turns a panel that never arrives into a failed check instead of an
    // endless loop. The distance is sampled before each frame, so the first sample is the open
    // position.
    for (int i = 0; i < 300 && panel->activeSelf(); ++i) {
        seenFar |= std::abs(panel->position().x - ui->Original.x) >= 0.3f;
        frame();
    }
    EXPECT_TRUE(seenFar) << "it slid, it did not vanish";
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_LT(std::abs(panel->position().x - ui->Original.x), 0.3f);
    EXPECT_LT(std::abs(panel->position().y - ui->Original.y), 0.3f);
}

// An id of 0 marks an empty record. The panel has to notice this by itself in the next frame, as
// nothing here taps close or clears the selection.
TEST_F(Details, APanelWhoseItemIsGoneCloses) {
    CoreRef core = ownCore(3);
    frame();
    tapSlot(0, 0);
    ASSERT_TRUE(CoreUI::SwitchCoreUI);
    core->coreID = 0;
    frame();
    EXPECT_FALSE(CoreUI::SwitchCoreUI);
}

TEST_F(Details, DescriptionPopUpsFillFromTheirListEntry) {
    ownCore(3, 2);
    GameObject* popup = scene.CreateObject("PopUp", scene.Find("Canvas"));
    for (int i = 0; i < 9; ++i) {
        GameObject* part = scene.CreateObject("Part" + std::to_string(i), popup);
        GameObject* leaf = scene.CreateObject("Leaf", part);
        if (i == 0) leaf->AddComponent<UIImage>();
        else leaf->AddComponent<Text>();
    }
    // Hidden first, so the later check proves that the click itself opens the pop-up.
    popup->SetActive(false);
    GameObject* list = scene.CreateObject("List", scene.Find("Canvas"));
    GameObject* entry = scene.CreateObject("Entry", list);
    // The entry is the first child of its list, which pairs it with slot 0 of the inventory given
    // as Database, where the owned core of level 2 lies.
    auto* d = entry->AddComponent<OnClickDescription>();
    d->Database = scene.Find("CoreInventory");
    d->PopUpThis = popup;
    frame();
    d->ClickDes();
    EXPECT_TRUE(popup->activeSelf());
    const Core& c = *cores->ReturnIndexCore(0);
    EXPECT_EQ(textOf(popup->child(1)->child(0)), c.coreName);
    EXPECT_EQ(textOf(popup->child(3)->child(0)), c.coreRank);
    EXPECT_EQ(textOf(popup->child(6)->child(0)), "+ 2");
    EXPECT_EQ(popup->child(0)->child(0)->GetComponent<UIImage>()->sprite, c.itemImage);
}

}  // namespace

// The home screen's slime panels in the game scene: the slime menu makes way for the panel it
// opened, and the castle's panels stay reachable with every slime on the castle.
#include <gtest/gtest.h>

#include "battle/GateWayHP.h"
#include "items/Grids.h"
#include "items/Inventories.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"
#include "autoplay/PlayerInput.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeSelection.h"
#include "tests/game/GameScene.h"

using namespace gg;

namespace {

struct HomePanels : gametest::GameScene {
    void tapAndWait(GameObject* o, int n, const std::string& what) {
        ASSERT_TRUE(o) << what;
        ASSERT_TRUE(play::TapObject(*scene, *o)) << what << " cannot be reached";
        frames(n);
    }
    void placeByTaps(int k, int where) {
        tapAndWait(find("SlimeParent")->child(k), 30, "slime " + std::to_string(k));
        tapAndWait(find("ButtonSlimePlace"), 40, "Place");
        tapAndWait(below(find("SlimeCascleUI"), "Place" + std::to_string(where)), 5, "cell");
        tapAndWait(find("ButtonCancel"), 60, "Back");
    }
};

TEST_F(HomePanels, TheSlimeMenuMakesWayForTheWorkStatusAndPlacementPanels) {
    seconds(1.5);
    for (const char* button : {"ButtonSlimeWork", "ButtonSlimeStatus", "ButtonSlimePlace"}) {
        tapAndWait(find("SlimeParent")->child(0), 40, "slime");
        ASSERT_TRUE(play::Reaches(*scene, *find(button))) << "the menu came in";
        tapAndWait(find(button), 60, button);
        EXPECT_TRUE(UIController::IsAnythingSelected) << button;
        for (const char* menu : {"ButtonSlimeWork", "ButtonSlimeStatus", "ButtonSlimeEquip", "ButtonSlimePlace"}) {
            GameObject* b = find(menu);
            GameObject* hidden = find(std::string(menu) + "Hidden");
            ASSERT_TRUE(b && hidden) << menu;
            EXPECT_NEAR(b->position().y, hidden->position().y, 0.3f) << menu << " stays over the panel opened by " << button;
        }
        // Back: the selection ends and the menu leaves.
        tapAndWait(find("ButtonCancel"), 60, "Back");
        EXPECT_FALSE(UIController::IsAnythingSelected) << button;
    }
}

TEST_F(HomePanels, WithEverySlimeOnTheCastleTheBattleViewOpensTheCastlePanels) {
    seconds(1.5);
    placeByTaps(0, 0);
    placeByTaps(1, 1);
    auto* mats = find("MaterialInventory")->GetComponent<MaterialInventory>();
    Material jelly;
    jelly.materialID = 1;  // what the castle's HP level costs
    jelly.Amount = 3;
    ASSERT_TRUE(mats->AddMaterialAmount(jelly));

    // To the battle view by its arrow, then the castle control.
    GameObject* markers = find("NavigationMarkers");
    GameObject* arrow = nullptr;
    for (int i = 0; i < markers->childCount(); ++i)
        if (markers->child(i)->name == "MarkerRight" && play::Reaches(*scene, *markers->child(i))) arrow = markers->child(i);
    tapAndWait(arrow, 120, "the way to the battle view");
    ASSERT_EQ(CameraController::CameraPosition, 2);
    ASSERT_TRUE(find("ButtonRaid"));
    tapAndWait(find("ButtonCastle"), 60, "the castle control");
    EXPECT_TRUE(SlimeCasUITrans::SwitchCasUI);
    EXPECT_FALSE(find("ButtonRaid")) << "the raid button would peek out from under the castle panel";
    GameObject* upgrade = find("UpgradeHP");
    ASSERT_TRUE(upgrade && play::Reaches(*scene, *upgrade)) << "the castle panel is open";
    tapAndWait(upgrade, 5, "HP upgrade");
    auto* castle = find("GateWayMain")->GetComponent<GateWayHP>();
    EXPECT_EQ(castle->GateWayStat[0], 2);
    EXPECT_EQ(mats->HowManyItems(1), 2);
    // Each upgrade shows the picture the inventory shows for the material it takes.
    auto* catalogue = find("DatabaseMT")->GetComponent<MaterialInventory>();
    for (auto* up : find("SlimeCasStatusUI")->GetComponentsInChildren<UpGradeCas>()) {
        const int id = up->NeededMat->materialID;
        auto* icon = below(&up->gameObject(), "MaterialIcon")->GetComponent<UIImage>();
        EXPECT_EQ(icon->sprite, catalogue->materials[size_t(id)]->MaterialImage) << up->gameObject().name << " takes " << catalogue->materials[size_t(id)]->MaterialName;
    }

    // A cell with a slime on it selects that slime; Back leaves the panel open at this view.
    auto* sel = find("SC")->GetComponent<SlimeSelection>();
    tapAndWait(below(find("SlimeCascleUI"), "Place1"), 30, "cell of slime 1");
    EXPECT_EQ(sel->SelectedSlime.get(), find("SlimeParent")->child(1));
    tapAndWait(find("ButtonCancel"), 60, "Back");
    EXPECT_TRUE(SlimeCasUITrans::SwitchCasUI);
    // The control closes it again.
    tapAndWait(find("ButtonCastle"), 60, "the castle control");
    EXPECT_FALSE(SlimeCasUITrans::SwitchCasUI);
    EXPECT_FALSE(find("SlimeCascleUI")) << "slid away";
}

}  // namespace

namespace {

// Equip opens the inventory at the equipment, whichever grid was shown last.
TEST_F(HomePanels, EquipOpensTheInventoryAtTheEquipment) {
    seconds(1.5);
    auto* tabs = below(find("Canvas"), "InventoryUI")->GetComponentInChildren<CoreButtonToggle>(true);
    ASSERT_TRUE(tabs);
    tabs->onClickMaterialToggle();
    tapAndWait(find("SlimeParent")->child(0), 40, "slime");
    tapAndWait(find("ButtonSlimeEquip"), 60, "Equip");
    EXPECT_TRUE(ButtonSwitch::Swit) << "the inventory opened";
    EXPECT_TRUE(tabs->EqipmentInventoryView->activeSelf());
    EXPECT_FALSE(tabs->MaterialInventoryView->activeSelf());
    EXPECT_FALSE(tabs->CoreInventoryView->activeSelf());
}

}  // namespace

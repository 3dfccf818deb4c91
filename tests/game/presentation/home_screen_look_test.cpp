// What the window shows in the game scene, checked where it is decided: the view title, which
// panels cover which, how they close, and the enemies' HP bars.
#include <gtest/gtest.h>

#include <functional>

#include "art/Sprites.h"
#include "battle/GateOfEnemy.h"
#include "battle/StageCurrent.h"
#include "platform/core/Graphics.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"
#include "slimes/PanelSwitches.h"
#include "tests/game/GameScene.h"

using namespace gg;

namespace {

struct HomeScreenLook : gametest::GameScene {
    std::string title() const { return below(find("ViewTitle"), "Text")->GetComponent<Text>()->text; }
    // The frames run whether or not the tap hit, and the tap's own result is returned afterwards.
    // Callers can therefore assert that the button was reachable and then look at panels that have
    // had time to move.
    bool tapNamed(const std::string& name, int wait) {
        bool ok = tap(find(name));
        frames(wait);
        return ok;
    }
};

TEST_F(HomeScreenLook, TheViewTitleNamesWhatTheCameraShows) {
    seconds(1.5);
    EXPECT_EQ(title(), "Home Field");
    // Put the selected slime on the castle: the camera follows it there, zoomed.
    ASSERT_TRUE(tap(find("SlimeParent")->child(0)));
    frames(30);
    ASSERT_TRUE(tapNamed("ButtonSlimePlace", 40));
    ASSERT_TRUE(tap(below(find("SlimeCascleUI"), "Place0")));
    frames(30);
    // Following a slime leaves CameraPosition alone, so a title taken from that value would still
    // say home. The two checks together pin the title to what is on screen.
    EXPECT_EQ(CameraController::CameraPosition, 0) << "the chosen view is still home";
    EXPECT_EQ(title(), "Battle Field") << "but the camera shows the castle";
    // Cancelling lets go of the slime, and 90 frames give the camera time to return before the
    // title is read.
    ASSERT_TRUE(tapNamed("ButtonCancel", 90));
    EXPECT_EQ(title(), "Home Field");
}

TEST_F(HomeScreenLook, TheBattleReadOutsLieUnderEveryPanel) {
    // Canvas children are drawn in order: the castle bars and battle texts come first.
    GameObject* canvas = find("Canvas");
    const int hud = below(canvas, "BattleHudHolder")->siblingIndex();
    // Sibling indices can only be compared between children of the same parent. Each panel is
    // therefore traced up to its ancestor directly below the canvas, whose index is set against
    // that of the battle read-outs.
    for (const char* panel : {"InventoryUI", "SlimeCascleUI", "CastlePanelHolder"}) {
        GameObject* p = below(canvas, panel);
        ASSERT_TRUE(p) << panel;
        while (p->parent() != canvas) p = p->parent();
        EXPECT_LT(hud, p->siblingIndex()) << panel;
    }
}

TEST_F(HomeScreenLook, OpeningThePlacementPanelPutsTheInventoryAway) {
    seconds(1.5);
    // View 2 is the battle field. It is set directly, and the two seconds that follow let the
    // camera arrive before a button is tapped.
    CameraController::CameraPosition = 2;
    seconds(2);
    ASSERT_TRUE(tapNamed("ButtonInventory", 40));
    ASSERT_TRUE(ButtonSwitch::Swit);
    ASSERT_TRUE(tapNamed("ButtonCastle", 60));
    // Both panels hang on static switches, so opening one has to clear the other's. The 60 frames
    // after the tap also cover the inventory's slide, as it is deactivated only at the end.
    EXPECT_TRUE(SlimeCasUITrans::SwitchCasUI);
    EXPECT_FALSE(ButtonSwitch::Swit) << "it would peek out behind the panel";
    EXPECT_FALSE(below(find("Canvas"), "InventoryUI")->activeSelf()) << "slid away";
}

TEST_F(HomeScreenLook, EnemyHpBarsFitTheirDarkFrameOverADarkBacking) {
    for (auto& g : find("StageCurrent")->GetComponent<StageCurrent>()->GateOfSlimes) {
        // Child 0 of the enemy is the bar and carries the frame sprite; the bar's child 0 is the
        // fill and its child 1 the backing. Reordering them would make the test measure the wrong
        // sprites.
        GameObject* bar = g->GetComponent<GateOfEnemy>()->Enemy->child(0);
        auto* frame = bar->GetComponent<SpriteRenderer>();
        auto* fill = bar->child(0)->GetComponent<SpriteRenderer>();
        GameObject* back = bar->child(1);
        ASSERT_TRUE(frame && fill && back && back->GetComponent<SpriteRenderer>()) << g->name;
        auto* backing = back->GetComponent<SpriteRenderer>();
        // Fill and backing are children of the bar, so sprite size times local scale gives their
        // size in the bar's own space, where the frame's size can be compared with it.
        const float fillWidth = fill->sprite->worldWidth() * bar->child(0)->localScale().x;
        const float fillHeight = fill->sprite->worldHeight() * bar->child(0)->localScale().y;
        EXPECT_LT(fillWidth, frame->size.x) << "the full fill lies inside its frame";
        EXPECT_LT(fillHeight, frame->size.y);
        EXPECT_NEAR(backing->sprite->worldWidth() * back->localScale().x, fillWidth, 1e-4f) << "backing as wide as a full fill";
        // A higher sorting order is drawn later, which puts the frame at the bottom, the backing
        // over it and the fill on top. As HP falls, the shrinking fill uncovers the backing.
        EXPECT_LT(frame->sortingOrder, backing->sortingOrder);
        EXPECT_LT(backing->sortingOrder, fill->sortingOrder);
        // The limits are sums of three channels: 0.6 means an average below 0.2 per channel, and
        // 0.8 for the frame below about 0.27.
        EXPECT_LT(backing->color.r + backing->color.g + backing->color.b, 0.6f) << "dark, so lost HP shows";
        EXPECT_LT(frame->color.r + frame->color.g + frame->color.b, 0.8f) << "a dark rim between crowded bars";
    }
}

}  // namespace

TEST_F(HomeScreenLook, ThePlacementPanelLeavesTheBackAndInventoryButtonsWhole) {
    seconds(1.5);
    ASSERT_TRUE(tap(find("SlimeParent")->child(0)));
    frames(30);
    ASSERT_TRUE(tapNamed("ButtonSlimePlace", 60));
    // Uses EXPECT_TRUE because the ASSERT macros return without a value and cannot stand in a
    // lambda that returns a Rect. A missing object gives an empty Rect, and the test goes on.
    auto rect = [&](const char* name) {
        GameObject* o = below(find("Canvas"), name);
        EXPECT_TRUE(o && o->activeInHierarchy()) << name << " is shown";
        return o ? o->GetComponent<UIImage>()->WorldRect() : Rect{};
    };
    const Rect panel = rect("SlimeCascleUI");
    for (const char* button : {"ButtonCancel", "ButtonInventory"}) {
        const Rect b = rect(button);
        // Two rectangles are apart when one ends before the other begins on at least one axis.
        // Edges that just touch count as apart.
        const bool apart = b.x + b.w <= panel.x || panel.x + panel.w <= b.x || b.y + b.h <= panel.y || panel.y + panel.h <= b.y;
        EXPECT_TRUE(apart) << "the placement panel covers an edge of " << button;
    }
    // The key focus frame, 8 units round a place, stays off the panel's rim.
    const float rim = 16 * panel.w / 580;
    // The margin grows with the panel. At a width of 580 it is 16, so a place may start no further
    // left than 16 and end no further right than 564, measured from the panel's left edge.
    for (int i = 0; i < 25; ++i) {
        const Rect c = below(find("SlimeCascleUI"), "Place" + std::to_string(i))->GetComponent<Graphic>()->WorldRect();
        EXPECT_TRUE(c.x - rim >= panel.x && c.y - rim >= panel.y && c.x + c.w + rim <= panel.x + panel.w && c.y + c.h + rim <= panel.y + panel.h)
            << "place " << i << " lies too near the panel's rim";
    }
}

// Every panel that closes with a cross shows the same round cross.
TEST_F(HomeScreenLook, EveryPanelsCloseControlIsTheSameRoundCross) {
    const Sprite cross = art::GetSprite(art::sprite::CloseButton);
    int seen = 0;
    // A std::function, because the lambda calls itself by name. It never asks whether an object is
    // active, so panels that are closed at the start are searched too.
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        // Matching the start of the name also takes in longer ones such as ButtonCloseInventory.
        if (o->name.starts_with("ButtonClose") && o->GetComponent<Button>()) {
            ++seen;
            auto* img = o->GetComponent<UIImage>();
            EXPECT_TRUE(img && img->sprite == cross) << o->name << " under " << (o->parent() ? o->parent()->name : "") << " is drawn otherwise";
        }
        for (int i = 0; i < o->childCount(); ++i) walk(o->child(i));
    };
    for (GameObject* r : scene->roots()) walk(r);
    // Without a lower bound the test would pass when no cross was found at all. More than eight
    // are welcome.
    EXPECT_GE(seen, 8) << "the skills, status, settings, shop, creator, work, raid and workbench panels";
}

// The round buttons of the home screen say what they open.
TEST_F(HomeScreenLook, TheRoundHomeButtonsAreNamed) {
    const struct {
        const char* button;
        const char* name;
    } cases[] = {{"ButtonShop", "Shop"}, {"ButtonSkills", "Skills"}, {"ButtonInventory", "Inventory"}};
    for (const auto& c : cases) {
        GameObject* b = below(find("Canvas"), c.button);
        ASSERT_TRUE(b) << c.button;
        GameObject* label = b->FindChild("Text");
        EXPECT_TRUE(label && label->GetComponent<Text>()->text == c.name) << c.button << " has no name under it";
    }
}

TEST_F(HomeScreenLook, TheInventoryClosesWithItsCross) {
    seconds(1.5);
    ASSERT_TRUE(tapNamed("ButtonInventory", 40));
    ASSERT_TRUE(ButtonSwitch::Swit);
    // Looked up while the panel is open and kept, so that its state can still be asked once it has
    // slid away.
    GameObject* panel = below(find("Canvas"), "InventoryUI");
    ASSERT_TRUE(tapNamed("ButtonCloseInventory", 60)) << "the cross is within reach";
    EXPECT_FALSE(ButtonSwitch::Swit);
    EXPECT_FALSE(panel->activeSelf()) << "slid away";
}

// Interface pictures look the same whatever the camera's zoom: a close-up of a slime must not
// thicken the rims of the buttons that stay on screen.
#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "platform/engine/SceneManager.h"
#include "slimes/SlimeSelection.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeState.h"
#include "tests/screens/DrawnView.h"
#include "tests/screens/WindowTest.h"

using namespace gg;

namespace {

struct ZoomBorders : SceneWindowTest {
    ZoomBorders() : SceneWindowTest("gg-zoom-borders") {}
};

TEST_F(ZoomBorders, AButtonLooksTheSameInASlimesCloseUp) {
    SceneManager::LoadNow(kGameScene);
    s = SceneManager::current();
    frames(90);
    GameObject* battle = s->Find("ButtonBattle");
    ASSERT_NE(battle, nullptr);
    const float home = Camera::main->orthographicSize;
    const Rect at = ViewRectOf(*battle);
    const Image before = DrawnView(*s, *renderer);

    GameObject* parent = s->Find("SlimeParent");
    ASSERT_TRUE(parent && parent->childCount() > 0);
    auto* sel = s->Find("SC")->GetComponent<SlimeSelection>();
    for (int i = 0; i < 120 && !SlimeSelection::NowClickable; ++i) frames(1);
    sel->SelectedSlime = parent->child(0);
    SlimeSelection::NowClickable = false;
    frames(60);
    ASSERT_LT(Camera::main->orthographicSize, home) << "the close-up zooms in";
    const Rect now = ViewRectOf(*battle);
    ASSERT_NEAR(now.x, at.x, 1);
    ASSERT_NEAR(now.y, at.y, 1);
    const Image after = DrawnView(*s, *renderer);
    // Inside its edge the button covers what lies behind it, so only its own drawing can differ.
    const Rect inner{at.x + 3, at.y + 3, at.w - 6, at.h - 6};
    EXPECT_LT(MeanChange(before, after, inner), 6.0) << "the button's rim changed with the zoom";
}

}  // namespace

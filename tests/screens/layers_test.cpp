// What is drawn over what, as a player sees it: a message lies over the panel it comes from, and
// numbers that belong to the world lie under every panel.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/StageCurrent.h"
#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "presentation/SendingMessage.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"
#include "tests/TempDir.h"
#include "tests/screens/DrawnView.h"
#include "tests/screens/WindowTest.h"

using namespace gg;

namespace {

struct Layers : SceneWindowTest {
    Layers() : SceneWindowTest("gg-layers") {}

    void SetUp() override {
        SceneWindowTest::SetUp();
        if (HasFatalFailure()) return;
        SceneManager::LoadNow(kGameScene);
        s = SceneManager::current();
        frames(90);  // the fade-in
    }
    Image drawn() { return DrawnView(*s, *renderer); }
    // Taps an object by name below `under` (the whole scene without it), waiting while it is out of reach.
    void tap(const std::string& name, GameObject* under = nullptr) {
        if (!tapWhenReachable(name, under)) FAIL() << "cannot tap " << name;
    }
    static Rect overlap(Rect a, Rect b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

TEST_F(Layers, AMessageAskedWhileAPanelIsOpenIsDrawnOverIt) {
    struct Case {
        const char* what;
        std::function<void(Layers&)> open;
        const char* panel;
    } cases[] = {
        {"the reinforcement panel",
         [](Layers& t) {
             t.tap("Slime", t.s->Find("SlimeParent"));
             t.tap("ButtonSlimeStatus");
             t.tap("Weapon", t.s->Find("SlimeStatusUI"));
             t.tap("ButtonReinforce", t.s->Find("DetailCanvas")->FindChild("EquipmentUI"));
         },
         "ReinforceUI"},
        {"the settings", [](Layers& t) { t.tap("ButtonSettings"); }, "SettingsPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.what != cases[0].what) {
            SceneManager::LoadNow(kGameScene);
            s = SceneManager::current();
            frames(90);
        }
        c.open(*this);
        GameObject* panel = s->Find(c.panel);
        ASSERT_TRUE(panel);
        const Image before = drawn();
        auto* message = s->Find("Canvas")->FindChild("Message")->GetComponent<SendingMessage>();
        message->ActTheText("Not enough money.");
        frames(40);  // slid in and resting
        ASSERT_TRUE(message->Instant);
        const Rect both = overlap(ViewRectOf(*message->Instant), ViewRectOf(*panel));
        ASSERT_GT(both.w * both.h, 2000) << "the message lies where the panel is";
        EXPECT_GT(MeanChange(before, drawn(), both), 60) << "the message shows over the panel, not behind it";
    }
}

TEST_F(Layers, WorldNumbersAreDrawnUnderTheInterface) {
    // A battle with the inventory opened in it.
    GameObject* slime = s->Find("SlimeParent")->child(0);
    auto* copy = s->Find("CasUICOPY")->GetComponent<SlimeInventoryCopy>();
    (*copy->SlimeList1)[0] = slime;
    slime->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex = 0;
    frames(2);
    tap("ButtonBattle");
    frames(120);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    tap("ButtonInventory");
    GameObject* panel = s->Find("InventoryUI");
    ASSERT_TRUE(panel);
    const Rect inside = ViewRectOf(*panel);

    // A damage number of the castle and one of an enemy, each put over the panel and then beside it.
    for (const char* pool : {"DamageFontPool", "PlainNumbers"}) {
        SCOPED_TRACE(pool);
        GameObject* label = GameObject::FindBelow(s->Find("WorldNumbers"), pool)->child(0);
        label->GetComponent<Text>()->text = "8888";
        auto put = [&](Vec2 view) {
            label->SetActive(true);
            label->SetPosition(Vec3{Camera::main->ScreenToWorld({view.x, 720 - view.y}), 0});
        };
        const Rect over{inside.x + inside.w / 2 - 50, inside.y + inside.h / 2 - 20, 100, 40};
        const Rect clear{800, 200, 100, 40};  // open sky: nothing of the interface there
        label->SetActive(false);
        const Image without = drawn();
        put({over.x + 50, over.y + 20});
        EXPECT_LT(MeanChange(without, drawn(), over), 1) << "the panel covers the number";
        put({clear.x + 50, clear.y + 20});
        EXPECT_GT(MeanChange(without, drawn(), clear), 20) << "the number shows where no panel is";
        label->SetActive(false);
    }
}

}  // namespace

// Every language drawn on the screens a player sees most: each label, as drawn, stays within its
// box (a longer translation is drawn smaller, never past its edge).
#include <gtest/gtest.h>

#include <functional>

#include "aids/Settings.h"
#include "battle/StageCurrent.h"
#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "platform/engine/Lang.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"
#include "tests/TempDir.h"
#include "tests/screens/DrawnView.h"
#include "tests/screens/WindowTest.h"

using namespace gg;

namespace {

struct Languages : WindowTest {
    Languages() : WindowTest("gg-languages") {}
    Scene* s = nullptr;

    void TearDown() override {
        WindowTest::TearDown();
        Lang::Use("en", GamePaths::assets / "lang");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) s->Frame(1.0f / 60);
    }
    void tap(const std::string& name) {
        for (int tries = 0; tries < 40; ++tries) {
            GameObject* o = s->Find(name);
            if (o && o->activeInHierarchy() && play::TapObject(*s, *o)) {
                frames(40);
                return;
            }
            frames(6);
        }
        FAIL() << "cannot tap " << name;
    }

    // Each shown label measured as drawn, against its box in view pixels.
    void expectLabelsFit(const std::string& where) {
        DrawnView(*s, *renderer);
        int seen = 0;
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            if (auto* t = o->GetComponent<Text>(); t && !t->text.empty() && t->color.a > 0 && t->size.x > 0) {
                const Rect r = t->WorldRect();
                const Vec2 a = Camera::main->WorldToScreen({r.x, r.y}), b = Camera::main->WorldToScreen({r.x + r.w, r.y + r.h});
                const float pxPerUnit = (b.x - a.x) / t->size.x;
                const LabelShown shown = ShownLabel(*renderer, *t, pxPerUnit);
                ++seen;
                const Vec2 measured = renderer->MeasureText(shown.text, shown.style);
                EXPECT_TRUE(shown.fits && LabelFits(measured, shown.style, shown.boxPx, t->wrap))
                    << Lang::Code() << ", " << where << ": " << o->name << " \"" << shown.text << "\" is " << measured.x << "x" << measured.y
                    << " in a box of " << shown.boxPx.x << "x" << shown.boxPx.y;
            }
            for (int i = 0; i < o->childCount(); ++i) walk(o->child(i));
        };
        for (GameObject* root : s->roots()) walk(root);
        EXPECT_GT(seen, 3) << where << ": the labels on show were found";
    }
};

TEST_F(Languages, NoLabelLeavesItsBoxOnTheMainScreens) {
    for (const LanguageInfo& l : Lang::Known()) {
        SCOPED_TRACE(l.code);
        ASSERT_TRUE(Lang::Use(l.code, GamePaths::assets / "lang"));
        SceneManager::LoadNow(kGameScene);
        s = SceneManager::current();
        frames(90);
        expectLabelsFit("the home field");

        tap("ButtonSettings");
        expectLabelsFit("the settings");
        tap("ButtonStatistics");
        expectLabelsFit("the statistics");
        tap("ButtonStatsBack");
        tap("ButtonSettingsDone");

        GameObject* slime = s->Find("SlimeParent")->child(0);
        auto* copy = s->Find("CasUICOPY")->GetComponent<SlimeInventoryCopy>();
        (*copy->SlimeList1)[0] = slime;
        slime->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex = 0;
        frames(2);
        tap("ButtonBattle");
        frames(120);
        ASSERT_TRUE(StageCurrent::IsItFighting);
        expectLabelsFit("a battle");

        tap("ButtonInventory");
        expectLabelsFit("the inventory");
        SceneManager::Unload();
    }
}

// The panel's language row changes the language at once and keeps the choice in the settings.
TEST_F(Languages, TheSettingsPanelPicksTheLanguage) {
    SceneManager::LoadNow(kGameScene);
    s = SceneManager::current();
    frames(90);
    tap("ButtonSettings");
    const std::string before = Lang::Code();
    tap("SettingLanguage");
    EXPECT_NE(Lang::Code(), before);
    EXPECT_EQ(Settings::Language(), Lang::Code());
    auto* value = s->Find("SettingLanguage")->FindChild("Text")->GetComponent<Text>();
    for (const LanguageInfo& l : Lang::Known())
        if (Lang::Code() == l.code) {
            EXPECT_EQ(value->text, l.name);
        }
    for (std::size_t i = 1; i < Lang::Known().size(); ++i) tap("SettingLanguage");
    EXPECT_EQ(Lang::Code(), before) << "the row cycles through every language";
}

}  // namespace

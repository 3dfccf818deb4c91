// The aim arc and the glow of charged slimes as the window draws them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Camera.h"
#include "platform/core/Events.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/util/Random.h"
#include "aids/AimPreview.h"
#include "battle/StageCurrent.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeState.h"
#include "tests/TempDir.h"
#include "tests/screens/DrawnView.h"

using namespace gg;

namespace {

// Plays the game scene through injected taps until a battle runs with one slime on the castle,
// pulls the aim back from the launch button, then draws the view once and samples its pixels for
// the arc's dots and the slime's glow. Each step needs the one before it: select the slime, place
// it, start the battle, wait for the charge, aim. The lookup declared here goes depth first below
// a root, without comparing the root itself, and gives null for a null root or an absent name.
GameObject* below(GameObject* root, const std::string& name) {
    for (int i = 0; root && i < root->childCount(); ++i) {
        if (root->child(i)->name == name) return root->child(i);
        if (GameObject* d = below(root->child(i), name)) return d;
    }
    return nullptr;
}

TEST(AimScreen, TheArcAndTheGlowOfAChargedSlimeAreDrawn) {
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    const testdir::TempDir tmp{"gg-aim-screen"};
    GamePaths::dataDir = tmp / "data";
    // A fixed seed makes the battle run the same way each time; the last line of the test clears
    // it again for tests that follow in the same process.
    Random::SetBaseSeed(4);
    std::string err;
    auto window = Window::Create({}, &err);
    ASSERT_TRUE(window) << err;
    auto renderer = Renderer::Create(*window, &err);
    ASSERT_TRUE(renderer) << err;
    RegisterScenes();
    SceneManager::LoadNow(kGameScene);
    Scene& s = *SceneManager::current();
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) s.Frame(1.0f / 60);
    };
    run(90);
    GameObject* slime = s.Find("SlimeParent")->child(0);
    ASSERT_TRUE(play::TapObject(s, *slime));
    run(30);
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonSlimePlace")));
    run(30);
    ASSERT_TRUE(play::TapObject(s, *below(s.Find("SlimeCascleUI"), "Place4")));
    run(30);
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonBattle")));
    run(150);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    // 120 frames of 1/60 s give the slime two seconds of battle to charge; without AttackReady
    // there would be neither aim nor glow to look for.
    run(120);
    ASSERT_TRUE(slime->GetComponent<SlimeState>()->slimeState->AttackReady);
    Vec2 at = play::ScreenPointOf(*s.Find("ButtonLunch"));
    play::Press(s, at);
    run(130);
    // The pointer stays down from Press until the Release near the end, so the view is drawn in
    // the middle of the drag, with the arc still showing.
    play::MoveTo(s, at + Vec2{-20, -15});
    run(1);
    play::MoveTo(s, at + Vec2{-50, -35});
    run(2);
    Image img = DrawnView(s, *renderer);
    renderer->SavePng((tmp / "aim-arc.png").string());

    auto* arc = s.Find("AimArcDots")->GetComponent<AimArc>();
    ASSERT_TRUE(arc->showing());
    // Each dot shows as a light disc with a dark rim where the arc says it is.
    int seen = 0, dots = 0;
    GameObject* parent = s.Find("AimArcDots");
    for (int i = 0; i < parent->childCount(); ++i) {
        Vec2 p = Camera::main->WorldToScreen(parent->child(i)->position().xy());
        // WorldToScreen counts y upwards on a 1280x720 view, while the image counts rows downwards
        // at its own size. On a 2560x1440 image the point (640, 180) lands on column 1280 and row
        // (720 - 180) * 2 = 1080.
        int x = int(p.x * img.width / 1280.0f), y = int((720 - p.y) * img.height / 720.0f);
        // A dot at the very edge or outside is left out of both counts, so an arc that runs off
        // the view does not read as missing dots.
        if (x < 2 || y < 2 || x >= img.width - 2 || y >= img.height - 2) continue;
        ++dots;
        Rgba c = img.at(x, y);
        seen += c.r > 200 && c.g > 170;
    }
    EXPECT_GE(dots, 6) << "most of the arc is on screen";
    EXPECT_GE(seen, dots - 1) << "the dots are drawn where the arc runs";

    // The glow: warm light around the charged slime on the castle.
    Vec2 p = Camera::main->WorldToScreen(slime->position().xy() + Vec2{0, 0.3f});
    int warm = 0, n = 0;
    // The grid has 15 rows of 23 points, 345 samples when all lie on the image, so more than 34
    // must be warm. The limit on blue keeps white and pale grey from counting as yellow.
    for (int dy = -28; dy <= 28; dy += 4)
        for (int dx = -44; dx <= 44; dx += 4) {
            int x = int((p.x + float(dx)) * img.width / 1280.0f), y = int((720 - p.y + float(dy)) * img.height / 720.0f);
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            ++n;
            Rgba c = img.at(x, y);
            warm += c.r > 200 && c.g > 180 && c.b < 170;
        }
    EXPECT_GT(warm, n / 10) << "a yellow glow behind the slime";
    play::Release(s, at + Vec2{-50, -35});
    run(2);
    SceneManager::Unload();
    Random::SetBaseSeed(std::nullopt);
}

}  // namespace

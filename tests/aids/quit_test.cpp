// Quitting, in the real scenes: the title and the pause menu each have a quit control that is on
// screen, clear of every other control and in reach, right- and left-handed; a tap on it ends the
// run, and from the game with its progress saved.
#include <gtest/gtest.h>

#include <filesystem>

#include "aids/Prefs.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/InputLog.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Input.h"
#include "autoplay/PlayerInput.h"
#include "records/Records.h"
#include "records/SaveSystem.h"
#include "scenes/Scenes.h"
#include "tests/TempDir.h"

using namespace gg;

namespace {

// Drives the real title and game scenes through HeadlessHost: a test sets the hand, loads a scene,
// runs frames, checks where the quit control lies and taps it. The number frames() gives back then
// tells whether the run ended by itself. Paths, preferences, the quit and pause flags and the
// current scene are global state, so they are set before a test and put back after it.
struct Quitting : ::testing::Test {
    testdir::TempDir tmp{"gg-quit"};
    void SetUp() override {
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = tmp.path / "data";
        Prefs::UseMemory();
        RegisterScenes();
        Application::quitRequested = false;
    }
    // A failed ASSERT leaves a test early with its scene still loaded, so the unload belongs here
    // and not just at a test's end. The flags are static and would otherwise reach the next test.
    void TearDown() override {
        if (SceneManager::current()) SceneManager::Unload();
        Application::quitRequested = false;
        Application::paused = false;
        Prefs::UseMemory();
    }
    // Gives back how many frames really ran, which is fewer than n when a quit ends the run.
    static long frames(int n) {
        HeadlessHost host;
        return host.Run(n);
    }
};

// An interface element's box on screen, in view pixels.
Rect screenBox(const GameObject& o) {
    // Two opposite corners are converted; min and abs below then give a positive size whichever
    // way the view's axes run.
    const Rect r = o.GetComponent<Graphic>()->WorldRect();
    const Vec2 a = Camera::main->WorldToScreen({r.x, r.y}), b = Camera::main->WorldToScreen({r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
// Strict comparisons: boxes that just share an edge do not overlap. With a from x = 0 to 10 and b
// from 10 to 20, 10 < 10 fails.
bool overlap(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

// On screen, clear of the others, and every point of it takes the tap itself.
void expectClearAndInReach(Scene& s, const GameObject& control, std::initializer_list<const GameObject*> others) {
    const Rect box = screenBox(control);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.w, 1280);
    EXPECT_LE(box.y + box.h, 720);
    for (const GameObject* o : others) {
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(overlap(box, screenBox(*o))) << "over " << o->name;
    }
    // Nine taps, kept off the edges: on a box 200 wide at x = 100 they fall at x = 120, 200 and
    // 280.
    for (float fx : {0.1f, 0.5f, 0.9f})
        for (float fy : {0.15f, 0.5f, 0.85f}) {
            // The ray may hit a child such as the label, so the loop climbs the parents until it
            // meets the control. Ending at null means something else took the tap.
            const GameObject* hit = s.RaycastScreen({box.x + box.w * fx, box.y + box.h * fy}).object;
            while (hit && hit != &control) hit = hit->parent();
            EXPECT_EQ(hit, &control) << "a tap at " << fx << ", " << fy << " of it reaches something else";
        }
}

TEST_F(Quitting, TheTitlesQuitControlEndsTheRunWithoutStartingTheGame) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left-handed" : "right-handed");
        Prefs::SetBool(pref::LeftHanded, left);
        // The right-handed pass leaves this flag set; without the reset the check after the second
        // tap would hold with no tap at all.
        Application::quitRequested = false;
        SceneManager::LoadNow(kTitleScene);
        Scene& s = *SceneManager::current();
        frames(60);  // the prompt shows
        GameObject* quit = s.Find("ButtonQuit");
        ASSERT_NE(quit, nullptr);
        EXPECT_EQ(quit->FindChild("Text")->GetComponent<Text>()->text, "Quit");
        expectClearAndInReach(s, *quit, {s.Find("TitlePlate"), s.Find("Tagline"), s.Find("TextBlink")});
        ASSERT_TRUE(play::TapObject(s, *quit));
        EXPECT_EQ(frames(600), 1) << "the run ends on the frame of the tap";
        EXPECT_TRUE(Application::quitRequested);
        EXPECT_FALSE(s.Find("FadePanel")) << "the tap reached the quit control alone, not the tap to start";
        SceneManager::Unload();
    }
}

TEST_F(Quitting, ThePauseMenusQuitControlSavesAndEndsTheRun) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left-handed" : "right-handed");
        Prefs::SetBool(pref::LeftHanded, left);
        Application::quitRequested = false;
        // Without this the left-handed pass would find the first pass's save, and 4321 would be
        // read back even if nothing had been saved.
        std::filesystem::remove_all(GamePaths::dataDir);
        SceneManager::LoadNow(kGameScene);
        Scene& s = *SceneManager::current();
        frames(90);
        PlayerInfor::Money = 4321;  // progress made since the last save
        TakeKey(keys::Escape, true, false);
        frames(1);
        ASSERT_TRUE(Application::paused);
        GameObject* quit = s.Find("ButtonQuitGame");
        ASSERT_NE(quit, nullptr) << "the pause menu shows its quit control";
        EXPECT_EQ(quit->FindChild("Text")->GetComponent<Text>()->text, "Quit game");
        GameObject* menu = s.Find("PausePanel");
        ASSERT_NE(menu, nullptr);
        // The panel itself is not among the others, since the control is meant to lie on it; that
        // is checked separately below.
        expectClearAndInReach(s, *quit, {menu->FindChild("Title"), menu->FindChild("ButtonResume"), menu->FindChild("ButtonPauseSettings"),
                                         menu->FindChild("ButtonSound"), menu->FindChild("ButtonQuitToTitle")});
        const Rect panel = screenBox(*menu), box = screenBox(*quit);
        EXPECT_TRUE(box.x >= panel.x && box.y >= panel.y && box.x + box.w <= panel.x + panel.w && box.y + box.h <= panel.y + panel.h)
            << "inside the menu's panel";
        ASSERT_TRUE(play::TapObject(s, *quit));
        EXPECT_EQ(frames(600), 1) << "the run ends on the frame of the tap";
        EXPECT_TRUE(Application::quitRequested);
        s.ApplicationQuit();  // as every host does when its run ends
        const std::optional<PlayerData> saved = SaveSystem::Load(GamePaths::SaveFile());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Money, 4321) << "the progress is saved";
        SceneManager::Unload();
    }
}

}  // namespace

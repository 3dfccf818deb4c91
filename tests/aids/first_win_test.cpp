// A first-time player who does only what the game shows: the hint's arrow says where to tap,
// the ring says when it is full, the glow says who will fire and the dotted arc says where the
// shot lands. Such a player wins stage 1 on the first try, well within two minutes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "aids/AimPreview.h"
#include "battle/EnemyBehaviours.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "aids/FirstSteps.h"
#include "aids/Prefs.h"
#include "records/Records.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;
using namespace gg;

namespace {

void frames(int n) {
    HeadlessHost host;
    host.Run(n);
}

// Where the hint's arrow points: just below its tip.
bool arrowTarget(Scene& s, Vec2& at) {
    GameObject* hint = s.Find("FirstStepHint");
    GameObject* arrow = hint ? hint->FindChild("Arrow") : nullptr;
    if (!arrow) return false;
    // The first thing below the tip that a tap would reach, as a player's eye follows the arrow.
    auto* look = arrow->GetComponent<UIImage>();
    const bool up = look && look->sprite && look->sprite->name == "ui/arrow_up";
    const float dir = up ? 1.0f : -1.0f;
    Vec2 tip = play::ScreenPointOf(*arrow) + Vec2{0, 26 * dir};
    for (float d = 4; d < 160; d += 4) {
        // Something a tap does something to: a button, or a thing in the world.
        Scene::Hit hit = s.RaycastScreen(tip + Vec2{0, d * dir});
        if (hit.object && (!hit.isInterface || hit.object->GetComponent<Button>())) {
            at = tip + Vec2{0, (d + 8) * dir};
            return true;
        }
    }
    return false;
}

GameObject* nearestEnemy(Scene& s) {
    GameObject* parent = s.Find("EnemyParent");
    GameObject* best = nullptr;
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        GameObject* e = parent->child(i);
        auto* st = e->GetComponent<EnemyState>();
        if (!e->activeInHierarchy() || !st || st->enemystate->EnemyNowHP <= 0) continue;
        Vec2 p = play::ScreenPointOf(*e);
        if (p.x > 1280) continue;  // not on screen yet
        if (!best || e->position().x < best->position().x) best = e;
    }
    return best;
}

// One shot as a player takes it: press, pull down-left, and let go when the arc's landing ring
// reaches the nearest enemy (a near one needs less than a full ring); for an enemy out of reach
// of a full ring at 45 degrees, try flatter and steeper pulls and take the closest.
void shoot(Scene& s) {
    GameObject* control = s.Find("ButtonLunch");
    auto* lunch = control->GetComponent<LunchingAttack>();
    auto* arc = s.Find("AimArcDots")->GetComponent<AimArc>();
    Vec2 at = play::ScreenPointOf(*control);
    auto pullAt = [&](float degrees) {
        float r = degrees * 3.14159265f / 180.0f;
        return Vec2{-std::cos(r) * 70, -std::sin(r) * 70};
    };
    play::Press(s, at);
    frames(1);
    Vec2 pull = pullAt(45);
    play::MoveTo(s, at + pull * 0.3f);
    frames(1);
    play::MoveTo(s, at + pull);
    for (int i = 0; i < 240; ++i) {
        frames(1);
        GameObject* target = nearestEnemy(s);
        if (!target || !arc->showing()) continue;
        if (arc->Landing().x >= target->position().x - 0.2f) break;
        if (lunch->Gauge() >= 1.0f) {
            float bestMiss = 1e9f;
            Vec2 best = pull;
            for (float angle = 20; angle <= 70; angle += 5) {
                Vec2 p = pullAt(angle);
                play::MoveTo(s, at + p);
                frames(1);
                float miss = std::abs(arc->Landing().x - target->position().x);
                if (arc->showing() && miss < bestMiss) bestMiss = miss, best = p;
            }
            pull = best;
            play::MoveTo(s, at + pull);
            frames(1);
            break;
        }
    }
    play::Release(s, at + pull);
    frames(2);
}

bool anyGlow(Scene& s) {
    GameObject* glows = s.Find("ChargedGlows");
    for (int i = 0; glows && i < glows->childCount(); ++i)
        if (glows->child(i)->activeSelf()) return true;
    return false;
}

TEST(FirstWin, APlayerWhoFollowsOnlyWhatTheGameShowsWinsStageOneWithinTwoMinutes) {
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    const testdir::TempDir tmp{"gg-first-win"};
    GamePaths::dataDir = tmp / "data";
    Prefs::UseMemory();
    RegisterScenes();
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        fs::remove_all(GamePaths::dataDir);
        Prefs::UseMemory();  // a first-time player each time
        Random::SetBaseSeed(seed);
        SceneManager::LoadNow(kGameScene);
        Scene& s = *SceneManager::current();
        const double start = Time::time;
        auto* guide = s.Find("FirstSteps")->GetComponent<FirstSteps>();
        int taps = 0;
        // The hints, step by step, until the battle is on.
        while (!StageCurrent::IsItFighting && Time::time - start < 60) {
            Vec2 at;
            if (arrowTarget(s, at)) {

                play::Tap(s, at);
                ++taps;
                frames(45);
            } else {
                frames(5);
            }
        }
        ASSERT_TRUE(StageCurrent::IsItFighting) << "seed " << seed << ": the hints lead to a battle (" << taps << " taps)";
        // Fire whenever a slime glows; the hints show the first shot.
        while (StageCurrent::IsItFighting && Time::time - start < 150) {
            if (anyGlow(s)) shoot(s);
            else frames(3);
        }
        frames(120);
        const double took = Time::time - start;
        EXPECT_EQ(PlayerInfor::Stage, 2) << "seed " << seed << ": won on the first try";
        EXPECT_LT(took, 120.0) << "seed " << seed << ": from the first frame of the game to the win";
        EXPECT_EQ(guide->step(), FirstSteps::Step::Done);
        std::printf("seed %llu: stage 1 won after %.1f s of game time, %d taps on the hints\n", static_cast<unsigned long long>(seed), took, taps);
        SceneManager::Unload();
    }
    Random::SetBaseSeed(std::nullopt);
}

}  // namespace

#pragma once
// The real game scene, built headless as the game builds it (a new game in an empty data
// directory, a fixed seed), driven by injected pointer events and frames.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Graphics.h"
#include "platform/engine/AudioSource.h"
#include "platform/util/Random.h"
#include "presentation/SendingMessage.h"
#include "records/Holders.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "scenes/Statics.h"
#include "tests/game/records/SaveTestUtil.h"

namespace game_test {

constexpr float kFrame = 1.0f / 60;
// Long enough for every message on screen to have shown its time and slid away.
constexpr double kMessagesGone = SendingMessage::kShowSeconds + 1.0;

// Sound pools under "SoundSources" -> "Interface", by sibling index.
enum SoundPool { kConfirmSound, kCancelSound, kSuccessSound, kFailSound };

inline gg::GameObject* FindBelow(gg::GameObject* root, std::string_view name) {
    for (int i = 0; root && i < root->childCount(); ++i) {
        if (root->child(i)->name == name) return root->child(i);
        if (gg::GameObject* d = FindBelow(root->child(i), name)) return d;
    }
    return nullptr;
}

struct GameWorld : ::testing::Test {
    savetest::TempDir dir;
    gg::Scene scene;

    void SetUp() override {
        GamePaths::assets = std::string(GG_SOURCE_DIR) + "/assets";
        GamePaths::dataDir = dir.path;
        gg::Random::SetBaseSeed(7);
        ResetGameStatics();
        gg::InstallGameAudioClock();
        BuildGameScene(scene);
        scene.Finish();
        seconds(1.5);  // past the fade-in
    }
    void TearDown() override {
        GamePaths::dataDir.clear();
        gg::Random::SetBaseSeed(std::nullopt);
        ResetGameStatics();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    void seconds(double s) { frames(int(s * 60 + 0.5)); }

    gg::GameObject* canvas() { return scene.Find("Canvas"); }
    // An object anywhere below the interface canvas, active or not.
    gg::GameObject* ui(std::string_view name) { return FindBelow(canvas(), name); }
    std::string text(gg::GameObject* o) {
        auto* t = o ? o->GetComponent<gg::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    // A tap where a player would tap: it must reach the object. Taps queue as pointer events, so
    // one frame runs them.
    void tap(gg::GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(play::TapObject(scene, *o)) << o->name << " cannot be tapped";
        frames(1);
    }
    bool reachable(gg::GameObject* o) { return o && o->activeInHierarchy() && play::Reaches(scene, *o); }

    int playing(int pool) {
        gg::GameObject* p = scene.Find("SoundSources")->child(0)->child(pool);
        int n = 0;
        for (int k = 0; k < p->childCount(); ++k) n += p->child(k)->GetComponent<gg::AudioSource>()->isPlaying();
        return n;
    }
    // The texts of the message pop-ups on screen.
    std::string messages() {
        std::string out;
        gg::GameObject* c = canvas();
        for (int i = 0; i < c->childCount(); ++i) {
            gg::GameObject* m = c->child(i);
            if (m->name == "Message" && m->activeSelf()) out += text(m->child(0)) + "|";
        }
        return out;
    }
};

}  // namespace game_test

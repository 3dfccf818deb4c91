// The game's music in the game scene as the game builds it: a battle's piece comes back where the
// last battle left it, on a phrase, so that short battles hear the whole piece in turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "aids/GameMusic.h"
#include "art/Sounds.h"
#include "platform/audio/Synth.h"
#include "platform/engine/AudioSource.h"
#include "tests/game/GameScene.h"

using namespace gg;

namespace {

struct Music : gametest::GameScene {
    // Pieces of a minute of silence, at a low rate so that they cost little.
    ClipPtr home = synth::MakeClip("home", std::vector<float>(60 * 1000, 0.0f), 1000);
    ClipPtr battle = synth::MakeClip("battle", std::vector<float>(60 * 1000, 0.0f), 1000);
    void SetUp() override {
        InstallGameAudioClock();  // as the hosts do: sources follow the game's time
        GameScene::SetUp();
        GameMusic::Pieces = [this](std::string_view n) { return n == "home" ? home : n == "battle" ? battle : nullptr; };
    }
    void TearDown() override {
        GameMusic::Pieces = nullptr;
        GameScene::TearDown();
        AudioMixer::SetClock(nullptr);
    }
    GameObject* holder() { return find("SoundSources")->FindChild("Music")->FindChild("Home"); }
    GameMusic* music() { return holder()->GetComponent<GameMusic>(); }
    AudioSource* source() { return holder()->GetComponent<AudioSource>(); }
    bool playing(const ClipPtr& clip) { return source()->source.Clip() == clip && source()->isPlaying(); }
    void untilPlaying(const ClipPtr& clip) {
        for (int i = 0; i < 60 * 5 && !playing(clip); ++i) frames(1);
        ASSERT_TRUE(playing(clip)) << clip->name;
    }
};

TEST_F(Music, ABattlesPieceComesBackOnThePhraseTheLastBattleLeft) {
    const double phrase = art::MusicPhraseSeconds("battle");
    ASSERT_NEAR(phrase, 16 * 60.0 / 144, 1e-9) << "four bars at the battle's tempo";
    startBattle();
    untilPlaying(battle);
    EXPECT_LT(source()->source.Time(), 0.1) << "the first battle starts at the top";
    seconds(2.2 * phrase);
    ASSERT_TRUE(giveUp());
    untilPlaying(home);
    EXPECT_NEAR(music()->ComesBackAt("battle"), 2 * phrase, 1e-6) << "the start of the phrase it was left in";

    seconds(art::MusicPhraseSeconds("home") + 1);  // a phrase and more of the home piece
    if (GameObject* card = find("ResultsCard")) tap(card);
    ASSERT_TRUE(tap(find("ButtonBattle")));
    untilPlaying(battle);
    EXPECT_GE(source()->source.Time(), 2 * phrase - 1e-6);
    EXPECT_LT(source()->source.Time(), 2 * phrase + 0.1) << "the second battle goes on from there";
    EXPECT_NEAR(music()->ComesBackAt("home"), art::MusicPhraseSeconds("home"), 1e-6) << "home goes on too";
}

}  // namespace

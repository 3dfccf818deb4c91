// Rewarded adverts in the real game scene: the button, its pop-up, the video over a game that
// stands still, the reward, and answers that come twice or too late.
#include <gtest/gtest.h>

#include "battle/ButtonStartBattle.h"
#include "economy/Adverts.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"
#include "skills/SkillUpgrade.h"
#include "records/Records.h"
#include "tests/game/economy/EconomyScene.h"

using namespace gg;
using economy_test::EconomyScene;

namespace {

// A service that answers only when the test says so, as often as it likes.
struct FakeAds : AdvertisingService {
    // True from the start, so the advert button shows as soon as the scene is loaded. Tests change
    // it between two steps to make a video come or go.
    bool ready = true;
    int initialised = 0;
    std::string gameId;
    bool testMode = false;
    // One entry for each video asked for. The callbacks are kept and not called, so a test can
    // answer late, answer twice, or answer after the scene that asked has gone.
    std::vector<ResultCallback> shows;
    void Initialize(std::string_view id, bool test) override {
        ++initialised;
        gameId = std::string(id);
        testMode = test;
    }
    // The placement has to match as well. A request under another name finds no video, which would
    // keep the button hidden and fail the tests that tap it.
    bool IsReady(std::string_view placement) const override { return ready && placement == "rewardedVideo"; }
    void Show(std::string_view, ResultCallback cb) override { shows.push_back(std::move(cb)); }
};

// Looks its objects up afresh at each use and stores none, because a test here reloads the scene
// and old pointers would not survive that.
struct Adverts : EconomyScene {
    GameObject* button() { return ui({"HomeCorner", "ButtonAdvert"}); }
    GameObject* popup() { return ui({"AdvertConfirm"}); }
    GameObject* watch() { return popup()->FindChild("ButtonWatch"); }
    void openAndWatch() {
        ASSERT_TRUE(tap(button())) << "the advert button shows and takes the tap";
        ASSERT_TRUE(popup()->activeSelf());
        ASSERT_TRUE(tap(watch()));
        EXPECT_FALSE(popup()->activeSelf()) << "the pop-up closes when the video starts";
    }
};

TEST_F(Adverts, AVideoWatchedToTheEndGivesTenAndSkippingGivesNothingWhileTheGameStandsStill) {
    Load();
    auto* video = static_cast<LocalRewardedVideo*>(Advertising::Current());
    // Loading has already run 1.5 seconds. With the two seconds below and the 3.2 in the loop, 6.7
    // have passed before the first tap on the button.
    EXPECT_FALSE(button()->activeSelf()) << "no video is ready in the first seconds";
    frames(2.0);
    struct Case {
        const char* what;
        double skipAt;  // < 0: watched to the end
        int diamonds;
    };
    // The cases run one after another in the same scene, so the third also shows that a skipped
    // video does not spoil the next reward.
    const Case cases[] = {{"watched to the end", -1, 10}, {"skipped after six seconds", 6, 0}, {"watched again", -1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frames(3.2);  // the next video is ready a few seconds after the last
        // Starting from zero makes the balance afterwards equal to the reward of this one video.
        PlayerInfor::Diamond = 0;
        openAndWatch();
        ASSERT_TRUE(video->Playing());
        const double clock = Time::time;
        if (c.skipAt >= 0) {
            frames(c.skipAt);
            const Vec2 skip{LocalRewardedVideo::kSkipX, LocalRewardedVideo::kSkipY};
            // The press and release go straight to the video, which lies over the game and is not
            // one of the scene's objects.
            video->Pointer({PointerInput::Kind::Down, 0, skip});
            video->Pointer({PointerInput::Kind::Up, 0, skip});
            step();
        } else {
            // The video lasts about fifteen seconds. At 14.9 it must still be playing with nothing
            // paid, and then it gets at most 30 frames, half a second, to end.
            frames(14.9);
            EXPECT_TRUE(video->Playing());
            EXPECT_EQ(PlayerInfor::Diamond, 0) << "nothing before the end";
            for (int i = 0; i < 30 && video->Playing(); ++i) step();
        }
        EXPECT_FALSE(video->Playing());
        // The tolerance of one and a half frames allows for the single step in which the game
        // takes over again. A clock that ran on would be off by six seconds or more.
        EXPECT_NEAR(Time::time, clock, 1.5 / 60) << "the game's clock stood still while the video played";
        EXPECT_EQ(PlayerInfor::Diamond, c.diamonds);
        frames(0.5);
        EXPECT_EQ(PlayerInfor::Diamond, c.diamonds) << "paid once";
        EXPECT_FALSE(button()->activeSelf()) << "the next video is not ready yet";
    }
}

TEST_F(Adverts, TheServiceIsInitialisedOnceWithTheGamesIdentifierInTestMode) {
    auto ads = std::make_unique<FakeAds>();
    // The plain pointer is taken before ownership moves into Load, and it stays usable while the
    // service is installed.
    FakeAds* fake = ads.get();
    Load(std::move(ads));
    EXPECT_EQ(fake->initialised, 1);
    EXPECT_EQ(fake->gameId, "goo-garrison-local");
    EXPECT_TRUE(fake->testMode);
}

TEST_F(Adverts, WhileNoVideoIsReadyTheButtonAndThePopUpStayHiddenEvenIfItWasOpen) {
    auto ads = std::make_unique<FakeAds>();
    FakeAds* fake = ads.get();
    Load(std::move(ads));
    ASSERT_TRUE(tap(button()));
    ASSERT_TRUE(popup()->activeSelf());
    fake->ready = false;
    step();
    EXPECT_FALSE(button()->activeSelf());
    EXPECT_FALSE(popup()->activeSelf());
    frames(1.0);
    EXPECT_FALSE(popup()->activeSelf());
    // The hidden button cannot be tapped, so its handler is called directly, as if a confirm
    // arrived just after the video was lost. The handler itself must ask whether one is ready.
    watch()->GetComponent<ShowAD>()->ButtonClickAd();
    EXPECT_TRUE(fake->shows.empty()) << "a confirm without a ready video asks for nothing";
    fake->ready = true;
    step();
    EXPECT_TRUE(button()->activeSelf());
    EXPECT_FALSE(popup()->activeSelf()) << "the pop-up waits to be asked for again";
}

TEST_F(Adverts, TheShopAndAdvertButtonsMakeWayForPanelsOverTheirCorner) {
    Load(std::make_unique<FakeAds>());
    GameObject* corner = ui({"HomeCorner"});
    ASSERT_TRUE(corner->activeSelf());
    struct Case {
        const char* what;
        bool* open;
    };
    // Pointers to the panels' own open flags. Setting one has the effect of an open panel without
    // playing its way in, and one step must be enough for the corner to follow.
    const Case cases[] = {{"the inventory", &ButtonSwitch::Swit}, {"the skill list", &SkillUI::SkillUISwit}};
    for (const Case& c : cases) {
        *c.open = true;
        step();
        EXPECT_FALSE(corner->activeSelf()) << c.what;
        *c.open = false;
        step();
        EXPECT_TRUE(corner->activeSelf()) << c.what;
    }
    CameraController::CameraPosition = 2;
    frames(0.5);
    EXPECT_FALSE(corner->activeSelf()) << "in another view";
}

TEST_F(Adverts, ABattleClosesThePopUp) {
    Load(std::make_unique<FakeAds>());
    ASSERT_TRUE(tap(button()));
    ASSERT_TRUE(popup()->activeSelf());
    ButtonStartBattle::Clickable = false;  // as from a start until the battle is closed
    step();
    EXPECT_FALSE(popup()->activeSelf());
}

TEST_F(Adverts, SwitchedOffNoVideoIsEverReady) {
    Load(std::make_unique<LocalRewardedVideo>(LocalRewardedVideo::Settings{.enabled = false}));
    // Far longer than the few seconds after which an enabled service has its first video, so this
    // is a refusal and not a delay.
    frames(20);
    EXPECT_FALSE(button()->activeSelf());
}

TEST_F(Adverts, AnAnswerThatComesTwiceOrAfterTheSceneWasReloadedPaysAtMostOnce) {
    auto ads = std::make_unique<FakeAds>();
    FakeAds* fake = ads.get();
    Load(std::move(ads));
    openAndWatch();
    ASSERT_EQ(fake->shows.size(), 1u);
    // The same answer three times: the first pays ten, the second nothing, and a late skip takes
    // nothing back.
    fake->shows[0](AdResult::Finished);
    fake->shows[0](AdResult::Finished);
    EXPECT_EQ(PlayerInfor::Diamond, 10);
    fake->shows[0](AdResult::Skipped);
    EXPECT_EQ(PlayerInfor::Diamond, 10);

    openAndWatch();
    ASSERT_EQ(fake->shows.size(), 2u);
    // LoadScene only asks for the change; the step carries it out between frames. The service is
    // not part of the scene, so the unanswered callback outlives those who asked for it.
    SceneManager::LoadScene(kGameScene);
    step();  // the old scene and its behaviours are gone
    frames(0.5);
    // Read after the reload, since loading may itself set the balance. What counts is that the
    // late answers leave it as it is.
    const int after = PlayerInfor::Diamond;
    fake->shows[1](AdResult::Finished);
    fake->shows[1](AdResult::Finished);
    EXPECT_EQ(PlayerInfor::Diamond, after) << "the scene that asked is gone: nothing is paid into the new one";
}

}  // namespace

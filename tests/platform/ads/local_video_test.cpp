// The local rewarded-video service on its own clock: when a video is ready, how a show ends, and
// that every show reports exactly once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ads/LocalRewardedVideo.h"

using namespace gg;

namespace {

constexpr std::string_view kPlace = LocalRewardedVideo::kPlacement;

// Collects every report in order, so a test can check the kind and the number. The sink keeps this
// object's address, so a Results must stay in place until its show has reported.
struct Results {
    std::vector<AdResult> got;
    AdvertisingService::ResultCallback sink() {
        return [this](AdResult r) { got.push_back(r); };
    }
};

// Advances in frame-sized steps, 186 of them for 3.1 s. The small slack keeps rounding in the
// summed t from adding one step too many.
void run(LocalRewardedVideo& v, double seconds, double step = 1.0 / 60) {
    for (double t = 0; t < seconds - 1e-9; t += step) v.Advance(step);
}

// Press and release both land on the control. Tests follow it with Advance(0), which lets the
// service act without moving its clock.
void tapSkip(LocalRewardedVideo& v) {
    const Vec2 p{LocalRewardedVideo::kSkipX, LocalRewardedVideo::kSkipY};
    v.Pointer({PointerInput::Kind::Down, 0, p});
    v.Pointer({PointerInput::Kind::Up, 0, p});
}

TEST(LocalRewardedVideo, IsReadyOnlyWhenInitialisedSwitchedOnAndAfterTheDelay) {
    struct Case {
        const char* what;
        bool enabled;
        std::string_view gameId;
        std::string_view placement;
        double wait;
        bool ready;
    };
    // Waits of 2.9 and 3.1 s enclose the default delay. The other cases wait 10 s, so the delay
    // cannot be what keeps them from being ready.
    const Case cases[] = {
        {"after the delay", true, "game", kPlace, 3.1, true},
        {"before the delay", true, "game", kPlace, 2.9, false},
        {"another placement", true, "game", "banner", 10, false},
        {"never initialised", true, "", kPlace, 10, false},
        {"switched off", false, "game", kPlace, 10, false},
    };
    for (const Case& c : cases) {
        LocalRewardedVideo v({.enabled = c.enabled});
        if (!c.gameId.empty()) v.Initialize(c.gameId, true);
        run(v, c.wait);
        EXPECT_EQ(v.IsReady(c.placement), c.ready) << c.what;
    }
}

TEST(LocalRewardedVideo, AWatchedVideoFinishesOnceAndTheNextIsReadyAfterTheDelay) {
    LocalRewardedVideo v;
    v.Initialize("game", true);
    run(v, 3.1);
    Results r;
    v.Show(kPlace, r.sink());
    EXPECT_TRUE(v.Playing());
    EXPECT_FALSE(v.IsReady(kPlace)) << "nothing else is ready while one plays";
    // 14.9 s and then 0.2 s more enclose the end of a 15-second video.
    run(v, 14.9);
    EXPECT_TRUE(r.got.empty());
    EXPECT_TRUE(v.Playing());
    run(v, 0.2);
    EXPECT_FALSE(v.Playing());
    EXPECT_EQ(r.got, std::vector<AdResult>{AdResult::Finished});
    // The delay starts afresh when a video ends, so the next one is not ready at once.
    EXPECT_FALSE(v.IsReady(kPlace));
    run(v, 3.1);
    EXPECT_TRUE(v.IsReady(kPlace));
    EXPECT_EQ(r.got.size(), 1u);
}

TEST(LocalRewardedVideo, TheSkipControlWorksOnlyAfterFiveSeconds) {
    LocalRewardedVideo v;
    v.Initialize("game", true);
    run(v, 3.1);
    Results r;
    v.Show(kPlace, r.sink());
    // 4.5 s and, after the run below, 5.5 s lie on either side of the five-second limit.
    run(v, 4.5);
    EXPECT_FALSE(v.SkipShown());
    tapSkip(v);
    v.Advance(0);
    EXPECT_TRUE(v.Playing()) << "no skip before five seconds";
    run(v, 1.0);
    EXPECT_TRUE(v.SkipShown());
    // A press that slides off the control before its release does not skip.
    v.Pointer({PointerInput::Kind::Down, 0, {LocalRewardedVideo::kSkipX, LocalRewardedVideo::kSkipY}});
    v.Pointer({PointerInput::Kind::Move, 0, {400, 400}});
    v.Pointer({PointerInput::Kind::Up, 0, {400, 400}});
    v.Advance(0);
    EXPECT_TRUE(v.Playing());
    tapSkip(v);
    v.Advance(0);
    EXPECT_FALSE(v.Playing());
    EXPECT_EQ(r.got, std::vector<AdResult>{AdResult::Skipped});
    // Longer than the rest of the video, so a Finished arriving after the Skipped would show up
    // here.
    run(v, 20);
    EXPECT_EQ(r.got.size(), 1u);
}

TEST(LocalRewardedVideo, AShowThatCannotPlayFailsOnTheNextAdvanceNotInsideShow) {
    LocalRewardedVideo v;
    v.Initialize("game", true);
    Results r;
    v.Show(kPlace, r.sink());  // not ready yet
    EXPECT_TRUE(r.got.empty());
    EXPECT_FALSE(v.Playing());
    // No time passes, yet the failure arrives: it waits for the next Advance and not for the
    // clock. A caller is thus never called back from within its own Show.
    v.Advance(0);
    EXPECT_EQ(r.got, std::vector<AdResult>{AdResult::Failed});

    run(v, 3.1);
    Results first, second;
    v.Show(kPlace, first.sink());
    // The refused show reports to its own callback and leaves the running one untouched.
    v.Show(kPlace, second.sink());  // one is already playing
    v.Advance(0);
    EXPECT_EQ(second.got, std::vector<AdResult>{AdResult::Failed});
    EXPECT_TRUE(first.got.empty());
    EXPECT_TRUE(v.Playing());
}

TEST(LocalRewardedVideo, ACallbackMayAskForTheNextVideo) {
    // With no delay the next video can be ready inside the callback itself.
    LocalRewardedVideo v({.readyDelay = 0});
    v.Initialize("game", true);
    std::vector<AdResult> got;
    // Held in a named std::function so that the lambda can pass itself on. The size check ends the
    // chain after two videos.
    std::function<void(AdResult)> again = [&](AdResult r) {
        got.push_back(r);
        if (got.size() < 2) v.Show(kPlace, again);
    };
    v.Show(kPlace, again);
    run(v, 15.1);
    EXPECT_TRUE(v.Playing()) << "the second video started from the first one's callback";
    run(v, 15.1);
    EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Finished, AdResult::Finished}));
}

TEST(LocalRewardedVideo, InitialisingAgainKeepsTheVideoBeingReadied) {
    LocalRewardedVideo v;
    v.Initialize("game", true);
    run(v, 2.0);
    v.Initialize("game", true);
    // 2.0 + 1.1 s passes the delay only if the second Initialize did not restart it, since 1.1 s
    // alone would be too short.
    run(v, 1.1);
    EXPECT_TRUE(v.IsReady(kPlace));
}

}  // namespace

#pragma once
// The advertising service the game ships: rewarded videos of its own, made and played locally.
//
// A video becomes ready `readyDelay` seconds after initialising and again after each show. It
// plays full-screen for `length` seconds with a countdown; a skip control appears after
// `skipAfter` seconds. Watched to the end it reports finished, skipped when the skip control
// is pressed, failed when it cannot play (not initialised, not ready, the wrong placement,
// another video playing, or switched off). Time is only what Advance is given, so headless runs
// and tests play it on their own clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/Advertising.h"

namespace gg {

struct SpriteAsset;

// Responsible for a rewarded video played inside the game's own window, with its countdown and
// skip control, so adverts can be shown and tested without any network.
class LocalRewardedVideo : public AdvertisingService {
public:
    struct Settings {
        bool enabled = true;       // off: never ready, every show fails
        double readyDelay = 3.0;   // seconds until the next video is ready
        double length = 15.0;      // seconds of video
        double skipAfter = 5.0;    // seconds before the skip control appears
        // The player's language for the video's words (English when unset).
        std::function<std::string(std::string_view)> words;
    };
    static constexpr std::string_view kPlacement = "rewardedVideo";

    LocalRewardedVideo();
    explicit LocalRewardedVideo(Settings settings);
    ~LocalRewardedVideo() override;

    void Initialize(std::string_view gameId, bool testMode) override;
    bool IsReady(std::string_view placement) const override;
    void Show(std::string_view placement, ResultCallback onResult) override;

    bool Playing() const override { return playing_; }
    void Advance(double seconds) override;
    void Pointer(const PointerInput& input) override;
    void Draw(Renderer& renderer) override;

    // What is on screen, for hosts and tests.
    double Elapsed() const { return playing_ ? elapsed_ : 0; }
    bool SkipShown() const { return playing_ && elapsed_ >= settings_.skipAfter; }
    // The skip control, in view pixels from the lower-left corner.
    static constexpr float kSkipX = 1075, kSkipY = 70, kSkipW = 190, kSkipH = 64;
    bool Initialised() const { return !gameId_.empty(); }
    bool TestMode() const { return testMode_; }
    const std::string& GameId() const { return gameId_; }

private:
    void Finish(AdResult result);
    bool InSkip(Vec2 p) const;
    std::string Words(std::string_view english) const { return settings_.words ? settings_.words(english) : std::string(english); }
    void MakeArt();
    // The phases of Draw, back to front.
    void DrawBackdrop(Renderer& r, float t) const;
    void DrawShots(Renderer& r, float t) const;
    void DrawProgress(Renderer& r, float t) const;
    void DrawCountdown(Renderer& r) const;
    void DrawSkip(Renderer& r) const;

    Settings settings_;
    std::string gameId_;
    bool testMode_ = false;
    double now_ = 0;
    double readyAt_ = 0;
    bool playing_ = false;
    double elapsed_ = 0;
    bool skipPressed_ = false;
    ResultCallback current_;
    std::vector<std::pair<ResultCallback, AdResult>> due_;  // results delivered by the next Advance

    struct Art;
    std::unique_ptr<Art> art_;
};

}  // namespace gg

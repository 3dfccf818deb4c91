#pragma once
// Rewarded adverts: the advert button shows while a video is ready, its pop-up asks to watch,
// and a video watched to the end gives diamonds.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/Advertising.h"
#include "platform/core/Scene.h"

inline constexpr const char* kAdPlacement = "rewardedVideo";
inline constexpr int kAdRewardDiamonds = 10;

// Offers a rewarded advert when one is ready and gives diamonds when it has been watched.
class ADChecker : public gg::BehaviourOf<ADChecker> {
public:
    gg::Ref<gg::GameObject> ADButton;   // the advert button
    gg::Ref<gg::GameObject> ADConfirm;  // the confirmation pop-up
    std::string gameID;                 // the game's identifier at the advertising service
    bool testMode = true;

    void Awake() override;
    void Update() override;
};

// On the advert button.
class ADClickOpen : public gg::BehaviourOf<ADClickOpen> {
public:
    gg::Ref<gg::GameObject> AdConfirmUI;
    void Swit();
};

// On the pop-up's confirm button.
class ShowAD : public gg::BehaviourOf<ShowAD> {
public:
    void ButtonClickAd();
    void HandleShowResult(gg::AdResult result);
};

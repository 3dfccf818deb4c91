/*
 * Offers a rewarded video while the advertising service has one ready, and credits diamonds once
 * it has been watched. ButtonClickAd starts the video and closes the pop-up without waiting; the
 * outcome reaches HandleShowResult through the callback.
 */
#include "economy/Adverts.h"

#include "records/Records.h"

using namespace gg;

void ADChecker::Awake() {
    if (AdvertisingService* ads = Advertising::Current()) ads->Initialize(gameID, testMode);
}

void ADChecker::Update() {
    AdvertisingService* ads = Advertising::Current();
    if (ads && ads->IsReady(kAdPlacement)) {
        if (ADButton) ADButton->SetActive(true);
        return;
    }
    if (ADButton) ADButton->SetActive(false);
    // With no video ready an open pop-up closes too. The ready branch above leaves it alone, so
    // opening it is left to a tap.
    if (ADConfirm) ADConfirm->SetActive(false);
}

void ADClickOpen::Swit() {
    if (AdConfirmUI) AdConfirmUI->SetActive(!AdConfirmUI->activeSelf());
}

void ShowAD::ButtonClickAd() {
    AdvertisingService* ads = Advertising::Current();
    if (!ads || !ads->IsReady(kAdPlacement)) return;
    // A service may answer twice, or after this scene is gone: the first answer counts, and
    // only while this behaviour still exists.
    auto answered = std::make_shared<bool>(false);
    Ref<ShowAD> self(this);
    ads->Show(kAdPlacement, [self, answered](AdResult result) {
        if (*answered) return;
        *answered = true;
        if (ShowAD* me = self.get()) me->HandleShowResult(result);
    });
    if (GameObject* popup = gameObject().parent()) popup->SetActive(false);
}

void ShowAD::HandleShowResult(AdResult result) {
    // Any other result pays nothing. The sum may pass MaxDia until maxValueController next
    // updates.
    if (result == AdResult::Finished) PlayerInfor::Diamond += kAdRewardDiamonds;
}

#include "scenes/EconomyBuilder.h"

#include "battle/ButtonStartBattle.h"
#include "economy/Adverts.h"
#include "platform/core/Graphics.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"
#include "presentation/SoundController.h"
#include "scenes/Content.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"
#include "skills/SkillUpgrade.h"
#include "slimes/SlimeSelection.h"

using namespace gg;

namespace {

// The shop and advert buttons belong to the home view at rest: hidden in the other views, while
// a slime is selected, while the inventory or the skill list covers their corner, and from the
// start of a battle until it is over.
struct HomeCorner : BehaviourOf<HomeCorner> {
    Ref<GameObject> Corner, SC, Camera, AdvertPopup;
    void Update() override {
        // A battle closes the home screen's pop-ups too.
        if (!ButtonStartBattle::Clickable && AdvertPopup && AdvertPopup->activeSelf()) AdvertPopup->SetActive(false);
        auto* sel = SC ? SC->GetComponent<SlimeSelection>() : nullptr;
        // The view number alone is not enough: the camera's x must also be within 0.5 of the
        // centre, so at x = 3 the corner stays hidden and at 0.3 it may show. Without a camera
        // object the number decides.
        const bool atHome = CameraController::CameraPosition == 0 && (!Camera || std::abs(Camera->position().x) < 0.5f);
        const bool covered = ButtonSwitch::Swit || SkillUI::SkillUISwit;
        const bool show = atHome && ButtonStartBattle::Clickable && !(sel && sel->SelectedSlime) && !covered;
        // Touches the corner only when its state changes, not on every frame. This component sits
        // on an object outside the corner, because it has to go on running while the corner is
        // inactive.
        if (Corner && Corner->activeSelf() != show) Corner->SetActive(show);
    }
};

struct AdvertSettings {
    std::string gameId;
    bool testMode = true;
};

AdvertSettings LoadAdvertSettings() {
    ContentFile f("adverts.json");
    AdvertSettings out;
    {
        // The root entry lives only inside these braces, so it is destroyed before Finish is
        // called; an empty gameId is reported through the entry and therefore has to be checked in
        // here.
        ContentFile::Entry root = f.Root();
        out.gameId = root.String("gameId");
        out.testMode = root.Bool("testMode");
        if (out.gameId.empty()) root.Problem("gameId", "must not be empty");
    }
    f.Finish();
    return out;
}

}  // namespace

void BuildAdverts(Scene& s) {
    const AdvertSettings settings = LoadAdvertSettings();
    GameObject* canvas = s.Find("Canvas");
    if (!canvas) canvas = kit::MakeCanvas(s, "Canvas", 10);
    Scene* scene = &s;

    GameObject* corner = kit::Node(s, canvas, "HomeCorner");
    auto* hc = s.CreateObject("HomeCornerSwitch")->AddComponent<HomeCorner>();
    hc->Corner = corner;
    // Looked up once, at build time. Update accepts either as missing: no SC counts as nothing
    // selected, no camera as a camera at rest.
    hc->SC = s.Find("SC");
    hc->Camera = s.Find("Camera1");

    // The pop-up: what the video gives, and the choice.
    auto* popImg = kit::Image(s, canvas, "AdvertConfirm", art::GetSprite(art::sprite::Panel), {0, 0}, {600, 330});
    GameObject* popup = popImg->object();
    hc->AdvertPopup = popup;
    kit::Label(s, popup, "Title", "Free Diamonds", {0, 115}, {520, 50}, 34, kit::kInk, Text::Align::MiddleCenter, true);
    kit::Image(s, popup, "Icon", art::GetSprite(art::sprite::DiamondIcon), {-200, 25}, {96, 96}, Color::White(), false);
    kit::Label(s, popup, "Text", "Watch a short video to the end\nand get " + std::to_string(kAdRewardDiamonds) + " diamonds.", {50, 25},
               {420, 100}, 26, kit::kInk, Text::Align::MiddleCenter, false);
    Button* watch = kit::MakeButton(s, popup, "ButtonWatch", "Watch", {-120, -100}, {200, 70}, nullptr);
    // The button is made without a handler because the handler needs this component, which lives
    // on the button's own object.
    auto* show = watch->gameObject().AddComponent<ShowAD>();
    watch->AddListener([scene, show] {
        if (auto* snd = SoundController::Find(*scene)) snd->CallConfirmSound();
        show->ButtonClickAd();
    });
    kit::MakeButton(s, popup, "ButtonNotNow", "Not now", {120, -100}, {200, 70}, [scene, popup] {
        if (auto* snd = SoundController::Find(*scene)) snd->CallCancelSound();
        popup->SetActive(false);
    });
    popup->SetActive(false);

    // The advert button.
    Button* button = kit::IconButton(s, corner, "ButtonAdvert", art::GetSprite(art::sprite::AdvertIcon), {-575, 170}, {96, 96}, nullptr);
    auto* badge = kit::Label(s, button->object(), "Reward", "+" + std::to_string(kAdRewardDiamonds), {0, -54}, {110, 30}, 22, kit::kLight,
                             Text::Align::MiddleCenter, true);
    badge->outlineColor = kit::kOutline;
    auto* open = button->gameObject().AddComponent<ADClickOpen>();
    open->AdConfirmUI = popup;
    button->AddListener([scene, open] {
        if (auto* snd = SoundController::Find(*scene)) snd->CallConfirmSound();
        open->Swit();
    });
    // Starts hidden. HomeCorner switches only the parent, so the button is seen when both it and
    // the corner are active.
    button->object()->SetActive(false);

    auto* checker = s.CreateObject("Adverts")->AddComponent<ADChecker>();
    checker->ADButton = button->object();
    checker->ADConfirm = popup;
    checker->gameID = settings.gameId;
    checker->testMode = settings.testMode;
}

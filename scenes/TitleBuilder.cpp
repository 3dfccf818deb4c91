#include "aids/LoadingHint.h"
#include "platform/core/Application.h"
#include "platform/engine/AudioSource.h"
#include "presentation/CameraControl.h"
#include "presentation/SmallBehaviours.h"
#include "presentation/Title.h"
#include "aids/KeyControls.h"
#include "scenes/PlayerAidsBuilder.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "art/Sounds.h"
#include "art/Sprites.h"

using namespace gg;

void BuildTitleScene(Scene& s) {
    GameObject* camObj = s.CreateObject("Camera1");
    camObj->SetLocalPosition({0, 0, -10});
    camObj->AddComponent<Camera>();
    camObj->AddComponent<Resolution>();
    camObj->AddComponent<FrameSet>();

    kit::WorldSprite(s, nullptr, "Background", art::GetSprite(art::sprite::TitleBackground), {0, 0, 20}, -100);

    GameObject* canvas = kit::MakeCanvas(s, "Canvas", 10);
    kit::Image(s, canvas, "TitlePlate", art::GetSprite(art::sprite::TitlePlate), {0, 170}, {760, 190}, Color::White(), false);
    auto* name = kit::Label(s, canvas, "TitleText", "Goo Garrison", {0, 178}, {720, 130}, 92, kit::kLight, Text::Align::MiddleCenter, true);
    name->outlineColor = kit::kOutline;
    auto* tagline = kit::Label(s, canvas, "Tagline", "Raise slimes. Hold the castle.", {0, 40}, {700, 40}, 30, kit::kLight, Text::Align::MiddleCenter, true);
    tagline->outlineColor = kit::kOutline;

    // The slimes of the meadow bounce right under the prompt: a dark band behind it keeps its
    // letters clear of them. It goes with the prompt when the title is tapped.
    auto* backing = kit::Image(s, canvas, "PromptBacking", art::GetSprite(art::sprite::Bubble), {0, -250}, {600, 68},
                               Color{0.1f, 0.08f, 0.16f, 0.62f}, false);
    auto* prompt = kit::Label(s, canvas, "TextBlink", "", {0, -250}, {700, 60}, 40, kit::kLight, Text::Align::MiddleCenter, true);
    prompt->outlineColor = kit::kOutline;
    prompt->gameObject().AddComponent<StartGameBip>();

    // The fade panel, above everything; it never takes a tap.
    GameObject* top = kit::MakeCanvas(s, "FadeCanvas", 100);
    auto* panel = kit::Image(s, top, "FadePanel", nullptr, {0, 0}, {1280, 720}, Color{0, 0, 0, 0}, false);
    panel->gameObject().SetActive(false);
    // On the black, bottom right, while the game scene is made.
    GameObject* loading = kit::Node(s, top, "Loading", {440, -300});
    auto* slime = kit::Image(s, loading, "LoadingSlime", art::GetSlimeSprite(0, 4), {-120, 4}, {72, 72}, Color::White(), false);
    auto* loadingText = kit::Label(s, loading, "LoadingText", "Loading", {20, 0}, {200, 50}, 30, kit::kLight, Text::Align::MiddleLeft, true);
    auto* hint = loading->AddComponent<LoadingHint>();
    hint->Label = loadingText;
    hint->Slime = &slime->gameObject();
    loading->SetActive(false);

    GameObject* fader = s.CreateObject("Fader");
    auto* fade = fader->AddComponent<FadeScript>();
    fade->Panel = &panel->gameObject();
    fade->Loading = loading;
    auto* music = fader->AddComponent<AudioSource>();
    music->SetLoop(true);
    music->SetBus(Bus::Music);
    music->SetVolume(0.4f);
    music->playOnAwake = true;
    auto* tapSound = fader->AddComponent<AudioSource>();
    tapSound->SetClip(art::GetSound(art::sound::TitleTap));

    // A tap anywhere starts the game, once.
    auto* tapArea = kit::Image(s, canvas, "TapToStart", nullptr, {0, 0}, {1280, 720}, Color::Clear(), true);
    auto* tap = tapArea->gameObject().AddComponent<Button>();
    tap->AddListener([fade, tap, tapSound, backing = Ref<GameObject>(&backing->gameObject())] {
        tap->interactable = false;
        if (backing) backing->SetActive(false);
        tapSound->Play();
        fade->Fade();
    });
    // Quitting, over the tap to start: the title's one other control, in the sky's free corner.
    kit::MakeButton(s, canvas, "ButtonQuit", "Quit", {545, 312}, {150, 58}, [] { Application::quitRequested = true; }, 24);
    // Enter or A starts, as a tap anywhere does.
    BuildKeyControls(s, nullptr)->FirstFocus = &tapArea->gameObject();
    // The title shows at once; the music joins when it is ready.
    music->SetClipWhenReady([pieces = kit::MusicPieces()] { return pieces(art::music::Home); });
}

#include "scenes/PresentationBuilder.h"

#include <cmath>

#include "creation/CreatorPanel.h"
#include "platform/core/Application.h"
#include "platform/engine/AudioSource.h"
#include "platform/physics/Physics.h"
#include "aids/GameMusic.h"
#include "presentation/CameraControl.h"
#include "presentation/SendingMessage.h"
#include "presentation/SmallBehaviours.h"
#include "presentation/InventoryPanel.h"
#include "presentation/SoundController.h"
#include "presentation/Title.h"
#include "scenes/SceneKit.h"
#include "art/Sounds.h"
#include "art/Sprites.h"
#include "slimes/SlimeSelection.h"

using namespace gg;

float ViewCentreX(int view) {
    float x = 0;
    CameraController::ViewX(view, x);
    return x;
}

namespace {

const char* kViewNames[] = {"Home Field", "Mine", "Battle Field", "Slime Creator", "Workshop"};

void addPool(Scene& s, GameObject* parent, const char* name, std::string_view sound, int voices, float volume) {
    GameObject* pool = s.CreateObject(name, parent);
    for (int i = 0; i < voices; ++i) {
        auto* src = s.CreateObject("Voice", pool)->AddComponent<AudioSource>();
        src->SetClip(art::GetSound(sound));
        src->SetVolume(volume);
    }
}

void buildSounds(Scene& s) {
    GameObject* root = s.CreateObject("SoundSources");
    root->AddComponent<SoundController>();
    GameObject* ui = s.CreateObject("Interface", root);
    addPool(s, ui, "Confirm", art::sound::Confirm, 3, 0.7f);
    addPool(s, ui, "Cancel", art::sound::Cancel, 3, 0.6f);
    addPool(s, ui, "Success", art::sound::Success, 2, 0.8f);
    addPool(s, ui, "Fail", art::sound::Fail, 2, 0.8f);
    addPool(s, ui, "SkillUse", art::sound::SkillUse, 3, 0.8f);
    addPool(s, ui, "Fix", art::sound::Fix, 2, 0.8f);
    addPool(s, ui, "Equip", art::sound::Equip, 2, 0.7f);
    addPool(s, ui, "Sell", art::sound::Sell, 2, 0.7f);
    // Pool 1 holds the music; no sound call plays it.
    GameObject* music = s.CreateObject("Music", root);
    auto* m = s.CreateObject("Home", music)->AddComponent<AudioSource>();
    m->SetLoop(true);
    m->SetBus(Bus::Music);
    m->SetVolume(0.35f);
    m->playOnAwake = true;
    addPool(s, root, "Bow", art::sound::Bow, 8, 0.45f);
    addPool(s, root, "Magic", art::sound::Magic, 8, 0.45f);
    addPool(s, root, "Hit", art::sound::Hit, 8, 0.5f);
}

// A world arrow at the edge of a view: tapping it picks the neighbouring view.
void navMarker(Scene& s, GameObject* parent, int fromView, int toView, bool right) {
    float x = ViewCentreX(fromView) + (right ? 8.1f : -8.1f);
    float y = 0.6f;
    if (fromView == 2) {
        // The castle fills the battle view's left edge: its way home sits on the ground below,
        // between the inventory button and the launch control.
        x = ViewCentreX(2) - 6.5f;
        y = -4.25f;
    }
    auto* r = kit::WorldSprite(s, parent, right ? "MarkerRight" : "MarkerLeft", art::GetSprite(right ? art::sprite::ArrowRight : art::sprite::ArrowLeft),
                               Vec3{x, y, 0}, 50);
    r->gameObject().SetLocalScale({1.6f, 1.6f, 1});
    auto* box = r->gameObject().AddComponent<BoxCollider2D>();
    box->size = {0.8f, 0.8f};
    box->isTrigger = true;
    r->gameObject().AddComponent<CameraMove01>()->Position = toView;
}

}  // namespace

GameObject* WorldNumbersCanvas(Scene& s) {
    if (GameObject* c = s.Find("WorldNumbers")) return c;
    return kit::MakeCanvas(s, "WorldNumbers", kWorldNumbersOrder);
}

SendingMessage* BuildMessage(Scene& s, GameObject* canvas) {
    // Messages slide down from above the view, rest, and slide back up.
    GameObject* msgRest = kit::Marker(s, canvas, "MessageRest", {0, 440});
    GameObject* msgShow = kit::Marker(s, canvas, "MessageShow", {0, 225});
    GameObject* msgLeave = kit::Marker(s, canvas, "MessageLeave", {0, 450});
    // Room for two lines: most messages take one, a kept-aside save file's name needs two.
    auto* bubble = kit::Image(s, canvas, "Message", art::GetSprite(art::sprite::Bubble), {0, 440}, {760, 104}, Color::White(), false);
    kit::Label(s, &bubble->gameObject(), "Text", "", {0, 3}, {720, 92}, 25, kit::kInk, Text::Align::MiddleCenter, true);
    // Messages lie over every panel (a refusal is about the panel it comes from) and under the
    // fade; the template stays among the main interface's children, where panels look for it.
    auto* layer = bubble->gameObject().AddComponent<Canvas>();
    layer->worldSpace = true;
    layer->sortingOrder = kMessageOrder;
    auto* msg = bubble->gameObject().AddComponent<SendingMessage>();
    msg->OriginalDummy = msgRest;
    msg->TargetDummy1 = msgShow;
    msg->TargetDummy2 = msgLeave;
    bubble->gameObject().SetActive(false);
    return msg;
}

void GiveTheMusic(Scene& s) {
    GameObject* root = s.Find("SoundSources");
    GameObject* music = root ? root->FindChild("Music") : nullptr;
    GameObject* home = music ? music->FindChild("Home") : nullptr;
    auto* source = home ? home->GetComponent<AudioSource>() : nullptr;
    if (!source) return;
    GameMusic::Pieces = kit::MusicPieces();
    GameMusic::PhraseSeconds = art::MusicPhraseSeconds;
    auto* choice = home->AddComponent<GameMusic>();
    choice->Source = source;
    choice->Volume = source->volume();
    choice->StageCuUI = kit::FindAnywhere(s, "StageCurrent");
}

void BuildPresentation(Scene& s) {
    GameObject* camObj = s.CreateObject("Camera1");
    camObj->SetLocalPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5;
    camObj->AddComponent<Resolution>();
    camObj->AddComponent<FrameSet>();
    s.CreateObject("SC")->AddComponent<SlimeSelection>();

    buildSounds(s);

    // The five views, side by side.
    GameObject* world = s.CreateObject("World");
    for (int v = 0; v < art::kViews; ++v) {
        auto* bg = kit::WorldSprite(s, world, std::string("View") + std::to_string(v), art::GetViewBackground(v), Vec3{ViewCentreX(v), 0, 20}, -100);
        // Views are 18 apart and 17.8 wide: stretched to a half-width of 9 they meet, so no seam
        // shows when the camera zooms near a view's edge and no neighbour shows at rest.
        bg->gameObject().SetLocalScale({1.013f, 1.0f, 1});
    }
    // Fixtures of the mine (what works it comes with its own panels; the creator builds its room).
    GameObject* props = s.CreateObject("Props", world);
    kit::WorldSprite(s, props, "Minecart", art::GetSprite(art::sprite::Minecart), Vec3{ViewCentreX(1) + 4.5f, -3.9f, 5}, -50);
    GameObject* markers = s.CreateObject("NavigationMarkers", world);
    navMarker(s, markers, 0, 2, true);
    navMarker(s, markers, 0, 1, false);
    navMarker(s, markers, 1, 0, true);
    navMarker(s, markers, 1, 3, false);
    navMarker(s, markers, 3, 1, true);
    navMarker(s, markers, 3, 4, false);
    navMarker(s, markers, 4, 3, true);
    navMarker(s, markers, 2, 0, false);

    // The interface.
    GameObject* canvas = kit::MakeCanvas(s, "Canvas", 10);
    GameObject* uis = kit::Node(s, canvas, "UIS");
    GameObject* viewTitle = kit::Image(s, uis, "ViewTitle", art::GetSprite(art::sprite::Tab), {0, 322}, {300, 56}, Color::White(), false)->object();
    auto* title = kit::Label(s, viewTitle, "Text", kViewNames[0], {0, 2}, {280, 48}, 28, kit::kLight, Text::Align::MiddleCenter, true);
    title->outlineColor = kit::kOutline;

    // The Back button shows while a slime is selected: one control for it, on the one selection.
    auto* cancel = kit::MakeButton(s, canvas, "ButtonCancel", "Back", {-560, 309}, {150, 56}, nullptr);
    auto* back = cancel->gameObject().AddComponent<BackToCamera>();
    back->ForComponentSlimeSelection = s.Find("SC");
    back->Camera = camObj;
    auto* deselect = canvas->AddComponent<ScriptDissa>();
    deselect->Dis = &cancel->gameObject();
    deselect->ButtonCancel = s.Find("SC");
    cancel->AddListener([deselect] { deselect->ClickDisa(); });
    cancel->AddListener([back] { back->ClickCancel(); });
    cancel->gameObject().SetActive(false);

    // Whether a slime panel (work, placement, status) is open: the slime menu makes way for it.
    s.CreateObject("UIController")->AddComponent<UIController>();

    auto* ctl = camObj->AddComponent<CameraController>();
    ctl->SelectedS = s.Find("SC");
    ctl->Cam = camObj;
    ctl->UIS = uis;

    BuildMessage(s, canvas);

    // The fade-in covers everything, and never catches a tap.
    GameObject* top = kit::MakeCanvas(s, "FadeCanvas", 100);
    auto* panel = kit::Image(s, top, "FadePanel", nullptr, {0, 0}, {1280, 720}, Color::Black(), false);
    top->AddComponent<FadOut>()->Panel = &panel->gameObject();

    // The view title names the view the camera shows: the nearest view to where it stands, which
    // is not the chosen view while it is zoomed onto a slime (one on the castle is in the battle
    // view).
    struct ViewTitle : BehaviourOf<ViewTitle> {
        Text* label = nullptr;
        Ref<GameObject> Cam;
        void Update() override {
            int v = CameraController::CameraPosition;
            if (Cam) {
                const float x = Cam->position().x;
                float best = 1e9f, vx = 0;
                for (int i = 0; i < 5; ++i)
                    if (CameraController::ViewX(i, vx) && std::abs(vx - x) < best) best = std::abs(vx - x), v = i;
            }
            if (label && v >= 0 && v < 5) label->text = kViewNames[v];
        }
    };
    auto* titleFollow = viewTitle->AddComponent<ViewTitle>();
    titleFollow->label = title;
    titleFollow->Cam = camObj;
}

/*
 * Sets up the mining job in the world and on the canvas: a face to dig at, a cart to deliver to,
 * the template for the pay texts, and a panel that sends the selected slime to work. The builder
 * creates and links objects, and the panel's button passes a tap on to ButtonClickWorkPlace. While
 * the panel is active, WorkPanelStatus reads the selection, the slime's state and its SlimeWork
 * each frame and turns them into a line of text. The panel starts switched off and is handed to
 * the interface controllers at the end.
 */
#include "scenes/WorkBuilder.h"

#include <cmath>
#include <string>

#include "battle/DropsAndCoins.h"
#include "platform/core/Graphics.h"
#include "platform/util/Format.h"
#include "presentation/SoundController.h"
#include "scenes/PresentationBuilder.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"

using namespace gg;

namespace {

// The work panel's line about the selected slime: what it is doing right now.
class WorkPanelStatus : public BehaviourOf<WorkPanelStatus> {
public:
    // The object that carries SlimeSelection. It may be empty: the status line is then blank.
    Ref<GameObject> SC;
    // Follows the links from selection to slime to its state and work, each step giving null when
    // the one before did. Nothing is cached, so a change of selection shows in the next frame.
    void Update() override {
        auto* t = GetComponent<Text>();
        auto* sel = SC ? SC->GetComponent<SlimeSelection>() : nullptr;
        GameObject* slime = sel ? sel->SelectedSlime.get() : nullptr;
        auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
        auto* work = slime ? slime->GetComponent<SlimeWork>() : nullptr;
        if (!t) return;
        if (!st || !st->slimeState || !work) {
            t->text = "";
            return;
        }
        const Slime& S = *st->slimeState;
        std::string line;
        // The order of the tests decides the line. A place other than -1 means the slime stands on
        // the castle, whatever its work fields hold. After that, WorkIndex 0 is resting, a
        // finished bag is on its way to the cart, and a time of exactly 0 means digging has not
        // begun. With WorkTimeNow 3.7 and WorkTimeNeed 10 the last case reads "Mining: 3 / 10 s".
        if (S.SlimePlaceIndex != -1) line = "Guarding the castle. Sending it to work takes it down.";
        else if (work->WorkIndex == 0) line = S.WorkDone ? "Resting with a full bag." : "Resting.";
        else if (S.WorkDone) line = "Carrying a full bag to the cart.";
        else if (S.WorkTimeNow == 0) line = "On the way to the mine.";
        else line = "Mining: " + FormatDecimal(int(std::floor(S.WorkTimeNow))) + " / " + FormatDecimal(int(S.WorkTimeNeed)) + " s";
        // The pay range is SlimeWork::Income for this slime's luck at 1 and at 99, so the panel
        // follows the pay formula without a copy of it.
        t->text = line + "\nLuck " + FormatDecimal(int(S.LUK)) + ": " + FormatDecimal(SlimeWork::Income(S.LUK, 1)) + " to " +
                  FormatDecimal(SlimeWork::Income(S.LUK, 99)) + " G a bag";
    }
};

}  // namespace

void BuildWork(Scene& s) {
    GameObject* world = s.Find("World");
    GameObject* sc = s.Find("SC");
    GameObject* canvas = s.Find("Canvas");
    // The face and the cart are both placed from this centre, 5.5 to the left and 4.5 to the
    // right, so the walk between them is ten units wide.
    const float mine = ViewCentreX(1);

    // The mine face, where slimes dig, and the cart, where they empty their bags.
    GameObject* w1 = s.CreateObject("W1", world);
    w1->SetPosition({mine - 5.5f, -3.5f, 5});
    kit::WorldSprite(s, w1, "OreVein", art::GetSprite(art::sprite::OreVein), {0, 0, 0}, -48);
    GameObject* pn = s.CreateObject("PN", world);
    pn->SetPosition({mine + 4.5f, -3.5f, 5});
    // Child 0 takes the pay texts: a canvas of its own, so they draw as text over the mine.
    GameObject* texts = kit::MakeCanvas(s, "PayTexts", 8);
    texts->SetParent(pn);
    // The index is set explicitly so that the canvas stays child 0 even if the cart is given other
    // children before this point.
    texts->SetSiblingIndex(0);

    // The pay text: rises and fades for a second.
    GameObject* store = s.CreateObject("MoneyNotificationStore");
    auto* fonts = store->AddComponent<MoneyFontScrp>();
    GameObject* font2 = s.CreateTemplate("PayText");
    auto* label = font2->AddComponent<Text>();
    label->text = "+0G";
    label->size = {240, 50};
    label->fontSize = 34;
    label->bold = true;
    label->color = {1, 0.86f, 0.3f, 1};
    label->outlineColor = kit::kOutline;
    // A pay text must not swallow taps meant for what lies under it.
    label->raycastTarget = false;
    font2->AddComponent<MoneyNotification2>();
    fonts->Font2 = font2;
    // Font1 reuses the first child of "MoneyFont", so that object has to be built earlier; without
    // it Font1 stays unset.
    if (GameObject* coins = s.Find("MoneyFont"); coins && coins->childCount() > 0) fonts->Font1 = coins->child(0);

    // The work panel.
    GameObject* shown = kit::Marker(s, canvas, "WorkUIShown", {390, 30});
    GameObject* hidden = kit::Marker(s, canvas, "WorkUIHidden", {1050, 30});
    // Starts on the hidden marker: 440 wide at x 1050, its left edge is at 830. At the shown
    // marker it spans 170 to 610.
    auto* panelImg = kit::Image(s, canvas, "WorkUI", art::GetSprite(art::sprite::Panel), {1050, 30}, {440, 330});
    GameObject* panel = &panelImg->gameObject();
    auto* move = panel->AddComponent<MoveWorkUI>();
    move->OriginalDummy = hidden;
    move->TargetDummy = shown;
    move->SS = sc;
    kit::Label(s, panel, "Title", "Work", {0, 132}, {380, 44}, 30, kit::kInk, Text::Align::MiddleCenter, true);
    kit::Label(s, panel, "About", "Slimes off the castle dig in the mine for ten seconds, then carry the bag to the cart. Luck pays.",
               {0, 70}, {350, 80}, 18, kit::kInk, Text::Align::MiddleCenter)
        ->wrap = true;  // within the panel's light inner face
    auto* status = kit::Label(s, panel, "Status", "", {0, 0}, {350, 60}, 19, kit::kInk, Text::Align::MiddleCenter, true);
    status->wrap = true;
    // Sits on the label's own object because it looks for its Text there.
    status->gameObject().AddComponent<WorkPanelStatus>()->SC = sc;

    // Work places: a button's place among its siblings is the place's number less one.
    GameObject* places = kit::Node(s, panel, "WorkPlaces", {0, -80});
    GameObject* slimeCas = canvas->FindChild("SlimeCascleUI");
    GameObject* sound = s.Find("SoundSources");
    // Made without a handler, since the handler needs the ButtonClickWorkPlace that can only be
    // added once the button exists. As child 0 it stands for work place 1.
    Button* mineButton = kit::MakeButton(s, places, "WorkPlaceMine", "Dig in the Mine", {0, 0}, {300, 70}, nullptr, 24);
    auto* place = mineButton->gameObject().AddComponent<ButtonClickWorkPlace>();
    place->SS = sc;
    place->SlimeCas = slimeCas;
    mineButton->AddListener([place, sound] {
        // The sound is optional; without a SoundController the tap still goes on to the work
        // place.
        if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) snd->CallConfirmSound();
        place->OnClickWorkPlace();
    });
    kit::IconButton(s, panel, "ButtonCloseWork", art::GetSprite(art::sprite::CloseButton), {190, 135}, {48, 48}, [move] { move->SetSwitValue(); });
    panel->SetActive(false);

    // Each controller found there gets the panel, not just the first one.
    for (auto* ctl : s.Find("SlimeInterfaces")->GetComponentsInChildren<SlimeInterfacesController>(true)) ctl->WorkUIOB = panel;
}

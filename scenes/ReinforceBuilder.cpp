/*
 * Builds two pop-up panels from one template function, one for equipment and one for cores, and
 * wires them to objects found in the scene by name. A click on a details panel's reinforce button
 * runs that button's own behaviour and activates the matching panel. The confirm button passes its
 * ButtonConfirmCoreUpgrade to the upgrade call chosen for that panel, and cancel clears the panel
 * type's static switch. The builders of those named objects must run first, because several links
 * are skipped silently when a lookup finds nothing.
 */
#include "scenes/ReinforceBuilder.h"

#include <functional>
#include <string>

#include "items/DetailSwitches.h"
#include "items/SelectedItem.h"
#include "platform/core/Graphics.h"
#include "aids/ReinforcePreview.h"
#include "presentation/SoundController.h"
#include "scenes/InventoryBuilder.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"
#include "slimes/Reinforcement.h"
#include "slimes/SlimeRoster.h"

using namespace gg;

namespace {

constexpr int kReinforceCanvasOrder = kDetailCanvasOrder + 1;  // over every details panel
constexpr Vec2 kShown{0, 5};
// The panel is 440 high, so at rest its top edge lies at -820 + 220 = -600, lower than the slime
// menu buttons' hidden spot at -470.
constexpr Vec2 kHidden{0, -820};

// A reinforcement panel, by child index as SelectedItem fills it:
//   0 title  1 cancel  2 -> 0 picture  3 name (+level)  4 "+level"  5 "+next"  6 chance
//   7 arrow  8 price  9 coin  10 the warning  11 the confirm control  12 what the next level changes
template <class Panel>
GameObject* ReinforcePanel(Scene& s, GameObject* canvas, const char* name, const char* what, bool core, std::function<void()> cancel,
                           std::function<void(ButtonConfirmCoreUpgrade*)> confirm) {
    GameObject* panel = kit::Image(s, canvas, name, art::GetSprite(art::sprite::Panel), kHidden, {460, 440})->object();
    auto* slide = panel->AddComponent<Panel>();
    // Both markers hang on the canvas, not on the panel: as its children they would move with it
    // and shift the child indexes listed above.
    slide->TargetDummy = kit::Marker(s, canvas, std::string(name) + "Shown", kShown);
    slide->OriginalDummy = kit::Marker(s, canvas, std::string(name) + "Hidden", kHidden);
    slide->SS = s.Find("SC");
    // From here the order of creation is the child index, so a new element belongs after the last
    // one; anything inserted earlier renumbers what follows.
    kit::Label(s, panel, "Title", std::string("Reinforce ") + what, {0, 185}, {340, 40}, 27, kit::kInk, Text::Align::MiddleCenter, true);
    kit::IconButton(s, panel, "ButtonCancel", art::GetSprite(art::sprite::CloseButton), {196, 185}, {46, 46}, std::move(cancel));
    GameObject* frame = kit::Image(s, panel, "IconFrame", art::GetSlotFrame(2), {-135, 95}, {104, 104}, Color::White(), false)->object();
    kit::Image(s, frame, "Icon", nullptr, {0, 0}, {84, 84}, Color::White(), false)->preserveAspect = true;
    kit::Label(s, panel, "Name", "", {70, 122}, {290, 36}, 22, kit::kInk, Text::Align::MiddleCenter, true);  // room for a long name at level 10 and up
    kit::Label(s, panel, "Level", "", {10, 72}, {80, 36}, 28, kit::kInk, Text::Align::MiddleCenter, true);
    kit::Label(s, panel, "NextLevel", "", {120, 72}, {80, 36}, 28, Color{0.15f, 0.55f, 0.2f, 1}, Text::Align::MiddleCenter, true);
    // This must add exactly one child to the panel, or the arrow would no longer be child 7.
    kit::Field(s, panel, "Chance", "Success chance", {-185, 8}, 190, 120, 22);
    kit::Image(s, panel, "Arrow", art::GetSprite(art::sprite::ArrowRight), {65, 72}, {34, 28}, Color::White(), false)->preserveAspect = true;
    kit::Label(s, panel, "Price", "", {82, -40}, {180, 36}, 24, kit::kInk, Text::Align::MiddleLeft, true);
    kit::Image(s, panel, "Coin", art::GetSprite(art::sprite::MoneyIcon), {-30, -40}, {32, 32}, Color::White(), false)->preserveAspect = true;
    kit::Label(s, panel, "Warning", "If it fails, the item is destroyed.\nThe money is spent either way.", {0, -95}, {420, 56}, 18,
               Color{0.7f, 0.2f, 0.15f, 1}, Text::Align::MiddleCenter);
    // Made without a handler, because the listener needs the component that is added to this same
    // button below.
    Button* go = kit::MakeButton(s, panel, "ButtonConfirm", "Reinforce", {0, -170}, {230, 64}, nullptr, 26);
    auto* c = go->gameObject().AddComponent<ButtonConfirmCoreUpgrade>();
    c->selectedItem = s.Find("SelectedItem");
    c->SS = s.Find("SC");
    c->SoundDB = s.Find("SoundSources");
    if (GameObject* main = s.Find("Canvas")) c->Message = main->FindChild("Message");
    // Captures confirm by copy, since the parameter is gone once the panel is built and clicks
    // come later.
    go->AddListener([confirm, c] { confirm(c); });
    auto* preview = panel->AddComponent<ReinforcePreview>();
    preview->ForCore = core;
    preview->SelectedItem = s.Find("SelectedItem");
    // Created after the confirm button so that it becomes child 12.
    preview->Line = kit::Label(s, panel, "Gain", "", {0, 40}, {430, 28}, 18, Color{0.15f, 0.55f, 0.2f, 1}, Text::Align::MiddleCenter, true);
    preview->Confirm = go;
    panel->SetActive(false);
    return panel;
}

// The reinforce control of a details panel's action group (its child 2).
Button* ReinforceControl(GameObject* details, int actionGroup) {
    // The group is found by position and the button by name, so the index must match the details
    // panel's layout. A null at any step gives null, and the caller then leaves that panel without
    // an opener.
    GameObject* group = details ? details->child(actionGroup) : nullptr;
    GameObject* b = group ? group->FindChild("ButtonReinforce") : nullptr;
    return b ? b->GetComponent<Button>() : nullptr;
}

}  // namespace

void BuildReinforcement(Scene& s) {
    GameObject* canvas = kit::MakeCanvas(s, "ReinforceCanvas", kReinforceCanvasOrder);
    Scene* scene = &s;
    // The sound controller is looked up at each click, so a scene without one just stays silent.
    // The captured scene must outlive the buttons.
    auto click = [scene] {
        if (auto* snd = SoundController::Find(*scene)) snd->CallCancelSound();
    };
    // The panel type and the switch cleared by cancel must belong together; cancel does not
    // deactivate the panel itself.
    GameObject* eq = ReinforcePanel<ReinforceUI>(
        s, canvas, "ReinforceUI", "Equipment", false, [click] { click(); ReinforceUI::SwitchReinUI = false; },
        [](ButtonConfirmCoreUpgrade* c) { c->ClickUpgradeEquip(); });
    GameObject* core = ReinforcePanel<ReinforceCoreUI>(
        s, canvas, "ReinforceCoreUI", "Core", true, [click] { click(); ReinforceCoreUI::SwitchReinCoreUI = false; },
        [](ButtonConfirmCoreUpgrade* c) { c->ClickUpgradeButton(); });

    if (auto* sel = SelectedItem::Find(s)) {
        sel->ReinforceUIA = eq;
        sel->ReinforceUICore = core;
    }
    if (GameObject* details = s.Find("DetailCanvas")) {
        if (Button* b = ReinforceControl(details->FindChild("EquipmentUI"), DetailPanel::EquipmentAction)) {
            auto* open = b->gameObject().AddComponent<ReinButton>();
            b->AddListener([click, open, eq] {
                click();
                open->onclickReinButton();
                // The panel is built inactive, so the listener activates it besides calling the
                // button's own handler.
                eq->SetActive(true);
            });
        }
        if (Button* b = ReinforceControl(details->FindChild("CoreUI"), DetailPanel::CoreAction)) {
            auto* open = b->gameObject().AddComponent<ClickButtonUpgradeCore>();
            b->AddListener([click, open, core] {
                click();
                open->onClickUpgrade();
                core->SetActive(true);
            });
        }
    }
    // BuildRoster creates this object; if it has not run yet, both links stay unset with no error.
    if (GameObject* ctlObj = s.Find("SlimeInterfaces"))
        if (auto* ctl = ctlObj->GetComponent<SlimeInterfacesController>()) {
            ctl->reinEq = eq;
            ctl->reinUICore = core;
        }
}

/*
 * Assembles the status panel as a tree of objects in which position matters: the numbers in the
 * comments are child indices, and they follow the order of creation. A new child therefore goes
 * after the numbered ones of its parent, or the later indices shift. The panel's behaviours sit on
 * the same tree: MoveStatusUI gets the two markers to slide between, SlimeStatus gets the content
 * node, and each button calls a behaviour on its own object or a static of the panel. The finished
 * panel is switched off and handed to the SlimeInterfacesController.
 */
#include "scenes/StatusBuilder.h"

#include <string>

#include "items/Equipping.h"
#include "platform/core/Graphics.h"
#include "presentation/SendingMessage.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"
#include "slimes/PanelSwitches.h"
#include "slimes/Reinforcement.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeStatus.h"

using namespace gg;

namespace {

// Panel centres on the canvas. The panel is 540 wide, so at x 330 it spans 60 to 600, and at x
// 1000 its left edge is at 730, past the right edge (640) of a canvas 1280 wide.
constexpr Vec2 kShown{330, 25};
constexpr Vec2 kHidden{1000, 25};

// The order is shared with the table of click handlers in BuildSlimeStatus: entry i there opens
// the item shown in slot i here.
const char* const kSlotNames[4] = {"Weapon", "Accessory", "Aura", "Core"};
const char* const kElementNames[4] = {"Fire", "Ice", "Light", "Dark"};
// Paired by index with kElementNames, so both tables must be reordered together.
const Color kElementColours[4] = {{0.85f, 0.25f, 0.15f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.8f, 0.62f, 0.05f, 1}, {0.45f, 0.25f, 0.65f, 1}};
const char* const kAttributeNames[4] = {"STR", "INT", "DEX", "LUK"};

// Hands the same label back, so it can wrap a creation call and the result can still be stored or
// chained.
Text* Outlined(Text* t) {
    t->outlineColor = kit::kOutline;
    return t;
}

// A worn item: 0 picture, 1 rank (bottom left), 2 "+level" (top right), 3 its caption below.
GameObject* ItemSlot(Scene& s, GameObject* content, const char* name, Vec2 at) {
    auto* frame = kit::Image(s, content, name, art::GetSlotFrame(3), at, {86, 86});
    frame->preserveAspect = true;
    // The button gets no listener here; the caller fetches it from the returned slot and adds the
    // one that suits the slot.
    frame->gameObject().AddComponent<Button>();
    GameObject* slot = frame->object();
    // Starts without a picture. The final false keeps the icon from taking taps, so they reach the
    // button on the frame behind it.
    kit::Image(s, slot, "Icon", nullptr, {0, 0}, {66, 66}, Color::White(), false)->preserveAspect = true;
    Text* rank = Outlined(kit::Label(s, slot, "Rank", "", {-27, -26}, {30, 28}, 22, kit::kLight, Text::Align::MiddleCenter, true));
    rank->gameObject().AddComponent<ColorChangerRank>();
    Outlined(kit::Label(s, slot, "Level", "", {20, 28}, {50, 24}, 18, kit::kLight, Text::Align::MiddleRight, true));
    kit::Label(s, slot, "Caption", name, {0, -54}, {100, 22}, 16, Color{0.42f, 0.32f, 0.36f, 1}, Text::Align::MiddleCenter);
    return slot;
}

}  // namespace

void BuildSlimeStatus(Scene& s) {
    GameObject* canvas = s.Find("Canvas");
    GameObject* sc = s.Find("SC");
    // Nothing is built without the canvas or the roster object, so a scene lacking them has no
    // half-linked panel.
    if (!canvas || !sc) return;
    GameObject* message = canvas->FindChild("Message");

    GameObject* shown = kit::Marker(s, canvas, "SlimeStatusShown", kShown);
    GameObject* hidden = kit::Marker(s, canvas, "SlimeStatusHidden", kHidden);
    // Created at the hidden position, so the first opening starts from off screen like the later
    // ones.
    GameObject* root = kit::Image(s, canvas, "SlimeStatusUI", art::GetSprite(art::sprite::Panel), kHidden, {540, 510})->object();
    auto* move = root->AddComponent<MoveStatusUI>();
    move->OriginalDummy = hidden;
    move->TargetDummy = shown;
    move->SS = sc;

    // 0 -> 0 -> 0: the value fields.
    GameObject* content = kit::Node(s, kit::Node(s, kit::Node(s, root, "Scroll"), "Viewport"), "Content");
    kit::Image(s, content, "PortraitFrame", art::GetSlotFrame(2), {-180, 150}, {128, 128}, Color::White(), false);  // 0
    // The caption takes the rank's colour too, white for D: the edge keeps it readable on cream.
    Outlined(kit::Label(s, content, "RankCaption", "Rank", {-5, 192}, {90, 36}, 24, kit::kInk, Text::Align::MiddleLeft, true));  // 1
    kit::Image(s, content, "Portrait", nullptr, {-180, 154}, {108, 108}, Color::White(), false)->preserveAspect = true;  // 2
    Outlined(kit::Label(s, content, "Rank", "", {82, 192}, {60, 44}, 36, kit::kInk, Text::Align::MiddleCenter, true));  // 3
    kit::Field(s, content, "Level", "Level", {-50, 155}, 70, 120, 24);  // 4
    const char* combat[5] = {"Physical ATK", "Magical ATK", "Speed", "Critical", "Mining"};
    // Rows are 27 apart, at y 45, 18, -9, -36 and -63, which fits them between the two divider
    // lines at 68 and -78.
    for (int i = 0; i < 5; ++i) kit::Field(s, content, combat[i], combat[i], {-255, 45.0f - 27.0f * float(i)}, 125, 95);  // 5..9
    for (int i = 0; i < 4; ++i)  // 10..13
        kit::Field(s, content, kElementNames[i], kElementNames[i], {-255.0f + 130.0f * float(i), -97}, 50, 70, 19, kElementColours[i]);
    // 14..17: a tap opens the worn item in its details panel.
    using Open = void (ButtonWeaponSClick::*)();
    // Pointers to member functions let one loop wire four different handlers.
    const Open opens[4] = {&ButtonWeaponSClick::onClickThisWeapon, &ButtonWeaponSClick::onClickThisAcc, &ButtonWeaponSClick::onClickThisAura,
                           &ButtonWeaponSClick::onClickUsedCore};
    for (int i = 0; i < 4; ++i) {
        // Slot centres are 130 apart and symmetric about the middle: x -195, -65, 65 and 195.
        GameObject* slot = ItemSlot(s, content, kSlotNames[i], {-195.0f + 130.0f * float(i), -158});
        auto* item = slot->AddComponent<ButtonWeaponSClick>();
        // The handler is copied into the lambda because the table and the loop counter are gone by
        // the time of a tap. The item pointer can be kept, as that behaviour sits on the same
        // object as the button.
        slot->GetComponent<Button>()->AddListener([item, open = opens[i]] { (item->*open)(); });
    }
    // The four attribute fields hang under this one node, so together they use a single index of
    // the content. Their rows start at y 45 with the same spacing as the combat values and line up
    // with them.
    GameObject* attributes = kit::Node(s, content, "Attributes");  // 18
    for (int i = 0; i < 4; ++i) kit::Field(s, attributes, kAttributeNames[i], kAttributeNames[i], {40, 45.0f - 27.0f * float(i)}, 60, 130);
    // The dividers come after the numbered children, taking 19 and 20, so they shift none of the
    // indices above.
    kit::Image(s, content, "Divider", nullptr, {0, -78}, {480, 2}, Color{0.55f, 0.45f, 0.50f, 0.5f}, false);
    kit::Image(s, content, "DividerTop", nullptr, {0, 68}, {480, 2}, Color{0.55f, 0.45f, 0.50f, 0.5f}, false);

    // 1: close, with the inventory and the item panels.
    kit::IconButton(s, root, "ButtonClose", art::GetSprite(art::sprite::CloseButton), {236, 226}, {48, 48},
                    [] { MoveStatusUI::SetSwitValueTofalseWithInv(); });

    // 2: the level-up area, which is the level-up button.
    auto* upFrame = kit::Image(s, root, "ButtonLevelUp", art::GetSprite(art::sprite::Button), {95, 102}, {240, 56});
    auto* up = upFrame->gameObject().AddComponent<Button>();
    up->pressedSprite = art::GetSprite(art::sprite::ButtonPressed);
    up->disabledSprite = art::GetSprite(art::sprite::ButtonDisabled);
    // White leaves the disabled picture in its own colours, since that sprite already carries the
    // greyed look by itself.
    up->disabledColor = Color::White();
    GameObject* area = upFrame->object();
    Outlined(kit::Label(s, area, "Price", "", {14, -11}, {180, 28}, 21, kit::kLight, Text::Align::MiddleCenter, true));
    kit::Image(s, area, "Coin", art::GetSprite(art::sprite::MoneyIcon), {-58, -11}, {26, 26}, Color::White(), false)->preserveAspect = true;
    Outlined(kit::Label(s, area, "Caption", "Level Up", {0, 12}, {220, 24}, 19, kit::kLight, Text::Align::MiddleCenter, true));
    auto* confirm = area->AddComponent<ButtonConfirmCoreUpgrade>();
    confirm->SS = sc;
    confirm->Message = message;
    confirm->SoundDB = s.Find("SoundSources");
    confirm->selectedItem = s.Find("SelectedItem");
    // The behaviour and the button share one object, so the captured pointer lasts as long as the
    // button that uses it.
    up->AddListener([confirm] { confirm->ClickLevelUpSlime(); });

    kit::Label(s, root, "Title", "Slime Status", {0, 226}, {320, 40}, 28, kit::kInk, Text::Align::MiddleCenter, true);  // 3

    auto* status = root->AddComponent<SlimeStatus>();
    status->SS = sc;
    status->content = content;
    status->ColorCon = s.Find("ColorCon");
    root->SetActive(false);

    // The link is optional: without the controller the panel still exists, but this builder gives
    // nobody a reference to open it by.
    if (GameObject* ctlObj = s.Find("SlimeInterfaces"))
        if (auto* ctl = ctlObj->GetComponent<SlimeInterfacesController>()) ctl->SlimeStatusUIOB = root;
}

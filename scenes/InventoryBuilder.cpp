#include "scenes/InventoryBuilder.h"

#include <string>
#include <type_traits>

#include "aids/KeyControls.h"
#include "creation/ScripCreate.h"
#include "items/DetailSwitches.h"
#include "items/Equipping.h"
#include "items/Grids.h"
#include "items/DragAndDrop.h"
#include "items/Inventories.h"
#include "items/SelectedItem.h"
#include "items/Selling.h"
#include "presentation/InventoryPanel.h"
#include "slimes/SlimeSelection.h"
#include "scenes/ItemsBuilder.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"

using namespace gg;

namespace {

constexpr Color kCaption{0.42f, 0.34f, 0.40f, 1};
constexpr Color kNote{0.40f, 0.34f, 0.44f, 0.9f};
// Colours and names share one index: entry i of one belongs to entry i of the other, and
// FourFields creates the values in that order. Reordering one array alone would mismatch them.
constexpr Color kElementColours[4] = {{0.86f, 0.30f, 0.18f, 1}, {0.22f, 0.55f, 0.90f, 1}, {0.85f, 0.65f, 0.10f, 1}, {0.50f, 0.28f, 0.70f, 1}};
const char* const kElementNames[4] = {"Fire", "Ice", "Light", "Dark"};
const char* const kStatNames[4] = {"STR", "INT", "DEX", "LUK"};

// Open and closed positions of the details panels: on the right, clear of the inventory panel.
constexpr Vec2 kDetailOpen{385, 20};
// Both positions share y = 20, so a panel slides sideways only, over 615 units. Open, a 470-wide
// panel starts at x = 150, while the inventory panel, 560 wide at -330, ends at -50.
constexpr Vec2 kDetailClosed{1000, 20};

Text* outlined(Text* t) {
    t->outlineColor = kit::kOutline;
    return t;
}

// An item picture in a frame: 0 picture, 1 rank (bottom left), 2 level (top right).
GameObject* IconFrame(Scene& s, GameObject* parent, Vec2 at, float size, bool withLevel) {
    auto* frame = kit::Image(s, parent, "IconFrame", art::GetSlotFrame(3), at, {size, size}, Color::White(), false);
    auto* icon = kit::Image(s, &frame->gameObject(), "Icon", nullptr, {0, 0}, {size - 18, size - 18}, Color::White(), false);
    icon->preserveAspect = true;
    outlined(kit::Label(s, &frame->gameObject(), "Rank", "", {-size / 2 + 18, -size / 2 + 16}, {32, 30}, 24, kit::kLight,
                        Text::Align::MiddleCenter, true));
    // Added last, so leaving it out does not move the picture or the rank from positions 0 and 1.
    if (withLevel)
        outlined(kit::Label(s, &frame->gameObject(), "Level", "", {size / 2 - 24, size / 2 - 14}, {48, 26}, 18, kit::kLight,
                            Text::Align::MiddleRight, true));
    return &frame->gameObject();
}

GameObject* DescriptionBox(Scene& s, GameObject* parent, Vec2 at, Vec2 size) {
    auto* box = kit::Image(s, parent, "Description", art::GetSprite(art::sprite::Panel), at, size, Color{0.92f, 0.88f, 0.84f, 1}, false);
    kit::Label(s, &box->gameObject(), "Text", "", {0, 0}, {size.x - 24, size.y - 10}, 17, kit::kInk, Text::Align::MiddleCenter);
    return &box->gameObject();
}

Text* Section(Scene& s, GameObject* parent, const char* title, Vec2 at) {
    return kit::Label(s, parent, std::string("Section") + title, title, at, {430, 26}, 17, kCaption, Text::Align::MiddleLeft, true);
}

// The panel frame with its close control (child 1 of the panel).
template <class Close, class Op>
GameObject* DetailFrame(Scene& s, GameObject* canvas, const char* name, Vec2 size, Op close) {
    auto* frame = kit::Image(s, canvas, name, art::GetSprite(art::sprite::Panel), kDetailClosed, size);
    GameObject* panel = &frame->gameObject();
    // Body must be the panel's first child and View the first child of Body: Content walks down
    // child(0) twice to reach it. The close button follows, so whatever a caller adds to the panel
    // starts at position 2.
    GameObject* body = kit::Node(s, panel, "Body");
    kit::Node(s, body, "View");
    // Measured from the panel's centre, 30 in from the top right corner: for 470 by 540 that is
    // (205, 240). The handler is attached afterwards because it needs the Close component, which
    // sits on the button itself; close is a member function pointer, since the three Close classes
    // name their method differently.
    Button* b = kit::IconButton(s, panel, "ButtonClose", art::GetSprite(art::sprite::CloseButton), {size.x / 2 - 30, size.y / 2 - 30}, {44, 44}, nullptr);
    auto* c = b->gameObject().AddComponent<Close>();
    b->AddListener([c, close] { (c->*close)(); });
    return panel;
}

GameObject* Content(Scene& s, GameObject* panel, const char* name) { return kit::Node(s, panel->child(0)->child(0), name); }

template <class Panel>
Panel* Slides(GameObject* panel, Scene& s, const char* name) {
    auto* p = panel->AddComponent<Panel>();
    // The markers are made under the panel's parent, so they stay put while the panel moves
    // between them, and they do not shift the numbering of the panel's own children.
    p->TargetDummy = kit::Marker(s, panel->parent(), std::string(name) + "Open", kDetailOpen);
    p->OriginalDummy = kit::Marker(s, panel->parent(), std::string(name) + "Closed", kDetailClosed);
    return p;
}

Text* DisplayCopyNote(Scene& s, GameObject* panel, float y) {
    // Callers place this note where the buttons are, for example at y = -225 against the core
    // panel's action group at -222, so only one of the two can be read at a time.
    return kit::Label(s, panel, "DisplayCopy", "Shown for information: not in your inventory", {0, y}, {420, 40}, 18, kNote,
                      Text::Align::MiddleCenter);
}

// The action group: 0 upgrade price (under the reinforce control), 1 sell, 2 reinforce.
GameObject* ActionGroup(Scene& s, GameObject* panel, float y, std::function<void()> sell) {
    GameObject* group = kit::Node(s, panel, "Actions", {0, y});
    // Positions are relative to the group: with y = -222 the price lands at -185, above the
    // buttons. Sell spans x from -90 to 30, which leaves the space left of -90 for the equipment
    // panel's Equip and Unequip, and Reinforce spans 40 to 210.
    Text* cost = kit::Field(s, group, "UpgradePrice", "Cost", {50, 37}, 50, 120, 17);
    cost->color = kit::kInk;
    kit::MakeButton(s, group, "ButtonSell", "Sell", {-30, 0}, {120, 54}, std::move(sell), 22);
    kit::MakeButton(s, group, "ButtonReinforce", "Reinforce", {125, 0}, {170, 54}, nullptr, 22);
    return group;
}

// Four values in two columns (elements, attributes), first row at `top`.
GameObject* FourFields(Scene& s, GameObject* parent, const char* name, const char* const captions[4], float top, const Color* colours = nullptr) {
    GameObject* group = kit::Node(s, parent, name);
    for (int i = 0; i < 4; ++i) {
        // Fills row by row: i % 2 picks the column and i / 2 the row. With top = -62, entry 1 goes
        // to (10, -62), entry 2 to (-225, -90) and entry 3 to (10, -90).
        const Vec2 at{-225.0f + 235.0f * float(i % 2), top - 28.0f * float(i / 2)};
        if (colours) kit::Field(s, group, captions[i], captions[i], at, 58, 160, 19, colours[i]);
        else kit::Field(s, group, captions[i], captions[i], at, 58, 160, 19);
    }
    return group;
}

// The item's information: 0 its name (+level) at the top, in the rank's colour.
GameObject* Info(Scene& s, GameObject* content) {
    GameObject* info = kit::Node(s, content, "Info");
    outlined(kit::Label(s, info, "Name", "", {0, 228}, {380, 40}, 28, kit::kLight, Text::Align::MiddleCenter, true));
    return info;
}

void Divider(Scene& s, GameObject* panel) { kit::Image(s, panel, "Divider", nullptr, {0, 200}, {420, 2}, Color{0.55f, 0.45f, 0.50f, 0.5f}, false); }

// ---- core panel

GameObject* CorePanel(Scene& s, GameObject* canvas, SelectedItem* sel, GameObject* confirm) {
    GameObject* panel = DetailFrame<ButtonCloseCoreUI>(s, canvas, "CoreUI", {470, 540}, &ButtonCloseCoreUI::onClickThis);
    GameObject* content = Content(s, panel, "CoreContent");
    sel->CoreContent = content;

    FourFields(s, content, "Elements", kElementNames, 30, kElementColours);
    GameObject* info = Info(s, content);
    kit::Field(s, info, "Power", "Power", {-70, 145}, 110, 180);
    IconFrame(s, info, {-150, 145}, 120, true);
    outlined(kit::Field(s, info, "Rank", "Rank", {-70, 180}, 110, 180));
    kit::Field(s, info, "Price", "Sells for", {-70, 110}, 110, 180);
    DescriptionBox(s, info, {0, -140}, {430, 50});
    // Created after Info, so the content's order is Elements, Info, Stats; the equipment panel has
    // the same first two and no third.
    FourFields(s, content, "Stats", kStatNames, -62);

    // 2, 3: section titles and a divider (looks only)
    GameObject* titles = kit::Node(s, panel, "Sections");
    Section(s, titles, "Elements", {0, 58});
    Section(s, titles, "Attributes", {0, -36});
    Divider(s, panel);
    auto* ui = Slides<CoreUI>(panel, s, "CoreUI");
    ui->SelectedIT = &sel->gameObject();
    ui->ConfirmationSell = confirm;
    // The action group and the note take positions 4 and 5, after Sections and Divider. The lambda
    // keeps a plain pointer to ui, a component of the same panel that holds the button.
    ActionGroup(s, panel, -222, [ui] { ui->SellButton(); });
    DisplayCopyNote(s, panel, -225);
    panel->SetActive(false);
    return panel;
}

// ---- material panel

GameObject* MaterialPanel(Scene& s, GameObject* canvas, SelectedItem* sel, GameObject* sellUI) {
    GameObject* panel = DetailFrame<ButtonCloseMaterialUI>(s, canvas, "MaterialUI", {470, 420}, &ButtonCloseMaterialUI::OnClickCloseButton);
    GameObject* content = Content(s, panel, "MaterialContent");
    sel->MaterialContent = content;
    GameObject* group = kit::Node(s, content, "Material");
    IconFrame(s, group, {-150, 70}, 120, false);
    outlined(kit::Label(s, group, "Name", "", {0, 168}, {380, 40}, 28, kit::kLight, Text::Align::MiddleCenter, true));
    Text* rankCaption = kit::Label(s, group, "RankCaption", "Rank", {-30, 100}, {110, 30}, 18, kCaption, Text::Align::MiddleRight);
    // A child of the caption, so its position counts from there: (-30, 100) plus (150, 0) gives
    // (120, 100) in the group. The caption's box ends at x = 25 and this one begins at 30.
    outlined(kit::Label(s, &rankCaption->gameObject(), "Rank", "", {150, 0}, {180, 30}, 20, kit::kInk, Text::Align::MiddleLeft, true));
    DescriptionBox(s, group, {0, -50}, {430, 80});
    kit::Field(s, group, "Price", "Sells for", {-70, 60}, 110, 180);

    auto* ui = Slides<MaterialUI>(panel, s, "MaterialUI");
    ui->SI = &sel->gameObject();
    // Materials come in stacks, so this panel is given the window that asks for an amount instead
    // of the plain confirmation.
    ui->SellUI = sellUI;
    kit::MakeButton(s, panel, "ButtonSell", "Sell", {0, -155}, {160, 56}, [ui] { ui->TurnOnSellUI(); }, 22);
    kit::Label(s, panel, "Uses", "Used for new slimes, crafting and the castle", {0, -112}, {420, 28}, 16, kNote, Text::Align::MiddleCenter);
    DisplayCopyNote(s, panel, -150);
    panel->SetActive(false);
    return panel;
}

// ---- equipment panel

GameObject* EquipmentPanel(Scene& s, GameObject* canvas, SelectedItem* sel, GameObject* confirm) {
    GameObject* panel = DetailFrame<ButtonCloseEqUI>(s, canvas, "EquipmentUI", {470, 540}, &ButtonCloseEqUI::ButtonCloseEQ);
    GameObject* content = Content(s, panel, "EQContent");
    sel->EQContent = content;
    FourFields(s, content, "Elements", kElementNames, -5, kElementColours);
    GameObject* info = Info(s, content);
    kit::Field(s, info, "Kind", "Kind", {-70, 185}, 110, 180);
    kit::Field(s, info, "Physical", "Physical", {-70, 155}, 110, 180);
    kit::Field(s, info, "Magical", "Magical", {-70, 125}, 110, 180);
    IconFrame(s, info, {-150, 145}, 120, true);
    kit::Field(s, info, "Price", "Sells for", {-70, 95}, 110, 180);
    DescriptionBox(s, info, {0, -105}, {430, 70});

    auto* ui = Slides<EquipmentUI>(panel, s, "EquipmentUI");
    ui->SelectedIT = &sel->gameObject();
    ui->SellConfirmEQ = confirm;
    // 2, 3: equip and unequip
    Button* equip = kit::MakeButton(s, panel, "ButtonEquip", "Equip", {-155, -222}, {130, 54}, nullptr, 22);
    auto* doEquip = equip->gameObject().AddComponent<EquipEquip>();
    Scene* scene = &s;
    equip->AddListener([doEquip, scene] {
        // Equip dresses the selected slime: without one it would do nothing, so it says so.
        GameObject* sc = scene->Find("SC");
        auto* selection = sc ? sc->GetComponent<SlimeSelection>() : nullptr;
        if (!selection || !selection->SelectedSlime) {
            kit::Say(*scene, "Choose a slime first, then Equip.");
            return;
        }
        doEquip->EquipWeapon();
    });
    Button* unequip = kit::MakeButton(s, panel, "ButtonUnequip", "Unequip", {-155, -222}, {130, 54}, nullptr, 22);
    auto* doUnequip = unequip->gameObject().AddComponent<UnEquipItem>();
    unequip->AddListener([doUnequip] { doUnequip->UnEquip(); });
    unequip->gameObject().SetActive(false);
    GameObject* titles = kit::Node(s, panel, "Sections");  // 4
    Section(s, titles, "Elements", {0, 27});
    ActionGroup(s, panel, -222, [ui] { ui->SellConfirmEQPOP(); });  // 5
    Divider(s, panel);  // 6
    DisplayCopyNote(s, panel, -225);  // 7
    panel->SetActive(false);
    return panel;
}

// ---- selling

template <class Confirm>
GameObject* SellConfirm(Scene& s, GameObject* canvas, const char* name, SelectedItem* sel, GameObject* sound) {
    auto* frame = kit::Image(s, canvas, name, art::GetSprite(art::sprite::Panel), kDetailOpen, {420, 220});
    GameObject* o = &frame->gameObject();
    auto* c = o->AddComponent<Confirm>();
    c->SelectedIT = &sel->gameObject();
    c->SoundDB = sound;
    kit::Label(s, o, "Question", "Sell this item?", {0, 45}, {380, 80}, 24, kit::kInk, Text::Align::MiddleCenter, true);
    // The two confirmation classes name their selling method differently. With if constexpr the
    // branch not taken is discarded for that class, while a plain if would demand both methods of
    // both classes. Any further class used here must offer SellThisItemCore and ClickCancelButton.
    if constexpr (std::is_same_v<Confirm, ItemDeleteConfirmUI>)
        kit::MakeButton(s, o, "ButtonConfirm", "Sell", {-95, -55}, {160, 60}, [c] { c->SellThisItemEQ(); }, 24);
    else
        kit::MakeButton(s, o, "ButtonConfirm", "Sell", {-95, -55}, {160, 60}, [c] { c->SellThisItemCore(); }, 24);
    kit::MakeButton(s, o, "ButtonCancel", "Cancel", {95, -55}, {160, 60}, [c] { c->ClickCancelButton(); }, 24);
    o->SetActive(false);
    return o;
}

GameObject* MaterialSellPanel(Scene& s, GameObject* canvas, SelectedItem* sel) {
    auto* frame = kit::Image(s, canvas, "MaterialSellUI", art::GetSprite(art::sprite::Panel), kDetailOpen, {440, 330});
    GameObject* o = &frame->gameObject();
    auto* sell = o->AddComponent<SellButton>();
    sell->SelectedIT = &sel->gameObject();
    // 0: the stack (0 icon, 1 its size)
    auto* box = kit::Image(s, o, "Stack", art::GetSlotFrame(3), {-140, 80}, {100, 100}, Color::White(), false);
    auto* icon = kit::Image(s, &box->gameObject(), "Icon", nullptr, {0, 0}, {82, 82}, Color::White(), false);
    icon->preserveAspect = true;
    outlined(kit::Label(s, &box->gameObject(), "Held", "", {20, -34}, {60, 26}, 20, kit::kLight, Text::Align::MiddleRight, true));
    // 1, 2: more and fewer
    GameObject* more = kit::Node(s, o, "More", {0, -15});
    GameObject* fewer = kit::Node(s, o, "Fewer", {0, -72});
    struct Step {
        const char* label;
        void (SellButton::*op)();
    };
    const Step plus[4] = {{"+1", &SellButton::ClickP1}, {"+10", &SellButton::ClickP2}, {"+100", &SellButton::ClickP3}, {"All", &SellButton::ClickP4}};
    const Step minus[4] = {{"-1", &SellButton::ClickM1}, {"-10", &SellButton::ClickM2}, {"-100", &SellButton::ClickM3}, {"0", &SellButton::ClickM4}};
    for (int i = 0; i < 4; ++i) {
        // Copies taken per turn: the handlers run after the loop, when i and the two arrays are
        // gone, so they capture the function pointers by value.
        auto p = plus[i].op, m = minus[i].op;
        kit::MakeButton(s, more, std::string("Button") + plus[i].label, plus[i].label, {-150.0f + 100.0f * float(i), 0}, {92, 50}, [sell, p] { (sell->*p)(); }, 22);
        kit::MakeButton(s, fewer, std::string("Button") + minus[i].label, minus[i].label, {-150.0f + 100.0f * float(i), 0}, {92, 50}, [sell, m] { (sell->*m)(); }, 22);
    }
    // 3: how many
    Text* amount = kit::Label(s, o, "Amount", "0", {60, 95}, {200, 44}, 36, kit::kInk, Text::Align::MiddleCenter, true);
    kit::Label(s, &amount->gameObject(), "Caption", "Sell how many?", {0, 38}, {240, 26}, 18, kCaption, Text::Align::MiddleCenter);
    // 4: confirm and cancel
    GameObject* buttons = kit::Node(s, o, "Buttons", {0, -132});
    kit::MakeButton(s, buttons, "ButtonConfirm", "Sell", {-90, 0}, {150, 54}, [sell] { sell->Confirm(); }, 22);
    kit::MakeButton(s, buttons, "ButtonCancel", "Cancel", {90, 0}, {150, 54}, [sell] { sell->ClickCancel(); }, 22);
    o->SetActive(false);
    return o;
}

// ---- the grids

struct GridKind {
    const char* view;
    const char* tab;
    int slots;
};

// cmq selects the kind of item: 1 cores, 2 materials, anything else equipment. It picks the
// inventory, the label positions, the drag and drop classes and the importer together, so it must
// match the kind passed beside it. The inventories and SelectedItem are looked up by name here and
// have to exist before the call.
GameObject* Grid(Scene& s, GameObject* panel, const GridKind& kind, int cmq, GameObject* dragCanvas, GameObject* canvas) {
    GameObject* view = kit::Node(s, panel, kind.view, {0, -72});
    GameObject* viewport = kit::Node(s, view, "Viewport");
    GameObject* content = kit::Node(s, viewport, "Content");
    GameObject* sel = s.Find("SelectedItem");
    GameObject* sound = s.Find("SoundSources");
    GameObject* coreInv = s.Find("CoreInventory");
    GameObject* materialInv = s.Find("MaterialInventory");
    GameObject* eqInv = s.Find("EquipmentInventory");
    GameObject* inventory = cmq == 1 ? coreInv : cmq == 2 ? materialInv : eqInv;
    for (int i = 0; i < kind.slots; ++i) {
        // Eight slots to a row, 60 apart with 56-wide frames: slot 13 is column 5 of row 1, at x =
        // 90, y = 60.
        const float x = -210.0f + 60.0f * float(i % 8), y = 120.0f - 60.0f * float(i / 8);
        Button* slot = kit::IconButton(s, content, "Slot" + std::to_string(i), art::GetSlotFrame(3), {x, y}, {56, 56}, nullptr);
        auto* tap = slot->gameObject().AddComponent<ButtonClickForDesc>();
        tap->DatabaseCore = coreInv;
        tap->DatabaseMaterial = materialInv;
        tap->DatabaseEQ = eqInv;
        tap->STItem = sel;
        tap->SoundDB = sound;
        slot->AddListener([tap] { tap->OnClickButtonItem(); });
        auto* icon = kit::Image(s, &slot->gameObject(), "Icon", nullptr, {0, 0}, {46, 46}, Color::White(), true);
        icon->preserveAspect = true;
        // The count or level and the rank hang from the icon, not from the slot, so they go where
        // the icon goes.
        const bool material = cmq == 2;
        // Materials show their count at the bottom right, the rest their level at the top right.
        outlined(kit::Label(s, &icon->gameObject(), material ? "Amount" : "Level", "", material ? Vec2{6, -16} : Vec2{6, 16}, {44, 20}, 15,
                            kit::kLight, Text::Align::MiddleRight, true));
        outlined(kit::Label(s, &icon->gameObject(), "Rank", "", material ? Vec2{-16, 15} : Vec2{-16, -15}, {20, 22}, 17, kit::kLight,
                            Text::Align::MiddleCenter, true));
        // A generic lambda, because the three dragger classes need to share only the field names
        // canvas and UICanvas. It captures by reference, which holds because it is called within
        // the same turn of the loop.
        auto link = [&](auto* d) {
            d->canvas = canvas;
            d->UICanvas = dragCanvas;
        };
        if (cmq == 1) {
            link(icon->gameObject().AddComponent<Dragger>());
            slot->gameObject().AddComponent<Dropping>()->Database = inventory;
        } else if (cmq == 2) {
            link(icon->gameObject().AddComponent<DraggerM>());
            slot->gameObject().AddComponent<DroppingM>()->Database = inventory;
        } else {
            link(icon->gameObject().AddComponent<DraggerE>());
            slot->gameObject().AddComponent<DroppingE>()->Database = inventory;
        }
    }
    // Added after the loop, when every slot is already a child of content.
    if (cmq == 1) content->AddComponent<SlotImport>()->Database = inventory;
    else if (cmq == 2) content->AddComponent<SlotImportM>()->Database = inventory;
    else content->AddComponent<SlotImportE>()->Database = inventory;
    return view;
}

GameObject* InventoryPanel(Scene& s, GameObject* canvas, GameObject* dragCanvas) {
    // Below the corner buttons of the home screen.
    GameObject* open = kit::Marker(s, canvas, "InventoryOpen", {-330, -15});
    GameObject* closed = kit::Marker(s, canvas, "InventoryClosed", {-1000, -15});
    auto* frame = kit::Image(s, canvas, "InventoryUI", art::GetSprite(art::sprite::Panel), {-1000, -15}, {560, 474});
    GameObject* ui = &frame->gameObject();
    auto* slide = ui->AddComponent<TransformUI>();
    slide->Dummy = open;
    slide->DummyOriginal = closed;
    kit::Label(s, ui, "Title", "Inventory", {0, 198}, {400, 44}, 30, kit::kInk, Text::Align::MiddleCenter, true);
    // The count at the left, the cross that closes the panel at the right, as on every other panel.
    auto* count = kit::Label(s, ui, "Count", "", {-200, 198}, {120, 30}, 20, kit::kInk, Text::Align::MiddleLeft);
    kit::IconButton(s, ui, "ButtonCloseInventory", art::GetSprite(art::sprite::CloseButton), {250, 209}, {44, 44}, [] { ButtonSwitch::Swit = false; });
    GameObject* tabs = kit::Node(s, ui, "Tabs");
    const GridKind kinds[3] = {{"ScrollViewCore", "Cores", kCoreSlots},
                               {"ScrollViewMaterial", "Materials", kMaterialSlots},
                               {"ScrollViewEquipment", "Equipment", kEquipmentSlots}};
    auto* toggle = tabs->AddComponent<CoreButtonToggle>();
    auto* counter = count->gameObject().AddComponent<InventoryCount>();
    const char* inventories[3] = {"CoreInventory", "MaterialInventory", "EquipmentInventory"};
    Ref<GameObject>* views[3] = {&toggle->CoreInventoryView, &toggle->MaterialInventoryView, &toggle->EqipmentInventoryView};
    for (int k = 0; k < 3; ++k) {
        GameObject* view = Grid(s, ui, kinds[k], k + 1, dragCanvas, canvas);
        *views[k] = view;
        counter->Views[k] = view;
        counter->Inventories[k] = s.Find(inventories[k]);
        void (CoreButtonToggle::*pick)() = k == 0 ? &CoreButtonToggle::onClickCoreToggle : k == 1 ? &CoreButtonToggle::onClickMaterialToggle
                                                                                                  : &CoreButtonToggle::onClickEquipmentToggle;
        Button* b = kit::MakeButton(s, tabs, std::string("Tab") + kinds[k].tab, kinds[k].tab, {-170.0f + 170.0f * float(k), 148}, {160, 52},
                                    [toggle, pick] { (toggle->*pick)(); }, 22);
        toggle->Tabs.emplace_back(&b->gameObject());
        if (k != 1) view->SetActive(false);  // materials first: what battles bring
    }
    ui->SetActive(false);
    return ui;
}

}  // namespace

GameObject* BuildInventoryScreen(Scene& s, GameObject* canvas) {
    GameObject* sound = s.Find("SoundSources");
    GameObject* colours = s.Find("ColorCon");
    if (!colours) {
        colours = s.CreateObject("ColorCon");
        colours->AddComponent<ColorControl>();
    }
    auto* sel = s.CreateObject("SelectedItem")->AddComponent<SelectedItem>();
    sel->ColorCon = colours;
    sel->MaterialInv = s.Find("MaterialInventory");
    if (GameObject* eq = s.Find("EquipmentInventory")) eq->AddComponent<EuipmentIndexController>();

    GameObject* dragCanvas = kit::MakeCanvas(s, "Canvas1", kDragCanvasOrder);
    GameObject* inventory = InventoryPanel(s, canvas, dragCanvas);

    GameObject* details = kit::MakeCanvas(s, "DetailCanvas", kDetailCanvasOrder);
    GameObject* coreConfirm = SellConfirm<ItemDeleteConfirmUICore>(s, details, "CoreSellConfirm", sel, sound);
    GameObject* eqConfirm = SellConfirm<ItemDeleteConfirmUI>(s, details, "EquipmentSellConfirm", sel, sound);
    GameObject* materialSell = MaterialSellPanel(s, details, sel);
    CorePanel(s, details, sel, coreConfirm);
    MaterialPanel(s, details, sel, materialSell);
    EquipmentPanel(s, details, sel, eqConfirm);

    // An item let go where it cannot go says why, in one line.
    // The scene is the icon's own: the hook outlives the scene that set it.
    DropTold::Hook = [](GameObject& icon, GameObject* under) {
        Scene* scene = icon.scene();
        if (!scene) return;
        const bool core = icon.GetComponent<Dragger>(), fromCreator = icon.GetComponent<DraggerFromSC>();
        for (GameObject* o = under; o; o = o->parent()) {
            if (o->GetComponent<DroppingToCreatorCore>()) {
                if (!core && !fromCreator) kit::Say(*scene, "Only a core goes into the creator's core slot.");
                return;
            }
            if (o->GetComponent<DroppingToCreatorMaterial>()) {
                kit::Say(*scene, KeyControls::TapOrPress("A material goes in with a tap on it in the inventory.",
                                                         "A material goes in when you press it in the inventory."));
                return;
            }
            if (o->GetComponent<Dropping>() || o->GetComponent<DroppingE>() || o->GetComponent<DroppingM>()) {
                if (fromCreator)
                    kit::Say(*scene, KeyControls::TapOrPress("Tap the core in the creator to take it back.", "Press the core in the creator to take it back."));
                return;
            }
            if (o->name == "SlimeStatusUI") {
                kit::Say(*scene, icon.GetComponent<DraggerM>() ? "A material cannot be worn."
                                                               : KeyControls::TapOrPress("To put it on, tap it, then Equip.", "To put it on, press it, then Equip."));
                return;
            }
        }
    };
    return inventory;
}

/*
 * Turns assets/recipes.json into the workshop's crafting panel. The recipes are read and checked
 * in full first, against the item catalogues and the enemies' drop tables, and a problem found
 * there throws before an object of the panel exists. Checked recipes then become rows under five
 * tab views, where each row's slot component holds the product and its needs, and small components
 * poll shared static flags to set how the tabs and buttons look. The catalogues and the enemy
 * templates must already be in the scene, because a missing catalogue switches its checks off
 * instead of failing.
 */
#include "scenes/CraftingBuilder.h"

#include <array>
#include <string>
#include <vector>

#include "battle/ButtonStartBattle.h"
#include "battle/DropsAndCoins.h"
#include "items/Crafting.h"
#include "items/Inventories.h"
#include "platform/core/Graphics.h"
#include "presentation/CameraControl.h"
#include "presentation/SoundController.h"
#include "scenes/Content.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"
#include "slimes/SlimeRoster.h"

using namespace gg;

namespace {

// A tab is known by its index everywhere: in these two arrays, Recipe::tab, the flags in
// CraftTabLook, and the pick and view arrays in BuildCrafting. Adding or reordering a tab means
// changing all of them together.
constexpr int kTabs = 5;
const std::array<const char*, kTabs> kTabKeys = {"materials", "equipment", "cores", "bows", "staffs"};
const std::array<const char*, kTabs> kTabNames = {"Materials", "Equipment", "Cores", "Bows", "Staffs"};
constexpr int kRowsPerColumn = 6;
// Two columns of 6 give 12. The row placement in BuildCrafting has no third column, so readRecipes
// has to refuse a 13th recipe.
constexpr int kMaxRecipesPerTab = 2 * kRowsPerColumn;  // what a tab's two columns show
constexpr int kMaxNeeds = 4;                           // what a row shows

// The workbench button shows in the workshop while no battle is being set up or fought.
class CraftButtonShow : public BehaviourOf<CraftButtonShow> {
public:
    // The button is a separate object from the one carrying this component, so switching it off
    // leaves the polling object itself active.
    Ref<GameObject> Button;
    void Update() override {
        const bool on = ButtonStartBattle::Clickable && CameraController::CameraPosition == 4 && !CraftingTransformUI::CraftingSwit;
        // Compares first, so SetActive is called on a change and not on each frame.
        if (Button && Button->activeSelf() != on) Button->SetActive(on);
    }
};

// Tab buttons show which tab is open.
class CraftTabLook : public BehaviourOf<CraftTabLook> {
public:
    int Tab = 0;
    void Update() override {
        // The order must match kTabKeys, since Tab indexes this array directly and without a range
        // check.
        const bool flags[kTabs] = {CraftButtonSetToggle::MaterialToggleOn, CraftButtonSetToggle::EquipmentViewToggleOn,
                                   CraftButtonSetToggle::CoreViewToggleOn, CraftButtonSetToggle::BowToggleOn, CraftButtonSetToggle::StaffToggleOn};
        if (auto* img = GetComponent<UIImage>()) img->sprite = art::GetSprite(flags[Tab] ? art::sprite::TabActive : art::sprite::Tab);
    }
};

// A recipe that cannot be paid greys out its craft control.
class CraftLook : public BehaviourOf<CraftLook> {
public:
    // Set right after the component is added. While it is null, the button's state is left alone.
    CraftingItemsSlot* slot = nullptr;
    void Update() override {
        if (auto* b = GetComponent<Button>(); b && slot) b->interactable = slot->IsThereEnoughMT;
    }
};

struct Need {
    int id = 0, amount = 0;
};
// One checked entry of the recipe book. The type uses the same numbers as
// CraftingItemsSlot::TypeOfItem, into which it is copied unchanged.
struct Recipe {
    int tab = 0;
    int type = 1;  // 1 material, 2 equipment, 3 core
    int id = 0;
    std::vector<Need> needs;
};

// Catalogues are indexed by id: entry 7 must carry materialID 7. Id 0 never counts as a material.
// With no catalogue in the scene the answer is true, so the check is skipped rather than failing
// every recipe.
bool materialExists(Scene& s, int id) {
    auto* cat = s.Find("DatabaseMT") ? s.Find("DatabaseMT")->GetComponent<MaterialInventory>() : nullptr;
    return !cat || (id > 0 && id < int(cat->materials.size()) && cat->materials[size_t(id)]->materialID == id);
}
bool equipmentExists(Scene& s, int id) {
    auto* cat = s.Find("DatabaseEQ") ? s.Find("DatabaseEQ")->GetComponent<EquipmentInventory>() : nullptr;
    return !cat || (id > 0 && id < int(cat->eqs.size()) && cat->eqs[size_t(id)]->EquipmentID == id);
}
bool coreExists(Scene& s, int id) {
    auto* cat = s.Find("DatabaseCore") ? s.Find("DatabaseCore")->GetComponent<CoreInventory>() : nullptr;
    return !cat || (id > 0 && id < int(cat->cores.size()) && cat->cores[size_t(id)]->coreID == id);
}

// Looks through the templates, not live enemies, so the result doesn't depend on what is on the
// field. A drop listed with rate 0 does not count as a source.
bool droppedBySomeEnemy(Scene& s, int material) {
    GameObject* templates = s.templateRoot();
    for (int i = 0; i < templates->childCount(); ++i)
        if (auto* loot = templates->child(i)->GetComponent<DestroyAndDrop>())
            for (const auto& d : loot->DropItems)
                if (d && d->ItemType == DropKinds::Material && d->MT && d->MT->materialID == material && d->DropRate > 0) return true;
    return false;
}

// Problems are gathered while reading, so one run reports all of them. It ends in two separate
// stops: recipes.json must pass entirely before the catalogue's materials are judged against it.
std::vector<Recipe> readRecipes(Scene& s) {
    std::vector<Recipe> out;
    ContentFile f("recipes.json");
    int perTab[kTabs] = {};
    for (auto& e : f.Entries("recipes")) {
        Recipe r;
        const std::string tab = e.OneOf("tab", {kTabKeys.begin(), kTabKeys.end()});
        for (int t = 0; t < kTabs; ++t)
            if (tab == kTabKeys[size_t(t)]) r.tab = t;
        auto product = e.Object("product");
        const std::string kind = product.OneOf("kind", {"material", "equipment", "core"});
        r.type = kind == "material" ? 1 : kind == "equipment" ? 2 : 3;
        r.id = product.Int("id", 1, 100000);
        const bool known = r.type == 1 ? materialExists(s, r.id) : r.type == 2 ? equipmentExists(s, r.id) : coreExists(s, r.id);
        if (!known) product.Problem("id", "names no " + kind + " of the catalogue");
        // Materials (tab 0) take type 1, cores (tab 2) type 3, and equipment, bows and staffs all
        // take type 2. A core placed under "bows" has type 3 where 2 is wanted, and is reported.
        const int wanted = r.tab == 0 ? 1 : r.tab == 2 ? 3 : 2;
        if (r.type != wanted) product.Problem("kind", std::string("does not belong under the ") + kTabKeys[size_t(r.tab)] + " tab");
        for (auto& n : e.List("needs")) {
            Need need{n.Int("id", 1, 100000), n.Int("amount", 1, 999)};
            if (!materialExists(s, need.id)) n.Problem("id", "names no material of the catalogue");
            r.needs.push_back(need);
        }
        if (r.needs.empty()) e.Problem("needs", "a recipe needs at least one material, or it is made for nothing");
        if (int(r.needs.size()) > kMaxNeeds) e.Problem("needs", "a recipe shows at most " + std::to_string(kMaxNeeds) + " requirements");
        // Counts this recipe before comparing, so the 12th passes and the 13th is reported. The
        // same counts later reveal tabs left empty.
        if (++perTab[r.tab] > kMaxRecipesPerTab) e.Problem("tab", "a tab shows at most " + std::to_string(kMaxRecipesPerTab) + " recipes");
        out.push_back(std::move(r));
    }
    for (int t = 0; t < kTabs; ++t)
        if (perTab[t] == 0) f.Problem("top level", "recipes", std::string("the ") + kTabKeys[size_t(t)] + " tab has no recipe");
    // Every requirement must be something a player can come by, or its recipe is dead.
    std::vector<int> made;
    // Collected over the whole file before needs are checked, so a recipe may ask for a material
    // whose own recipe comes later in the list.
    for (const Recipe& r : out)
        if (r.type == 1) made.push_back(r.id);
    // An id missing from the catalogue was already reported above; testing materialExists first
    // avoids a second, misleading message about it.
    for (size_t i = 0; i < out.size(); ++i)
        for (const Need& n : out[i].needs)
            if (materialExists(s, n.id) && !MaterialObtainable(s, n.id, made))
                f.Problem("recipes[" + std::to_string(i) + "]", "needs", "material " + std::to_string(n.id) + " is neither dropped nor crafted");
    // Throws here if anything was wrong, so the code below and BuildCrafting can rely on known
    // products, 1 to 4 needs and at most 12 recipes a tab.
    f.Finish();
    // A catalogued material nobody can come by is dead weight in the book and the inventory.
    if (auto* cat = s.Find("DatabaseMT") ? s.Find("DatabaseMT")->GetComponent<MaterialInventory>() : nullptr) {
        // An empty document: nothing is read from it. It only collects problems, so that the error
        // names materials.json.
        ContentFile materials("materials.json", nlohmann::json::object());
        for (const auto& m : cat->materials)
            if (m && m->materialID > 0 && !MaterialObtainable(s, m->materialID, made))
                materials.Problem("material " + std::to_string(m->materialID), "id",
                                  m->MaterialName + " is neither dropped by an enemy (drops.json) nor made by a recipe (recipes.json)");
        materials.Finish();
    }
    return out;
}

// Indexes the catalogue by id, which is sound because readRecipes has matched each id to its
// entry. Without a catalogue the name is empty.
std::string productName(Scene& s, const Recipe& r) {
    if (r.type == 1)
        if (auto* cat = s.Find("DatabaseMT") ? s.Find("DatabaseMT")->GetComponent<MaterialInventory>() : nullptr; cat && r.id < int(cat->materials.size()))
            return cat->materials[size_t(r.id)]->MaterialName;
    if (r.type == 2)
        if (auto* cat = s.Find("DatabaseEQ") ? s.Find("DatabaseEQ")->GetComponent<EquipmentInventory>() : nullptr; cat && r.id < int(cat->eqs.size()))
            return cat->eqs[size_t(r.id)]->EquipmentName;
    if (r.type == 3)
        if (auto* cat = s.Find("DatabaseCore") ? s.Find("DatabaseCore")->GetComponent<CoreInventory>() : nullptr; cat && r.id < int(cat->cores.size()))
            return cat->cores[size_t(r.id)]->coreName;
    return "";
}

}  // namespace

// While the recipes are being read their rows don't exist yet, so readRecipes passes their
// products in craftedAlso. Once the panel is built, the row scan finds them without that list. The
// scan includes inactive objects, which it must, since the panel and four of its views start
// switched off.
bool MaterialObtainable(Scene& s, int material, const std::vector<int>& craftedAlso) {
    if (droppedBySomeEnemy(s, material)) return true;
    for (int id : craftedAlso)
        if (id == material) return true;
    for (GameObject* root : s.roots())
        for (auto* row : root->GetComponentsInChildren<CraftingItemsSlot>(true))
            if (row->TypeOfItem == 1 && row->CreationMT && row->CreationMT->materialID == material) return true;
    return false;
}

void BuildCrafting(Scene& s) {
    // Comes before any object is made, so a bad recipe book leaves no half-built panel behind.
    const std::vector<Recipe> recipes = readRecipes(s);
    GameObject* canvas = s.Find("Canvas");
    GameObject* sound = s.Find("SoundSources");
    GameObject* materials = s.Find("MaterialInventory");
    GameObject* equipment = s.Find("EquipmentInventory");
    GameObject* cores = s.Find("CoreInventory");
    GameObject* selected = s.Find("SelectedItem");
    GameObject* message = canvas ? canvas->FindChild("Message") : nullptr;

    GameObject* shown = kit::Marker(s, canvas, "CraftUIShown", {-45, 0});
    GameObject* hidden = kit::Marker(s, canvas, "CraftUIHidden", {-45, -860});
    // Starts at the hidden marker's position, 860 below the centre, matching OriginalDummy.
    auto* panelImg = kit::Image(s, canvas, "CraftingUI", art::GetSprite(art::sprite::Panel), {-45, -860}, {920, 690});
    GameObject* panel = &panelImg->gameObject();
    auto* slide = panel->AddComponent<CraftingTransformUI>();
    slide->OriginalDummy = hidden;
    slide->TargetDummy = shown;
    kit::Label(s, panel, "Title", "Workbench", {0, 305}, {500, 46}, 32, kit::kInk, Text::Align::MiddleCenter, true);
    kit::IconButton(s, panel, "ButtonCloseCraft", art::GetSprite(art::sprite::CloseButton), {415, 305}, {52, 52}, [slide, sound] {
        if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) snd->CallCancelSound();
        slide->SetSwitValue();
    });

    // Tabs and their recipe lists.
    GameObject* bar = kit::Node(s, panel, "Tabs", {0, 248});
    auto* toggle = bar->AddComponent<CraftButtonSetToggle>();
    GameObject* views = kit::Node(s, panel, "Views", {0, -42});
    std::array<GameObject*, kTabs> view{};
    for (int t = 0; t < kTabs; ++t) {
        view[size_t(t)] = kit::Node(s, views, std::string(kTabNames[size_t(t)]) + "View");
        // Centres run from -352 to 352 in steps of 176; at 168 wide, neighbouring tabs are 8
        // apart.
        auto* tabImg = kit::Image(s, bar, std::string("CraftTab") + kTabNames[size_t(t)], art::GetSprite(art::sprite::Tab),
                                  {-352.0f + 176.0f * float(t), 0}, {168, 54});
        kit::Label(s, &tabImg->gameObject(), "Text", kTabNames[size_t(t)], {0, 2}, {160, 48}, 22, kit::kInk, Text::Align::MiddleCenter, true);
        tabImg->gameObject().AddComponent<CraftTabLook>()->Tab = t;
        void (CraftButtonSetToggle::*pick[kTabs])() = {&CraftButtonSetToggle::OnClickMatButton, &CraftButtonSetToggle::OnClickEQButton,
                                                       &CraftButtonSetToggle::OnClickCoreButton, &CraftButtonSetToggle::OnClickBowButton,
                                                       &CraftButtonSetToggle::OnClickStaffButton};
        // Copied out so that the listener keeps its own member pointer; pick lives only for this
        // turn of the loop.
        auto op = pick[t];
        tabImg->gameObject().AddComponent<Button>()->AddListener([toggle, op, sound] {
            if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) snd->CallCancelSound();
            (toggle->*op)();
        });
    }
    toggle->MaterialView = view[0];
    toggle->EquipmentView = view[1];
    toggle->CoreView = view[2];
    toggle->BowView = view[3];
    toggle->StaffView = view[4];

    int placed[kTabs] = {};
    for (const Recipe& r : recipes) {
        const int n = placed[r.tab]++;
        // The first six rows fill the left column and the rest the right, 86 apart. Recipe n = 7
        // lands at x 222, y 215 - 86 = 129.
        const Vec2 at{n < kRowsPerColumn ? -222.0f : 222.0f, 215 - 86.0f * float(n % kRowsPerColumn)};
        auto* rowImg = kit::Image(s, view[size_t(r.tab)], "Recipe" + std::to_string(n), art::GetSprite(art::sprite::Tab), at, {436, 82},
                                  Color{1, 1, 1, 0.95f}, false);
        // The numbers in the comments below are child positions inside the row, and they follow
        // the order of creation. Put a new child after the existing ones, or those paths shift.
        GameObject* row = &rowImg->gameObject();
        // 0: the product's name
        kit::Label(s, row, "Name", productName(s, r), {10, 26}, {250, 24}, 17, kit::kInk, Text::Align::MiddleLeft, true);
        // 1 -> 1: the product icon
        GameObject* product = kit::Node(s, row, "Product", {-182, 0});
        kit::Image(s, product, "Frame", art::GetSlotFrame(3), {0, 0}, {68, 68}, Color::White(), false);
        auto* icon = kit::Image(s, product, "Icon", nullptr, {0, 0}, {58, 58});
        icon->preserveAspect = true;
        auto* desc = icon->gameObject().AddComponent<CratingItemDesc>();
        desc->SelecItem = selected;
        desc->SoundDB = sound;
        icon->gameObject().AddComponent<Button>()->AddListener([desc] { desc->ClickCratingItem(); });
        // 2 -> 0 -> 0: the requirement rows
        GameObject* needs = kit::Node(s, row, "Needs", {-110, -10});
        GameObject* content = kit::Node(s, kit::Node(s, needs, "Viewport"), "Content");
        auto* slot = row->AddComponent<CraftingItemsSlot>();
        slot->MTDB = materials;
        slot->EQDB = equipment;
        slot->CoreDB = cores;
        slot->MTDatabaseOrigin = s.Find("DatabaseMT");
        slot->EQDatabaseOrigin = s.Find("DatabaseEQ");
        slot->CoreDatabaseOrigin = s.Find("DatabaseCore");
        slot->TypeOfItem = r.type;
        // Only the id is filled in, and only on the record that matches the type;
        // MaterialObtainable reads TypeOfItem before CreationMT for this reason.
        if (r.type == 1) slot->CreationMT->materialID = r.id;
        if (r.type == 2) slot->CreationEQ->EquipmentID = r.id;
        if (r.type == 3) slot->CreationCore->coreID = r.id;
        for (size_t i = 0; i < r.needs.size(); ++i) {
            MaterialRef need;
            need->materialID = r.needs[i].id;
            need->Amount = r.needs[i].amount;
            slot->RequireMT.push_back(need);
            // Fully transparent and without a sprite: it carries the button and groups the frame,
            // icon and count that are seen.
            auto* cell = kit::Image(s, content, "Need" + std::to_string(i), nullptr, {58.0f * float(i), 0}, {54, 54}, Color{1, 1, 1, 0});
            kit::Image(s, &cell->gameObject(), "Frame", art::GetSlotFrame(4), {0, 0}, {50, 50}, Color::White(), false);
            auto* needIcon = kit::Image(s, &cell->gameObject(), "Icon", nullptr, {0, 2}, {42, 42}, Color::White(), false);
            needIcon->preserveAspect = true;
            auto* count = kit::Label(s, &cell->gameObject(), "Count", "", {0, -22}, {60, 20}, 16, Color::White(), Text::Align::MiddleCenter, true);
            count->outlineColor = kit::kOutline;
            auto* req = cell->gameObject().AddComponent<ClickRequireItem>();
            req->SelectedIT = selected;
            req->SoundDB = sound;
            cell->gameObject().AddComponent<Button>()->AddListener([req] { req->ClickRequireItems(); });
        }
        // 3: the craft control
        Button* craft = kit::MakeButton(s, row, "ButtonCraft", "Craft", {168, -4}, {96, 56}, nullptr, 22);
        auto* make = craft->gameObject().AddComponent<CreateCraftItem>();
        make->SoundDB = sound;
        make->Message = message;
        craft->AddListener([make] { make->CreateTheItemCraft(); });
        craft->gameObject().AddComponent<CraftLook>()->slot = slot;
    }
    // Starts at 1, so the Materials view stays active for the first opening.
    for (int t = 1; t < kTabs; ++t) view[size_t(t)]->SetActive(false);
    panel->SetActive(false);

    // The way in: a button on the workshop's bench.
    auto* open = kit::MakeButton(s, canvas, "ButtonWorkbench", "Use the Workbench", {-290, -60}, {300, 70}, [sound] {
        if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) snd->CallConfirmSound();
        // Only raises the flag and doesn't move the panel. CraftButtonShow reads the same flag and
        // hides this button on its next update.
        CraftingTransformUI::CraftingSwit = true;
    }, 24);
    s.CreateObject("CraftButtonShow", canvas)->AddComponent<CraftButtonShow>()->Button = &open->gameObject();
    // Under the inventory and the other panels that can open over the workshop.
    kit::WithHomeControls(canvas, open->gameObject());

    // Reaches controllers on inactive objects too, but only those that exist by now; one created
    // later would not get the panel.
    for (GameObject* root : s.roots())
        for (auto* ctl : root->GetComponentsInChildren<SlimeInterfacesController>(true)) ctl->CraftTranUI = panel;
}

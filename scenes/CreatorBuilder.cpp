#include "scenes/CreatorBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "aids/KeyControls.h"
#include "creation/EggSequence.h"
#include "creation/CreatorPanel.h"
#include "creation/CreatorHalves.h"
#include "creation/EggHooks.h"
#include "creation/ScripCreate.h"
#include "creation/SlimeHomeward.h"
#include "items/Inventories.h"
#include "platform/core/Animator.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/CameraControl.h"
#include "items/DetailSwitches.h"
#include "items/DragAndDrop.h"
#include "items/ItemIcons.h"
#include "presentation/InventoryPanel.h"
#include "presentation/SoundController.h"
#include "records/Holders.h"
#include "scenes/PresentationBuilder.h"
#include "scenes/RosterBuilder.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {

// The room's layout, in world units from the creator's centre on the floor line's x.
constexpr float kFloorY = -2.95f;     // where feet stand in the creator's room
constexpr float kChamberY = 0.6f;     // the mixing ball, between the two halves
// The halves are placed by their centres, so makeHalf adds kHalfFlatToCentre to this gap to put
// the flat side, not the centre, at that distance.
constexpr float kHalfGap = 1.1f;      // from the chamber to each half's flat side
constexpr float kHalfFlatToCentre = 0.485f;
constexpr float kTubeX = 2.45f;
constexpr float kLeverX = -3.5f;
// Parts add 0 to 22 to this, which puts the machine between -50 and -28, well below the egg's 20
// and 21.
constexpr int kOrder = -50;           // the machine draws behind slimes and eggs

// The index is the rank number used in this builder: 0 is S, 4 is D. The names below,
// GetSlimeSprite's second argument and SlimeByRank follow the same order.
const char* const kRankLetters[] = {"S", "A", "B", "C", "D"};
const char* const kNewSlimeNames[] = {"Star Goo", "Crown Goo", "Knight Goo", "Scout Goo", "Sprout Goo"};

// ---- animation controllers

AnimationClip tint(std::vector<AnimationClip::Key<Color>> keys, std::string child = {}) {
    // With no child name the clip colours the animator's own object, as the halves do; the tubes
    // pass the name of the child to colour.
    AnimationClip c;
    c.color = std::move(keys);
    c.childPath = std::move(child);
    return c;
}

// Hooks come last and are shared pointers to objects made for this state. A controller's
// transitions refer to the state by `name`, so renaming one means changing both.
AnimatorState state(std::string name, float length, bool loop, std::vector<AnimationClip> clips = {},
                    std::vector<std::shared_ptr<StateHook>> hooks = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    s.clips = std::move(clips);
    s.hooks = std::move(hooks);
    return s;
}

// The halves glow as they fill the chamber, then flash once as the sequence ends.
std::shared_ptr<const AnimatorController> HalfController() {
    auto c = std::make_shared<AnimatorController>();
    // Filling and Holding both go from rest to warm and back, so passing from one to the other
    // shows no jump in colour.
    const Color rest = Color::White(), warm{1, 0.82f, 0.95f, 1}, flash{1, 1, 0.75f, 1};
    c->states = {state("Idle", 1, true, {tint({{0, rest}})}),
                 state("Filling", 1.2f, false, {tint({{0, rest}, {0.6f, warm}, {1.2f, rest}})}, {std::make_shared<AfterFillIn>()}),
                 state("Holding", 1.2f, true, {tint({{0, rest}, {0.6f, warm}, {1.2f, rest}})}, {std::make_shared<AfterFillIn>()}),
                 state("Ending", 0.8f, false, {tint({{0, flash}, {0.8f, rest}})}, {std::make_shared<Ending>()})};
    // Each transition gives the source, the target, the conditions and the share of the state to
    // play first. Filling runs for 1.2 seconds and then loops as Holding until END is set; END can
    // also cut Filling short. Ending plays its 0.8 seconds and returns to Idle without a
    // condition.
    c->transitions = {{"Idle", "Filling", {{"True", true}}, {}},
                      {"Filling", "Holding", {}, 1.0f},
                      {"Filling", "Ending", {{"END", true}}, {}},
                      {"Holding", "Ending", {{"END", true}}, {}},
                      {"Ending", "Idle", {}, 1.0f}};
    c->parameters = {{"True", false}, {"END", false}, {"Creating", false}};
    return c;
}

// A liquid tube: full and bubbling, running into the chamber, empty, filling up again.
std::shared_ptr<const AnimatorController> LiquidController(Color liquid) {
    // Scales the Liquid child alone, so the glass and the bubbles keep their size while the level
    // falls.
    auto level = [](std::vector<AnimationClip::Key<Vec3>> keys) {
        AnimationClip c;
        c.localScale = std::move(keys);
        c.childPath = "Liquid";
        return c;
    };
    // The argument is the time of one rise in seconds, so a smaller number means faster bubbles:
    // 1.4 when the tube is full, 0.4 while it runs. They fade out on the way from y 0.3 to 2.2.
    auto bubbles = [](float speed) {
        AnimationClip c;
        c.localPosition = {{0, {0, 0.3f, 0}}, {speed, {0, 2.2f, 0}}};
        c.color = {{0, Color{1, 1, 1, 0.9f}}, {speed, Color{1, 1, 1, 0}}};
        c.childPath = "Bubbles";
        return c;
    };
    // The states meet at these two levels: Running ends at `low`, Empty holds it and Refill starts
    // from it. Change one and the liquid jumps.
    const Vec3 full{1, 1, 1}, low{1, 0.12f, 1};
    auto c = std::make_shared<AnimatorController>();
    c->states = {state("Full", 1.4f, true, {level({{0, full}}), bubbles(1.4f), tint({{0, liquid}}, "Liquid")}),
                 state("Running", 1.5f, false, {level({{0, full}, {1.5f, low}}), bubbles(0.4f), tint({{0, liquid}, {1.5f, Color{liquid.r, liquid.g, liquid.b, 0.7f}}}, "Liquid")},
                       {std::make_shared<AfterLiq>(), std::make_shared<RunLiq>()}),
                 state("Empty", 1, true, {level({{0, low}}), tint({{0, Color{liquid.r, liquid.g, liquid.b, 0.7f}}}, "Liquid"), tint({{0, Color::Clear()}}, "Bubbles")}),
                 state("Refill", 1.0f, false, {level({{0, low}, {1.0f, full}}), tint({{0, liquid}}, "Liquid"), bubbles(0.5f)}, {std::make_shared<Ending2>()})};
    // AF starts the run, which ends by itself after 1.5 seconds. The tube then waits in Empty for
    // as long as it takes until ENDUPLIQ is set, and a refill of one second brings it back to
    // Full.
    c->transitions = {{"Full", "Running", {{"AF", true}}, {}},
                      {"Running", "Empty", {}, 1.0f},
                      {"Empty", "Refill", {{"ENDUPLIQ", true}}, {}},
                      {"Refill", "Full", {}, 1.0f}};
    c->parameters = {{"AF", false}, {"ENDUPLIQ", false}};
    return c;
}

// The mixing ball floats, spins up, swells as the egg is made, spins down and settles.
std::shared_ptr<const AnimatorController> BallController() {
    // Turns the ball through `turns` full circles in `length` seconds, in the negative direction.
    // Mixing, with 3 turns in 2 seconds, goes from 0 to -1080 degrees.
    auto spin = [](float length, float turns) {
        AnimationClip c;
        c.localRotation = {{0, 0}, {length, -360 * turns}};
        return c;
    };
    auto scale = [](std::vector<AnimationClip::Key<Vec3>> keys) {
        AnimationClip c;
        c.localScale = std::move(keys);
        return c;
    };
    // Mixing grows the ball to 1.15, where MakingEgg picks it up, swells it to 1.35 after 0.2
    // seconds and returns it to 1 for Exit and Reset.
    const Vec3 one{1, 1, 1}, big{1.35f, 1.35f, 1};
    auto c = std::make_shared<AnimatorController>();
    c->states = {state("Idle", 4, true, {spin(4, 0.25f), scale({{0, one}, {2, Vec3{1.05f, 1.05f, 1}}, {4, one}})}),
                 state("Mixing", 2.0f, false, {spin(2.0f, 3), scale({{0, one}, {2.0f, Vec3{1.15f, 1.15f, 1}}}), tint({{0, Color::White()}, {2.0f, Color{1, 0.85f, 1, 1}}})}),
                 state("MakingEgg", 0.5f, false, {spin(0.5f, 1), scale({{0, Vec3{1.15f, 1.15f, 1}}, {0.2f, big}, {0.5f, one}}), tint({{0, Color{1, 1, 0.7f, 1}}, {0.5f, Color::White()}})},
                       {std::make_shared<SlimeCreation>()}),
                 state("Exit", 3.4f, false, {spin(3.4f, 1.5f), scale({{0, one}})}, {std::make_shared<ExitCreation>()}),
                 state("Reset", 1.2f, false, {spin(1.2f, 0.1f), scale({{0, one}}), tint({{0, Color::White()}})}, {std::make_shared<ResettingSC>()})};
    // One flag starts the round and the rest is timed: 2.0 + 0.5 + 3.4 + 1.2 = 7.1 seconds from
    // Mixing back to Idle. Idle tests BallMixRun again, so a flag that is still set then sends the
    // ball round once more.
    c->transitions = {{"Idle", "Mixing", {{"BallMixRun", true}}, {}},
                      {"Mixing", "MakingEgg", {}, 1.0f},
                      {"MakingEgg", "Exit", {}, 1.0f},
                      {"Exit", "Reset", {}, 1.0f},
                      {"Reset", "Idle", {}, 1.0f}};
    c->parameters = {{"BallMixRun", false}};
    return c;
}

std::shared_ptr<const AnimatorController> LeverController() {
    // A clip with a single key at time 0, which holds one picture for the entire state.
    auto pose = [](std::string_view sprite) {
        AnimationClip c;
        c.sprites = {{0, art::GetSprite(sprite)}};
        return c;
    };
    auto c = std::make_shared<AnimatorController>();
    c->states = {state("Up", 1, true, {pose(art::sprite::LeverUp)}),
                 state("Pulled", 0.35f, false, {pose(art::sprite::LeverDown)}),
                 state("Stopping", 0.3f, false, {pose(art::sprite::LeverDown)})};
    // A pull keeps the lever down for at least 0.35 + 0.3 = 0.65 seconds. Going back up needs both
    // the end of Stopping and Clicked to be false, so the lever stays down for as long as the flag
    // is set.
    c->transitions = {{"Up", "Pulled", {{"Clicked", true}}, {}},
                      {"Pulled", "Stopping", {}, 1.0f},
                      {"Stopping", "Up", {{"Clicked", false}}, 1.0f}};
    c->parameters = {{"Clicked", false}};
    return c;
}

// The egg's shell wobbles while the egg swells, and opens when the state is left.
std::shared_ptr<const AnimatorController> ShellController(float untilHatch) {
    AnimationClip wobble;
    // Seventeen evenly spaced keys swing from side to side and grow from 3 to 12 degrees: key 0 is
    // -3, key 8 is -7.5 and key 16 is -12. With 5.05 seconds to the hatching, a swing comes about
    // every 0.32 seconds.
    for (int k = 0; k <= 16; ++k) wobble.localRotation.push_back({untilHatch * float(k) / 16, (k % 2 ? 1.0f : -1.0f) * (3.0f + 9.0f * float(k) / 16)});
    auto c = std::make_shared<AnimatorController>();
    // Shell passes to Hatched once, when its time is up, and has no way back; EggRemover is hooked
    // to the first state.
    c->states = {state("Shell", untilHatch, false, {wobble}, {std::make_shared<EggRemover>()}), state("Hatched", 1, false)};
    c->transitions = {{"Shell", "Hatched", {}, 1.0f}};
    return c;
}

// The hatchling bobs once it is out (a one-state animator whose length IsAnimationFinished reads).
std::shared_ptr<const AnimatorController> EggController(float life) {
    auto c = std::make_shared<AnimatorController>();
    c->states = {state("Egg", life, false)};
    return c;
}

// ---- pieces

SpriteRenderer* sprite(Scene& s, GameObject* parent, const char* name, std::string_view picture, Vec3 pos, int order) {
    return kit::WorldSprite(s, parent, name, art::GetSprite(picture), pos, order);
}

// For the upper half the centre is 0.6 + 1.1 + 0.485 = 2.185, for the lower 0.6 - 1.1 - 0.485 =
// -0.985. The upper one draws at +6 and the lower at +4, with the mixing ball between them at +5.
// The returned object carries the animator that the lever and the egg transfer are pointed at.
GameObject* makeHalf(Scene& s, GameObject* parts, bool upper) {
    const float y = upper ? kChamberY + kHalfGap + kHalfFlatToCentre : kChamberY - kHalfGap - kHalfFlatToCentre;
    auto* r = sprite(s, parts, upper ? "UpperHalf" : "LowerHalf", upper ? art::sprite::CreatorHalfTop : art::sprite::CreatorHalfBottom, {0, y, 0},
                     kOrder + (upper ? 6 : 4));
    GameObject* o = &r->gameObject();
    if (upper) o->AddComponent<ScriptHalf>();
    else o->AddComponent<ScriptHalfD>();
    o->AddComponent<Animator>()->controller = HalfController();
    return o;
}

// The children's names are part of the contract: LiquidController finds Liquid and Bubbles by
// path, so renaming either here stops its animation. The draw order runs liquid, bubbles, glass,
// which keeps the contents behind the glass.
GameObject* makeTube(Scene& s, GameObject* parts, const char* name, float x, Color liquid) {
    GameObject* o = kit::Node(s, parts, name, {x, kFloorY});
    o->SetLocalScale({1.2f, 1.4f, 1});
    auto* glassBack = sprite(s, o, "Liquid", art::sprite::CreatorLiquid, {0, 0.24f, 0}, kOrder + 1);
    glassBack->color = liquid;
    auto* bubbles = kit::WorldSprite(s, o, "Bubbles", art::GetSprite(art::sprite::Glow), {0, 0.3f, 0}, kOrder + 2);
    bubbles->gameObject().SetLocalScale({0.25f, 0.25f, 1});
    sprite(s, o, "Glass", art::sprite::CreatorTube, {0, 0, 0}, kOrder + 3);
    o->AddComponent<Animator>()->controller = LiquidController(liquid);
    return o;
}

// A prototype for new slimes: the roster's slime object with a record of its own.
GameObject* newSlimePrototype(Scene& s, const GameObject& slimeTemplate, int rank) {
    // Cloned under the template root, so the prototype is a template itself and not a slime in the
    // room.
    GameObject* o = s.Instantiate(slimeTemplate, s.templateRoot());
    o->name = std::string("NewSlime") + kRankLetters[rank];
    auto* st = o->GetComponent<SlimeState>();
    Slime rec;
    rec.SlimeName = kNewSlimeNames[rank];
    rec.SlimeRank = kRankLetters[rank];
    rec.Level = 1;
    // The core, weapon, accessory and aura are new blank records. The prototype thus does not
    // carry over what the roster's template holds.
    rec.UsedCore = Record<Core>::Copy(Core{});
    rec.Weapon = Record<Equipment>::Copy(Equipment{});
    rec.Accessory = Record<Equipment>::Copy(Equipment{});
    rec.Aura = Record<Equipment>::Copy(Equipment{});
    rec.SlimeSprite = art::GetSlimeSprite(0, rank);
    if (st) st->slimeState = Record<Slime>::Copy(rec);
    // The roster's template may have the component already, and the clone with it; a second one is
    // not added.
    if (!o->GetComponent<SlimeHomeward>()) o->AddComponent<SlimeHomeward>();
    return o;
}

// Builds the egg as a template with two animators. The one on the egg itself covers its lifetime,
// the one on the Shell child covers the wobble and the opening. The shell draws at 21, over the
// body at 20, and so hides the hatchling until it is removed.
GameObject* makeEgg(Scene& s, float untilHatch) {
    GameObject* egg = s.CreateTemplate("Egg");
    egg->layer = kSlimeLayer;  // it lands on the room's floor and passes through slimes
    egg->SetLocalScale({0.36f, 0.36f, 1});
    auto* body = egg->AddComponent<SpriteRenderer>();
    // Begins with the picture of rank index 4, the same as the D prototype.
    body->sprite = art::GetSlimeSprite(0, 4);
    body->sortingOrder = 20;
    auto* rb = egg->AddComponent<Rigidbody2D>();
    // With rotation frozen and no gravity the body neither tips nor falls by itself. The wobble
    // turns the Shell child, so the collider stays upright.
    rb->SetFreezeRotation(true);
    rb->SetGravityScale(0);
    auto* box = egg->AddComponent<BoxCollider2D>();
    box->size = {1.6f, 1.8f};
    box->offset = {0, 0.7f};
    // Lasts 1.5 seconds beyond the hatching, 5.05 + 1.5 = 6.55 in all, which gives the hatchling
    // time on screen after the shell has opened.
    egg->AddComponent<Animator>()->controller = EggController(untilHatch + 1.5f);
    egg->AddComponent<IsAnimationFinished>();
    egg->AddComponent<EggMake>();
    auto* shell = kit::WorldSprite(s, egg, "Shell", art::GetSprite(art::sprite::Egg), {0, -0.45f, 0}, 21);
    shell->gameObject().SetLocalScale({3.4f, 3.4f, 1});
    shell->gameObject().AddComponent<Animator>()->controller = ShellController(untilHatch);
    egg->AddComponent<EggScript>();
    return egg;
}

// The bar's picture follows the bar's fill amount.
class CreationBarPicture : public BehaviourOf<CreationBarPicture> {
public:
    Ref<GameObject> bar;  // the object with the bar's image
    // Length of the full bar in the parent's units; it sets how far the picture shifts as the bar
    // empties.
    float width = 3;
    // The scale at a fill of 1. The fill multiplies x and leaves y alone.
    Vec2 fullScale{1, 1};
    void Update() override {
        auto* img = bar ? bar->GetComponent<UIImage>() : nullptr;
        if (!img) return;
        // Values outside 0 to 1 would flip the picture or push it out of its frame.
        const float f = std::clamp(img->fillAmount, 0.0f, 1.0f);
        gameObject().SetLocalScale({f * fullScale.x, fullScale.y, 1});
        const Vec3 p = gameObject().localPosition();
        // Shrinking happens about the centre, so the picture moves left by half the missing length
        // to keep its left end still. At width 3.24 and fill 0.25 it is 0.81 long and centred at
        // -1.215, with its left end at -1.62, the same as when full.
        gameObject().SetLocalPosition({-width * (1 - f) / 2, p.y, p.z});
    }
};

// The names under the panel's two slots.
class CreatorSlotCaption : public BehaviourOf<CreatorSlotCaption> {
public:
    // The one-entry inventory whose content is named. While it is unset the caption stays as it
    // was.
    Ref<GameObject> slot;
    bool core = true;
    void Update() override {
        auto* t = GetComponent<Text>();
        if (!t || !slot) return;
        // The fallback for an empty slot. An entry with id 0 counts as empty too, so a blank
        // record does not show its name.
        std::string name = core ? "Core" : "Material";
        if (core) {
            if (auto* inv = slot->GetComponent<CoreInventory>(); inv && inv->ReturnLength() > 0)
                if (CoreRef c = inv->ReturnIndexCore(0); c && c->coreID != 0)
                    name = c->coreName;
        } else if (auto* inv = slot->GetComponent<MaterialInventory>(); inv && inv->ReturnLength() > 0) {
            if (MaterialRef m = inv->ReturnIndexMaterial(0); m && m->materialID != 0) name = m->MaterialName;
        }
        // Writes the text on a change, not once per frame.
        if (t->text != name) t->text = name;
    }
};

// The panel's toggle shows in the creator's room only.
class ShowInView : public BehaviourOf<ShowInView> {
public:
    // Must be a different object from the one with this behaviour, so that hiding it does not take
    // the behaviour's own object with it. BuildCreator puts the behaviour on UIS and points it at
    // the toggle.
    Ref<GameObject> shown;
    int view = kCreatorView;
    void Update() override {
        const bool on = CameraController::CameraPosition == view;
        if (shown && shown->activeSelf() != on) shown->SetActive(on);
    }
};

// While the creator is open, a tap on a core or a material in the inventory puts it into the
// creator (its details would cover the creator's panel).
GameObject* gridContent(GameObject* inventoryPanel, const char* view) {
    // Follows view, first child, first child, which is the scroll view's viewport and then its
    // content. A missing panel or view gives null, and the caller then attaches nothing.
    GameObject* v = inventoryPanel ? inventoryPanel->FindChild(view) : nullptr;
    GameObject* viewport = v ? v->child(0) : nullptr;
    return viewport ? viewport->child(0) : nullptr;
}

void attachInventoryTaps(Scene& s, GameObject* inventoryPanel, GameObject* coreSlot, GameObject* materialSlot) {
    // One routine for two click types. The type_identity argument carries the component type as a
    // value, since the lambda cannot be called with an explicit type in the usual way.
    auto attach = [&](const char* view, auto kind, GameObject* creatorSlot, GameObject* inventory, bool* details) {
        using Click = typename decltype(kind)::type;
        GameObject* grid = gridContent(inventoryPanel, view);
        // Covers the grid cells that exist at this moment; cells added later get no tap handler
        // from here. A null grid ends the loop at once.
        for (int i = 0; grid && i < grid->childCount(); ++i) {
            GameObject* slot = grid->child(i);
            auto* click = slot->AddComponent<Click>();
            click->SCDatabase = creatorSlot;
            click->ItemDatabase = inventory;
            if (auto* button = slot->GetComponent<Button>())
                button->AddListener([click, details] {
                    // With the creator closed the tap has nothing to do here and the slot's other
                    // listeners decide. With it open the item moves and the details flag is
                    // cleared; the pointer refers to a static flag, so it outlives this build.
                    if (!ButtonSwitSC::SwitSC) return;
                    click->OnClickItem();
                    *details = false;
                });
        }
    };
    attach("ScrollViewCore", std::type_identity<ClickItemForCreator>{}, coreSlot, s.Find("CoreInventory"), &CoreUI::SwitchCoreUI);
    attach("ScrollViewMaterial", std::type_identity<ClickItemForCreatorMaterial>{}, materialSlot, s.Find("MaterialInventory"),
           &MaterialUI::SwitchMaterialUI);
}

// What the creator's phases share: what was built before them and what each phase makes for the
// ones after it.
struct CreatorParts {
    Scene& s;
    GameObject* canvas = nullptr;
    SlimeDB* slimeDB = nullptr;
    GameObject* slimeParent = nullptr;
    GameObject* uis = nullptr;
    GameObject* message = nullptr;
    GameObject* inventoryPanel = nullptr;
    GameObject* sound = nullptr;
    float X = 0;                         // the middle of the creator's room
    GameObject* coreSlot = nullptr;      // "CoreInventory_Creator"
    GameObject* materialSlot = nullptr;  // "MaterialInventory_Creator"
    GameObject* root = nullptr;          // "Creator", the machine
    ButtonSwitSC* opener = nullptr;
    ScripCreate* creator = nullptr;
    GameObject* upper = nullptr;
    GameObject* lower = nullptr;
    GameObject* panel = nullptr;
};

CreatorParts creatorInputs(Scene& s) {
    CreatorParts c{s};
    c.canvas = s.Find("Canvas");
    c.slimeParent = s.Find("SlimeParent");
    c.slimeDB = c.slimeParent ? c.slimeParent->GetComponent<SlimeDB>() : nullptr;
    if (!c.canvas || !c.slimeDB || !c.slimeDB->InstantSlime || !s.Find("CoreInventory"))
        throw std::logic_error("BuildCreator: the interface, the items and the roster must be built first");
    c.uis = c.canvas->FindChild("UIS");
    c.message = c.canvas->FindChild("Message");
    c.inventoryPanel = c.canvas->FindChild("InventoryUI");
    c.sound = s.Find("SoundSources");
    c.X = ViewCentreX(kCreatorView);
    return c;
}

// The two one-entry slots.
void makeCreatorSlots(CreatorParts& c) {
    auto* coreSlot = c.s.CreateObject("CoreInventory_Creator")->AddComponent<CoreInventory>();
    coreSlot->SetCapacity(1);
    auto* materialSlot = c.s.CreateObject("MaterialInventory_Creator")->AddComponent<MaterialInventory>();
    materialSlot->SetCapacity(1);
    c.coreSlot = &coreSlot->gameObject();
    c.materialSlot = &materialSlot->gameObject();
}

// The machine in its room: its tap area, its behaviours, its base and the two windows.
void buildMachine(CreatorParts& c) {
    Scene& s = c.s;
    GameObject* root = c.root = s.CreateObject("Creator");
    root->SetLocalPosition({c.X, 0, 5});
    auto* tapArea = root->AddComponent<BoxCollider2D>();
    tapArea->isTrigger = true;
    tapArea->size = {4.4f, 6.4f};
    tapArea->offset = {0, 0.1f};
    c.opener = root->AddComponent<ButtonSwitSC>();
    auto* creator = c.creator = root->AddComponent<ScripCreate>();
    creator->SC1 = c.coreSlot;
    creator->SC2 = c.materialSlot;
    creator->SlimeParen = c.slimeParent;
    creator->CoreInv = s.Find("CoreInventory");
    creator->MaterialInv = s.Find("MaterialInventory");

    sprite(s, root, "Base", art::sprite::CreatorBase, {0, kFloorY, 0}, kOrder);
    // The core and the material in the machine show through its two windows.
    auto* coreWindow = kit::WorldSprite(s, root, "CoreWindow", nullptr, {-0.625f, kFloorY + 0.65f, 0}, kOrder + 1);
    coreWindow->gameObject().SetLocalScale({0.42f, 0.42f, 1});
    coreWindow->gameObject().AddComponent<CoreSaverSC>()->SCDatabaes = c.coreSlot;
    auto* materialWindow = kit::WorldSprite(s, root, "MaterialWindow", nullptr, {0.625f, kFloorY + 0.65f, 0}, kOrder + 1);
    materialWindow->gameObject().SetLocalScale({0.42f, 0.42f, 1});
    materialWindow->gameObject().AddComponent<MaterialSaverSC>()->SCDatabaes = c.materialSlot;
}

// The animated parts: the halves, the liquids, the mixing ball and the egg's way out.
void buildEggParts(CreatorParts& c) {
    Scene& s = c.s;
    GameObject* parts = kit::Node(s, c.root, "Parts");
    c.upper = makeHalf(s, parts, true);
    c.lower = makeHalf(s, parts, false);
    GameObject* liq1 = makeTube(s, parts, "Liquid1", -kTubeX, Color{1, 0.48f, 0.84f, 0.95f});
    GameObject* liq2 = makeTube(s, parts, "Liquid2", kTubeX, Color{0.44f, 0.88f, 1, 0.95f});
    auto* ballSprite = sprite(s, parts, "MixingBall", art::sprite::CreatorBall, {0, kChamberY, 0}, kOrder + 5);
    GameObject* ball = &ballSprite->gameObject();
    ball->AddComponent<Animator>()->controller = BallController();

    GameObject* way1 = kit::Marker(s, c.root, "EggWaypoint1", {-0.2f, 3.45f});
    GameObject* way2 = kit::Marker(s, c.root, "EggWaypoint2", {3.7f, 2.4f});
    constexpr float kUntilHatch = 5.05f;  // from the egg's making to its opening: as the ball resets and the slime comes out
    auto* transfer = ball->AddComponent<EggCreateTransfer>();
    transfer->velocity = 0.12f;  // glides to each waypoint within about a second
    transfer->EmptySlime = makeEgg(s, kUntilHatch);
    transfer->TransferEggs1 = way1;
    transfer->TransferEggs2 = way2;
    transfer->SCDataCore = c.coreSlot;
    transfer->SCDataMaterial = c.materialSlot;
    transfer->SC1 = c.upper;
    transfer->SC2 = c.lower;
    transfer->Liq1 = liq1;
    transfer->Liq2 = liq2;
    transfer->Creator = c.root;
}

void buildLever(CreatorParts& c) {
    auto* leverSprite = kit::WorldSprite(c.s, c.root, "Rev", art::GetSprite(art::sprite::LeverUp), {kLeverX, kFloorY, -1}, kOrder + 8);
    GameObject* lever = &leverSprite->gameObject();
    lever->SetLocalScale({1.3f, 1.3f, 1});
    auto* leverBox = lever->AddComponent<BoxCollider2D>();
    leverBox->isTrigger = true;
    leverBox->size = {1.0f, 1.3f};
    leverBox->offset = {0, 0.6f};
    lever->AddComponent<Animator>()->controller = LeverController();
    auto* rev = lever->AddComponent<ClickRev>();
    rev->DatabaseCore = c.coreSlot;
    rev->DatabaseMaterial = c.materialSlot;
    rev->SC = c.upper;
    rev->SC2 = c.lower;
}

// Where new slimes appear, and the floor they and the eggs land on.
void buildOutletAndFloor(CreatorParts& c) {
    // In the chamber, in front of everything, at the slimes' depth.
    GameObject* outlet = kit::Marker(c.s, c.root, "SlimeOutlet", {0.6f, kChamberY - 0.4f});
    outlet->SetLocalPosition({outlet->localPosition().xy(), 5});  // world z 10, as every slime
    c.creator->ObjectPlace = outlet;

    GameObject* floor = kit::Node(c.s, c.root, "Floor", {0, kFloorY - 0.2f - 0.5f});
    floor->layer = kSlimeFieldLayer;
    floor->AddComponent<BoxCollider2D>()->size = {18, 1};
}

// The creation bar above the machine: data on the bar, its picture in its first child.
void buildCreationBar(CreatorParts& c) {
    Scene& s = c.s;
    GameObject* barObj = kit::Node(s, c.root, "CreationBar", {0, 3.45f});
    auto* barImg = barObj->AddComponent<UIImage>();
    barImg->color = Color::Clear();
    barImg->raycastTarget = false;
    barImg->fillAmount = 1;
    barObj->AddComponent<BarAuto>();
    c.creator->bar = barObj;
    GameObject* gauge = kit::Node(s, barObj, "Creating");
    const float barWidth = 3.4f;
    auto* frame = sprite(s, gauge, "Frame", art::sprite::CreationBarFrame, {0, 0, 0}, kOrder + 20);
    frame->size = {barWidth, 0.42f};
    Sprite fillSprite = art::GetSprite(art::sprite::CreationBarFill);
    auto* fill = kit::WorldSprite(s, gauge, "Fill", fillSprite, {0, 0, 0}, kOrder + 21);
    auto* fillDrive = fill->gameObject().AddComponent<CreationBarPicture>();
    fillDrive->bar = barObj;
    fillDrive->width = barWidth - 0.16f;
    fillDrive->fullScale = {fillSprite ? fillDrive->width / fillSprite->worldWidth() : 1, fillSprite ? 0.26f / fillSprite->worldHeight() : 1};
    auto* glow = kit::WorldSprite(s, gauge, "Sparkle", art::GetSprite(art::sprite::Glow), {-barWidth / 2 - 0.1f, 0, 0}, kOrder + 22);
    glow->color = Color{1, 0.95f, 0.6f, 0.9f};
    glow->gameObject().SetLocalScale({0.6f, 0.6f, 1});
    gauge->SetActive(false);
}

// New slimes: one prototype per core rank, and homeward bound wherever they appear.
void prepareNewSlimes(CreatorParts& c) {
    const GameObject& slimeTemplate = *c.slimeDB->InstantSlime;
    for (int r = 0; r < 5; ++r) c.creator->SlimeByRank.emplace_back(newSlimePrototype(c.s, slimeTemplate, r));
    c.creator->Slime = c.creator->SlimeByRank.back();
    // Saved slimes are made from the roster's template: one saved on its way home still gets there.
    if (!c.slimeDB->InstantSlime->GetComponent<SlimeHomeward>()) c.slimeDB->InstantSlime->AddComponent<SlimeHomeward>();
    for (auto* h : c.s.templateRoot()->GetComponentsInChildren<SlimeHomeward>(true)) {
        h->leaveX = c.X + 9.5f;
        h->arrival = {-6, 1.5f, 10};
    }
}

// One of the panel's two item cells, with its icon, labels, taps, drop target and caption.
void buildSlotCell(CreatorParts& c, const char* name, float x, bool core) {
    Scene& s = c.s;
    GameObject* panel = c.panel;
    auto* cell = kit::Image(s, panel, name, art::GetSlotFrame(2), {x, 85}, {150, 150});
    auto* icon = kit::Image(s, &cell->gameObject(), "Icon", nullptr, {0, 0}, {118, 118});
    icon->preserveAspect = true;
    icon->color.a = 0;
    auto label = [&](const char* n, Vec2 at) {
        auto* t = kit::Label(s, &icon->gameObject(), n, "", at, {60, 30}, 24, kit::kLight, Text::Align::MiddleCenter, true);
        // Rank letters take the rank's colour, black and deep blue among them: a light edge
        // keeps them readable on the dark slot.
        t->outlineColor = std::string_view(n) == "Rank" ? kit::kLight : kit::kOutline;
    };
    // The creator's own item display: 0 image -> 0 "+level" (materials: rank), 1 rank.
    label(core ? "Level" : "Rank", core ? Vec2{40, 44} : Vec2{-40, 44});
    if (core) label("Rank", {-40, -44});
    auto* show = cell->gameObject().AddComponent<ImageUpdateForSC>();
    show->StoreCore = c.coreSlot;
    show->SotreMaterial = c.materialSlot;
    show->IsItMaterialOrCore = core;
    auto* tap = icon->gameObject().AddComponent<Button>();
    if (core) {
        auto* drop = cell->gameObject().AddComponent<DroppingToCreatorCore>();
        drop->SlimeCreatorDatabase = c.coreSlot;
        drop->Database = s.Find("CoreInventory");
        auto* drag = icon->gameObject().AddComponent<DraggerFromSC>();
        drag->canvas = c.canvas;
        drag->UICanvas = s.Find("Canvas1");
        auto* out = icon->gameObject().AddComponent<CoreInSCClick>();
        out->Database = s.Find("CoreInventory");
        out->DatabaseSC = c.coreSlot;
        tap->AddListener([out] { out->ClickInCoreIcon(); });
    } else {
        cell->gameObject().AddComponent<DroppingToCreatorMaterial>();
        auto* out = icon->gameObject().AddComponent<MaterialInSCClick>();
        out->Database = s.Find("MaterialInventory");
        out->DatabaseSC = c.materialSlot;
        out->content = gridContent(c.inventoryPanel, "ScrollViewMaterial");
        tap->AddListener([out] { out->ClickInMaterialIcon(); });
    }
    auto* caption = kit::Label(s, panel, std::string(name) + "Name", core ? "Core" : "Material", {x, -12}, {200, 44}, 20, kit::kInk,
                               Text::Align::MiddleCenter, true);
    auto* cap = caption->gameObject().AddComponent<CreatorSlotCaption>();
    cap->slot = core ? c.coreSlot : c.materialSlot;
    cap->core = core;
}

// The panel: its slide, title and close button, the two item cells, the hint and Create.
void buildCreatorPanel(CreatorParts& c) {
    Scene& s = c.s;
    GameObject* sound = c.sound;
    // Clear of the start button's stage line below it.
    GameObject* shownAt = kit::Marker(s, c.canvas, "SlimeCreatorOpen", {330, 20});
    GameObject* hiddenAt = kit::Marker(s, c.canvas, "SlimeCreatorClosed", {1000, 20});
    auto* panelImg = kit::Image(s, c.canvas, "SlimeCreatorUI", art::GetSprite(art::sprite::Panel), {1000, 20}, {470, 480});
    GameObject* panel = c.panel = &panelImg->gameObject();
    auto* slide = panel->AddComponent<TransFormUISC>();
    panel->AddComponent<AnimeSc>();
    slide->Dummy = shownAt;
    slide->DummyOriginal = hiddenAt;
    slide->View = kCreatorView;
    kit::Label(s, panel, "Title", "Slime Creator", {0, 205}, {360, 44}, 30, kit::kInk, Text::Align::MiddleCenter, true);
    auto* closeButton = kit::IconButton(s, panel, "ButtonCloseCreator", art::GetSprite(art::sprite::CloseButton), {196, 212}, {52, 52}, nullptr);
    auto* closer = closeButton->gameObject().AddComponent<ButtonCloseSC>();
    closeButton->AddListener([closer, sound] {
        if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) snd->CallCancelSound();
        closer->ClickSwitSCFalse();
    });

    buildSlotCell(c, "CoreSlot", -112, true);
    buildSlotCell(c, "MaterialSlot", 112, false);
    kit::Label(s, panel, "Plus", "+", {0, 85}, {60, 60}, 48, kit::kInk, Text::Align::MiddleCenter, true);
    auto* hint = kit::Label(s, panel, "Hint", "Tap a core and a material in your inventory to put them in; tap them here to take them out.",
                            {0, -75}, {400, 70}, 18, kit::kInk, Text::Align::MiddleCenter);
    auto* words = hint->gameObject().AddComponent<TapOrPressLabel>();
    words->tap = hint->text;
    words->press = "Press a core and a material in your inventory to put them in; press them here to take them out.";
    Button* create = kit::MakeButton(s, panel, "ButtonCreate", "Create", {0, -170}, {230, 76}, nullptr, 30);
    create->gameObject().AddComponent<ButtonConfirmSC>();
    auto* click = create->gameObject().AddComponent<ClickCreateButton>();
    click->SCC = c.coreSlot;
    click->SCM = c.materialSlot;
    click->Mess = c.message;
    create->AddListener([click, sound] {
        const bool started = click->ClickCreate();
        if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) {
            if (started) snd->CallSuccessSound();
            else snd->CallFailSound();
        }
    });
    panel->SetActive(false);

    c.opener->target = panel;
    c.opener->target2 = c.inventoryPanel;
}

// A toggle for the panel, in the room's corner beside the inventory button.
void buildCreatorToggle(CreatorParts& c) {
    if (!c.uis) return;
    GameObject* panel = c.panel;
    GameObject* inventoryPanel = c.inventoryPanel;
    GameObject* sound = c.sound;
    Button* toggle = kit::MakeButton(c.s, c.uis, "ButtonCreatorToggle", "Creator", {-420, -300}, {170, 70}, nullptr, 24);
    auto* flip = toggle->gameObject().AddComponent<ButtonClickUISC>();
    toggle->AddListener([flip, panel, inventoryPanel, sound] {
        if (ScripCreate::IsCreation) return;
        if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) snd->CallConfirmSound();
        if (!ButtonSwitSC::SwitSC) {
            panel->SetActive(true);
            if (inventoryPanel) inventoryPanel->SetActive(true);
            ButtonSwitch::Swit = true;
        }
        flip->OnClickSC();
    });
    c.uis->AddComponent<ShowInView>()->shown = &toggle->gameObject();
    toggle->gameObject().SetActive(false);
}

}  // namespace

void BuildCreator(Scene& s) {
    CreatorParts c = creatorInputs(s);  // what must be built first, or a refusal
    makeCreatorSlots(c);                // the two one-entry inventories the machine works on
    buildMachine(c);                    // the machine, its base and its two windows
    buildEggParts(c);                   // halves, liquids, the mixing ball and the egg's way out
    buildLever(c);                      // the lever that starts a creation
    buildOutletAndFloor(c);             // where new slimes appear and land
    buildCreationBar(c);                // the bar that drains while a creation runs
    prepareNewSlimes(c);                // one prototype per core rank, all homeward bound
    buildCreatorPanel(c);               // the panel with its two cells and the Create button
    buildCreatorToggle(c);              // the room's toggle for the panel
    attachInventoryTaps(s, c.inventoryPanel, c.coreSlot, c.materialSlot);  // taps in the grids fill the cells
}

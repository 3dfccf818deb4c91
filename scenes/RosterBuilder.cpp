#include "scenes/RosterBuilder.h"

#include <string>
#include <vector>

#include "battle/ButtonStartBattle.h"
#include "battle/StageCurrent.h"
#include "items/Grids.h"
#include "items/ItemIcons.h"
#include "platform/core/Animator.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/CameraControl.h"
#include "presentation/SmallBehaviours.h"
#include "presentation/InventoryPanel.h"
#include "presentation/SoundController.h"
#include "records/Holders.h"
#include "scenes/Content.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeStatus.h"
#include "slimes/SlimeWork.h"

using namespace gg;

namespace {

// The generated slime pictures, as the slime behaviours ask for them.
class GeneratedSlimeSprites final : public SlimeSpriteSource {
public:
    gg::Sprite Get(int element, std::string_view rank, Pose pose) const override {
        return art::GetSlimeSprite(element, art::RankIndex(rank), ArtPose(pose));
    }

private:
    static art::SlimePose ArtPose(Pose p) {
        switch (p) {
            case Pose::Squash: return art::SlimePose::Squash;
            case Pose::Stretch: return art::SlimePose::Stretch;
            case Pose::Work: return art::SlimePose::Work;
            case Pose::Idle: break;
        }
        return art::SlimePose::Idle;
    }
};
const GeneratedSlimeSprites kSlimeSprites;

// Slimes are scaled by 0.5, so this is 0.2 world units. The ground in BuildRoster is lowered by
// the same amount; change one and slimes float or sink.
constexpr float kFootDepth = 0.4f;  // slime units the collider reaches below the feet
constexpr float kSlimeArtScale = 2.0f;  // slime pictures against the 144-px-per-unit item pictures

// Defaults for what the content file leaves out. The collider and gauge sizes are in slime units,
// which the slime's 0.5 scale halves, while the field bounds and groundY are world positions.
struct SlimeLayout {
    Vec2 collider{1.1f, 1.0f};
    float bounceSeconds = 0.9f;
    float wanderSpeed = 1.2f;
    float fieldMinX = -7, fieldMaxX = 7;
    float groundY = -3.5f;
    float gaugeWidth = 1.8f;
};

// Holds just x, because every starter gets its y from groundY and the same depth.
struct Starter {
    Slime slime;
    float x = 0;
};

struct AuraLook {
    Color color;
    float size = 1;
    float rate = 24;
};

struct RosterContent {
    SlimeLayout layout;
    std::vector<Starter> starters;
    std::vector<AuraLook> auras;
};

// An empty list gives white without a report from here. Any other length but four is reported and
// also gives white, so three numbers do not become an opaque colour.
Color ColorFrom(ContentFile::Entry& e, const char* key) {
    std::vector<float> c = e.Floats(key, 0, 1);
    if (c.size() != 4) {
        if (!c.empty()) e.Problem(key, "expected four numbers (red, green, blue, alpha)");
        return Color::White();
    }
    return {c[0], c[1], c[2], c[3]};
}

// Starts from a default core and writes each stat together with its base twin, so both are equal
// at level 1. Filling one of the pair alone would leave the base value out of step.
Record<Core> CoreFrom(ContentFile::Entry e) {
    auto c = Record<Core>::Copy(Core{});
    c->coreID = e.Int("id", 1, 100000);
    c->coreName = e.String("name");
    c->coreRank = e.OneOf("rank", {"S", "A", "B", "C", "D"});
    c->STR = c->STROri = e.Float("STR", 0, 100000);
    c->INT = c->INTOri = e.Float("INT", 0, 100000);
    c->DEX = c->DEXOri = e.Float("DEX", 0, 100000);
    c->LUK = c->LUKOri = e.Float("LUK", 0, 100000);
    c->fire = c->Originalfire = e.Float("fire", 0, 100000);
    c->ice = c->Originalice = e.Float("ice", 0, 100000);
    c->light = c->Originallight = e.Float("light", 0, 100000);
    c->dark = c->Originaldark = e.Float("dark", 0, 100000);
    c->coreLevel = 1;
    c->IsItDescOnly = false;
    // The picture follows the strongest element. The comparison is strict, so a tie keeps the
    // earlier one: fire 5, ice 8, light 8 gives ice, element 2. With all four at zero, element
    // stays 0.
    int element = 0;
    float best = 0;
    const float v[4] = {c->fire, c->ice, c->light, c->dark};
    for (int i = 0; i < 4; ++i)
        if (v[i] > best) best = v[i], element = i + 1;
    c->itemImage = art::GetItemIcon(art::ItemKind::Core, element, art::RankIndex(c->coreRank));
    return c;
}

Record<Equipment> WeaponFrom(ContentFile::Entry e) {
    auto w = Record<Equipment>::Copy(Equipment{});
    w->EquipmentID = e.Int("id", 1, 99);  // 100 and up are auras
    w->EquipmentName = e.String("name");
    w->EquipmentRank = e.OneOf("rank", {"S", "A", "B", "C", "D"});
    const std::string icon = e.OneOf("icon", {"sword", "bow", "staff"});
    w->typeOfEQ = "Weapon";
    w->typeOfAttack = e.OneOf("attack", {"Physical", "Magical"});
    w->PhysicalAttack = w->PhysicalAttackOrigin = e.Float("physical", 0, 100000);
    w->MagicalAttack = w->MagicalAttackOrigin = e.Float("magical", 0, 100000);
    // A fraction from 0 to 1, unlike the attack values, and it has no base twin to fill.
    w->CriticalPoint = e.Float("critical", 0, 1);
    w->fire = w->originalfire = e.Float("fire", 0, 100000);
    w->ice = w->originalice = e.Float("ice", 0, 100000);
    w->light = w->originallight = e.Float("light", 0, 100000);
    w->dark = w->originaldark = e.Float("dark", 0, 100000);
    w->EqLevel = 1;
    w->IsItDescOnly = false;
    // OneOf lists three icons, so whatever is neither bow nor staff is drawn as a sword. The icon
    // does not affect the kind of attack, which is read separately.
    const art::ItemKind kind = icon == "bow" ? art::ItemKind::Bow : icon == "staff" ? art::ItemKind::Staff : art::ItemKind::Sword;
    w->EquipmentImage = art::GetItemIcon(kind, 0, art::RankIndex(w->EquipmentRank));
    return w;
}

// Problems are gathered on the file object while the values are copied into plain structs, so
// nothing returned refers back to the file. The inner braces destroy root and its sections before
// Finish() is called.
RosterContent LoadContent() {
    RosterContent out;
    ContentFile f("slimes.json");
    {
        ContentFile::Entry root = f.Root();
        {
            ContentFile::Entry t = root.Object("template");
            std::vector<float> box = t.Floats("colliderSize", 0.1f, 10);
            // A wrong number of values is reported and leaves the default box of 1.1 by 1.0 in
            // place.
            if (box.size() == 2) out.layout.collider = {box[0], box[1]};
            else t.Problem("colliderSize", "expected two numbers (width, height)");
            out.layout.bounceSeconds = t.FloatOr("bounceSeconds", 0.9f, 0.1f, 10);
            out.layout.wanderSpeed = t.FloatOr("wanderSpeed", 1.2f, 0, 10);
            out.layout.fieldMinX = t.FloatOr("fieldMinX", -7, -8.5f, 8.5f);
            out.layout.fieldMaxX = t.FloatOr("fieldMaxX", 7, -8.5f, 8.5f);
            out.layout.groundY = t.FloatOr("groundY", -3.5f, -5, 0);
            out.layout.gaugeWidth = t.FloatOr("gaugeWidth", 1.8f, 0.1f, 10);
            // Equal bounds are reported too, since they would leave the slimes no width to wander
            // in.
            if (out.layout.fieldMinX >= out.layout.fieldMaxX) t.Problem("fieldMaxX", "must lie right of fieldMinX");
        }
        for (auto& e : root.List("starters")) {
            Starter s;
            s.slime.SlimeName = e.String("name");
            s.slime.SlimeRank = e.OneOf("rank", {"S", "A", "B", "C", "D"});
            s.slime.Level = e.IntOr("level", 1, 1, 9999);
            s.x = e.Float("x", -7, 7);
            s.slime.UsedCore = CoreFrom(e.Object("core"));
            s.slime.Weapon = WeaponFrom(e.Object("weapon"));
            // Empty slots hold blank records instead of null, and each starter gets its own.
            s.slime.Accessory = Record<Equipment>::Copy(Equipment{});
            s.slime.Aura = Record<Equipment>::Copy(Equipment{});
            out.starters.push_back(std::move(s));
        }
        for (auto& e : root.List("auras")) out.auras.push_back({ColorFrom(e, "color"), e.Float("size", 0.05f, 10), e.Float("rate", 0, 500)});
    }
    if (out.starters.size() != 2) f.Problem("top level", "starters", "expected exactly two starter slimes");
    f.Finish();
    return out;
}

// ---- the slime scene object

std::shared_ptr<const AnimatorController> BodyController() {
    // Two looping states that follow the FarmingState flag in both directions. Each call makes a
    // new controller.
    auto c = std::make_shared<AnimatorController>();
    AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    AnimatorState farming;
    farming.name = "Farming";
    farming.loop = true;
    AnimationClip swing;  // the pickaxe rocks while the slime mines
    // The first and last keys are both -20 degrees, so the loop restarts without a jump.
    swing.localRotation = {{0, -20.0f}, {0.5f, 20.0f}, {1, -20.0f}};
    // Idle sets the colour to clear, so this state has to set white again or the pickaxe would
    // rock unseen.
    swing.color = {{0, Color::White()}};
    farming.clips.push_back(swing);
    AnimationClip hidden;
    hidden.color = {{0, Color::Clear()}};
    idle.clips.push_back(hidden);
    // The states are copied here, so their clips must be added before this line.
    c->states = {idle, farming};
    c->transitions = {{"Idle", "Farming", {{"FarmingState", true}}, {}}, {"Farming", "Idle", {{"FarmingState", false}}, {}}};
    c->parameters = {{"FarmingState", false}, {"IsMoving", false}};
    return c;
}

// A world gauge: frame, and a fill whose UIImage holds the fill amount.
GameObject* WorldGauge(Scene& s, GameObject* parent, const char* name, float width, Color fill) {
    GameObject* g = kit::Node(s, parent, name);
    auto* frame = kit::WorldSprite(s, g, "Frame", art::GetSprite(art::sprite::GaugeFrame), {0, 0, 0}, 12);
    frame->size = {width, 0.3f};
    Sprite fillSprite = art::GetSprite(art::sprite::GaugeFill);
    auto* f = kit::WorldSprite(s, g, "Fill", fillSprite, {0, 0, 0}, 13);
    f->color = fill;
    // Gives code that sets a UIImage's fillAmount something to write to, although the gauge is
    // drawn by a world sprite. The colour is clear so that the image itself shows nothing.
    auto* img = f->gameObject().AddComponent<UIImage>();
    img->color = Color::Clear();  // data only: the sprite draws the gauge
    img->raycastTarget = false;
    img->fillAmount = 0;
    auto* drive = f->gameObject().AddComponent<WorldGaugeFill>();
    const float spriteW = fillSprite ? fillSprite->worldWidth() : 0;
    const float spriteH = fillSprite ? fillSprite->worldHeight() : 0;
    // Leaves a margin of 0.04 on each side of the frame: a gauge 1.8 wide has a fill 1.72 wide.
    drive->width = width - 0.08f;
    // The scale at which the sprite covers the whole fill area, 0.2 high. A sprite 0.86 wide under
    // a 1.72 fill gets x scale 2. A missing sprite or a zero size gives 1, which avoids a division
    // by zero.
    drive->fullScale = {spriteW > 0 ? drive->width / spriteW : 1, spriteH > 0 ? 0.2f / spriteH : 1};
    g->SetActive(false);
    return g;
}

// Children by index as the slime behaviours expect them (see SlimeState.h).
GameObject* MakeSlimeObject(Scene& s, GameObject* parent, const SlimeLayout& L, const Slime& record) {
    GameObject* o = parent ? s.CreateObject("Slime", parent) : s.CreateTemplate("Slime");
    o->layer = kSlimeLayer;
    o->SetLocalScale({0.5f, 0.5f, 1});
    auto* st = o->AddComponent<SlimeState>();
    st->slimeState = Record<Slime>::Copy(record);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sortingOrder = 1;
    sr->sprite = art::GetSlimeSprite(0, art::RankIndex(record.SlimeRank));
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = L.collider;
    // The pivot is at the feet; the box reaches a little below them, so that a tap on the
    // slime's position finds it, and the ground lies that little lower.
    box->offset = {0, L.collider.y / 2 - kFootDepth};
    o->AddComponent<SlimeAttackFillIn>();
    o->AddComponent<SlimeWork>();
    o->AddComponent<SlimeClick>();
    auto* look = o->AddComponent<SlimeLook>();
    look->period = L.bounceSeconds;
    look->sprites = &kSlimeSprites;
    auto* wander = o->AddComponent<SlimeWander>();
    wander->minX = L.fieldMinX;
    wander->maxX = L.fieldMaxX;
    wander->hopSpeed = L.wanderSpeed;

    // 0: selection ring
    auto* ring = kit::WorldSprite(s, o, "SelectionRing", art::GetSprite(art::sprite::SelectionRing), {0, 0.05f, 0}, 0);
    ring->gameObject().SetActive(false);
    // 1: body with its animator (the pickaxe shows while mining)
    auto* body = kit::WorldSprite(s, o, "Body", art::GetSprite(art::sprite::Pickaxe), {0.55f, 0.6f, 0}, 3);
    body->color = Color::Clear();
    body->gameObject().AddComponent<Animator>()->controller = BodyController();
    // 2 -> 0: bow, shown while not working
    GameObject* bowHolder = kit::Node(s, o, "BowHolder");
    auto* bow = kit::WorldSprite(s, bowHolder, "Bow", art::GetItemIcon(art::ItemKind::Bow, 0, 3), {-0.6f, 0.45f, 0}, 2);
    bow->gameObject().SetLocalScale({0.45f, 0.45f, 1});
    // The worn weapon, glowing from level 7, drawn over its slime wherever the slime stands.
    bow->gameObject().AddComponent<SortingLayerFollow>();
    GameObject* glowObj = kit::Node(s, &bow->gameObject(), "Glow");
    auto* glow = glowObj->AddComponent<ParticleGlow>();
    glow->startSize = 0.35f;
    glow->lifetime = 0.5f;
    glow->rate = 26;
    glow->sortingOrder = 1;
    glowObj->SetActive(false);
    bowHolder->AddComponent<BowImageChanger>();
    // 3: aura effect holder
    kit::Node(s, o, "AuraHolder");
    // 4 -> 0, 1, 2: buff markers
    GameObject* buffs = kit::Node(s, o, "Buffs", {0, 1.5f});
    const Color buffColors[3] = {{1, 0.35f, 0.3f, 1}, {0.35f, 0.6f, 1, 1}, {0.8f, 0.4f, 1, 1}};
    const char* buffNames[3] = {"STRBuff", "INTBuff", "BothBuffs"};
    for (int i = 0; i < 3; ++i) {
        auto* m = kit::WorldSprite(s, buffs, buffNames[i], art::GetSprite(art::sprite::ArrowUp), {0, 0, 0}, 14);
        m->color = buffColors[i];
        m->gameObject().SetLocalScale({0.6f, 0.6f, 1});
        m->gameObject().SetActive(false);
    }
    // 5 -> 0: charge gauge (under the feet), 5 -> 1: work gauge (above the head)
    GameObject* gauges = kit::Node(s, o, "Gauges");
    WorldGauge(s, gauges, "ChargeGauge", L.gaugeWidth, {1, 0.8f, 0.25f, 1})->SetLocalPosition({0, -0.35f, 0});
    WorldGauge(s, gauges, "WorkGauge", L.gaugeWidth, {0.45f, 0.9f, 0.4f, 1})->SetLocalPosition({0, L.collider.y + 0.35f, 0});
    // 6 -> 0, 1: empty and full bag
    GameObject* bags = kit::Node(s, o, "Bags", {0.6f, 0.5f});
    for (const char* name : {"EmptyBag", "FullBag"}) {
        auto* bag = kit::WorldSprite(s, bags, name, art::GetItemIcon(art::ItemKind::Material, 5, name[0] == 'F' ? 1 : 4), {0, 0, 0}, 2);
        bag->gameObject().SetLocalScale({0.45f, 0.45f, 1});
        bag->gameObject().SetActive(false);
    }
    // The slime picture is twice the size of the item pictures around it: so is their layout.
    for (int i = 0; i < o->childCount(); ++i) {
        GameObject* c = o->child(i);
        if (c->name == "Gauges") continue;  // placed from the collider, which already fits
        c->SetLocalPosition(c->localPosition() * kSlimeArtScale);
        c->SetLocalScale({c->localScale().x * kSlimeArtScale, c->localScale().y * kSlimeArtScale, 1});
    }
    // 7 -> 0: "LV n" above the head, on a canvas of its own that stays with the slime.
    GameObject* label = kit::Node(s, o, "LevelLabel", {0, L.collider.y + 0.85f});
    label->SetLocalScale({0.022f, 0.022f, 1});
    label->AddComponent<Canvas>()->worldSpace = true;
    auto* lv = kit::Label(s, label, "Text", "", {0, 0}, {160, 34}, 26, kit::kLight, Text::Align::MiddleCenter, true);
    lv->outlineColor = kit::kOutline;
    lv->raycastTarget = false;
    lv->gameObject().AddComponent<LevelSlimeIndicator>();
    auto* fit = label->AddComponent<LevelLabelFit>();
    fit->SC = s.Find("SC");
    fit->Label = &lv->gameObject();
    return o;
}

// ---- interface

// The castle control of the battle view opens the placement panel (and with it the castle panel)
// without a selected slime, so both stay reachable once every slime stands on the castle. It is
// there while the camera is at the battle view, no battle runs and no slime is selected.
class CastleControlShow : public BehaviourOf<CastleControlShow> {
public:
    // The button is a different object from the one this behaviour sits on, so hiding it does not
    // stop the Update that has to show it again.
    Ref<GameObject> Control;
    Ref<GameObject> SC;
    void Update() override {
        // A missing "SC" or selection component counts as no slime selected, so it does not keep
        // the button hidden.
        auto* sel = SC ? SC->GetComponent<SlimeSelection>() : nullptr;
        const bool on = CameraController::CameraPosition == 2 && ButtonStartBattle::Clickable && !(sel && sel->SelectedSlime);
        // Switches the button on a change of state, not on each frame.
        if (Control && Control->activeSelf() != on) Control->SetActive(on);
    }
};

// The slime menu is a row along the bottom of the view that rises when a slime is selected.
Button* MenuButton(Scene& s, GameObject* canvas, const char* name, const char* label, float x, GameObject* sc, std::function<void()> onClick) {
    // Both markers and the button share x, so the move is vertical, from -470 up to -305. The
    // button starts at the hidden point and inactive. onClick may be null, for callers that need
    // the move component before they can write their handler.
    GameObject* shown = kit::Marker(s, canvas, std::string(name) + "Shown", {x, -305});
    GameObject* hidden = kit::Marker(s, canvas, std::string(name) + "Hidden", {x, -470});
    Button* b = kit::MakeButton(s, canvas, name, label, {x, -470}, {160, 72}, std::move(onClick), 26);
    auto* move = b->gameObject().AddComponent<MoveSelectedSlimeUI>();
    move->OriginalDummy = hidden;
    move->TargetDummy = shown;
    move->SelectionSlime = sc;
    b->gameObject().SetActive(false);
    return b;
}

// The result can be null, so the click handlers test it each time.
SoundController* SoundOf(Scene& s) { return SoundController::Find(s); }

// Searches every root, inactive objects included, and fills just the pointers that are still
// empty. A list assigned earlier is kept.
void Link(Scene& s, GameObject* castleList) {
    // The battle field was built first: give its start button and stage flow the place list.
    for (GameObject* r : s.roots()) {
        for (auto* b : r->GetComponentsInChildren<ButtonStartBattle>(true))
            if (!b->SlimeDB) b->SlimeDB = castleList;
        for (auto* st : r->GetComponentsInChildren<StageCurrent>(true))
            if (!st->SlimeInv) st->SlimeInv = castleList;
    }
}

// What the roster's phases share: what they find in the scene and what each makes for the next.
struct RosterParts {
    Scene& s;
    RosterContent content;
    GameObject* sc = nullptr;  // "SC", the slime selection
    GameObject* sound = nullptr;
    GameObject* canvas = nullptr;
    GameObject* parent = nullptr;      // "SlimeParent"
    GameObject* castleList = nullptr;  // "CasUICOPY"
    SlimeInventoryCopy* listCopy = nullptr;
    GameObject* panel = nullptr;  // "SlimeCascleUI", the placement panel
    SlimeCasUITrans* trans = nullptr;
};

RosterParts rosterInputs(Scene& s) {
    RosterParts r{s, LoadContent()};
    r.sc = s.Find("SC");
    if (!r.sc) {
        r.sc = s.CreateObject("SC");
        r.sc->AddComponent<SlimeSelection>();
    }
    r.sound = s.Find("SoundSources");
    return r;
}

// Layers: slimes stand on their field's ground and pass through everything else.
void setSlimeLayers() {
    for (int l = 0; l < Physics2D::kLayers; ++l) {
        Physics2D::SetLayerCollision(kSlimeLayer, l, l == kSlimeFieldLayer);
        Physics2D::SetLayerCollision(kSlimeFieldLayer, l, l == kSlimeLayer);
    }
}

// The home field and the mine to its left: a floor and two walls keep the slimes in them.
void buildSlimeField(RosterParts& r) {
    Scene& s = r.s;
    const SlimeLayout& L = r.content.layout;
    GameObject* field = s.CreateObject("SlimeField");
    field->SetLocalPosition({field->localPosition().xy(), 15});  // behind the slimes (z 10), which must win taps
    auto solid = [&](const char* name, Vec2 centre, Vec2 size) {
        GameObject* o = kit::Node(s, field, name, centre);
        o->layer = kSlimeFieldLayer;
        o->AddComponent<BoxCollider2D>()->size = size;
    };
    solid("Ground", {-9, L.groundY - kFootDepth * 0.5f - 0.5f}, {36, 1});
    solid("WallLeft", {-26.9f, 0}, {1, 12});
    solid("WallRight", {8.9f, 0}, {1, 12});
}

// Aura effects: the effect of aura n is entry n - 100.
void buildAuraEffects(RosterParts& r) {
    Scene& s = r.s;
    GameObject* auraHolder = s.CreateObject("AuraGBHolder");
    auto* auras = auraHolder->AddComponent<AuraHoldGameOB>();
    for (size_t i = 0; i < r.content.auras.size(); ++i) {
        GameObject* t = s.CreateTemplate("Aura" + std::to_string(FirstAuraID + int(i)));
        auto* glow = t->AddComponent<ParticleGlow>();
        glow->startColor = r.content.auras[i].color;
        glow->startSize = r.content.auras[i].size;
        glow->rate = r.content.auras[i].rate;
        glow->lifetime = 0.6f;
        glow->sortingOrder = 0;
        t->AddComponent<GetIDAura>()->ID = int(i);
        t->AddComponent<AuraEQ>();
        auras->Auras.push_back(t);
    }
}

// The slimes: the parent, the template new and saved slimes are made from, and the starters.
void buildSlimes(RosterParts& r) {
    Scene& s = r.s;
    const SlimeLayout& L = r.content.layout;
    GameObject* parent = r.parent = s.CreateObject("SlimeParent");
    auto* db = parent->AddComponent<SlimeDB>();
    parent->AddComponent<SlimeNumberCounter>();
    Slime blank;
    blank.Weapon = Record<Equipment>::Copy(Equipment{});
    blank.Accessory = Record<Equipment>::Copy(Equipment{});
    blank.Aura = Record<Equipment>::Copy(Equipment{});
    blank.UsedCore = Record<Core>::Copy(Core{});
    blank.SlimeRank = "D";
    db->InstantSlime = MakeSlimeObject(s, nullptr, L, blank);
    for (const Starter& st : r.content.starters) {
        GameObject* o = MakeSlimeObject(s, parent, L, st.slime);
        o->SetLocalPosition({st.x, L.groundY, 10});
    }
}

// The placement panel's frame and slide; the castle place list under both of its names.
void buildPlacementPanel(RosterParts& r) {
    Scene& s = r.s;
    r.castleList = s.CreateObject("CasUICOPY");
    r.listCopy = r.castleList->AddComponent<SlimeInventoryCopy>();
    r.canvas = s.Find("Canvas");
    if (!r.canvas) r.canvas = kit::MakeCanvas(s, "Canvas", 10);
    // Between the Back button above and the inventory button below, touching neither.
    GameObject* casShown = kit::Marker(s, r.canvas, "SlimeCasShown", {-345, 15});
    GameObject* casHidden = kit::Marker(s, r.canvas, "SlimeCasHidden", {-1000, 15});
    auto* panelImg = kit::Image(s, r.canvas, "SlimeCascleUI", art::GetSprite(art::sprite::Panel), {-1000, 15}, {580, 528});
    r.panel = &panelImg->gameObject();
    auto* inv = r.panel->AddComponent<SlimeInventory>();
    inv->SlimeList = r.listCopy->SlimeList1;
    r.listCopy->SlimeINVORI = inv;
    r.trans = r.panel->AddComponent<SlimeCasUITrans>();
    r.trans->OriginalDummy = casHidden;
    r.trans->TargetDummy = casShown;
    r.trans->SS = r.sc;
}

// The 25 places: a cell in the panel and a marker on the castle for each, group g (tier, bottom to
// top) at position p.
void buildCastlePlaces(RosterParts& r, GameObject* places, Vec3 pivot) {
    Scene& s = r.s;
    const auto spots = art::CastlePlaces();
    for (int g = 0; g < CastlePlaceCount / CastleGroupSize; ++g) {
        // Top tier at the top, as on the castle.
        GameObject* group = kit::Node(s, r.panel, "Group" + std::to_string(g), {0, -209.0f + 86.0f * float(g)});
        GameObject* frame = kit::Node(s, group, "Frame");
        kit::Label(s, group, "Tier", "Tier " + std::to_string(g + 1), {-215, 0}, {70, 40}, 18, kit::kInk, Text::Align::MiddleCenter, true);
        GameObject* row = kit::Node(s, frame, "Row", {35, 0});
        GameObject* marks = kit::Node(s, places, "Group" + std::to_string(g));
        for (int p = 0; p < CastleGroupSize; ++p) {
            const int index = g * CastleGroupSize + p;
            Button* cellButton = kit::IconButton(s, row, "Place" + std::to_string(index), art::GetSlotFrame(3), {-168.0f + 84.0f * float(p), 0}, {76, 76}, nullptr);
            auto* cell = cellButton->gameObject().AddComponent<SlimeInInv>();
            cell->InvIndex = index;
            cell->SC = r.sc;
            cell->SlimeCas = r.panel;
            cell->SoundDB = r.sound;
            cellButton->AddListener([cell, scene = &s] {
                // A slime from the field put on a taken place sends the one there home: say so.
                auto* sel = cell->SC ? cell->SC->GetComponent<SlimeSelection>() : nullptr;
                auto* inv = cell->SlimeCas ? cell->SlimeCas->GetComponent<SlimeInventory>() : nullptr;
                GameObject* occupant = inv ? SlimeOnPlace(inv->SlimeList, cell->InvIndex) : nullptr;
                GameObject* selected = sel ? sel->SelectedSlime.get() : nullptr;
                auto* chosen = selected ? selected->GetComponent<SlimeState>() : nullptr;
                auto* other = occupant ? occupant->GetComponent<SlimeState>() : nullptr;
                if (chosen && chosen->slimeState && other && other->slimeState && occupant != selected && chosen->slimeState->SlimePlaceIndex == -1)
                    kit::Say(*scene, other->slimeState->SlimeName + " goes back to the field for " + chosen->slimeState->SlimeName + ".");
                cell->ClickedThisOneSlime();
            });
            auto* portrait = kit::Image(s, &cellButton->gameObject(), "Portrait", nullptr, {0, 6}, {66, 66}, Color{1, 1, 1, 0}, false);
            portrait->preserveAspect = true;
            auto* lv = kit::Label(s, &portrait->gameObject(), "Level", "", {0, -32}, {80, 24}, 16, kit::kLight, Text::Align::MiddleCenter, true);
            lv->outlineColor = kit::kOutline;

            GameObject* marker = s.CreateObject("Place" + std::to_string(index), marks);
            // In front of the castle, whose hit area covers every place, so that placed slimes get the taps.
            marker->SetPosition(Vec3{pivot.x + spots[size_t(index)].x, pivot.y + spots[size_t(index)].y, pivot.z - 1});
            auto* onCas = marker->AddComponent<SlimeOnCas>();
            onCas->InvIndex = index;
            onCas->SC = r.sc;
            onCas->SlimeCas = r.panel;
        }
    }
    kit::Label(s, r.panel, "Title", "Castle Places", {-80, 204}, {300, 44}, 28, kit::kInk, Text::Align::MiddleCenter, true);
}

// Deleting, with its confirmation.
void buildSlimeDeletion(RosterParts& r) {
    Scene& s = r.s;
    // While the question is asked a veil under it takes the taps meant for the places and the
    // field (a tap there put the slime on the castle behind the question); a tap on it cancels.
    auto* veil = kit::IconButton(s, r.canvas, "SlimeDeleteVeil", nullptr, {0, 0}, {1600, 900}, nullptr);
    veil->gameObject().GetComponent<UIImage>()->color = Color{0.05f, 0.03f, 0.08f, 0.3f};
    veil->gameObject().SetActive(false);
    auto* confirmImg = kit::Image(s, r.canvas, "SlimeDeleteConfirmUI", art::GetSprite(art::sprite::Panel), {0, 0}, {520, 240});
    GameObject* confirm = &confirmImg->gameObject();
    auto* del = confirm->AddComponent<SlimeDeleteConfirm>();
    veil->AddListener([del] { del->CancelButtonClick(); });
    struct VeilWithQuestion : BehaviourOf<VeilWithQuestion> {
        Ref<GameObject> veil, question;
        void Update() override {
            const bool shown = question && question->activeSelf();
            if (veil && veil->activeSelf() != shown) veil->SetActive(shown);
        }
    };
    auto* follow = r.canvas->AddComponent<VeilWithQuestion>();
    follow->veil = &veil->gameObject();
    follow->question = confirm;
    del->SS = r.sc;
    del->SlimeParen = r.parent;
    del->SendMSG = r.canvas->FindChild("Message");
    // The question names the slime: releasing one is for good.
    auto* question = kit::Label(s, confirm, "Text", "Release this slime for good?", {0, 42}, {480, 96}, 23, kit::kInk, Text::Align::MiddleCenter, true);
    struct NameTheSlime : BehaviourOf<NameTheSlime> {
        Text* label = nullptr;
        Ref<GameObject> SC;
        void Update() override {
            auto* sel = SC ? SC->GetComponent<SlimeSelection>() : nullptr;
            auto* st = sel && sel->SelectedSlime ? sel->SelectedSlime->GetComponent<SlimeState>() : nullptr;
            if (!label || !st || !st->slimeState) return;
            const Slime& slime = *st->slimeState;
            label->text = "Release " + slime.SlimeName + " (rank " + slime.SlimeRank + ", LV " + std::to_string(slime.Level) +
                          ")? It leaves your roster for good.";
        }
    };
    auto* naming = confirm->AddComponent<NameTheSlime>();
    naming->label = question;
    naming->SC = r.sc;
    kit::MakeButton(s, confirm, "ButtonDeleteConfirm", "Release", {-110, -60}, {180, 70}, [del] { del->DeleteTheSlimeConfirm(); });
    kit::MakeButton(s, confirm, "ButtonDeleteCancel", "Cancel", {110, -60}, {180, 70}, [del] { del->CancelButtonClick(); });
    confirm->SetActive(false);
    Button* delButton = kit::MakeButton(s, r.panel, "ButtonDeleteSlime", "Release", {170, 204}, {150, 52}, nullptr, 22);
    auto* delClick = delButton->gameObject().AddComponent<SlimeDeleteButton>();
    delClick->ConfirmationDelete = confirm;
    delButton->AddListener([delClick] { delClick->SlimeDeleteButtonClick(); });
    r.panel->SetActive(false);
}

// The slime menu: four buttons that slide in for the selected slime, the castle control, and the
// controller that shows them.
void buildSlimeMenu(RosterParts& r) {
    Scene& s = r.s;
    GameObject* canvas = r.canvas;
    GameObject* sc = r.sc;
    Scene* scene = &s;
    Button* work = MenuButton(s, canvas, "ButtonSlimeWork", "Work", -255, sc, [scene] {
        if (auto* snd = SoundOf(*scene)) snd->CallConfirmSound();
        MoveWorkUI::SwitchWorkUI = !MoveWorkUI::SwitchWorkUI;
    });
    // The status panel opens with the inventory beside it, for equipping.
    Button* status = MenuButton(s, canvas, "ButtonSlimeStatus", "Status", -85, sc, nullptr);
    auto* statusMove = status->gameObject().GetComponent<MoveSelectedSlimeUI>();
    statusMove->InventoryUI = canvas->FindChild("InventoryUI");
    status->AddListener([scene, statusMove] {
        if (auto* snd = SoundOf(*scene)) snd->CallConfirmSound();
        MoveStatusUI::SetSwitValueToTrueWithInv();
        statusMove->OpenInventoryUI();
    });
    Button* equip = MenuButton(s, canvas, "ButtonSlimeEquip", "Equip", 85, sc, nullptr);
    auto* equipMove = equip->gameObject().GetComponent<MoveSelectedSlimeUI>();
    equipMove->InventoryUI = canvas->FindChild("InventoryUI");
    // It opens the inventory at its equipment, what there is to put on.
    GameObject* inventoryPanel = canvas->FindChild("InventoryUI");
    auto* tabs = inventoryPanel ? inventoryPanel->GetComponentInChildren<CoreButtonToggle>(true) : nullptr;
    equip->AddListener([scene, equipMove, tabs] {
        if (auto* snd = SoundOf(*scene)) snd->CallConfirmSound();
        equipMove->OpenInventoryUI();
        if (tabs) tabs->onClickEquipmentToggle();
    });
    // Opening the placement panel closes an inventory left open: it would show behind the panel.
    auto togglePlacement = [scene, trans = r.trans] {
        if (auto* snd = SoundOf(*scene)) snd->CallConfirmSound();
        trans->SetSwitValue();
        if (SlimeCasUITrans::SwitchCasUI) ButtonSwitch::Swit = false;
    };
    Button* place = MenuButton(s, canvas, "ButtonSlimePlace", "Place", 255, sc, togglePlacement);

    Button* castleControl = kit::MakeButton(s, canvas, "ButtonCastle", "Castle", {250, -300}, {190, 68}, togglePlacement, 26);
    castleControl->gameObject().SetActive(false);

    GameObject* ctlObj = s.CreateObject("SlimeInterfaces");
    auto* castleShow = ctlObj->AddComponent<CastleControlShow>();
    castleShow->Control = &castleControl->gameObject();
    castleShow->SC = sc;
    auto* ctl = ctlObj->AddComponent<SlimeInterfacesController>();
    ctl->SlimeS = sc;
    ctl->SlimePlaceUIOB = r.panel;
    ctl->SlimeWork = &work->gameObject();
    ctl->SlimeStatus = &status->gameObject();
    ctl->SlimeEquip = &equip->gameObject();
    ctl->SlimePlace = &place->gameObject();
    ctl->SelectedIT = s.Find("SelectedItem");
    if (GameObject* details = s.Find("DetailCanvas")) {
        ctl->CoreUIOB = details->FindChild("CoreUI");
        ctl->MaterialUIOB = details->FindChild("MaterialUI");
        ctl->EquipmentUIOB = details->FindChild("EquipmentUI");
    }
}

}  // namespace

void BuildRoster(Scene& s) {
    RosterParts r = rosterInputs(s);  // the content, the selection and the sound
    setSlimeLayers();                 // slimes collide with their field only
    buildSlimeField(r);               // the ground and walls of the home field and the mine
    buildAuraEffects(r);              // one effect template per aura
    buildSlimes(r);                   // the slime parent, the slime template and the starters
    // The place markers go on the castle when there is one.
    GameObject* castle = s.Find("GateWayMain");
    GameObject* places = castle ? kit::Node(s, castle, "SlimePlaces") : s.CreateObject("SlimePlaces");
    const Vec3 pivot = castle ? castle->position() : Vec3{11.5f, -3.2f, 0};
    buildPlacementPanel(r);                  // the panel that lists the castle places
    buildCastlePlaces(r, places, pivot);     // a cell and a castle marker per place
    buildSlimeDeletion(r);                   // releasing a slime, with its confirmation
    buildSlimeMenu(r);                       // the selected slime's menu and the castle control
    Link(s, r.castleList);                   // the place list under both of its names
}

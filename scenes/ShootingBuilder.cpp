/*
 * Fills the game scene with what shooting needs: collision rules between layers, pools of
 * switched-off arrows, magic shots, explosions, coins and number texts, the launch control, and
 * the hit areas and loot of the enemy templates. BuildShooting reads the sizes from shots.json,
 * builds the pools and the control, and arms the templates last with the drop tables of
 * drops.json. Pooled objects are given a pointer to the pool they belong to. The pieces find each
 * other partly by object name and child position, so names and creation order matter here.
 */
#include "scenes/ShootingBuilder.h"

#include <map>
#include <memory>
#include <string>

#include "battle/Damage.h"
#include "battle/DropsAndCoins.h"
#include "battle/Launching.h"
#include "battle/Projectiles.h"
#include "items/Inventories.h"
#include "platform/core/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/physics/Physics.h"
#include "scenes/BattleBuilder.h"
#include "scenes/Content.h"
#include "scenes/CurrencyBuilder.h"
#include "scenes/PresentationBuilder.h"
#include "scenes/SceneKit.h"
#include "art/Sounds.h"
#include "art/Sprites.h"

using namespace gg;

namespace {

// Indexed by element in the same order as kElementNames. The loops over elements run to 5, so both
// tables must keep five entries and change together.
const Color kElementColors[5] = {{0.55f, 1, 0.55f, 1}, {1, 0.55f, 0.2f, 1}, {0.55f, 0.85f, 1, 1}, {1, 0.95f, 0.45f, 1}, {0.75f, 0.45f, 1, 1}};
const char* kElementNames[5] = {"Plain", "Fire", "Ice", "Light", "Dark"};

struct ShotLook {
    int pool = 0;
    float mass = 5, gravity = 1;
    // Number of pieces behind the head; a shot has this many children plus one.
    int trail = 2;
    // Width and height of the head's collider in world units. Trail pieces have fixed sizes of
    // their own.
    Vec2 size{0.5f, 0.15f};
};

ShotLook readShot(ContentFile::Entry e) {
    ShotLook s;
    s.pool = e.Int("pool", 0, 5000);
    s.mass = e.Float("mass", 0.05f, 1000);
    s.gravity = e.Float("gravity", 0, 10);
    s.trail = e.Int("trail", 0, 8);
    // Any count other than two is reported and leaves the default 0.5 × 0.15 in place.
    std::vector<float> size = e.Floats("size", 0.02f, 4);
    if (size.size() == 2) s.size = {size[0], size[1]};
    else e.Problem("size", "needs two numbers: width and height");
    return s;
}

// Makes one piece of a shot: k = 0 is the head, higher k the trail behind it. Callers create the
// head first, which makes it child 0 of the shot.
GameObject* makePiece(Scene& s, GameObject* shot, int k, Sprite look, Color color, Vec2 size, float scale) {
    GameObject* piece = s.CreateObject(k == 0 ? "Head" : "Trail" + std::to_string(k), shot);
    piece->tag = kThrowingObjectTag;
    piece->layer = kShotLayer;
    piece->SetLocalScale({scale, scale, 1});
    auto* sr = piece->AddComponent<SpriteRenderer>();
    sr->sprite = std::move(look);
    sr->color = color;
    // The head is at 36 and each trail piece one lower, so the head covers its trail. Explosions
    // at 40 and coins at 45 are drawn over all of them.
    sr->sortingOrder = 36 - k;
    // Pieces follow the root by hand: a query finds what they pass, no body of their own.
    auto* box = piece->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->queryOnly = true;
    // The object's scale also applies to its collider, so size is divided by it to stay in world
    // units. An arrow's first trail piece has scale 0.5 and size 0.12, giving a local box of 0.24.
    // The scale must not be 0.
    box->size = {size.x / scale, size.y / scale};
    piece->AddComponent<ShotFollower>();
    return piece;
}

// The only rigid body of a shot sits here on the root, with the mass and gravity from shots.json.
// Rotation is frozen so that physics does not spin the root and its pieces.
GameObject* makeShotRoot(Scene& s, GameObject* pool, const char* name, const ShotLook& look) {
    GameObject* shot = s.CreateObject(name, pool);
    auto* body = shot->AddComponent<Rigidbody2D>();
    body->SetMass(look.mass);
    body->SetGravityScale(look.gravity);
    body->SetFreezeRotation(true);
    shot->AddComponent<ThrowingShot>()->ShotOriginalDB = pool;
    return shot;
}

void buildArrows(Scene& s, GameObject* pool, const ShotLook& look) {
    Sprite arrow = art::GetSprite(art::sprite::Arrow);
    Sprite dot = art::GetSprite(art::sprite::TrailDot);
    for (int i = 0; i < look.pool; ++i) {
        GameObject* shot = makeShotRoot(s, pool, "Arrow", look);
        GameObject* head = makePiece(s, shot, 0, arrow, Color::White(), look.size, 1);
        auto* glow = head->AddComponent<ParticleGlow>();
        glow->startColor = Color{1, 1, 0.9f, 0.35f};
        glow->startSize = 0.12f;
        glow->rate = 25;
        glow->lifetime = 0.25f;
        // The trail fades and shrinks with k: the first piece has alpha 0.45 and scale 0.5, the
        // second 0.3 and 0.4.
        for (int k = 1; k <= look.trail; ++k)
            makePiece(s, shot, k, dot, Color{1, 1, 0.95f, 0.6f - 0.15f * float(k)}, {0.12f, 0.12f}, 0.6f - 0.1f * float(k));
        // Switched off once complete, so the shot waits in the pool without being drawn or
        // simulated.
        shot->SetActive(false);
    }
}

// Same structure as buildArrows, tinted by element, and with an explosion component on the pieces.
// It needs the element's explosion pool and the shared parent for playing ones to exist already.
void buildMagic(Scene& s, GameObject* pool, int element, const ShotLook& look, GameObject* explosions, GameObject* playing) {
    Sprite orb = art::GetMagicOrb(element);
    Sprite dot = art::GetSprite(art::sprite::TrailDot);
    Color c = kElementColors[element];
    for (int i = 0; i < look.pool; ++i) {
        GameObject* shot = makeShotRoot(s, pool, "MagicShot", look);
        GameObject* head = makePiece(s, shot, 0, orb, Color::White(), look.size, 1);
        auto* glow = head->AddComponent<ParticleGlow>();
        glow->startColor = c.withAlpha(0.7f);
        glow->startSize = 0.3f;
        glow->rate = 40;
        glow->lifetime = 0.35f;
        for (int k = 1; k <= look.trail; ++k)
            makePiece(s, shot, k, dot, c.withAlpha(0.8f - 0.2f * float(k)), {0.2f, 0.2f}, 1.0f - 0.2f * float(k));
        // Runs after the trail is made, so it reaches the head and every trail piece; with a trail
        // of 2 that is three components. A piece added below this loop would have none.
        for (int k = 0; k < shot->childCount(); ++k) {
            auto* ex = shot->child(k)->AddComponent<ExpolosiveColision>();
            ex->EXPDB = explosions;
            ex->EXDBUsedParen = playing;
        }
        shot->SetActive(false);
    }
}

std::shared_ptr<AnimatorController> burstAnimator(int element, float seconds) {
    auto c = std::make_shared<AnimatorController>();
    AnimatorState burst{"Burst", seconds, false, {}, {}};
    AnimationClip clip;
    // Frame k begins at k / kExplosionFrames of the duration. The last frame therefore starts
    // before the end and is held as long as the others.
    for (int k = 0; k < art::kExplosionFrames; ++k) clip.sprites.push_back({seconds * float(k) / art::kExplosionFrames, art::GetExplosionFrame(element, k)});
    burst.clips.push_back(clip);
    AnimatorState done{"Done", 0.1f, false, {}, {}};
    // The hook is attached to Done and not to Burst, so it belongs to the state that follows the
    // pictures.
    done.hooks.push_back(std::make_shared<SetTheShotRightPos>());
    c->states = {burst, done};
    c->transitions = {{"Burst", "Done", {}, 1.0f}};
    return c;
}

void buildExplosions(Scene& s, GameObject* pool, int element, int count, float seconds) {
    // One controller is shared by the whole pool, so a change to it would show in every explosion
    // of this element.
    auto anim = burstAnimator(element, seconds);
    for (int i = 0; i < count; ++i) {
        GameObject* fx = s.CreateObject("Explosion", pool);
        auto* sr = fx->AddComponent<SpriteRenderer>();
        // Shows the first frame from the start, so the renderer has a picture before the animator
        // has set one.
        sr->sprite = art::GetExplosionFrame(element, 0);
        sr->sortingOrder = 40;
        fx->AddComponent<Animator>()->controller = anim;
        fx->AddComponent<EXPindex>()->Parent = pool;
        fx->SetActive(false);
    }
}

// Sets the layer pairs shooting depends on. Later calls can overwrite a pair set by an earlier
// one, so the order of the blocks matters; pairs not named keep their setting.
void setLayers() {
    for (int l = 0; l < Physics2D::kLayers; ++l) {
        // The third argument is true for the permitted partners alone: the ground meets shots and
        // loot, and loot meets the ground. Coins therefore land without piling up on each other.
        Physics2D::SetLayerCollision(kBattleGroundLayer, l, l == kShotLayer || l == kLootLayer);
        Physics2D::SetLayerCollision(kLootLayer, l, l == kBattleGroundLayer);
    }
    // Shot pieces touch enemies' hit areas and the ground, never each other or slimes.
    for (int l : {8, 9, kShotLayer}) Physics2D::SetLayerCollision(kShotLayer, l, false);
    Physics2D::SetLayerCollision(kShotLayer, 0, false);
    for (int l = 0; l < Physics2D::kLayers; ++l) {
        // Enemy hit areas meet shots, the castle meets layer 0, and enemy bodies meet nothing. A
        // shot can therefore strike an enemy through its hit area but not through its body.
        Physics2D::SetLayerCollision(kEnemyLayer, l, l == kShotLayer);
        Physics2D::SetLayerCollision(kCastleLayer, l, l == 0);
        Physics2D::SetLayerCollision(kEnemyBodyLayer, l, false);
    }
}

// Sets the layer on the object itself and on all its descendants. ArmEnemyTemplate afterwards
// gives the root a different one.
void setLayerBelow(GameObject& o, int layer) {
    o.layer = layer;
    for (int i = 0; i < o.childCount(); ++i) setLayerBelow(*o.child(i), layer);
}

Text* numberLabel(Scene& s, GameObject* parent, const char* name, Color color, int fontSize) {
    auto* t = kit::Label(s, parent, name, "", {0, 0}, {160, 44}, fontSize, color, Text::Align::MiddleCenter, true);
    t->outlineColor = kit::kOutline;
    // A number wider than the 160-unit box stays on one line instead of breaking in two.
    t->wrap = false;
    return t;
}

GameObject* buildDamageStore(Scene& s, GameObject* canvas, int plain, int element) {
    GameObject* store = kit::Node(s, canvas, "DamageNumberStore");
    // Pools 0 to 4 stand in element order. Plain numbers have their own pool size, a cream colour
    // and font size 30; the others take the element's colour and size 26.
    for (int p = 0; p < 5; ++p) {
        GameObject* pool = kit::Node(s, store, std::string(kElementNames[p]) + "Numbers");
        int n = p == 0 ? plain : element;
        Color c = p == 0 ? Color{1, 0.97f, 0.85f, 1} : kElementColors[p];
        for (int i = 0; i < n; ++i) {
            Text* t = numberLabel(s, pool, "Damage", c, p == 0 ? 30 : 26);
            t->cue = art::GetElementMark(p);
            t->object()->AddComponent<DamageNotification>()->OriginalParent = pool;
            t->object()->SetActive(false);
        }
    }
    // These follow the five pools as children 5 and 6. ArmEnemyTemplate picks its parent by index
    // with DamageStore::Shown, so another node inserted before them would shift what that index
    // finds.
    kit::Node(s, store, "Spare");
    kit::Node(s, store, "Shown");
    return store;
}

struct Field {
    GameObject* coinPools = nullptr;
    GameObject* coinsInField = nullptr;
    GameObject* itemsInField = nullptr;
    GameObject* store = nullptr;
};

// Looks the objects up by name at each call, so it gives useful results only after
// buildCoinsAndNumbers has created them. Renaming one there means renaming it here.
Field findField(Scene& s) {
    Field f;
    f.coinPools = s.Find("CoinPools");
    f.coinsInField = s.Find("CoinsInField");
    f.itemsInField = s.Find("ItemsInField");
    f.store = s.Find("DamageNumberStore");
    return f;
}

// The drop tables, by enemy name; identifiers are checked against the catalogues when they exist.
std::map<std::string, std::pair<int, std::vector<Record<Dropp>>>> readDrops(Scene& s) {
    std::map<std::string, std::pair<int, std::vector<Record<Dropp>>>> out;
    // The catalogues are expected as children 0, 1 and 2 of Database. One that is absent leaves a
    // null pointer, and the identifiers of that kind are then not checked.
    GameObject* db = s.Find("Database");
    auto* mats = db && db->child(0) ? db->child(0)->GetComponent<MaterialInventory>() : nullptr;
    auto* eqs = db && db->child(1) ? db->child(1)->GetComponent<EquipmentInventory>() : nullptr;
    auto* cores = db && db->child(2) ? db->child(2)->GetComponent<CoreInventory>() : nullptr;
    ContentFile f("drops.json");
    for (auto& e : f.Entries("enemies")) {
        std::string name = e.String("enemy");
        if (!s.templateRoot()->FindChild("Enemy_" + name)) e.Problem("enemy", "names no enemy template (enemies.json)");
        if (out.count(name)) e.Problem("enemy", "has a second drop table");
        // A repeated name gets the existing slot: its coin count is overwritten and its drops are
        // added to those already there.
        auto& slot = out[name];
        slot.first = e.Int("coins", 0, 100);
        for (auto& d : e.List("drops")) {
            std::string kind = d.OneOf("kind", {"material", "equipment", "core"});
            int id = d.Int("id", 1, 100000);
            Record<Dropp> entry;
            entry->DropRate = d.Float("rate", 0, 1);
            if (kind == "material") {
                entry->ItemType = DropKinds::Material;
                entry->MT->materialID = id;
                // An identifier is also the index into its catalogue. Material 7 needs at least
                // eight entries, and entry 7 must carry the number 7. The size test comes first so
                // that the lookup stays within the list.
                if (mats && (id >= int(mats->materials.size()) || mats->materials[size_t(id)]->materialID != id))
                    d.Problem("id", "names no material of the catalogue");
            } else if (kind == "equipment") {
                entry->ItemType = DropKinds::Equipment;
                entry->EQ->EquipmentID = id;
                if (eqs && (id >= int(eqs->eqs.size()) || eqs->eqs[size_t(id)]->EquipmentID != id))
                    d.Problem("id", "names no equipment of the catalogue");
            } else {
                entry->ItemType = DropKinds::Core;
                entry->Cor->coreID = id;
                if (cores && (id >= int(cores->cores.size()) || cores->cores[size_t(id)]->coreID != id))
                    d.Problem("id", "names no core of the catalogue");
            }
            slot.second.push_back(entry);
        }
    }
    // The reverse check: each template whose name starts with "Enemy_" needs a table. substr(6)
    // cuts off that six-character prefix to give the name used in drops.json.
    GameObject* templates = s.templateRoot();
    for (int i = 0; i < templates->childCount(); ++i) {
        const std::string& n = templates->child(i)->name;
        if (n.rfind("Enemy_", 0) == 0 && !out.count(n.substr(6))) f.Problem("enemies", n.substr(6), "enemy template without a drop table");
    }
    // Called after both checks, so that the problems found by either have been recorded by then.
    f.Finish();
    return out;
}

// What shots.json sets: the shot looks and the sizes of the pools.
struct ShotsContent {
    ShotLook arrows, magic;
    int exPool = 0;
    // Length of the whole burst, which burstAnimator divides among the frames.
    float exSeconds = 0;
    int plainNumbers = 0, elementNumbers = 0;
    std::vector<float> coinPools;
    float coinMass = 0;
    int moneyTexts = 0;
};

ShotsContent readShotsContent() {
    ShotsContent c;
    ContentFile f("shots.json");
    auto root = f.Root();
    c.arrows = readShot(root.Object("arrow"));
    c.magic = readShot(root.Object("magic"));
    auto ex = root.Object("explosions");
    c.exPool = ex.Int("pool", 0, 1000);
    c.exSeconds = ex.Float("seconds", 0.05f, 5);
    auto dn = root.Object("damage_numbers");
    c.plainNumbers = dn.Int("plain", 0, 2000);
    c.elementNumbers = dn.Int("element", 0, 2000);
    auto co = root.Object("coins");
    c.coinPools = co.Floats("pools", 0, 1000);
    if (c.coinPools.size() != 4) co.Problem("pools", "needs four pool sizes, one per coin kind");
    // Brings the list to four entries whatever the file held, since buildCoinsAndNumbers reads
    // indexes 0 to 3. Two sizes such as 20 and 10 become 20, 10, 0, 0, and a size of 0 makes an
    // empty pool.
    c.coinPools.resize(4, 0);
    c.coinMass = co.Float("mass", 0.05f, 100);
    c.moneyTexts = root.Int("money_texts", 0, 1000);
    f.Finish();
    return c;
}

// Shot pools: the arrows, and per element a magic shot pool with its explosions. Returns the
// shot database the launch control fires from.
GameObject* buildShotPools(Scene& s, GameObject* field, const ShotsContent& c) {
    GameObject* shotDb = s.CreateObject("ShotDatabase", field);
    GameObject* arrowPool = s.CreateObject("Arrows", shotDb);
    GameObject* magicPools = s.CreateObject("MagicShots", shotDb);
    GameObject* explosions = s.CreateObject("Explosions", field);
    // One parent for the explosions of all five elements, while each element has its own pool.
    GameObject* playing = s.CreateObject("ExplosionsPlaying", field);
    buildArrows(s, arrowPool, c.arrows);
    for (int e = 0; e < 5; ++e) {
        GameObject* pool = s.CreateObject(std::string("Magic") + kElementNames[e], magicPools);
        GameObject* exPoolObj = s.CreateObject(std::string("Explosion") + kElementNames[e], explosions);
        // The pool object must exist before the magic shots, whose pieces store a pointer to it.
        // Both calls use the same e, so a shot gets the explosions of its own element.
        buildExplosions(s, exPoolObj, e, c.exPool, c.exSeconds);
        buildMagic(s, pool, e, c.magic, exPoolObj, playing);
    }
    return shotDb;
}

// The ground shots stick in and coins land on.
void buildBattleGround(Scene& s, GameObject* field) {
    GameObject* ground = s.CreateObject("BattleGround", field);
    // The box is 1 high and centred on the object, so lowering it by 0.5 puts its top edge exactly
    // at kBattleGroundY. With a width of 24 around x = 18 it reaches from 6 to 30.
    ground->SetLocalPosition({18, kBattleGroundY - 0.5f, 0});
    ground->layer = kBattleGroundLayer;
    auto* gbox = ground->AddComponent<BoxCollider2D>();
    gbox->size = {24, 1};
    ground->AddComponent<GroundScript>();
}

// Where a collected coin flies and tells its money.
struct CoinTargets {
    // Filled once in buildCoinsAndNumbers and handed to every coin. The camera stays null when the
    // scene has no camera object.
    GameObject* icon = nullptr;
    Camera* cam = nullptr;
    GameObject* fontWhere = nullptr;
    GameObject* moneyFont = nullptr;
};

// One coin kind's pool.
void buildCoinPool(Scene& s, GameObject* coinRoot, int kind, art::Drop looks, const ShotsContent& c, const CoinTargets& to) {
    GameObject* pool = s.CreateObject("Coins" + std::to_string(kind), coinRoot);
    Sprite look = art::GetDropSprite(looks);
    // Pool sizes are read as floats and cut to whole numbers here, so 12.7 gives 12 coins.
    for (int i = 0; i < int(c.coinPools[size_t(kind)]); ++i) {
        GameObject* coin = s.CreateObject("Coin", pool);
        coin->layer = kLootLayer;
        coin->SetLocalPosition({0, 0, -1});
        auto* sr = coin->AddComponent<SpriteRenderer>();
        sr->sprite = look;
        sr->sortingOrder = 45;
        auto* body = coin->AddComponent<Rigidbody2D>();
        body->SetMass(c.coinMass);
        body->SetFreezeRotation(true);
        auto* box = coin->AddComponent<BoxCollider2D>();
        // Fits the collider to the picture, or uses a 0.4 square when there is no sprite. It is
        // not a trigger, so the coin comes to rest on the ground.
        box->size = look ? Vec2{look->worldWidth(), look->worldHeight()} : Vec2{0.4f, 0.4f};
        auto* audio = coin->AddComponent<AudioSource>();
        audio->SetClip(art::GetSound(art::sound::Coin));
        audio->SetVolume(0.5f);
        auto* m = coin->AddComponent<GetTheMoney>();
        m->OriginalParent = pool;
        m->Icon = to.icon;
        m->cam = to.cam;
        m->FontWhere = to.fontWhere;
        m->MoneyFontParent = to.moneyFont;
        coin->SetActive(false);
    }
}

// Coins and what they tell: the coin pools, damage numbers, money texts and the money icon
// coins fly to.
void buildCoinsAndNumbers(Scene& s, GameObject* field, GameObject* canvasObj, GameObject* camObj, const ShotsContent& c) {
    // The names of these three objects are what findField searches for when enemies get their
    // loot.
    GameObject* coinRoot = s.CreateObject("CoinPools", field);
    s.CreateObject("CoinsInField", field);
    s.CreateObject("ItemsInField", field);
    // In the order of the four pool sizes in shots.json: the first size is for silver, the last
    // for the blue gem.
    const art::Drop coinLooks[4] = {art::Drop::Silver, art::Drop::Gold, art::Drop::RedCoin, art::Drop::GemBlue};

    // The numbers belong to the world: an open panel covers them.
    buildDamageStore(s, WorldNumbersCanvas(s), c.plainNumbers, c.elementNumbers);
    CoinTargets to;
    to.moneyFont = kit::Node(s, WorldNumbersCanvas(s), "MoneyFont");
    to.fontWhere = kit::Node(s, canvasObj, "FontWhereTo");
    for (int i = 0; i < c.moneyTexts; ++i) {
        Text* t = numberLabel(s, to.moneyFont, "MoneyText", Color{1, 0.86f, 0.3f, 1}, 28);
        t->object()->AddComponent<MoneyNotification>()->OriginalMoneyParent = to.moneyFont;
        t->object()->SetActive(false);
    }
    BuildCurrency(s);  // the money icon coins fly to
    to.icon = s.Find("CoinICon2");
    to.cam = camObj ? camObj->GetComponent<Camera>() : nullptr;
    for (int kind = 0; kind < 4; ++kind) buildCoinPool(s, coinRoot, kind, coinLooks[kind], c, to);
}

// The launch control in its aim panel, and the aim indicator at the castle that turns with it.
void buildLaunchControl(Scene& s, GameObject* field, GameObject* canvasObj, GameObject* sound, GameObject* shotDb) {
    // The aim indicator at the castle turns with the aim.
    GameObject* aimPivot = kit::Node(s, field, "AimIndicator", {kCastleX + 2.0f, kBattleGroundY + 3.4f});
    // Set 0.6 to the right of its pivot, so turning the pivot swings the arrow around that point.
    auto* aimArrow = kit::WorldSprite(s, aimPivot, "AimArrow", art::GetSprite(art::sprite::AimArrow), Vec3{0.6f, 0, 0}, 60);
    aimArrow->color = Color{1, 1, 1, 0.8f};
    auto* turn = aimPivot->AddComponent<ChangeAngle>();

    // The aim panel: on screen in the battle view, below it elsewhere.
    GameObject* shown = kit::Marker(s, canvasObj, "AimUIShown", {kLaunchX, kLaunchY});
    // The view ends at y = -360. At -560 the 150-unit gauge reaches up to -485, so the whole panel
    // is out of sight. The panel itself starts at this place.
    GameObject* hidden = kit::Marker(s, canvasObj, "AimUIHidden", {kLaunchX, -560});
    GameObject* aimUi = kit::Node(s, canvasObj, "AimUI", {kLaunchX, -560});
    auto* mover = aimUi->AddComponent<MoveAimUI>();
    mover->DummyUI = shown;
    mover->OriginalPlaceDummyUI = hidden;
    GameObject* home = kit::Node(s, aimUi, "LunchHome");
    // Background, gauge and button share one centre and are drawn in this order. The 104-unit
    // button leaves a ring of 23 of the 150-unit gauge visible. Only the button catches hits, so
    // the ring does not take the drag.
    kit::Image(s, home, "LunchGaugeBack", art::GetSprite(art::sprite::AimDot), {0, 0}, {150, 150}, Color{0.15f, 0.12f, 0.2f, 0.55f}, false);
    auto* gauge = kit::Image(s, home, "LunchGauge", art::GetSprite(art::sprite::AimDot), {0, 0}, {150, 150}, Color{1, 0.8f, 0.25f, 0.9f}, false);
    gauge->type = UIImage::Type::Filled;
    gauge->fillMethod = UIImage::FillMethod::Radial360;
    gauge->fillOrigin = 2;
    gauge->fillAmount = 0;
    auto* ctl = kit::Image(s, home, "ButtonLunch", art::GetSprite(art::sprite::LaunchControl), {0, 0}, {104, 104}, Color::White(), true);
    auto* lunch = ctl->object()->AddComponent<LunchingAttack>();
    lunch->dragRectTransform = ctl->object();
    lunch->canvas = canvasObj ? canvasObj->GetComponent<Canvas>() : nullptr;
    lunch->UICanvas = canvasObj;
    lunch->bar = gauge->object();
    lunch->SlimeCas = s.Find("CasUICOPY");
    lunch->SkillDB = s.Find("SelectedSkill");
    lunch->ShotDatabase = shotDb;
    lunch->ShotSoundDB = sound;
    lunch->SubVec = {0.7071f, 0.7071f};  // before any drag: a lob to the right
    // The indicator was made before the control existed, so the link between them is set at the
    // end.
    turn->Lunch = lunch;
}

// Every enemy template gets its hit area, damage and loot.
void armEnemyTemplates(Scene& s) {
    auto drops = readDrops(s);
    GameObject* templates = s.templateRoot();
    for (int i = 0; i < templates->childCount(); ++i) {
        GameObject* t = templates->child(i);
        if (t->name.rfind("Enemy_", 0) != 0) continue;
        auto it = drops.find(t->name.substr(6));
        // A template without a table stays unarmed; readDrops has already reported it.
        if (it == drops.end()) continue;
        ArmEnemyTemplate(s, *t, it->second.first, it->second.second);
    }
}

}  // namespace

// Turns an enemy into something shots can hit and that drops loot. Call it once per enemy, since
// each call adds another hit area. The enemy needs a child already, so that the hit area can take
// index 1.
void ArmEnemyTemplate(Scene& s, GameObject& enemy, int coins, std::vector<Record<Dropp>> drops) {
    Field f = findField(s);
    // The whole subtree goes to the hit layer first and the root is then moved to the body layer.
    // In the opposite order the root would end on the hit layer as well.
    setLayerBelow(enemy, kEnemyLayer);
    enemy.layer = kEnemyBodyLayer;

    // Hit area at child 1, its damage at child 0 under it.
    GameObject* area = s.CreateObject("HitArea", &enemy);
    area->layer = kEnemyLayer;
    area->SetSiblingIndex(1);
    auto* box = area->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    // The hit area takes over the size and offset of the enemy's own box; without one it keeps the
    // collider's defaults.
    if (auto* own = enemy.GetComponent<BoxCollider2D>()) {
        box->size = own->size;
        box->offset = own->offset;
        own->SetEnabled(false);  // the hit area has taken its place; it would only crowd the broadphase
    }
    area->AddComponent<HitTheShot>()->SoundDB = s.Find("SoundSources");
    auto* dmg = s.CreateObject("Damage", area)->AddComponent<InstantDamage>();
    dmg->DamStoreInstParents = f.store;
    dmg->DamStoreInstUsedParents = f.store ? f.store->child(DamageStore::Shown) : nullptr;

    // A DestroyAndDrop the enemy already has is filled in instead of adding a second one.
    auto* loot = enemy.GetComponent<DestroyAndDrop>();
    if (!loot) loot = enemy.AddComponent<DestroyAndDrop>();
    loot->HowMayCoinDrops = coins;
    loot->DropItems = std::move(drops);
    loot->CoinSourceOB = f.coinPools;
    loot->UsedCoinParents = f.coinsInField;
    loot->UsedDropParent = f.itemsInField;
    loot->DatabaseItem = s.Find("Database");
    loot->DropItemOB = s.Find("DropItemParent");
}

// Expects Canvas, SoundSources, Camera1 and the enemy templates to have been built before.
void BuildShooting(Scene& s) {
    setLayers();  // which layers shots, coins, enemies and the castle meet on
    GameObject* canvasObj = s.Find("Canvas");
    GameObject* sound = s.Find("SoundSources");
    GameObject* camObj = s.Find("Camera1");
    const ShotsContent content = readShotsContent();  // shot looks and pool sizes
    GameObject* field = s.CreateObject("ShootingField");
    GameObject* shotDb = buildShotPools(s, field, content);     // arrows, magic shots, explosions
    buildBattleGround(s, field);                                // where shots stick and coins land
    buildCoinsAndNumbers(s, field, canvasObj, camObj, content); // coins, damage numbers, money texts
    buildLaunchControl(s, field, canvasObj, sound, shotDb);     // the aim panel and the launch control
    // Stays after buildCoinsAndNumbers: the loot and damage components receive pointers to the
    // coin pools and the number store, which would otherwise not be found.
    armEnemyTemplates(s);                                       // hit areas, damage and loot on enemies
    // Puts the castle on the layer that setLayers lets meet layer 0 alone, so shots and coins pass
    // it.
    if (GameObject* castle = s.Find("GateWayMain")) castle->layer = kCastleLayer;
}

/*
 * Builds the battle part of a scene from castle.json, enemy_shots.json, enemies.json and
 * gates.json: the castle with its bars and upgrade panel, the templates for shots, emitters,
 * explosions and enemies, the enemy gates, the stage object and its interface. BuildBattleField is
 * the way in and its order matters. The castle comes first because explosions are stored on it,
 * shots come before enemies because an archer's shot index is checked against the shot list, and
 * enemies come before gates because a gate names its enemy. Catalogues carries the templates
 * between these steps. Two small follow behaviours then show or hide the battle read-outs and the
 * castle panel each frame.
 */
#include "scenes/BattleBuilder.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "battle/ButtonStartBattle.h"
#include "battle/DropsAndCoins.h"
#include "battle/EnemyBehaviours.h"
#include "battle/EnemyShots.h"
#include "battle/EnemyHooks.h"
#include "battle/GateOfEnemy.h"
#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"
#include "items/Inventories.h"
#include "platform/core/Animator.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "platform/util/Format.h"
#include "presentation/CameraControl.h"
#include "records/Holders.h"
#include "scenes/Content.h"
#include "scenes/PresentationBuilder.h"
#include "scenes/SceneKit.h"
#include "slimes/SlimeSelection.h"
#include "art/Sprites.h"
#include "slimes/PanelSwitches.h"

using namespace gg;

namespace {

// A world effect that removes itself after its animation.
class BattleEffect : public BehaviourOf<BattleEffect> {
public:
    // buildShots overwrites this with the length of the burst animation, so the object goes when
    // its last frame has had its time.
    float Seconds = 0.4f;
    // The removal is scheduled once, with the delay read at this moment, so Seconds has to be set
    // before Start runs.
    void Start() override { gameObject().scene()->Destroy(&gameObject(), Seconds); }
};

// Shows the castle panel while the placement panel is open (it belongs to it).
class CastlePanelFollow : public BehaviourOf<CastlePanelFollow> {
public:
    // The behaviour sits on the panel's parent, not on the panel, so hiding the panel does not
    // switch off the object that has to show it again.
    Ref<GameObject> Panel;
    void Update() override {
        // SwitchCasUI is polled each frame, and SetActive is called just when the panel's state
        // differs from it.
        if (Panel && Panel->activeSelf() != SlimeCasUITrans::SwitchCasUI) Panel->SetActive(SlimeCasUITrans::SwitchCasUI);
    }
};

// The battle read-outs stay on the battle view, and make way for a slime's panels while the
// camera is close on a selected slime between battles.
class BattleHudFollow : public BehaviourOf<BattleHudFollow> {
public:
    // As with the castle panel, this is a child of the object carrying the behaviour, so the
    // read-outs can be brought back after being hidden.
    Ref<GameObject> Hud;
    Ref<GameObject> SC;  // holder of SlimeSelection
    void Update() override;
};

}  // namespace

// A fight shows the read-outs whatever the camera or the selection. Between fights they need
// camera position 2 and no selected slime: at position 2 with a slime selected they are hidden,
// and at position 1 they are hidden either way.
void BattleHudFollow::Update() {
    // A missing holder, or one without the component, counts as nothing selected, so the read-outs
    // then depend on the fight and the camera alone.
    auto* sel = SC ? SC->GetComponent<SlimeSelection>() : nullptr;
    const bool selected = sel && sel->SelectedSlime;
    bool on = StageCurrent::IsItFighting || (CameraController::CameraPosition == 2 && !selected);
    if (Hud && Hud->activeSelf() != on) Hud->SetActive(on);
}

namespace {

// Turns picture pixels into interface units, at half size unless told otherwise: a 600 by 200
// picture gives 300 by 100. Without a picture it gives 100 by 40, so a layout built on it still
// has a usable size.
Vec2 uiSize(const Sprite& s, float scale = 0.5f) {
    return s && s->image ? Vec2{float(s->image->width) * scale, float(s->image->height) * scale} : Vec2{100, 40};
}

// The lookup throws for a name outside the table. buildEnemies restricts "look" to the same
// thirteen names before calling this, so a new look has to be added to both lists.
art::EnemyKind lookOf(const std::string& look) {
    static const std::map<std::string, art::EnemyKind> looks{{"Walker", art::EnemyKind::Walker}, {"Archer", art::EnemyKind::Archer},
                                                              {"Mage", art::EnemyKind::Mage},     {"Dragon", art::EnemyKind::Dragon},
                                                              {"Tree", art::EnemyKind::Tree},     {"Golem", art::EnemyKind::Golem},
                                                              {"BossOgre", art::EnemyKind::BossOgre}, {"BossDragon", art::EnemyKind::BossDragon},
                                                              {"BossTreant", art::EnemyKind::BossTreant}, {"BossFrostDragon", art::EnemyKind::BossFrostDragon},
                                                              {"BossColossus", art::EnemyKind::BossColossus},
                                                              {"FrostDragon", art::EnemyKind::FrostDragon}, {"ShadowDragon", art::EnemyKind::ShadowDragon}};
    return looks.at(look);
}

// Spreads the frames evenly, each key marking the start of its frame: four frames over 0.6 seconds
// start at 0, 0.15, 0.3 and 0.45, which leaves the last one its own 0.15 seconds. An empty list
// gives no keys and never reaches the division.
std::vector<AnimationClip::Key<Sprite>> flipBook(const std::vector<Sprite>& frames, float seconds) {
    std::vector<AnimationClip::Key<Sprite>> keys;
    for (size_t i = 0; i < frames.size(); ++i) keys.push_back({seconds * float(i) / float(frames.size()), frames[i]});
    return keys;
}

// Walk (loop) -> Attack / Attack2 while their parameter holds, one hit per pass; any of them ->
// Dead on "IsDead"; Dead -> Gone, whose entry hands the enemy over to the drops.
std::shared_ptr<AnimatorController> enemyAnimator(const art::EnemyFrames& f, float attackSeconds, std::shared_ptr<StateHook> attack,
                                                  std::shared_ptr<StateHook> attack2) {
    auto c = std::make_shared<AnimatorController>();
    AnimatorState walk{"Walk", 0.6f, true, {}, {}};
    walk.clips.push_back({flipBook(f.walk, 0.6f), {}, {}, {}, {}, {}});
    // The attack states do not loop by themselves. A repeat goes through the transition from the
    // state to itself, which starts a fresh pass.
    AnimatorState atk{"Attack", attackSeconds, false, {}, {}};
    atk.clips.push_back({flipBook(f.attack, attackSeconds), {}, {}, {}, {}, {}});
    // A null hook leaves the state without one. Enemy kinds other than "pattern" pass null for the
    // second attack.
    if (attack) atk.hooks.push_back(attack);
    // The second attack reuses the frames of the first, stretched by 1.4: an attack of 1 second
    // becomes one of 1.4 seconds.
    AnimatorState atk2{"Attack2", attackSeconds * 1.4f, false, {}, {}};
    atk2.clips.push_back({flipBook(f.attack, attackSeconds * 1.4f), {}, {}, {}, {}, {}});
    if (attack2) atk2.hooks.push_back(attack2);
    AnimatorState dead{"Dead", 0.6f, false, {}, {}};
    dead.clips.push_back({flipBook(f.death, 0.6f), {}, {}, {}, {}, {}});
    dead.hooks.push_back(std::make_shared<EnemyDestroyAfterThis>());
    // Has no clip and no transition out, so an enemy that gets here stays here until its object is
    // removed.
    AnimatorState gone{"Gone", 1, true, {}, {}};
    c->states = {walk, atk, atk2, dead, gone};
    c->parameters = {{"Attack", false}, {"Attack2", false}, {"PatternChanged", false}, {"IsDead", false}};
    // The last field is the exit time. The death transitions leave it empty, so death can cut into
    // a walk or a swing, while the moves out of an attack carry 1.0 and wait for the pass to end.
    // Clearing "Attack" halfway through a swing therefore still lets that swing finish before the
    // enemy walks on.
    c->transitions = {
        {"Walk", "Dead", {{"IsDead", true}}, {}},
        {"Attack", "Dead", {{"IsDead", true}}, {}},
        {"Attack2", "Dead", {{"IsDead", true}}, {}},
        {"Walk", "Attack", {{"Attack", true}}, {}},
        {"Walk", "Attack2", {{"Attack2", true}}, {}},
        {"Attack", "Attack", {{"Attack", true}}, 1.0f},
        {"Attack", "Walk", {{"Attack", false}}, 1.0f},
        {"Attack2", "Attack2", {{"Attack2", true}}, 1.0f},
        {"Attack2", "Walk", {{"Attack2", false}}, 1.0f},
        {"Dead", "Gone", {}, 1.0f},
    };
    return c;
}

// What the build steps hand to each other. A shot's place in the list is its number in the content
// files, so the order must not change, and enemies are keyed by the name that gates.json uses. The
// pointers refer to templates created by the scene, not to objects held here.
struct Catalogues {
    std::vector<GameObject*> shots;
    std::map<std::string, GameObject*> enemies;
};

// Reads three lists from one file: shots, emitters that refer to shots by number, and explosions
// that go to the castle. The shots have to be read first, since the emitters are checked against
// them.
void buildShots(Scene& s, GameObject* battle, Catalogues& cat, GateWayHP& castle) {
    ContentFile f("enemy_shots.json");
    GameObject* holder = s.CreateObject("EnemyShotHolder", battle);
    auto* shots = holder->AddComponent<EnemyShotHoldingSC>();
    for (auto& e : f.Entries("shots")) {
        GameObject* t = s.CreateTemplate("EnemyShot_" + e.String("name"));
        t->tag = "EnemyShot";
        // An entry with "orb" uses one of the orb pictures, numbered 0 to 4; without it the entry
        // has to name a sprite.
        Sprite look = e.Has("orb") ? art::GetMagicOrb(e.Int("orb", 0, 4)) : art::GetSprite(e.String("sprite"));
        bool flip = e.BoolOr("flip", false);
        std::vector<float> size = e.Floats("size", 0.05f, 3);
        auto* gb = t->AddComponent<EnemyShotGB>();
        gb->EXPIndex = e.Int("explosion", 0, 4);
        gb->LifeTime = e.Float("lifetime", 0.5f, 30);
        auto* body = t->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetFreezeRotation(true);
        auto* box = t->AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        // A size that does not have exactly two numbers falls back to 0.4 by 0.4.
        box->size = size.size() == 2 ? Vec2{size[0], size[1]} : Vec2{0.4f, 0.4f};
        box->offset = {0, 0.5f};  // shots leave at chest height, not at the feet
        auto* sr = kit::WorldSprite(s, t, "Sprite", look, Vec3{0, 0.5f, 0}, 30);
        sr->flipX = flip;
        // Both lists receive the same template in the same order, so a number checked against the
        // catalogue means the same shot in the holder that stays in the scene.
        cat.shots.push_back(t);
        shots->Shots.push_back(t);
    }

    GameObject* gates = s.CreateObject("EnemyGateHolder", battle);
    auto* eg = gates->AddComponent<EnemyGateHolder>();
    // Ten slots are made up front so an emitter can be stored directly at its own index, 0 to 9.
    // Indexes the file leaves out stay empty, and a repeated index keeps the later emitter.
    eg->Gates.resize(10);
    for (auto& e : f.Entries("emitters")) {
        int i = e.Int("index", 0, 9);
        GameObject* t = s.CreateTemplate("Emitter" + std::to_string(i));
        auto* g = t->AddComponent<GateOfShots>();
        g->HowMany = e.Int("how_many", 0, 50);
        g->ShotSpeed = e.Float("shot_speed", 0, 5000);
        g->RandomShot = e.Bool("random_shot");
        // The limit of 100 is just a coarse bound. The real one is the length of the shot list,
        // checked a few lines down: with eight shots, 7 is accepted and 8 is reported.
        g->ShotIndex = e.Int("shot", 0, 100);
        g->AttackP = e.Float("attack", 0, 100000);
        if (g->ShotIndex >= int(cat.shots.size())) e.Problem("shot", "names no shot of the list");
        eg->Gates[size_t(i)] = t;
    }

    // Explosions are appended in file order, so their place in the castle's list comes from the
    // order of the entries and not from the element number.
    for (auto& e : f.Entries("explosions")) {
        int element = e.Int("element", 0, 4);
        float secs = e.Float("seconds", 0.05f, 3);
        GameObject* t = s.CreateTemplate("Explosion" + std::to_string(element));
        auto* sr = t->AddComponent<SpriteRenderer>();
        // The first frame is set by hand so the renderer has a picture before the animator has
        // run.
        sr->sprite = art::GetExplosionFrame(element, 0);
        sr->sortingOrder = 40;
        auto c = std::make_shared<AnimatorController>();
        std::vector<Sprite> frames;
        for (int k = 0; k < art::kExplosionFrames; ++k) frames.push_back(art::GetExplosionFrame(element, k));
        // Plays once, over the same time that is given to BattleEffect below. If the two lengths
        // differed, the burst would be cut short or would linger after its last frame.
        AnimatorState st{"Burst", secs, false, {}, {}};
        st.clips.push_back({flipBook(frames, secs), {}, {}, {}, {}, {}});
        c->states = {st};
        t->AddComponent<Animator>()->controller = c;
        t->AddComponent<BattleEffect>()->Seconds = secs;
        castle.Exp.push_back(t);
    }
    f.Finish();
}

// Makes one inactive-in-play pattern object per entry, which gates later refer to by name. "kind"
// decides the attack hooks and extra components, while "look" decides just the pictures, so the
// two can be combined freely. The shot catalogue has to be filled already.
void buildEnemies(Scene& s, Catalogues& cat) {
    ContentFile f("enemies.json");
    for (auto& e : f.Entries("enemies")) {
        std::string name = e.String("name");
        std::string kind = e.OneOf("kind", {"walker", "archer", "mage", "dragon", "tree", "pattern"});
        std::string look = e.OneOf("look", {"Walker", "Archer", "Mage", "Dragon", "Tree", "Golem", "BossOgre", "BossDragon", "BossTreant",
                                                     "BossFrostDragon", "BossColossus", "FrostDragon", "ShadowDragon"});
        GameObject* t = s.CreateTemplate("Enemy_" + name);
        t->tag = "Enemy";
        auto* st = t->AddComponent<EnemyState>();
        // A reference into the template's own record, so the values read below land on the
        // template itself.
        Enemy& rec = *st->enemystate;
        rec.EnemyID = e.Int("id", 1, 100000);
        // Full and current HP get the same value, so the enemy starts with a full bar.
        rec.EnemyHP = rec.EnemyNowHP = e.Float("hp", 1, 1e9f);
        rec.EnemyAttackPoint = e.Float("attack", 0, 1e9f);
        rec.EnemyMoveSpeed = e.Float("speed", 0.05f, 20);
        rec.EnemyArmor = e.Float("armor", 0, 1e9f);
        rec.EnemyRis = e.Float("ris", 0, 1e9f);
        rec.EnemyFire = e.Float("fire", -10, 10);
        rec.EnemyIce = e.Float("ice", -10, 10);
        rec.EnemyLight = e.Float("light", -10, 10);
        rec.EnemyDark = e.Float("dark", -10, 10);

        auto* mv = t->AddComponent<EnemyMovement>();
        mv->IsSpecificPointEnemy = true;
        mv->SpecificPoint = e.Float("distance", EnemyMovement::MinAttackDistance, 12);
        mv->RandomPos = e.Bool("random_pos");
        // The random shift must not be able to take the distance below the least one.
        const float shift = float(EnemyMovement::RandomShiftLow) / 100.0f;
        // Applies when the random shift is on. If the low shift were -50, shift would be -0.5, so
        // with a least distance of 2 an entry of 2.3 could end up at 1.8 and is reported, with 2.5
        // named as the smallest value that works.
        if (mv->RandomPos && mv->SpecificPoint + shift < EnemyMovement::MinAttackDistance) {
            std::ostringstream o;
            o << mv->SpecificPoint << " with random_pos on can be shifted down to " << mv->SpecificPoint + shift
              << ", below the least attack distance " << EnemyMovement::MinAttackDistance << "; make it at least "
              << EnemyMovement::MinAttackDistance - shift << " or turn random_pos off";
            e.Problem("distance", o.str());
        }
        float attackSeconds = e.Float("attack_seconds", 0.2f, 10);
        std::vector<float> tint = e.Floats("tint", 0, 1);
        float scale = e.Float("scale", 0.3f, 3);

        // The first hook goes on the Attack state and the second on Attack2. Just the "pattern"
        // kind fills both.
        std::shared_ptr<StateHook> hook, hook2;
        if (kind == "walker") hook = std::make_shared<Dealing>();
        if (kind == "archer") {
            auto* si = t->AddComponent<ShotIndex>();
            // The upper limit is the last index of the shot catalogue, which is why buildShots has
            // to run before this.
            si->IndexOfShot = e.Int("shot", 0, int(cat.shots.size()) - 1);
            // The range admits negative speeds alone, from -60 to -0.5, so a shot that stands
            // still or flies the other way is refused.
            si->Velo = e.Float("shot_velocity", -60, -0.5f);
            hook = std::make_shared<CreateShot>();
        }
        if (kind == "mage") hook = std::make_shared<GateCreation>();
        if (kind == "dragon") {
            t->AddComponent<TypeOfDragon>()->TypeOfDragonV = e.Int("dragon_type", 0, 9);
            hook = std::make_shared<GateCreationRedDragon>();
        }
        if (kind == "tree") hook = std::make_shared<TreeScript>();
        if (kind == "pattern") {
            mv->IsItHasPattern = true;
            mv->SpecificPointP2 = e.Float("pattern_distance", 1, 12);
            hook = std::make_shared<Dealing>();
            hook2 = std::make_shared<GateCreation>();
        }

        const art::EnemyFrames& frames = art::GetEnemyFrames(lookOf(look));
        auto* sr = t->AddComponent<SpriteRenderer>();
        // A look without walk frames leaves the sprite null, and the measurements below then fall
        // back to 1 by 1.
        sr->sprite = frames.walk.empty() ? nullptr : frames.walk.front();
        sr->sortingOrder = 20;
        if (tint.size() == 3) sr->color = Color{tint[0], tint[1], tint[2], 1};
        t->SetLocalScale({scale, scale, 1});
        t->AddComponent<Animator>()->controller = enemyAnimator(frames, attackSeconds, hook, hook2);
        t->AddComponent<DestroyAndDrop>();

        // The measurements come from the picture and do not include the scale set on the object
        // above.
        float w = sr->sprite ? sr->sprite->worldWidth() : 1.0f;
        float h = sr->sprite ? sr->sprite->worldHeight() : 1.0f;
        auto* body = t->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetFreezeRotation(true);
        auto* box = t->AddComponent<BoxCollider2D>();
        box->isTrigger = true;  // the hit area for slime shots
        // The hit area is a little smaller than the picture and sits low on it. For a picture 1
        // wide and 2 high it is 0.7 by 1.7 with its centre at 0.9, so it spans heights 0.05 to
        // 1.75.
        box->size = {w * 0.7f, h * 0.85f};
        box->offset = {0, h * 0.45f};

        // HP bar: child 0 "HPBar" (frame), its child 0 "Fill" carries EnemyHPGa.
        GameObject* barObj = kit::WorldSprite(s, t, "HPBar", art::GetSprite(art::sprite::HpFrame), Vec3{0, h + 0.15f, 0}, 24)->object();
        auto* frame = barObj->GetComponent<SpriteRenderer>();
        frame->size = {0.9f, 0.14f};
        // The fill picture is not sliced: it is brought to the inside of the frame by its scale.
        Sprite fillLook = art::GetSprite(art::sprite::HpFill);
        // Divides the wanted size by the picture's own size to get a scale: a fill picture 2.1
        // wide gets 0.84 / 2.1 = 0.4. Without a picture the scale stays 1, which also avoids using
        // a null sprite.
        const Vec3 inside = fillLook ? Vec3{0.84f / fillLook->worldWidth(), 0.09f / fillLook->worldHeight(), 1} : Vec3{1, 1, 1};
        auto* fill = kit::WorldSprite(s, barObj, "Fill", fillLook, Vec3{0, 0, 0}, 25);
        fill->gameObject().SetLocalScale(inside);
        fill->color = Color{0.95f, 0.25f, 0.25f, 1};
        // This is the horizontal scale of a full bar, not a width in world units. It has to match
        // the scale set just above, or the bar would be measured against the wrong full length.
        fill->gameObject().AddComponent<EnemyHPGa>()->FullWidth = inside.x;
        // Child 1: a dark backing under the fill, so lost HP shows and neighbouring bars stay apart.
        auto* back = kit::WorldSprite(s, barObj, "Back", fillLook, Vec3{0, 0, 0}, 24);
        back->gameObject().SetLocalScale(inside);
        back->color = Color{0.16f, 0.1f, 0.14f, 1};
        // The frame was created at 24, the same order as the backing, and is lowered here. The
        // layers then run frame 23, backing 24, fill 25, all above the enemy's body at 20.
        frame->sortingOrder = 23;
        frame->color = Color{0.2f, 0.13f, 0.2f, 1};  // a dark rim keeps crowded bars apart
        // A name used twice keeps the later template, and that is the one gates will find.
        cat.enemies[name] = t;
    }
    f.Finish();
}

// The picture the inventory shows for a material, so a castle upgrade shows the material it takes.
Sprite materialPicture(Scene& s, int materialID) {
    GameObject* o = s.Find("DatabaseMT");
    // A material is expected at the list index equal to its id, and index 0 is not accepted. The
    // range is tested before the slot is read and the stored id is compared last, so a gap or a
    // shifted list ends at the default icon instead of showing another material.
    if (auto* cat = o ? o->GetComponent<MaterialInventory>() : nullptr)
        if (materialID > 0 && materialID < int(cat->materials.size()) && cat->materials[size_t(materialID)] &&
            cat->materials[size_t(materialID)]->materialID == materialID)
            return cat->materials[size_t(materialID)]->MaterialImage;
    return art::GetItemIcon(art::ItemKind::Material, 0, 3);
}

// Creates the castle in the world, its bars under hud and its upgrade panel under canvas. The
// component is passed back through out because buildShots and the stage need it afterwards.
void buildCastle(Scene& s, GameObject* battle, GameObject* hud, GameObject* canvas, GateWayHP*& out) {
    ContentFile f("castle.json");
    Sprite look = art::GetSprite(art::sprite::Castle);
    GameObject* castleObj = kit::WorldSprite(s, battle, "GateWayMain", look, Vec3{kCastleX, kBattleGroundY, 0}, 5)->object();
    auto* gate = castleObj->AddComponent<GateWayHP>();
    out = gate;
    float w = look ? look->worldWidth() : 3.0f;
    float h = look ? look->worldHeight() : 4.0f;
    auto* box = castleObj->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    // The height is at least 7, whatever the picture: a castle 4 high still gets a box 7 high, and
    // the offset of half that height keeps the bottom of the box at the castle's foot.
    box->size = {w, std::max(h, 7.0f)};  // also catches dragon fire high above the walls
    box->offset = {0, std::max(h, 7.0f) * 0.5f};

    auto root = f.Root();
    auto base = root.Object("base");
    gate->GateWayHPOri = base.Float("hp", 1, 1e9f);
    gate->GatewayMPOri = base.Float("mp", 0, 1e9f);
    gate->GateWayDEFOri = base.Float("def", 0, 1e9f);
    gate->GateWayRisOri = base.Float("ris", 0, 1e9f);
    gate->GateWayRegeOri = base.Float("hp_regen", 0, 1e9f);
    gate->GateWayRegeManaOri = base.Float("mp_regen", 0, 1e9f);
    std::vector<int> materials;
    // The order of the entries matters: the first belongs to HP, then MP, DEF, RIS, HP Regen and
    // MP Regen, as in kNames below.
    for (auto& u : root.List("upgrades")) {
        u.String("level");
        materials.push_back(u.Int("material", 1, 10000));
        GameObject* o = s.Find("DatabaseMT");
        auto* cat = o ? o->GetComponent<MaterialInventory>() : nullptr;
        const int id = materials.back();
        // Uses the same rule as materialPicture, that the id equals the index. With no
        // MaterialInventory in the scene there is nothing to compare with, and the ids are
        // accepted as read.
        if (cat && (id >= int(cat->materials.size()) || !cat->materials[size_t(id)] || cat->materials[size_t(id)]->materialID != id))
            u.Problem("material", "names no material of materials.json");
    }
    // Reporting a problem does not end the function, so the loop over the six rows below tests the
    // length itself and uses material 1 where an entry is absent.
    if (materials.size() != 6) root.Problem("upgrades", "needs exactly six entries, one per castle level");
    int labels = root.Int("damage_labels", 1, 200);
    gate->SkillDBS = s.Find("SelectedSkill");

    // HP and MP bars: the "lost" overlay fills from the right.
    auto bar = [&](const char* name, Vec2 pos, std::string_view fillSprite, Ref<GameObject>& lost, Ref<GameObject>& text) {
        auto* frame = kit::Image(s, hud, name, art::GetSprite(art::sprite::HpFrame), pos, {360, 30}, Color::White(), false);
        kit::Image(s, frame->object(), "Fill", art::GetSprite(fillSprite), {0, 0}, {350, 22}, Color::White(), false);
        // The overlay is created after the fill so that it covers it. The coloured fill keeps its
        // full width, and a growing dark part shows the loss.
        auto* l = kit::Image(s, frame->object(), "Lost", art::GetSprite(art::sprite::GaugeFill), {0, 0}, {350, 22}, Color{0.12f, 0.1f, 0.14f, 0.85f}, false);
        l->type = UIImage::Type::Filled;
        l->fillOrigin = 1;
        // Zero means nothing lost, so the bar looks full until the amount is changed.
        l->fillAmount = 0;
        // lost and text are references to the castle's own fields, so these assignments give it
        // the overlay and the label to update.
        lost = l->object();
        auto* t = kit::Label(s, frame->object(), "Text", "", {0, 0}, {350, 28}, 20, kit::kLight, Text::Align::MiddleCenter, true);
        t->outlineColor = kit::kOutline;
        text = t->object();
    };
    bar("CastleHP", {-430, 300}, art::sprite::HpFill, gate->bar, gate->Text);
    bar("CastleMP", {-430, 264}, art::sprite::MpFill, gate->barMana, gate->TextMana);

    // Damage numbers: a pool of labels, shown under their own parent. They belong to the world, so
    // their canvas lies under the interface: a panel opened in battle covers them.
    GameObject* numbers = WorldNumbersCanvas(s);
    // Two parents separate idle labels from those in use. Each label is told that the pool is its
    // original parent, which gives it the place to go back to.
    GameObject* pool = kit::Node(s, numbers, "DamageFontPool");
    GameObject* used = kit::Node(s, numbers, "DamageFontUsed");
    // All labels are made here and start inactive. Their number, 1 to 200, comes from
    // "damage_labels".
    for (int i = 0; i < labels; ++i) {
        auto* t = kit::Label(s, pool, "Damage", "0", {0, 0}, {120, 40}, 30, Color{1, 0.35f, 0.3f, 1}, Text::Align::MiddleCenter, true);
        t->outlineColor = kit::kOutline;
        t->gameObject().AddComponent<DamageNotificationForGate>()->OriginalParent = pool;
        t->object()->SetActive(false);
    }
    gate->DamageFontParent = pool;
    gate->DamaageFontUsedParent = used;

    // The castle panel: status lines (child 2 shows the value) and upgrade buttons, shown with the
    // placement panel.
    GameObject* follow = kit::Node(s, canvas, "CastlePanelHolder");
    auto* panel = kit::Image(s, follow, "SlimeCasStatusUI", art::GetSprite(art::sprite::Panel), {410, 15}, {420, 440}, Color::White(), true);
    kit::Label(s, panel->object(), "Title", "Castle", {0, 190}, {380, 40}, 28, kit::kInk, Text::Align::MiddleCenter, true);
    static const char* kNames[] = {"HP", "MP", "DEF", "RIS", "HP Regen", "MP Regen"};
    GameObject* lines = kit::Node(s, panel->object(), "StatusLines", {-60, 40});
    GameObject* buttons = kit::Node(s, panel->object(), "UpgradeButtons", {130, 40});
    GameObject* sound = s.Find("SoundSources");
    for (int i = 0; i < 6; ++i) {
        // Rows are 52 apart: 110, 58, 6, -46, -98 and -150. The status lines and the buttons hang
        // under nodes of equal height and share this value, which keeps each button level with its
        // line.
        float y = 110 - 52.0f * float(i);
        GameObject* line = kit::Node(s, lines, kNames[i], {0, y});
        kit::Image(s, line, "Icon", art::GetCastleLevelIcon(i), {-110, 0}, {40, 40}, Color::White(), false);
        kit::Label(s, line, "Name", kNames[i], {-30, 0}, {110, 40}, 20, kit::kInk, Text::Align::MiddleLeft);
        kit::Label(s, line, "Value", "", {70, 0}, {110, 40}, 22, kit::kInk, Text::Align::MiddleRight, true);
        line->AddComponent<TextCastleStateChanger>()->GateWayOB = castleObj;

        auto* b = kit::MakeButton(s, buttons, std::string("Upgrade") + kNames[i], "+", {0, y}, {110, 46}, nullptr, 22);
        // Child 2 -> child 1 -> child 0 is the cost label: keep that layout.
        kit::Node(s, b->object(), "Spacer");
        // The spacer before this node puts the cost box at the place the layout needs, so neither
        // may be removed or reordered.
        GameObject* costBox = kit::Node(s, b->object(), "Cost", {0, 0});
        kit::Image(s, costBox, "MaterialIcon", materialPicture(s, materials.size() > size_t(i) ? materials[size_t(i)] : 1), {-34, 0}, {34, 34},
                   Color::White(), false);
        GameObject* iconWithLabel = kit::Node(s, costBox, "Amount", {24, 0});
        kit::Label(s, iconWithLabel, "Text", "1", {0, 0}, {50, 36}, 20, kit::kInk, Text::Align::MiddleCenter, true);
        auto* up = b->gameObject().AddComponent<UpGradeCas>();
        up->CasUI = castleObj;
        up->MTDB = s.Find("MaterialInventory");
        // The same id chose the picture above, so the icon and the material asked for agree.
        up->NeededMat->materialID = materials.size() > size_t(i) ? materials[size_t(i)] : 1;
        up->SoundDB = sound;
        // The captured component sits on the button's own object, so the two share a lifetime.
        b->AddListener([up] { up->ClickUpgrade(); });
        // The amounts are looked up when the text is wanted, not when the panel is built, so the
        // message follows a price or stock that has changed. The scene is captured by reference
        // and has to outlive the button.
        kit::SayWhenRefused(s, *b, [&s, up, name = std::string(kNames[i])] {
            // Without the counting hook or the inventory object, the count held is given as 0.
            const int held = UpGradeCas::HowManyItemsHook && up->MTDB ? UpGradeCas::HowManyItemsHook(*up->MTDB, up->NeededMat->materialID) : 0;
            return name + " needs " + kit::MaterialAmount(s, up->NeededMat->materialID, up->NeededMat->Amount) + " to rise (you have " +
                   FormatDecimal(held) + ").";
        });
    }
    follow->AddComponent<CastlePanelFollow>()->Panel = panel->object();
    // Starts hidden; CastlePanelFollow opens it once the placement panel is open.
    panel->object()->SetActive(false);
    f.Finish();
}

// Makes a ribbon with three markers at one height: left of the centre at -1150, the centre at 0
// and right at 1150. The behaviour B gets them as its start and two targets, so it must have the
// three dummy fields used below. The ribbon begins at the left marker and inactive.
template <class B>
GameObject* banner(Scene& s, GameObject* canvas, const char* name, std::string_view sprite, float y, const char* words) {
    Sprite look = art::GetSprite(sprite);
    GameObject* home = kit::Marker(s, canvas, std::string(name) + "Home", {-1150, y});
    GameObject* show = kit::Marker(s, canvas, std::string(name) + "Show", {0, y});
    GameObject* leave = kit::Marker(s, canvas, std::string(name) + "Leave", {1150, y});
    auto* img = kit::Image(s, canvas, name, look, {-1150, y}, uiSize(look), Color::White(), false);
    // The words get 70 by 60 percent of the ribbon: a picture of 1200 by 300 is shown at 600 by
    // 150 and leaves 420 by 90 for the text. The offset of 8 lifts them slightly above its middle.
    auto* label = kit::Label(s, img->object(), "Text", words, {0, 8}, {uiSize(look).x * 0.7f, uiSize(look).y * 0.6f}, 36, kit::kLight,
                             Text::Align::MiddleCenter, true);
    label->outlineColor = kit::kOutline;
    label->wrap = false;  // one line across the ribbon
    auto* b = img->object()->AddComponent<B>();
    b->OriginalDummy = home;
    b->TargetDummy1 = show;
    b->TargetDummy2 = leave;
    img->object()->SetActive(false);
    return img->object();
}

}  // namespace

// Looks up objects such as "Canvas", "SoundSources", "CasUICOPY" and "DatabaseMT" by name while it
// runs, so they have to be in the scene before this call for the links to be made.
void BuildBattleField(Scene& s) {
    GameObject* canvas = s.Find("Canvas");
    GameObject* sound = s.Find("SoundSources");
    GameObject* battle = s.CreateObject("BattleField");
    // The holder carries the follow behaviour and the node below it carries the read-outs, because
    // just the inner one is switched on and off.
    GameObject* hudHolder = kit::Node(s, canvas, "BattleHudHolder");
    hudHolder->SetSiblingIndex(0);  // drawn first: every panel opened in the battle view covers the bars
    GameObject* hud = kit::Node(s, hudHolder, "BattleHud");
    auto* hudFollow = hudHolder->AddComponent<BattleHudFollow>();
    hudFollow->Hud = hud;
    hudFollow->SC = s.Find("SC");

    // buildCastle sets this through its last parameter, and the next steps dereference it.
    GateWayHP* castle = nullptr;
    buildCastle(s, battle, hud, canvas, castle);
    // Lives for this function alone. The gates and holders keep their own links to the templates.
    Catalogues cat;
    buildShots(s, battle, cat, *castle);
    buildEnemies(s, cat);

    // The stage and all gates are given this same parent, so the enemies of different gates are
    // gathered in one place.
    GameObject* enemyParent = s.CreateObject("EnemyParent", battle);
    enemyParent->AddComponent<ChildCountMonster>();
    kit::WorldSprite(s, battle, "EnemyGateArt", art::GetSprite(art::sprite::EnemyGate), Vec3{25.6f, kBattleGroundY, 1}, 2);

    GameObject* stageObj = s.CreateObject("StageCurrent", battle);
    auto* stage = stageObj->AddComponent<StageCurrent>();
    stage->GateWay = castle->object();
    stage->EnemyParent = enemyParent;
    stage->BossDBS = s.Find("BossMonsterDB");
    stage->SlimeInv = s.Find("CasUICOPY");
    stage->GateOfSmallOnes.resize(3);

    ContentFile gf("gates.json");
    auto root = gf.Root();
    std::vector<float> th = root.Floats("thresholds", -1e6f, 1e6f);
    // The fraction is cut off towards zero: 2.9 becomes 2 and -2.9 becomes -2.
    for (float t : th) stage->ThresholdAppearMonster.push_back(int(t));
    if (th.size() < 11) root.Problem("thresholds", "needs at least 11 rising stage thresholds");
    // Starts at the second value, so an empty or one-entry list passes straight through. Each fall
    // is reported separately.
    for (size_t i = 1; i < th.size(); ++i)
        if (th[i] < th[i - 1]) root.Problem("thresholds", "must rise");
    GameObject* gates = s.CreateObject("EnemyGates", battle);
    int n = 0;
    for (auto& g : root.List("gates")) {
        std::string enemy = g.String("enemy");
        float x = g.Float("x", 18, 30), y = g.Float("y", -5, 5);
        auto it = cat.enemies.find(enemy);
        // An unknown enemy is reported and its gate left out, while reading goes on so that
        // further mistakes in the file are found too. The counter does not advance, so the names
        // stay consecutive: with the second of three entries unknown, the gates are EnemyGate0 and
        // EnemyGate1.
        if (it == cat.enemies.end()) {
            g.Problem("enemy", "names no enemy of enemies.json");
            continue;
        }
        GameObject* go = s.CreateObject("EnemyGate" + std::to_string(n++), gates);
        go->SetLocalPosition({x, y, 0});
        auto* ge = go->AddComponent<GateOfEnemy>();
        // Several gates may name the same enemy and then share one template, so a change made to
        // the template itself would reach them all.
        ge->EnemyOriginal = it->second;
        ge->EnemyNowParent = enemyParent;
        // Each of the five alphas may be left out and is then 0.1; a given value has to lie
        // between 0 and 10.
        ge->ATKAlpha = g.FloatOr("atk_alpha", 0.1f, 0, 10);
        ge->HPAlpha = g.FloatOr("hp_alpha", 0.1f, 0, 10);
        ge->DFAlpha = g.FloatOr("df_alpha", 0.1f, 0, 10);
        ge->RisAlpha = g.FloatOr("ris_alpha", 0.1f, 0, 10);
        ge->EleAlpha = g.FloatOr("ele_alpha", 0.1f, 0, 10);
        stage->GateOfSlimes.push_back(go);
    }
    // Also catches a list whose entries were all left out for unknown enemies.
    if (stage->GateOfSlimes.empty()) root.Problem("gates", "needs at least one gate");
    gf.Finish();

    // Interface: time gauge, stage text, start and give-up buttons, banners.
    auto* gauge = kit::Image(s, hud, "TimeGauge", art::GetSprite(art::sprite::TimeGauge), {0, 262}, {380, 34}, Color::White(), false);
    auto* fill = kit::Image(s, gauge->object(), "TimeFill", art::GetSprite(art::sprite::TimeFill), {16, 0}, {330, 20}, Color::White(), false);
    fill->type = UIImage::Type::Filled;
    // The time bar starts empty and is then in the hands of FillInTimeStage.
    fill->fillAmount = 0;
    fill->gameObject().AddComponent<FillInTimeStage>();
    auto* stageText = kit::Label(s, hud, "StageText", "", {430, 262}, {360, 40}, 26, kit::kLight, Text::Align::MiddleRight, true);
    stageText->outlineColor = kit::kOutline;
    stageText->gameObject().AddComponent<StageTextShow>()->StageCuUI = &stage->gameObject();

    // A scene without a canvas or without a "Message" child leaves this null, and the start button
    // is given that null.
    GameObject* msg = canvas ? canvas->FindChild("Message") : nullptr;
    auto* start = kit::MakeButton(s, canvas, "ButtonBattle", "Battle!", {520, -300}, {210, 76}, nullptr, 30);
    auto* sb = start->gameObject().AddComponent<ButtonStartBattle>();
    sb->SlimeDB = s.Find("CasUICOPY");
    sb->Message = msg;
    sb->SoundS = sound;
    start->AddListener([sb] { sb->ClickTextStart(); });
    // The stage to be fought, captioned: a bare number over the button told a newcomer nothing.
    // The pair sits about centred for the stages of the first hundred battles.
    auto* lvlCaption = kit::Label(s, start->object(), "StageCaption", "Stage", {-44, 56}, {100, 34}, 22, kit::kLight, Text::Align::MiddleRight, true);
    lvlCaption->outlineColor = kit::kOutline;
    auto* lvl = kit::Label(s, start->object(), "StageLevel", "", {62, 56}, {100, 34}, 22, kit::kLight, Text::Align::MiddleLeft, true);
    lvl->outlineColor = kit::kOutline;
    lvl->gameObject().AddComponent<StageLevel>();

    auto* giveUp = kit::MakeButton(s, canvas, "ButtonGiveUp", "Give Up", {540, 200}, {170, 60}, nullptr, 24);
    giveUp->gameObject().AddComponent<ButtonGiveUp>();
    giveUp->AddListener([stage] { stage->GiveUp(); });
    // Starts hidden while the start button is left visible. The stage receives both below and so
    // can swap them.
    giveUp->object()->SetActive(false);

    // The start banner is handed to the start button, while the victory and defeat banners go to
    // the stage.
    sb->TextStart = banner<TransFormStage>(s, canvas, "BannerStart", art::sprite::BannerStart, 110, "Battle Start!");
    GameObject* victory = banner<TransFormStageVictory>(s, canvas, "BannerVictory", art::sprite::BannerVictory, 110, "Victory!");
    GameObject* defeat = banner<TransFormStageDefeat>(s, canvas, "BannerDefeat", art::sprite::BannerDefeat, 110, "Defeat");
    victory->GetComponent<TransFormStageVictory>()->SoundDB = sound;
    defeat->GetComponent<TransFormStageDefeat>()->SoundDB = sound;

    // The stage was created before the interface, so these links can be filled in just now that
    // the buttons and banners exist.
    stage->ButtonBattle = start->object();
    stage->ButtonGiveUp = giveUp->object();
    stage->Victorys = victory;
    stage->Defeats = defeat;
}

/*
 * Creates a small range in the constructor, ties it to one LunchingAttack, and lets a test add
 * shots, explosions, a ground, slimes and enemies to it. The order of creation matters, because
 * the pool accessors go by child index and addShot reads a magic shot's element from its pool's
 * sibling index. Shots and explosions start inactive inside their pools. A test adds its pieces,
 * works the control through press() and release(), moves time on with the frame helpers and then
 * counts what is flying or active.
 */
#pragma once
// A small battle range for the shooting tests: castle places with slimes, a launcher, shot
// pools with trails, explosion pools, a ground, and enemies with hit areas and damage.
#include <memory>
#include <string>
#include <vector>

#include "battle/Damage.h"
#include "battle/DropsAndCoins.h"
#include "battle/EnemyBehaviours.h"
#include "battle/Launching.h"
#include "battle/Projectiles.h"
#include "platform/core/Animator.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "platform/util/Random.h"
#include "records/Records.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"

namespace shottest {

using namespace gg;

// Sixty frames make one second; seconds() relies on the same rate when it turns a duration into a
// number of frames.
inline constexpr float kFrame = 1.0f / 60;

struct ShotScene {
    Scene scene;
    GameObject* places = nullptr;  // SlimeInventoryCopy
    GameObject* shotDb = nullptr;
    // Indexed by element: the magic shots of pool e are given entry e, and addExplosion(e) puts
    // its effects under it.
    GameObject* explosions[5] = {};
    // One object shared by the magic pieces of all five elements, as their EXDBUsedParen.
    GameObject* playing = nullptr;
    GameObject* store = nullptr;
    LunchingAttack* lunch = nullptr;
    UIImage* gauge = nullptr;
    // In the order of the addSlime calls, not by castle place; the place is the index into
    // SlimeList1.
    std::vector<SlimeState*> slimes;

    ShotScene() {
        // A fixed seed, set before any object is created, keeps the random draws the same from run
        // to run.
        Random::SetBaseSeed(7);
        PhysicsWorld::Install(scene);
        places = scene.CreateObject("CasUICOPY");
        places->AddComponent<SlimeInventoryCopy>();
        shotDb = scene.CreateObject("ShotDatabase");
        // Arrows has to come before Magic, since arrowPool() reads child 0 and magicPool() child
        // 1.
        scene.CreateObject("Arrows", shotDb);
        GameObject* magic = scene.CreateObject("Magic", shotDb);
        playing = scene.CreateObject("ExplosionsPlaying");
        // One loop makes both sides, so magic pool e and explosions[e] belong to the same element.
        // The pools become children 0 to 4 of Magic, which lets addShot turn a sibling index back
        // into e.
        for (int e = 0; e < 5; ++e) {
            scene.CreateObject("Magic" + std::to_string(e), magic);
            explosions[e] = scene.CreateObject("Explosions" + std::to_string(e));
        }
        store = scene.CreateObject("Store");
        // The pools take child indexes 0 to 4, Spare is 5 and Shown 6; creating them in another
        // order would shift these.
        for (int p = 0; p < 5; ++p) scene.CreateObject("Pool" + std::to_string(p), store);
        scene.CreateObject("Spare", store);
        scene.CreateObject("Shown", store);

        GameObject* home = scene.CreateObject("LunchHome");
        GameObject* bar = scene.CreateObject("Gauge", home);
        gauge = bar->AddComponent<UIImage>();
        gauge->fillAmount = 0;
        GameObject* ctl = scene.CreateObject("ButtonLunch", home);
        ctl->AddComponent<UIImage>();
        lunch = ctl->AddComponent<LunchingAttack>();
        lunch->dragRectTransform = ctl;
        lunch->bar = bar;
        lunch->SlimeCas = places;
        lunch->ShotDatabase = shotDb;
        lunch->SubVec = {1, 1};
    }

    GameObject* arrowPool() const { return shotDb->child(0); }
    GameObject* magicPool(int e) const { return shotDb->child(1)->child(e); }

    // A shot: root with the push body, a head and `trail` trail pieces.
    GameObject* addShot(GameObject* pool, bool magic, int trail = 1, float gravity = 1) {
        GameObject* shot = scene.CreateObject("Shot", pool);
        auto* body = shot->AddComponent<Rigidbody2D>();
        body->SetMass(5);
        body->SetGravityScale(gravity);
        body->SetFreezeRotation(true);
        // Stored on the shot itself, because a shot in flight has no parent left to tell its pool.
        shot->AddComponent<ThrowingShot>()->ShotOriginalDB = pool;
        // The bound is inclusive: piece 0 is the head, so a trail of 1 gives two pieces and a
        // trail of 0 the head alone.
        for (int k = 0; k <= trail; ++k) {
            GameObject* piece = scene.CreateObject("Piece" + std::to_string(k), shot);
            piece->tag = kThrowingObjectTag;
            piece->AddComponent<SpriteRenderer>();
            auto* box = piece->AddComponent<BoxCollider2D>();
            box->isTrigger = true;
            box->queryOnly = true;
            box->size = {0.3f, 0.1f};
            piece->AddComponent<ShotFollower>();
            if (magic) {
                // With `magic` set, the pool must come from magicPool(): its place under Magic is
                // the element. A pool with sibling index 2 gives its pieces explosions[2].
                int e = pool->siblingIndex();
                auto* ex = piece->AddComponent<ExpolosiveColision>();
                ex->EXPDB = explosions[e];
                ex->EXDBUsedParen = playing;
            }
        }
        shot->SetActive(false);
        return shot;
    }
    // magicEach counts per element: fillPools(3, 2) makes 3 arrows and 5 * 2 magic shots, 13 in
    // all.
    void fillPools(int arrows, int magicEach) {
        for (int i = 0; i < arrows; ++i) addShot(arrowPool(), false);
        for (int e = 0; e < 5; ++e)
            for (int i = 0; i < magicEach; ++i) addShot(magicPool(e), true);
    }

    GameObject* addExplosion(int e) {
        auto c = std::make_shared<AnimatorController>();
        AnimatorState burst{"Burst", 0.3f, false, {}, {}};
        AnimatorState done{"Done", 0.1f, false, {}, {}};
        done.hooks.push_back(std::make_shared<SetTheShotRightPos>());
        // The states are copied here, so the hook has to be on `done` before this line. It sits on
        // Done, the state that follows Burst.
        c->states = {burst, done};
        c->transitions = {{"Burst", "Done", {}, 1.0f}};
        GameObject* fx = scene.CreateObject("Explosion", explosions[e]);
        fx->AddComponent<SpriteRenderer>();
        fx->AddComponent<Animator>()->controller = c;
        fx->AddComponent<EXPindex>()->Parent = explosions[e];
        fx->SetActive(false);
        return fx;
    }

    GameObject* addGround(float top = -3.2f) {
        GameObject* g = scene.CreateObject("Ground");
        // The box is 1 high and centred on the object, so half a unit less puts its upper edge at
        // `top`: -3.2 gives a centre of -3.7.
        g->SetLocalPosition({0, top - 0.5f, 0});
        g->AddComponent<BoxCollider2D>()->size = {200, 1};
        g->AddComponent<GroundScript>();
        return g;
    }

    // A slime on castle place i. Its SlimeState is switched off so that the test's figures stay.
    SlimeState* addSlime(int place, std::string type, int element = 0, Vec2 at = {0, 0}) {
        GameObject* o = scene.CreateObject("Slime" + std::to_string(place));
        o->SetLocalPosition({at.x, at.y, 0});
        auto* st = o->AddComponent<SlimeState>();
        st->SetEnabled(false);
        Slime& S = *st->slimeState;
        S.AttackType = std::move(type);
        S.AttackPoint = 10;
        S.AtimeNeed = 1;
        S.AtimeNow = 1;
        S.AttackReady = true;
        S.SlimePlaceIndex = place;
        st->TypeOfElement = element;
        (*places->GetComponent<SlimeInventoryCopy>()->SlimeList1)[size_t(place)] = o;
        slimes.push_back(st);
        return st;
    }

    // An enemy with its hit area (child 1) and damage (child 1 -> 0); HP 1000 unless given.
    EnemyState* addEnemy(Vec2 at, float hp = 1000, float armor = 0) {
        GameObject* e = scene.CreateObject("Enemy");
        e->SetLocalPosition({at.x, at.y, 0});
        auto* st = e->AddComponent<EnemyState>();
        st->enemystate->EnemyHP = st->enemystate->EnemyNowHP = hp;
        st->enemystate->EnemyArmor = armor;
        auto* body = e->AddComponent<Rigidbody2D>();
        // Without gravity the enemy stays at its height even when the test adds no ground.
        body->SetGravityScale(0);
        // Has to be created before HitArea, so that it takes child 0 and leaves child 1 to the hit
        // area.
        scene.CreateObject("HPBar", e);
        GameObject* area = scene.CreateObject("HitArea", e);
        auto* box = area->AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->size = {0.8f, 2};
        area->AddComponent<HitTheShot>();
        auto* dmg = scene.CreateObject("Damage", area)->AddComponent<InstantDamage>();
        dmg->DamStoreInstParents = store;
        return st;
    }

    // Returns the physics steps that ran, which need not equal n, as a frame reports its own
    // number of steps.
    int frames(int n) {
        int steps = 0;
        for (int i = 0; i < n; ++i) steps += scene.Frame(kFrame);
        return steps;
    }
    // Rounds to the nearest frame: 0.1 s is 6 frames, 0.01 s is 1 and 0.005 s is none.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    // Runs frames until at least n physics steps have passed; returns how many did.
    int physicsSteps(int n) {
        int steps = 0;
        while (steps < n) steps += scene.Frame(0.01f);
        return steps;
    }
    // Reads each child's own flag, so an active child under an inactive parent still counts.
    static int activeChildren(const GameObject* o) {
        int n = 0;
        for (int i = 0; i < o->childCount(); ++i) n += o->child(i)->activeSelf();
        return n;
    }
    // Shots out of every pool (flying: no parent).
    int flying() const {
        int n = 0;
        // A pooled shot hangs under its pool and is therefore not among the roots.
        for (auto* r : scene.roots()) n += r->name == "Shot" && r->activeSelf();
        return n;
    }
    void release() {
        PointerEvent ev;
        lunch->OnPointerUp(ev);
    }
    void press() {
        PointerEvent ev;
        lunch->OnPointerDown(ev);
    }
};

}  // namespace shottest

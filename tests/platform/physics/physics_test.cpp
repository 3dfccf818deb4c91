#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/physics/Physics.h"

using namespace gg;

namespace {

// Keys are the object's own name, then < for a trigger or | for a collision, then the other's tag,
// as in "shot<Enemy". The map outlives each fixture, so SetUp must clear it. Reading a key with []
// inserts it with 0, so emptiness has to be checked before any such read.
std::map<std::string, int> g_entries;

class TriggerCounter : public BehaviourOf<TriggerCounter> {
public:
    void OnTriggerEnter2D(Collider2D& other) override { ++g_entries[gameObject().name + "<" + other.gameObject().tag]; }
    void OnCollisionEnter2D(Collider2D& other) override { ++g_entries[gameObject().name + "|" + other.gameObject().tag]; }
};

struct PhysicsFixture : ::testing::Test {
    Scene scene;
    PhysicsWorld* world = PhysicsWorld::Install(scene);
    void SetUp() override { g_entries.clear(); }

    GameObject* body(const char* name, const char* tag, Vec2 at, BodyType type, bool trigger, float gravity = 0) {
        auto* o = scene.CreateObject(name);
        o->tag = tag;
        o->SetLocalPosition(Vec3{at});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetGravityScale(gravity);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->isTrigger = trigger;
        o->AddComponent<TriggerCounter>();
        return o;
    }
    // A shot piece: a query-only trigger box on no body.
    GameObject* piece(Vec2 size, Vec2 at = {}) {
        auto* o = scene.CreateObject("piece");
        o->SetLocalPosition(Vec3{at});
        auto* box = o->AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->queryOnly = true;
        box->size = size;
        o->AddComponent<TriggerCounter>();
        return o;
    }
    void run(int frames) { for (int i = 0; i < frames; ++i) scene.Frame(0.02f); }
};

TEST_F(PhysicsFixture, TriggerEntryReachesBothSidesOnce) {
    auto* shot = body("shot", "ThrowingObject", {-3, 0}, BodyType::Dynamic, true);
    body("enemy", "Enemy", {0, 0}, BodyType::Kinematic, true);
    scene.Finish();
    shot->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    // 60 frames are 1.2 seconds, so the shot travels 12 units from x = -3 to x = 9, well past the
    // enemy; the many frames spent inside must still count as one entry.
    run(60);  // passes through and out again
    EXPECT_EQ(g_entries["shot<Enemy"], 1);
    EXPECT_EQ(g_entries["enemy<ThrowingObject"], 1);
    EXPECT_EQ(g_entries.size(), 2u);
}

TEST_F(PhysicsFixture, DisabledColliderAndMaskedLayersDoNotTouch) {
    auto* a = body("a", "A", {0, 0}, BodyType::Dynamic, true);
    auto* b = body("b", "B", {0, 0}, BodyType::Dynamic, true);
    auto* c = body("c", "C", {0, 0}, BodyType::Dynamic, true);
    a->layer = 1;
    c->layer = 2;
    // a and c may not touch by layer, and b's collider is off below, so none of the three
    // overlapping pairs is left. The layer table does not belong to the scene and must be reset
    // before the test ends.
    Physics2D::SetLayerCollision(1, 2, false);
    b->GetComponent<BoxCollider2D>()->SetEnabled(false);
    scene.Finish();
    run(3);
    Physics2D::ResetLayers();
    EXPECT_TRUE(g_entries.empty());
}

TEST_F(PhysicsFixture, SolidContactsAreCollisions) {
    auto* falling = body("box", "Box", {0, 2}, BodyType::Dynamic, false, 1);
    body("ground", "Ground", {0, 0}, BodyType::Static, false);
    scene.Finish();
    run(60);
    EXPECT_EQ(g_entries["box|Ground"], 1);
    EXPECT_EQ(g_entries["ground|Box"], 1);
    // Both boxes are one unit high: the ground's top is at 0.5 and the resting box's centre is
    // half a unit above it.
    EXPECT_NEAR(falling->position().y, 1.0f, 0.05f) << "rests on the ground";
}

TEST_F(PhysicsFixture, ForceActsOverOneStepImpulseAtOnce) {
    struct Case { ForceMode mode; float mass; float push; float expectAfterStep; float expectAtOnce; };
    // A force changes the velocity by push / mass * step, 100 / 2 * 0.02 = 1, and only when the
    // frame runs. An impulse gives push / mass at once: 100 / 2 = 50 and 30 / 0.5 = 60.
    const Case cases[] = {
        {ForceMode::Force, 2, 100, 100.0f / 2 * 0.02f, 0},
        {ForceMode::Impulse, 2, 100, 50, 50},
        {ForceMode::Impulse, 0.5f, 30, 60, 60},
    };
    for (const auto& c : cases) {
        Scene s;
        PhysicsWorld::Install(s);
        auto* o = s.CreateObject("o");
        auto* rb = o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>();
        rb->SetGravityScale(0);
        rb->SetMass(c.mass);
        s.Finish();
        rb->AddForce({c.push, 0}, c.mode);
        EXPECT_NEAR(rb->velocity().x, c.expectAtOnce, 1e-3);
        s.Frame(0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expectAfterStep, 1e-2);
    }
}

TEST_F(PhysicsFixture, GravityScaleAndMovedObjectsCarryTheirBodies) {
    auto* o = body("o", "O", {0, 0}, BodyType::Dynamic, true, 1);
    scene.Finish();
    run(50);  // one second of free fall
    EXPECT_NEAR(o->GetComponent<Rigidbody2D>()->velocity().y, -9.81f, 0.05f);
    // Stopped first, since one frame at -9.81 would carry the object about 0.2 units from the spot
    // it is put on.
    o->GetComponent<Rigidbody2D>()->SetVelocity({});
    o->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    o->SetPosition(Vec2{5, 5});
    // The frame must take the new position over to the body, not put the body's old one back on
    // the object.
    run(1);
    EXPECT_NEAR(o->position().x, 5, 1e-4);
    EXPECT_NEAR(o->position().y, 5, 1e-4);
}

TEST_F(PhysicsFixture, TapOnAColliderFindsItThroughTheCamera) {
    auto* cam = scene.CreateObject("Camera1");
    cam->AddComponent<Camera>();
    auto* t = body("target", "T", {2, 0}, BodyType::Static, false);
    scene.Finish();
    Vec2 screen = Camera::main->WorldToScreen({2, 0});
    EXPECT_EQ(scene.RaycastScreen(screen).object, t);
    EXPECT_EQ(scene.RaycastScreen(Camera::main->WorldToScreen({-2, 0})).object, nullptr);
    t->SetActive(false);
    EXPECT_EQ(scene.RaycastScreen(screen).object, nullptr);
}

}  // namespace

namespace {

TEST_F(PhysicsFixture, ABodyFloatingLongEnoughToSleepFallsOnceItsGravityIsTurnedOn) {
    auto* egg = body("egg", "Untagged", {0, 0}, BodyType::Dynamic, false, 0);
    scene.Finish();
    run(150);  // three seconds at rest: long past the moment a resting body goes to sleep
    ASSERT_NEAR(egg->position().y, 0, 1e-4);
    // The Box2D solver skips a sleeping body, so the new gravity takes effect only if the change
    // also wakes it. Ten frames of fall then give about 0.2 units.
    egg->GetComponent<Rigidbody2D>()->SetGravityScale(1);
    run(10);
    EXPECT_LT(egg->position().y, -0.1f);
}

}  // namespace

namespace {

// A query-only trigger settles most pairs by cheap tests before Box2D's exact overlap test; it
// must enter exactly where the exact test says the two overlap, near the touching edge too.
// A lone piece, and the pieces of a shot: a trail of three under one root, which are looked up
// together with one box around them all; each must still enter exactly where its own shape meets.
TEST_F(PhysicsFixture, AQueryOnlyTriggerEntersExactlyWhereTheShapesOverlap) {
    auto* target = body("target", "T", {0, 0}, BodyType::Static, false);
    target->SetLocalRotation(30);
    target->GetComponent<BoxCollider2D>()->size = {1.2f, 0.4f};
    struct Case {
        const char* name;
        int pieces;
        float spacing;  // between the pieces of the trail, along the root's x
    };
    const Case cases[] = {{"a lone piece", 1, 0}, {"a trail of three", 3, 0.35f}};
    // Every shot made before the scene starts, each waiting far off while the others are tried.
    std::vector<std::vector<GameObject*>> shots;
    std::vector<GameObject*> movers;
    for (const Case& cs : cases) {
        GameObject* root = cs.pieces > 1 ? scene.CreateObject("shot") : nullptr;
        std::vector<GameObject*>& shot = shots.emplace_back();
        for (int k = 0; k < cs.pieces; ++k) {
            GameObject* p = piece({0.5f, 0.1f});
            p->name = std::string(cs.name) + " " + std::to_string(k);
            if (root) {
                p->SetParent(root);
                p->SetLocalPosition({-cs.spacing * float(k), 0, 0});
            }
            shot.push_back(p);
        }
        movers.push_back(root ? root : shot[0]);
        movers.back()->SetLocalPosition({100, 100, 0});
    }
    scene.Finish();
    for (size_t c = 0; c < std::size(cases); ++c) {
        const Case& cs = cases[c];
        const std::vector<GameObject*>& shot = shots[c];
        GameObject* mover = movers[c];
        const b2Body* fixed = target->GetComponent<Rigidbody2D>()->body();
        ASSERT_NE(fixed, nullptr);
        const b2Shape* targetShape = fixed->GetFixtureList()->GetShape();
        int hits = 0, misses = 0, wrong = 0;
        for (float turn : {0.0f, 10.0f, 45.0f, 90.0f, 160.0f})
            for (float heading : {0.0f, 37.0f, 90.0f, 200.0f, 300.0f})
                for (int step = 0; step <= 300; step += cs.pieces) {
                    const float d = 0.004f * float(step);
                    const Vec2 at{d * std::cos(heading * kDeg2Rad), d * std::sin(heading * kDeg2Rad)};
                    mover->SetLocalPosition({100, 100, 0});  // away first, so an overlap is a new entry
                    for (GameObject* p : shot) p->SetLocalRotation(turn);
                    run(1);
                    std::vector<int> before;
                    for (GameObject* p : shot) before.push_back(g_entries[p->name + "<T"]);
                    mover->SetLocalPosition(Vec3{at});
                    run(1);
                    for (int k = 0; k < cs.pieces; ++k) {
                        const bool entered = g_entries[shot[size_t(k)]->name + "<T"] > before[size_t(k)];
                        b2PolygonShape shape;
                        shape.SetAsBox(0.25f, 0.05f);
                        b2Transform xf;
                        xf.Set(b2Vec2(at.x - cs.spacing * float(k), at.y), turn * kDeg2Rad);
                        const bool exact = b2TestOverlap(&shape, 0, targetShape, 0, xf, fixed->GetTransform());
                        (exact ? hits : misses) += 1;
                        if (entered != exact && wrong++ == 0)
                            ADD_FAILURE() << cs.name << ", piece " << k << ": turn " << turn << " heading " << heading << " distance " << d
                                          << ": entered " << entered << ", exact test " << exact;
                    }
                }
        EXPECT_EQ(wrong, 0) << cs.name;
        EXPECT_GT(hits, 1000) << cs.name;
        EXPECT_GT(misses, 1000) << cs.name;
        mover->SetLocalPosition({100, 100, 0});
    }
}

}  // namespace

namespace {

// A piece that stays put keeps its touch without a new test while the other stays put too; a
// collider made again in its place (here smaller, then as before) is tested afresh, so the piece
// leaves it and enters it again. The target stands turned, so the smaller one's box still meets
// the piece's box while the shapes are apart.
TEST_F(PhysicsFixture, AStillPieceTestsAColliderMadeAgainInItsPlaceAfresh) {
    auto* target = body("target", "T", {0, 0}, BodyType::Static, false);
    target->SetLocalRotation(45);
    auto* area = target->GetComponent<BoxCollider2D>();
    area->size = {2, 2};
    // Along the diagonal the piece's nearest corner, (0.5, 0.5), lies 0.707 from the centre. The
    // target's face is at 1 for side 2, an overlap, but at 0.6 for side 1.2, a gap; the smaller
    // target's upright bounding box still reaches 0.849 on each axis, past that corner.
    piece({0.2f, 0.2f}, {0.6f, 0.6f});
    scene.Finish();
    // The new size is set before the collider is switched off and on, and no frame runs in
    // between, so the piece meets another collider in the same place rather than a frame without
    // one.
    auto remake = [&](float side) {
        area->size = {side, side};
        area->SetEnabled(false);
        area->SetEnabled(true);
    };
    struct Case { float side; int entries; };
    // Counts are running totals: the same size made again adds no entry (1, 1), the smaller one
    // ends the touch without adding any, and side 2 again brings the second entry.
    const Case cases[] = {{2, 1}, {2, 1}, {1.2f, 1}, {1.2f, 1}, {2, 2}, {2, 2}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (i > 0) remake(cases[i].side);
        run(1);
        EXPECT_EQ(g_entries["piece<T"], cases[i].entries) << "step " << i << ", target side " << cases[i].side;
    }
}

}  // namespace

// The broadphase may leave out pairs that the layer bits refuse (the world turns that on): a
// crowd of bodies on mixed layers, some in groups, one refiltered halfway, must move bit for bit
// as in a world that looks at every pair, with the same contacts in the same order.
TEST(Box2DFilterPruning, AWorldThatLeavesRefusedPairsOutMovesAsOneThatDoesNot) {
    struct Run {
        b2World world{b2Vec2(0, -9.81f)};
        std::vector<b2Body*> bodies;
        explicit Run(bool pruning) {
            world.SetContinuousPhysics(false);
            world.SetFilterPruning(pruning);
            b2BodyDef groundDef;
            b2Body* ground = world.CreateBody(&groundDef);
            b2PolygonShape floor;
            floor.SetAsBox(40, 0.5f);
            ground->CreateFixture(&floor, 0);
            std::uint32_t seed = 12345;
            auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
            for (int i = 0; i < 120; ++i) {
                b2BodyDef def;
                def.type = i % 7 == 0 ? b2_kinematicBody : b2_dynamicBody;
                def.position.Set(float(next() % 400) / 10 - 20, 1 + float(next() % 200) / 10);
                def.linearVelocity.Set(float(next() % 21) - 10, 0);
                b2Body* b = world.CreateBody(&def);
                b2PolygonShape box;
                box.SetAsBox(0.2f + float(next() % 10) / 20, 0.2f + float(next() % 10) / 20);
                b2FixtureDef fd;
                fd.shape = &box;
                fd.density = 1;
                fd.isSensor = i % 5 == 0;
                fd.filter.categoryBits = std::uint16_t(1u << (next() % 4));
                fd.filter.maskBits = std::uint16_t(next() % 16);
                fd.filter.groupIndex = std::int16_t(i % 9 == 0 ? 1 : i % 11 == 0 ? -1 : 0);
                b->CreateFixture(&fd);
                bodies.push_back(b);
            }
        }
        void step(int n) {
            for (int i = 0; i < n; ++i) world.Step(1.0f / 50, 8, 3);
        }
    };
    Run all(false), pruned(true);
    auto refilter = [](Run& r) {
        b2Filter f = r.bodies[3]->GetFixtureList()->GetFilterData();
        f.maskBits = 0xFFFF;
        r.bodies[3]->GetFixtureList()->SetFilterData(f);
    };
    all.step(60);
    pruned.step(60);
    refilter(all);
    refilter(pruned);
    all.step(60);
    pruned.step(60);
    for (size_t i = 0; i < all.bodies.size(); ++i) {
        const b2Transform& a = all.bodies[i]->GetTransform();
        const b2Transform& p = pruned.bodies[i]->GetTransform();
        EXPECT_TRUE(a.p.x == p.p.x && a.p.y == p.p.y && a.q.s == p.q.s && a.q.c == p.q.c) << "body " << i;
    }
    ASSERT_EQ(all.world.GetContactCount(), pruned.world.GetContactCount());
    int touching = 0;
    for (b2Contact *a = all.world.GetContactList(), *p = pruned.world.GetContactList(); a && p; a = a->GetNext(), p = p->GetNext()) {
        EXPECT_EQ(a->GetFixtureA()->GetBody()->GetPosition().x, p->GetFixtureA()->GetBody()->GetPosition().x);
        EXPECT_EQ(a->GetFixtureB()->GetBody()->GetPosition().x, p->GetFixtureB()->GetBody()->GetPosition().x);
        touching += a->IsTouching();
    }
    EXPECT_GT(touching, 10);  // the crowd does touch
}

#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/core/Scene.h"

class b2World;
class b2Body;
class b2Fixture;
class b2PolygonShape;
struct b2Transform;
struct b2AABB;

namespace gg {

class Rigidbody2D;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };

// Which layers touch which: scene data. All layers touch all by default.
struct Physics2D {
    static constexpr int kLayers = 16;  // Box2D's filter bits
    static void SetLayerCollision(int a, int b, bool collide);
    static bool GetLayerCollision(int a, int b);
    static void ResetLayers();
    static inline Vec2 gravity{0, -9.81f};
};

// Responsible for an object's shape in the physics world, solid or a trigger, and for telling its
// behaviours of contacts.
class Collider2D : public Behaviour {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& o) : Behaviour(o), isTrigger(o.isTrigger), queryOnly(o.queryOnly), offset(o.offset) {}
    bool isTrigger = false;
    // A trigger kept out of the broadphase and off any body: before each step the world asks what
    // it overlaps and tells the entries as for any trigger. Its object moves only by code, never
    // with a body above it. For many small triggers moved by code (shot pieces), which would
    // otherwise each be a body and a proxy moved every step.
    bool queryOnly = false;
    Vec2 offset{};
    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(Vec2 world) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    virtual void makeShape(b2Body* body, Vec2 bodyPos, float bodyRotDeg) = 0;
    // The shape where the object is now, for a query-only collider.
    virtual void queryShape(b2PolygonShape& shape, b2Transform& xf) const = 0;
    // Where it is now and its box, without making the shape, when it is a plain box of those half
    // extents (a box shape of them placed at xf has exactly that box); false when not.
    virtual bool queryBox(b2Transform& /*xf*/, b2AABB& /*box*/, float& /*hx*/, float& /*hy*/) const { return false; }
    void rebuild();
    bool inWorld() const { return fixture_ || querying_; }
    b2Fixture* fixture_ = nullptr;
    bool querying_ = false;
    int queryIndex_ = -1;  // its place in the world's list while querying
    using Pose = std::array<float, 4>;  // a body's place: x, y and its turn's sine and cosine
    struct Touch {
        HandlePtr collider;
        const b2Fixture* fixture;
        // What the test that found them touching saw of the other: its shape and where its body stood.
        unsigned shape;
        Pose pose;
    };
    std::vector<Touch> touching_;  // what a query-only collider overlapped at the last step
    // A query-only collider's shape and place when it was last tested against anything near.
    Pose testedPose_{};
    std::array<float, 34> testedOutline_{};  // count, radius, then the vertices and normals
    unsigned shapes_ = 0;  // fixtures made for it, so a fixture made anew at a freed address is told apart
    b2Body* ownBody_ = nullptr;  // a static body of its own when no rigidbody holds it
    Rigidbody2D* holder_ = nullptr;
};

// A box-shaped collider of `size`, centred on its offset.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<BoxCollider2D>(*this); }
    unsigned passes() const override { return detail::PassesIfExactly(*this); }

protected:
    void makeShape(b2Body* body, Vec2 bodyPos, float bodyRotDeg) override;
    void queryShape(b2PolygonShape& shape, b2Transform& xf) const override;
    bool queryBox(b2Transform& xf, b2AABB& box, float& hx, float& hy) const override;
};

// Responsible for an object's body in the physics world: its type, velocity, gravity scale and mass, and
// for moving the object to where the step leaves the body.
class Rigidbody2D : public BehaviourOf<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType t);
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degPerSecond);
    float mass() const { return mass_; }
    void SetMass(float m);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool f);
    void AddForce(Vec2 f, ForceMode mode = ForceMode::Force);
    void MovePosition(Vec2 p);  // kinematic move through the next step

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    b2Body* body() const { return body_; }

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void ensureBody();
    void applyMass();
    b2Body* body_ = nullptr;
    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    Vec2 velocity_{};          // kept while there is no body yet
    float angularVelocity_ = 0;
    Vec2 syncedPos_{};
    float syncedRot_ = 0;
};

// Box2D moves a body at most 2 units per step, so speeds above 100 units/s are capped.
// The scene's physics world (Box2D): behaviours' physics steps run, then the world advances one
// fixed step, then contact and trigger entries are told to both sides.
class PhysicsWorld : public SceneSystem {
public:
    static PhysicsWorld* Install(Scene& scene);
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void PhysicsStep() override;
    void AfterPhysicsStep() override;
    b2World& world() { return *world_; }
    static PhysicsWorld* Of(const GameObject& o);
    // The collider under a world point (nearest the camera first: lowest z, then newest).
    Collider2D* OverlapPoint(Vec2 p) const;
    std::vector<Collider2D*> OverlapAll(Vec2 p) const;

    // Used by the bodies and colliders.
    void noteBody(Rigidbody2D* rb);
    void forgetBody(Rigidbody2D* rb);
    void noteStatic(Collider2D* c) { statics_.push_back(c); }
    void forgetStatic(Collider2D* c) { std::erase(statics_, c); }
    void queueContact(Collider2D* a, Collider2D* b, bool trigger);
    void noteQuery(Collider2D* c);
    void forgetQuery(Collider2D* c);

    // What the last step handled, for benchmarks: pairs the broadphase offered to the layer filter.
    int candidatePairs() const;
    int queryOnlyColliders() const { return int(queries_.size() - queryHoles_); }

private:
    class Listener;
    class Filter;
    struct QueryScratch;
    void runQueries();
    std::unique_ptr<QueryScratch> scratch_;  // the queries' lists, kept from step to step for their room
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    // Query-only colliders, in the order they were enabled. One disabled leaves a hole (null), so
    // that shots going back to their pools do not each shift the list; closed up once holes are
    // an eighth of it.
    std::vector<Collider2D*> queries_;
    std::size_t queryHoles_ = 0;
    void closeQueryHoles();
    // No game code runs inside the world's step, so the objects outlive it.
    struct Held {
        GameObject* object;
        Vec3 position;
        float rotation;
    };
    std::vector<Held> held_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> statics_;  // colliders on a static body of their own
    struct Pending { HandlePtr a, b; bool trigger; };
    std::vector<Pending> pending_;
};

}  // namespace gg

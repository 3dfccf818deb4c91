#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.h"

namespace gg {

namespace {
// One table shared by every world, built on first use. Bit b of row a says whether layers a and b
// meet; at first the low 16 bits are set.
std::array<std::uint32_t, Physics2D::kLayers>& layerMasks() {
    static std::array<std::uint32_t, Physics2D::kLayers> m = [] {
        std::array<std::uint32_t, Physics2D::kLayers> a{};
        a.fill(0xFFFFu);
        return a;
    }();
    return m;
}
b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}
int clampLayer(int l) { return std::clamp(l, 0, Physics2D::kLayers - 1); }

// A polygon where it stands in the world, for a cheap test before the exact one.
struct WorldPolygon {
    int count = 0;  // 0: not a polygon
    float radius = 0;
    b2Vec2 v[b2_maxPolygonVertices], n[b2_maxPolygonVertices];
};
void Place(WorldPolygon& out, const b2Shape& shape, const b2Transform& xf) {
    out.count = 0;
    if (shape.GetType() != b2Shape::e_polygon) return;
    const auto& poly = static_cast<const b2PolygonShape&>(shape);
    out.count = poly.m_count;
    out.radius = poly.m_radius;
    for (int i = 0; i < poly.m_count; ++i) {
        out.v[i] = b2Mul(xf, poly.m_vertices[i]);
        out.n[i] = b2Mul(xf.q, poly.m_normals[i]);
    }
}
// What the exact test must answer, where the edge normals settle it with room to spare for
// rounding: a gap wider than both skins, or the polygons themselves overlapping along every
// normal (for convex polygons no separating normal means they overlap).
enum class Overlap { Unsure, No, Yes };
std::array<float, 4> PoseOf(const b2Transform& xf) { return {xf.p.x, xf.p.y, xf.q.s, xf.q.c}; }
std::array<float, 34> OutlineOf(const b2PolygonShape& shape) {
    std::array<float, 34> out{};
    out[0] = float(shape.m_count);
    out[1] = shape.m_radius;
    for (int i = 0; i < shape.m_count; ++i) {
        out[size_t(2 + 4 * i)] = shape.m_vertices[i].x;
        out[size_t(3 + 4 * i)] = shape.m_vertices[i].y;
        out[size_t(4 + 4 * i)] = shape.m_normals[i].x;
        out[size_t(5 + 4 * i)] = shape.m_normals[i].y;
    }
    return out;
}
// The widest gap along p's normals, each the nearest of q's vertices to that edge, for two
// quadrilaterals (boxes, nearly always): all sixteen worked out without a branch, p's four
// normals side by side.
float WidestGap4(const WorldPolygon& p, const WorldPolygon& q) {
    float nearest[4] = {b2_maxFloat, b2_maxFloat, b2_maxFloat, b2_maxFloat};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            nearest[i] = std::min(nearest[i], p.n[i].x * (q.v[j].x - p.v[i].x) + p.n[i].y * (q.v[j].y - p.v[i].y));
    float widest = -b2_maxFloat;
    for (int i = 0; i < 4; ++i) widest = std::max(widest, nearest[i]);
    return widest;
}
// The gap along a normal is the nearest of the other's vertices to the edge; the widest gap over
// both polygons' normals is never more than their true distance. Only where that widest gap falls
// against the two bounds matters, so for other polygons a normal with a vertex already within the
// lower bound is left at once, and a gap past the upper bound answers at once.
Overlap Settle(const WorldPolygon& a, const WorldPolygon& b) {
    if (a.count == 0 || b.count == 0) return Overlap::Unsure;
    const float apart = a.radius + b.radius + 0.01f, within = -0.005f;
    if (a.count == 4 && b.count == 4) {
        const float gap = std::max(WidestGap4(a, b), WidestGap4(b, a));
        if (gap > apart) return Overlap::No;
        return gap < within ? Overlap::Yes : Overlap::Unsure;
    }
    bool allWithin = true;
    auto gaps = [&](const WorldPolygon& p, const WorldPolygon& q) {
        for (int i = 0; i < p.count; ++i) {
            float nearest = b2_maxFloat;
            for (int j = 0; j < q.count && !(nearest < within); ++j) nearest = std::min(nearest, b2Dot(p.n[i], q.v[j] - p.v[i]));
            if (nearest > apart) return true;
            if (!(nearest < within)) allWithin = false;
        }
        return false;
    };
    if (gaps(a, b) || gaps(b, a)) return Overlap::No;
    return allWithin ? Overlap::Yes : Overlap::Unsure;
}
}  // namespace

// Sets both rows to keep the table symmetric: for layers 2 and 5, bit 5 of row 2 and bit 2 of row
// 5. Fixtures copy their mask in makeShape, so an existing one keeps its old mask until it is
// rebuilt.
void Physics2D::SetLayerCollision(int a, int b, bool collide) {
    a = clampLayer(a);
    b = clampLayer(b);
    auto& m = layerMasks();
    if (collide) {
        m[size_t(a)] |= 1u << b;
        m[size_t(b)] |= 1u << a;
    } else {
        m[size_t(a)] &= ~(1u << b);
        m[size_t(b)] &= ~(1u << a);
    }
}
bool Physics2D::GetLayerCollision(int a, int b) { return (layerMasks()[size_t(clampLayer(a))] >> clampLayer(b)) & 1u; }
void Physics2D::ResetLayers() { layerMasks().fill(0xFFFFu); }

// ---------------------------------------------------------------- world

class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    // Box2D calls this in the middle of its step, when bodies and fixtures may not be created or
    // destroyed. The contact is therefore just queued. The user data is the Collider2D pointer
    // stored by makeShape.
    void BeginContact(b2Contact* c) override {
        auto* a = reinterpret_cast<Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(c->GetFixtureB()->GetUserData().pointer);
        if (!a || !b) return;
        bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        w_.queueContact(a, b, trigger);
    }

private:
    PhysicsWorld& w_;
};

// The default layer filter, counting the pairs it is asked about.
class PhysicsWorld::Filter : public b2ContactFilter {
public:
    // asked runs during a step; askedLastStep is the finished total that candidatePairs reports.
    int asked = 0, askedLastStep = 0;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        ++asked;
        return b2ContactFilter::ShouldCollide(a, b);
    }
};

int PhysicsWorld::candidatePairs() const { return filter_->askedLastStep; }

// A second call returns the existing world, so the raycaster is not registered twice.
PhysicsWorld* PhysicsWorld::Install(Scene& scene) {
    if (auto* w = scene.GetSystem<PhysicsWorld>()) return w;
    auto* w = scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
    // The callback holds a bare world pointer, so it relies on the scene keeping the system for as
    // long as the raycaster.
    scene.AddRaycaster(100, false, [w](Vec2 screen) -> GameObject* {
        if (!Camera::main) return nullptr;
        Collider2D* c = w->OverlapPoint(Camera::main->ScreenToWorld(screen));
        return c ? c->object() : nullptr;
    });
    return w;
}

// What query-only colliders of a layer may touch: every fixture of a layer that meets theirs,
// with its box where its body stands now; gathered once a step for all of them.
struct PhysicsWorld::QueryScratch {
    struct Candidate {
        b2Fixture* fixture;
        Collider2D* collider;
        b2AABB box;
        // Its polygon placed in the world (in `placed`), worked out for the first query that
        // comes near; -1 until then.
        int placedAt;
    };
    // Narrow ones are sorted by their left edge, so a query looks only at those that can reach
    // its box; wide ones (the ground) are few and always looked at.
    struct Gathered {
        bool done = false;
        float widestNarrow = 0;
        std::vector<Candidate> narrow, wide;
        std::vector<b2AABB> narrowBoxes;  // the narrow ones' boxes side by side, for the sweep
    };
    std::array<Gathered, Physics2D::kLayers> layers;
    std::vector<WorldPolygon> placed;
};

PhysicsWorld::PhysicsWorld(Scene&)
    : world_(std::make_unique<b2World>(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y))), listener_(std::make_unique<Listener>(*this)), filter_(std::make_unique<Filter>()) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    // No continuous collision: every collider in the game is thicker than a step's travel, and
    // the time-of-impact pass costs more than the rest of the world step in a busy battle.
    world_->SetContinuousPhysics(false);
    // The filter refuses by the layers' bits alone: the broadphase need not walk to proxies whose
    // layers meet none of a moving one's (most enemies' fixtures touch nothing in the tree).
    world_->SetFilterPruning(true);
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    for (auto* rb : bodies_) rb->body_ = nullptr;
    for (auto* c : queries_)
        if (c) {
            c->querying_ = false;
            c->queryIndex_ = -1;
            c->touching_.clear();
        }
    for (auto* c : statics_) c->ownBody_ = nullptr;
}

PhysicsWorld* PhysicsWorld::Of(const GameObject& o) { return o.scene() ? o.scene()->GetSystem<PhysicsWorld>() : nullptr; }

void PhysicsWorld::noteBody(Rigidbody2D* rb) { bodies_.push_back(rb); }
void PhysicsWorld::forgetBody(Rigidbody2D* rb) { std::erase(bodies_, rb); }

void PhysicsWorld::noteQuery(Collider2D* c) {
    c->queryIndex_ = int(queries_.size());
    queries_.push_back(c);
}
void PhysicsWorld::forgetQuery(Collider2D* c) {
    const int i = c->queryIndex_;
    c->queryIndex_ = -1;
    if (i < 0 || size_t(i) >= queries_.size() || queries_[size_t(i)] != c) return;
    queries_[size_t(i)] = nullptr;
    ++queryHoles_;
}
void PhysicsWorld::closeQueryHoles() {
    if (queryHoles_ == 0 || queryHoles_ * 8 < queries_.size()) return;
    std::erase(queries_, nullptr);
    for (size_t i = 0; i < queries_.size(); ++i) queries_[i]->queryIndex_ = int(i);
    queryHoles_ = 0;
}

// Handles rather than pointers, because a collider may be destroyed before AfterPhysicsStep
// delivers the contact; its handle then reads null.
void PhysicsWorld::queueContact(Collider2D* a, Collider2D* b, bool trigger) { pending_.push_back({a->handle(), b->handle(), trigger}); }

void PhysicsWorld::PhysicsStep() {
    // Objects moved by code since the last step take their bodies with them.
    for (auto* rb : bodies_) {
        if (!rb->body_ || !rb->body_->IsEnabled()) continue;
        Vec3 p = rb->gameObject().position();
        float r = rb->gameObject().rotation();
        if (p.x != rb->syncedPos_.x || p.y != rb->syncedPos_.y || r != rb->syncedRot_)
            rb->body_->SetTransform(b2Vec2(p.x, p.y), r * kDeg2Rad);
    }
    for (auto* c : statics_) {
        if (!c->ownBody_) continue;
        Vec3 p = c->gameObject().position();
        float r = c->gameObject().rotation() * kDeg2Rad;
        const b2Vec2& bp = c->ownBody_->GetPosition();
        if (bp.x != p.x || bp.y != p.y || c->ownBody_->GetAngle() != r) c->ownBody_->SetTransform(b2Vec2(p.x, p.y), r);
    }
    // Query-only colliders see the world as the step's own contact pass will.
    // (The queries also note where each of them stands, to be held there through the step.)
    closeQueryHoles();
    held_.clear();
    runQueries();
    filter_->asked = 0;
    world_->Step(Time::fixedDeltaTime, 8, 3);
    filter_->askedLastStep = filter_->asked;
    for (auto* rb : bodies_) {
        if (!rb->body_ || !rb->body_->IsEnabled()) continue;
        const b2Vec2& bp = rb->body_->GetPosition();
        GameObject& o = rb->gameObject();
        if (rb->type_ != BodyType::Static) {
            o.SetPosition(Vec3{bp.x, bp.y, o.position().z});
            if (!rb->freezeRotation_) o.SetRotation(rb->body_->GetAngle() / kDeg2Rad);
        }
        Vec3 p = o.position();
        rb->syncedPos_ = {p.x, p.y};
        rb->syncedRot_ = o.rotation();
    }
    // A query-only collider has no body to carry it: it stays where code put it, even on a
    // child of a body that moved.
    for (auto& h : held_) {
        h.object->SetPosition(h.position);
        h.object->SetRotation(h.rotation);
    }
}

void PhysicsWorld::runQueries() {
    if (!scratch_) scratch_ = std::make_unique<QueryScratch>();
    using Candidate = QueryScratch::Candidate;
    using Gathered = QueryScratch::Gathered;
    constexpr float kNarrow = 4;
    for (Gathered& g : scratch_->layers) {
        g.done = false;
        g.widestNarrow = 0;
        g.narrow.clear();
        g.wide.clear();
        g.narrowBoxes.clear();
    }
    std::vector<WorldPolygon>& placedPool = scratch_->placed;
    placedPool.clear();
    auto gather = [&](int layer) -> Gathered& {
        Gathered& out = scratch_->layers[size_t(layer)];
        if (out.done) return out;
        out.done = true;
        const std::uint16_t category = std::uint16_t(1u << layer);
        const std::uint16_t mask = std::uint16_t(layerMasks()[size_t(layer)] & 0xFFFFu);
        for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
            if (!body->IsEnabled()) continue;
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                const b2Filter& o = f->GetFilterData();
                auto* other = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
                if (!other || !(mask & o.categoryBits) || !(o.maskBits & category)) continue;
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
                const float width = box.upperBound.x - box.lowerBound.x;
                (width <= kNarrow ? out.narrow : out.wide).push_back(Candidate{f, other, box, -1});
                if (width <= kNarrow) out.widestNarrow = std::max(out.widestNarrow, width);
            }
        }
        std::stable_sort(out.narrow.begin(), out.narrow.end(),
                         [](const Candidate& a, const Candidate& b) { return a.box.lowerBound.x < b.box.lowerBound.x; });
        out.narrowBoxes.reserve(out.narrow.size());
        for (const Candidate& k : out.narrow) out.narrowBoxes.push_back(k.box);
        return out;
    };
    // One query-only collider where it stands now. A plain box's shape is made only once a
    // candidate's box meets its box.
    struct Piece {
        Collider2D* collider;
        b2Transform xf;
        b2AABB box;
        float hx, hy;
        bool shaped;
        b2PolygonShape shape;
    };
    std::vector<Piece> pieces;
    std::vector<Candidate*> near;  // what meets the box around a run of pieces, in sweep order
    std::vector<Collider2D::Touch> now;
    // The pieces of one shot stand side by side in queries_ (they are enabled together): one
    // sweep with a box around them all finds what any of them may touch, and each piece is tested
    // against only those. A piece meets exactly the candidates it would meet on its own sweep, in
    // the same order, so the entries are told as before.
    for (size_t i = 0; i < queries_.size();) {
        pieces.clear();
        const GameObject* shot = nullptr;
        int layer = 0;
        for (; i < queries_.size(); ++i) {
            Collider2D* c = queries_[i];
            if (!c || !c->isActiveAndEnabled()) continue;
            const GameObject* parent = c->gameObject().parent();
            const int l = clampLayer(c->gameObject().layer);
            if (!pieces.empty() && (!parent || parent != shot || l != layer)) break;
            shot = parent;
            layer = l;
            held_.push_back({c->object(), c->gameObject().position(), c->gameObject().rotation()});
            Piece& p = pieces.emplace_back();
            p.collider = c;
            p.shaped = !c->queryBox(p.xf, p.box, p.hx, p.hy);
            if (p.shaped) {
                c->queryShape(p.shape, p.xf);
                p.shape.ComputeAABB(&p.box, p.xf, 0);
            }
            if (!parent) {
                ++i;
                break;  // a piece on its own
            }
        }
        if (pieces.empty()) continue;
        b2AABB around = pieces[0].box;
        for (size_t k = 1; k < pieces.size(); ++k) around.Combine(pieces[k].box);

        Gathered& g = gather(layer);
        near.clear();
        // No narrow box starting further left can reach this one.
        const float from = around.lowerBound.x - g.widestNarrow - 0.01f;
        const auto& boxes = g.narrowBoxes;
        size_t j = size_t(std::lower_bound(boxes.begin(), boxes.end(), from, [](const b2AABB& k, float x) { return k.lowerBound.x < x; }) - boxes.begin());
        for (; j < boxes.size() && boxes[j].lowerBound.x <= around.upperBound.x; ++j)
            if (b2TestOverlap(around, boxes[j])) near.push_back(&g.narrow[j]);
        for (Candidate& k : g.wide)
            if (b2TestOverlap(around, k.box)) near.push_back(&k);

        for (Piece& piece : pieces) {
            Collider2D* c = piece.collider;
            b2PolygonShape& shape = piece.shape;
            const b2Transform& xf = piece.xf;
            // Its own body and whether it stands as when last tested are wanted only once a box
            // meets its box; its placed polygon only once the last test does not settle it.
            bool close = false, still = false, placedDone = false;
            const b2Body* own = nullptr;
            WorldPolygon placed;
            now.clear();
            // Called for the candidates whose box meets its box (each with its skin): boxes apart
            // means shapes apart.
            auto test = [&](Candidate& k) {
                if (!close) {
                    close = true;
                    if (!piece.shaped) {
                        piece.shaped = true;
                        shape.SetAsBox(piece.hx, piece.hy);
                    }
                    Rigidbody2D* rb = c->attachedRigidbody();
                    own = rb ? rb->body() : nullptr;
                    const Collider2D::Pose pose = PoseOf(xf);
                    const auto outline = OutlineOf(shape);
                    still = pose == c->testedPose_ && outline == c->testedOutline_;
                    c->testedPose_ = pose;
                    c->testedOutline_ = outline;
                }
                if (k.fixture->GetBody() == own) return;
                const b2Transform& otherXf = k.fixture->GetBody()->GetTransform();
                const Collider2D::Pose otherPose = PoseOf(otherXf);
                auto was = std::find_if(c->touching_.begin(), c->touching_.end(),
                                        [&](const Collider2D::Touch& t) { return t.fixture == k.fixture && t.collider == k.collider->handle(); });
                const bool found = was != c->touching_.end();
                // Both shapes where they were when the tests found them touching: the same answer.
                if (!(found && still && was->shape == k.collider->shapes_ && was->pose == otherPose)) {
                    if (!placedDone) {
                        placedDone = true;
                        Place(placed, shape, xf);
                    }
                    if (k.placedAt < 0) {
                        k.placedAt = int(placedPool.size());
                        Place(placedPool.emplace_back(), *k.fixture->GetShape(), otherXf);
                    }
                    const Overlap settled = Settle(placed, placedPool[size_t(k.placedAt)]);
                    if (settled == Overlap::No) return;
                    if (settled == Overlap::Unsure && !b2TestOverlap(&shape, 0, k.fixture->GetShape(), 0, xf, otherXf)) return;
                }
                if (found) {
                    now.push_back(std::move(*was));  // still touching: its handle moves on, no copy
                    now.back().shape = k.collider->shapes_;
                    now.back().pose = otherPose;
                } else {
                    now.push_back({k.collider->handle(), k.fixture, k.collider->shapes_, otherPose});
                    queueContact(c, k.collider, true);
                }
            };
            for (Candidate* k : near)
                if (b2TestOverlap(piece.box, k->box)) test(*k);
            c->touching_.swap(now);
        }
    }
}

void PhysicsWorld::AfterPhysicsStep() {
    std::vector<Pending> now;
    now.swap(pending_);
    // One buffer for every entry told. Behaviours are freed only at the end of the frame (or with
    // the scene), so the ones listed outlive the calls; behaviours added meanwhile wait.
    std::vector<Behaviour*> hs;
    auto tell = [&hs](Collider2D* self, Collider2D& other, bool trigger) {
        GameObject* targets[2] = {self->object(), nullptr};
        // A query-only collider sits on no body, so no body's object hears of it.
        if (Rigidbody2D* rb = self->queryOnly ? nullptr : self->attachedRigidbody(); rb && rb->object() != self->object())
            targets[1] = rb->object();
        for (GameObject* o : targets) {
            if (!o) continue;
            hs.clear();
            for (auto& b : o->behaviours()) hs.push_back(b.get());
            for (Behaviour* b : hs) {
                if (!b->isActiveAndEnabled() || !other.object()) continue;
                if (trigger) b->OnTriggerEnter2D(other);
                else b->OnCollisionEnter2D(other);
            }
        }
    };
    for (auto& p : now) {
        auto* a = static_cast<Collider2D*>(static_cast<Behaviour*>(p.a->ptr));
        auto* b = static_cast<Collider2D*>(static_cast<Behaviour*>(p.b->ptr));
        if (!a || !b || !a->inWorld() || !b->inWorld()) continue;  // gone or disabled before its turn
        tell(a, *b, p.trigger);
        if (p.b->ptr && p.a->ptr && a->inWorld() && b->inWorld()) tell(b, *a, p.trigger);
    }
}

// Finds colliders through their fixtures, so query-only ones are not reported, while sensors are.
std::vector<Collider2D*> PhysicsWorld::OverlapAll(Vec2 p) const {
    struct Query : b2QueryCallback {
        b2Vec2 point;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            // The box query returns candidates whose broad-phase boxes meet the small box; the
            // point test against the real shape decides. Returning true keeps the search going.
            if (f->TestPoint(point))
                if (auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer)) found.push_back(c);
            return true;
        }
    } q;
    q.point = b2Vec2(p.x, p.y);
    b2AABB box;
    box.lowerBound = b2Vec2(p.x - 0.001f, p.y - 0.001f);
    box.upperBound = b2Vec2(p.x + 0.001f, p.y + 0.001f);
    world_->QueryAABB(&q, box);
    return q.found;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 p) const {
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : OverlapAll(p)) {
        if (!c->isActiveAndEnabled()) continue;
        float z = c->gameObject().position().z;
        // The lowest z wins: of objects at 0 and -1, the one at -1 is returned. On a tie the later
        // one found replaces the earlier.
        if (!best || z <= bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

// ---------------------------------------------------------------- rigidbody

Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : BehaviourOf<Rigidbody2D>(o), type_(o.type_), mass_(o.mass_), gravityScale_(o.gravityScale_), freezeRotation_(o.freezeRotation_), velocity_(o.velocity()), angularVelocity_(o.angularVelocity()) {}

// Covers a body that OnDestroy has not already released. If the world cannot be reached, the
// pointer is just dropped, as the world owns the body's memory.
Rigidbody2D::~Rigidbody2D() {
    if (body_) {
        if (auto* w = object() ? PhysicsWorld::Of(gameObject()) : nullptr) {
            w->forgetBody(this);
            w->world().DestroyBody(body_);
        }
        body_ = nullptr;
    }
}

// Can be called repeatedly: it does nothing once a body exists, and without a world it leaves the
// body for a later call. Velocities set before then are kept in the fields and handed over here.
void Rigidbody2D::ensureBody() {
    if (body_) return;
    PhysicsWorld* w = PhysicsWorld::Of(gameObject());
    if (!w) return;
    b2BodyDef def;
    def.type = toB2(type_);
    Vec3 p = gameObject().position();
    def.position.Set(p.x, p.y);
    def.angle = gameObject().rotation() * kDeg2Rad;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = angularVelocity_ * kDeg2Rad;
    def.bullet = false;
    body_ = w->world().CreateBody(&def);
    // Recorded now so that the first step does not take the starting pose for a move.
    syncedPos_ = {p.x, p.y};
    syncedRot_ = gameObject().rotation();
    w->noteBody(this);
    // Colliders that were enabled before the body existed move onto it.
    for (auto* c : gameObject().GetComponentsInChildren<Collider2D>(false))
        if (c->attachedRigidbody() == this && (c->fixture_ || c->ownBody_)) c->rebuild();
    applyMass();
}

// Box2D derives mass from the fixtures' density, so this must run again after any change that
// makes it recompute. Inertia scales with mass: a body of mass 2 and inertia 0.8 set to mass 6
// gets 2.4. Without inertia, as with no fixtures or fixed rotation, a tenth of the mass is passed
// in. The floor keeps the mass positive.
void Rigidbody2D::applyMass() {
    if (!body_ || type_ != BodyType::Dynamic) return;
    b2MassData md;
    body_->GetMassData(&md);
    float old = md.mass > 0 ? md.mass : 1.0f;
    md.I = md.I > 0 ? md.I * (mass_ / old) : mass_ * 0.1f;
    md.mass = std::max(mass_, 1e-4f);
    body_->SetMassData(&md);
}

void Rigidbody2D::Awake() { ensureBody(); }

void Rigidbody2D::OnEnable() {
    ensureBody();
    if (!body_) return;
    Vec3 p = gameObject().position();
    // PhysicsStep skips disabled bodies, so the object may have moved meanwhile. The body is
    // placed before it is enabled, so it re-enters the world at the right spot.
    body_->SetTransform(b2Vec2(p.x, p.y), gameObject().rotation() * kDeg2Rad);
    syncedPos_ = {p.x, p.y};
    syncedRot_ = gameObject().rotation();
    body_->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
    if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    if (!body_) return;
    // Destroying the body frees its fixtures. Colliders on it must drop their pointers first, or
    // their own OnDisable would use a fixture that is gone.
    for (auto* c : gameObject().GetComponentsInChildren<Collider2D>(true))
        if (c->holder_ == this) {
            c->fixture_ = nullptr;
            c->holder_ = nullptr;
        }
    if (auto* w = PhysicsWorld::Of(gameObject())) {
        w->forgetBody(this);
        w->world().DestroyBody(body_);
    }
    body_ = nullptr;
}

void Rigidbody2D::SetBodyType(BodyType t) {
    type_ = t;
    if (body_) {
        // SetType makes Box2D recompute the mass from density, hence applyMass afterwards.
        body_->SetType(toB2(t));
        applyMass();
    }
}
// Once a body exists it holds the true value; the field is what was last set and serves while
// there is none.
Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}
void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}
float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() / kDeg2Rad : angularVelocity_; }
void Rigidbody2D::SetAngularVelocity(float d) {
    angularVelocity_ = d;
    if (body_) body_->SetAngularVelocity(d * kDeg2Rad);
}
void Rigidbody2D::SetMass(float m) {
    mass_ = m;
    applyMass();
}
void Rigidbody2D::SetGravityScale(float g) {
    gravityScale_ = g;
    if (!body_) return;
    body_->SetGravityScale(g);
    body_->SetAwake(true);  // a body resting in mid-air must feel the new gravity at once
}
void Rigidbody2D::SetFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (body_) {
        // Changing this flag also resets the mass data, so the chosen mass is put back.
        body_->SetFixedRotation(f);
        applyMass();
    }
}
void Rigidbody2D::AddForce(Vec2 f, ForceMode mode) {
    if (!body_) {
        // Without a body an impulse can still become a velocity change: (6, 0) on mass 3 adds (2,
        // 0). A continuous force needs a step to act over and is dropped.
        if (mode == ForceMode::Impulse) velocity_ += f / std::max(mass_, 1e-4f);
        return;
    }
    if (mode == ForceMode::Force) body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
    else body_->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
}
void Rigidbody2D::MovePosition(Vec2 p) {
    if (!body_) {
        gameObject().SetPosition(p);
        return;
    }
    b2Vec2 cur = body_->GetPosition();
    // Sets the velocity that covers the distance in one fixed step, so the body moves through the
    // simulation instead of jumping: 1 unit with a step of 0.02 gives 50 units per second.
    body_->SetLinearVelocity(b2Vec2((p.x - cur.x) / Time::fixedDeltaTime, (p.y - cur.y) / Time::fixedDeltaTime));
}

// ---------------------------------------------------------------- colliders

Rigidbody2D* Collider2D::attachedRigidbody() const { return object() ? gameObject().GetComponentInParent<Rigidbody2D>() : nullptr; }

// Drops the fixture and makes a new one, which picks up the current size, layer, trigger flag and
// holder. A disabled collider is left without one.
void Collider2D::rebuild() {
    OnDisable();
    if (isActiveAndEnabled() || (enabled() && gameObject().activeInHierarchy())) OnEnable();
}

void Collider2D::OnEnable() {
    if (fixture_ || ownBody_ || querying_) return;
    PhysicsWorld* w = PhysicsWorld::Of(gameObject());
    if (!w) return;
    if (queryOnly) {
        querying_ = true;
        w->noteQuery(this);
        return;
    }
    Rigidbody2D* rb = attachedRigidbody();
    b2Body* body = nullptr;
    if (rb && rb->isActiveAndEnabled()) {
        // May create the body and rebuild colliders on it. This one has neither a fixture nor a
        // body of its own yet, so it is not rebuilt from within its own OnEnable.
        rb->ensureBody();
        body = rb->body_;
    }
    if (body) {
        holder_ = rb;
    } else if (!rb) {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vec3 p = gameObject().position();
        def.position.Set(p.x, p.y);
        def.angle = gameObject().rotation() * kDeg2Rad;
        ownBody_ = w->world().CreateBody(&def);
        body = ownBody_;
        w->noteStatic(this);
    } else {
        return;  // its rigidbody is not active: no body to sit on
    }
    b2Vec2 bp = body->GetPosition();
    // Passes the body's pose, since a fixture is defined in its body's space and the collider may
    // be on a child object.
    makeShape(body, {bp.x, bp.y}, body->GetAngle() / kDeg2Rad);
    // Adding a fixture makes Box2D recompute the mass from density, so the configured mass is
    // restored.
    if (holder_) holder_->applyMass();
}

void Collider2D::OnDisable() {
    if (querying_) {
        if (auto* w = PhysicsWorld::Of(gameObject())) w->forgetQuery(this);
        querying_ = false;
        // Forgetting the touches makes overlaps count as new when the collider is enabled again.
        touching_.clear();
    }
    // If the holder has no body any more, the fixture went with it and the pointer is just
    // cleared.
    if (fixture_ && holder_ && holder_->body_) {
        holder_->body_->DestroyFixture(fixture_);
        holder_->applyMass();
    }
    fixture_ = nullptr;
    holder_ = nullptr;
    if (ownBody_) {
        if (auto* w = PhysicsWorld::Of(gameObject())) {
            w->forgetStatic(this);
            // Destroying the static body takes its fixture along, which is why no DestroyFixture
            // is needed.
            w->world().DestroyBody(ownBody_);
        }
        ownBody_ = nullptr;
    }
}

void Collider2D::OnDestroy() { OnDisable(); }

// False for a query-only collider, which has no fixture.
bool Collider2D::OverlapPoint(Vec2 world) const { return fixture_ && fixture_->TestPoint(b2Vec2(world.x, world.y)); }

void BoxCollider2D::queryShape(b2PolygonShape& shape, b2Transform& xf) const {
    // As a box on a body of its own standing where the object is.
    const GameObject& o = gameObject();
    Vec3 s = o.lossyScale();
    // abs allows for mirrored scales, and the minimum keeps a box scaled to zero from becoming a
    // degenerate polygon.
    float hx = std::max(std::abs(size.x * s.x) * 0.5f, 0.005f);
    float hy = std::max(std::abs(size.y * s.y) * 0.5f, 0.005f);
    Vec3 p = o.position();
    float r = o.rotation() * kDeg2Rad;
    // The same cos and sin b2Rot would make of r, already worked out with the world transform.
    const Vec2 turn = o.worldTurn();
    xf.p.Set(p.x, p.y);
    xf.q.c = turn.x;
    xf.q.s = turn.y;
    if (offset.x == 0 && offset.y == 0) {
        shape.SetAsBox(hx, hy);
        return;
    }
    Vec2 c = o.TransformPoint(offset);
    float ir = -r;
    Vec2 d{c.x - p.x, c.y - p.y};
    // Turns the world offset back by the object's rotation: at 90 degrees an offset of (0, 2)
    // becomes (2, 0). The box itself gets angle 0 because xf already carries the rotation.
    b2Vec2 centerLocal(d.x * std::cos(ir) - d.y * std::sin(ir), d.x * std::sin(ir) + d.y * std::cos(ir));
    shape.SetAsBox(hx, hy, centerLocal, 0);
}

bool BoxCollider2D::queryBox(b2Transform& xf, b2AABB& box, float& hx, float& hy) const {
    if (offset.x != 0 || offset.y != 0) return false;
    // As queryShape places it, and its box as b2PolygonShape::ComputeAABB works it out of the
    // box's corners, in the same order and with the same skin: the same box to the bit.
    const GameObject& o = gameObject();
    Vec3 s = o.lossyScale();
    hx = std::max(std::abs(size.x * s.x) * 0.5f, 0.005f);
    hy = std::max(std::abs(size.y * s.y) * 0.5f, 0.005f);
    Vec3 p = o.position();
    const Vec2 turn = o.worldTurn();
    xf.p.Set(p.x, p.y);
    xf.q.c = turn.x;
    xf.q.s = turn.y;
    const b2Vec2 corners[4] = {b2Vec2(-hx, -hy), b2Vec2(hx, -hy), b2Vec2(hx, hy), b2Vec2(-hx, hy)};
    b2Vec2 lower = b2Mul(xf, corners[0]);
    b2Vec2 upper = lower;
    for (int i = 1; i < 4; ++i) {
        const b2Vec2 v = b2Mul(xf, corners[i]);
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
    const b2Vec2 r(b2_polygonRadius, b2_polygonRadius);
    box.lowerBound = lower - r;
    box.upperBound = upper + r;
    return true;
}

void BoxCollider2D::makeShape(b2Body* body, Vec2 bodyPos, float bodyRotDeg) {
    GameObject& o = gameObject();
    Vec3 s = o.lossyScale();
    float hx = std::max(std::abs(size.x * s.x) * 0.5f, 0.005f);
    float hy = std::max(std::abs(size.y * s.y) * 0.5f, 0.005f);
    Vec2 centerWorld = o.TransformPoint(offset);
    float r = -bodyRotDeg * kDeg2Rad;
    // Centre and angle are expressed relative to the body, so an object at 50 degrees on a body at
    // 30 gets a box turned by 20.
    Vec2 d = centerWorld - bodyPos;
    b2Vec2 centerLocal(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r));
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy, centerLocal, (o.rotation() - bodyRotDeg) * kDeg2Rad);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.isSensor = isTrigger;
    // Any positive density would do for a dynamic body's total, as applyMass rescales it; it gives
    // Box2D an inertia to scale from.
    fd.density = 1;
    fd.friction = 0.4f;
    int layer = clampLayer(o.layer);
    fd.filter.categoryBits = std::uint16_t(1u << std::min(layer, 15));
    fd.filter.maskBits = std::uint16_t(layerMasks()[size_t(layer)] & 0xFFFFu);
    // Converted to Collider2D before becoming an integer, because readers cast it straight back to
    // that type.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Collider2D*>(this));
    fixture_ = body->CreateFixture(&fd);
    // Lets runQueries see that a remembered touch was tested against an earlier shape.
    ++shapes_;
}

}  // namespace gg

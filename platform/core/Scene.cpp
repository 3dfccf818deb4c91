/*
 * Runs the object tree and its clock: it creates, copies, activates and destroys objects, and
 * drives their behaviours through each frame. Nothing awakens until Finish; after that, activation
 * walks a subtree, awakens and enables its behaviours, and lists them for the update passes. Frame
 * then runs starts, physics steps, input, updates, delayed calls, sequences and finally the queued
 * destroys. Callbacks may change the tree at nearly any point, so walks hold handles, whose
 * pointer turns null on destruction, or indexes into lists that keep their slots until the pass is
 * over.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/core/Events.h"
#include "platform/util/Random.h"

namespace gg {

// ---------------------------------------------------------------- log, statics, clock

namespace {
// A function-local static is built at its first use, so a log call made during static
// initialisation already finds a sink.
std::function<void(std::string_view)>& logSink() {
    static std::function<void(std::string_view)> sink = [](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    };
    return sink;
}
// The environment variable is read once, at the first use. Unset or empty, it leaves an empty
// function, which DebugLog tests for before calling.
std::function<void(std::string_view)>& debugSink() {
    static std::function<void(std::string_view)> sink = [] {
        const char* on = std::getenv("GOO_GARRISON_DEBUG");
        if (!on || !*on) return std::function<void(std::string_view)>{};
        return std::function<void(std::string_view)>([](std::string_view line) {
            std::fprintf(stderr, "debug: %.*s\n", int(line.size()), line.data());
        });
    }();
    return sink;
}
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
Scene* g_current = nullptr;
// Frame times are floats: a wait of 0.05 s after five 0.01 s frames must be over, not 1e-9 short.
constexpr double kStepEpsilon = 1e-6;
}  // namespace

void Log(std::string_view line) { if (logSink()) logSink()(line); }
void SetLogSink(std::function<void(std::string_view)> sink) { logSink() = std::move(sink); }
void DebugLog(std::string_view line) { if (debugSink()) debugSink()(line); }
void SetDebugLogSink(std::function<void(std::string_view)> sink) { debugSink() = std::move(sink); }

void StaticReset::Register(std::function<void()> fn) { resets().push_back(std::move(fn)); }
// Runs the resets in the order they were registered, then restarts the random sequence.
void StaticReset::ResetAll() {
    for (auto& fn : resets()) fn();
    Random::ResetSequence();
}

namespace detail {
double sceneTime() { return Time::time; }
std::uint64_t sceneFrame() { return Time::frameCount; }
std::uint64_t scenePhysicsStep() { return Time::physicsStepCount; }

struct CopyContext {
    std::vector<LinkBase*> links;
};
// Set only while Instantiate clones a hierarchy; the copy constructor of a link tests it, so
// ordinary link copies are not recorded. It is per thread, and noteCopiedLink relies on it being
// set.
thread_local CopyContext* g_copyContext = nullptr;
void noteCopiedLink(LinkBase* link) { g_copyContext->links.push_back(link); }
}  // namespace detail

// ---------------------------------------------------------------- Behaviour

Behaviour::~Behaviour() { handle_->ptr = nullptr; }

// The flag is stored at once, but callbacks run only for an awakened behaviour on an active
// object; otherwise awakeAndEnable calls OnEnable later. enabledCalled_ pairs each OnEnable with
// one OnDisable, and it changes before the callback so that a callback that toggles the behaviour
// again sees the current state.
void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!object_ || !object_->activeInHierarchy_ || !awake_) return;
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        object_->scene_->noteEnabled(this);
        OnEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        object_->scene_->noteDisabled(this);
        OnDisable();
    }
}

// Without an object in a scene there is nowhere to keep the call, and it is dropped.
void Behaviour::Invoke(std::string name, double delay, std::function<void()> fn) {
    if (object_ && object_->scene_) object_->scene_->scheduleInvoke(this, std::move(name), delay, std::move(fn));
}
void Behaviour::CancelInvoke() { if (object_ && object_->scene_) object_->scene_->cancelInvoke(this, {}, true); }
void Behaviour::CancelInvoke(std::string_view name) { if (object_ && object_->scene_) object_->scene_->cancelInvoke(this, name, false); }
bool Behaviour::IsInvoking(std::string_view name) const {
    return object_ && object_->scene_ && object_->scene_->isInvoking(this, name);
}
// Returns 0 when nothing could be started. A sequence that runs to its end at once still returns
// its own id.
std::uint64_t Behaviour::StartSequence(Sequence seq) {
    if (!object_ || !object_->scene_ || !object_->activeInHierarchy_) return 0;  // an inactive object cannot run one
    return object_->scene_->startSequence(this, std::move(seq));
}
void Behaviour::StopSequence(std::uint64_t id) { if (object_ && object_->scene_) object_->scene_->stopSequences(this, id, false); }
void Behaviour::StopAllSequences() { if (object_ && object_->scene_) object_->scene_->stopSequences(this, 0, true); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string n) : name(std::move(n)) { handle_->ptr = this; }
// The handle goes null first, so links to this object already read empty while its children, and
// after them its own behaviours, are torn down.
GameObject::~GameObject() {
    handle_->ptr = nullptr;
    children_.clear();
    componentCache_.clear();
    behaviours_.clear();
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return int(i);
    return 0;
}

// The index counts the siblings without this object, as it is taken out first: moving A to 2 in A
// B C D leaves B C D and then gives B C A D. Indexes outside the range are clamped to the first or
// last place.
void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    int cur = siblingIndex();
    auto self = std::move(v[size_t(cur)]);
    v.erase(v.begin() + cur);
    index = std::clamp(index, 0, int(v.size()));
    v.insert(v.begin() + index, std::move(self));
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

// Depth first, a child before its own descendants and ahead of later siblings. The root itself is
// not compared, and inactive objects are found too, unlike with Scene::Find.
GameObject* GameObject::FindBelow(const GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (auto& c : root->children_) {
        if (c->name == name) return c.get();
        if (GameObject* d = FindBelow(c.get(), name)) return d;
    }
    return nullptr;
}

// Moves the object to the end of the new parent's children; null means the scene root. With
// worldPositionStays the local values are recomputed to keep its place, else they are kept and the
// object moves with its new parent.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (!scene_) return;
    GameObject* target = newParent ? newParent : scene_->root_.get();
    if (target == parent_) return;
    for (GameObject* p = target; p; p = p->parent_)
        if (p == this) return;  // never under its own descendant
    // World values depend on the parent chain, so they are read before the object is moved.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    auto& from = parent_->children_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& c) { return c.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    target->children_.push_back(std::move(self));
    parent_ = target;
    markSubtreeStale();
    if (worldPositionStays) {
        Vec3 ps = target->lossyScale();
        // A world scale of 3 under a parent scaled by 2 becomes a local 1.5; a parent axis of zero
        // scale gives 0 instead of a division. The field is written directly because the subtree
        // was marked stale just above and has not been read since.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        SetRotation(wr);
        SetPosition(wp);
    }
    // The order differs by direction: deactivate skips objects already flagged inactive, so it
    // runs before the flags are cleared, while awakeAndEnable skips inactive ones and must run
    // after they are set.
    bool nowActive = activeSelf_ && target->activeInHierarchy_;
    if (nowActive != activeInHierarchy_) {
        if (!nowActive) {
            scene_->deactivate(*this);
            setActiveInHierarchyRecursive(false);
        } else {
            setActiveInHierarchyRecursive(true);
            scene_->awakeAndEnable(*this);
        }
    }
}

// Updates the flags alone; callers run the matching callbacks. A child switched off by its own
// activeSelf_ stays inactive under an active parent.
void GameObject::setActiveInHierarchyRecursive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& c : children_) c->setActiveInHierarchyRecursive(activeInHierarchy_);
}

// Switching on under an inactive parent only records the wish; the callbacks come when that
// ancestor becomes active. Switching off runs deactivate before the flags change, since it walks
// active objects only.
void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    if (!scene_ || !parent_) {
        activeSelf_ = on;
        return;
    }
    bool parentActive = parent_->activeInHierarchy_;
    if (!on && activeInHierarchy_) scene_->deactivate(*this);
    activeSelf_ = on;
    bool was = activeInHierarchy_;
    setActiveInHierarchyRecursive(parentActive);
    if (!was && activeInHierarchy_) scene_->awakeAndEnable(*this);
}

// Descent stops at a child that is already stale, because everything below it is stale as well:
// refreshing an object asks its parent for its world values first, so none is fresh under a stale
// parent. Code that refreshes a child alone would break this.
void GameObject::markSubtreeStale() {
    worldStale_ = true;
    for (auto& c : children_)
        if (!c->worldStale_) c->markSubtreeStale();
}

// Scales the local offset by the parent, turns it, then adds the parent's position. With a parent
// at (10, 0), turned 90 degrees and scaled by 2, a local (1, 0) becomes (2, 0), turns to (0, 2)
// and lands at (10, 2). Depth is scaled and shifted but not turned.
const GameObject::World& GameObject::refreshWorld() const {
    World& w = world_;
    const float oldRotation = w.rotation;
    if (const GameObject* p = parent()) {
        const World& pw = p->world();
        Vec2 v{localPosition_.x * pw.scale.x, localPosition_.y * pw.scale.y};
        w.position = {pw.position.x + v.x * pw.cos - v.y * pw.sin, pw.position.y + v.x * pw.sin + v.y * pw.cos,
                      pw.position.z + localPosition_.z * pw.scale.z};
        w.rotation = localRotation_ + pw.rotation;
        w.scale = {localScale_.x * pw.scale.x, localScale_.y * pw.scale.y, localScale_.z * pw.scale.z};
    } else {
        w.position = localPosition_;
        w.rotation = localRotation_;
        w.scale = localScale_;
    }
    // cos and sin always belong to the rotation (0 to begin with): a move that leaves the
    // rotation's bits as they were needs no new ones.
    if (!sameBits(w.rotation, oldRotation)) {
        float r = w.rotation * kDeg2Rad;
        w.cos = std::cos(r);
        w.sin = std::sin(r);
    }
    worldStale_ = false;
    return w;
}

// Rotations add up along the chain, so the parent's is taken off: 90 degrees in the world under a
// parent at 30 is stored as 60.
void GameObject::SetRotation(float worldDegrees) {
    GameObject* p = parent();
    SetLocalRotation(worldDegrees - (p ? p->rotation() : 0.0f));
}

Vec2 GameObject::TransformPoint(Vec2 local) const {
    const World& w = world();
    Vec2 v{local.x * w.scale.x, local.y * w.scale.y};
    return {w.position.x + v.x * w.cos - v.y * w.sin, w.position.y + v.x * w.sin + v.y * w.cos};
}

// Undoes TransformPoint in reverse order: shift, turn, scale. For an object at (10, 0), turned 90
// degrees and scaled by 2, the point (10, 2) gives an offset of (0, 2), turns back to (2, 0) and
// yields (1, 0). An axis of zero scale yields 0.
Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
    const World& w = this->world();
    Vec2 d{world.x - w.position.x, world.y - w.position.y};
    // The inverse turn: cos(-r) = cos r, sin(-r) = -sin r.
    Vec2 v{d.x * w.cos + d.y * w.sin, -d.x * w.sin + d.y * w.cos};
    return {w.scale.x != 0 ? v.x / w.scale.x : 0, w.scale.y != 0 ? v.y / w.scale.y : 0};
}

// Converts through the parent's inverse, so an axis on which the parent has zero scale ends with a
// local 0 and cannot reach the requested position. Depth is treated apart because rotation does
// not touch it.
void GameObject::SetPosition(Vec3 world) {
    GameObject* p = parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    Vec2 xy = p->InverseTransformPoint(world.xy());
    const World& pw = p->world();
    float sz = pw.scale.z;
    SetLocalPosition({xy.x, xy.y, sz != 0 ? (world.z - pw.position.z) / sz : 0});
}

// Takes ownership and returns a plain pointer. In a finished scene an active object's behaviour
// awakens right here; otherwise it is only registered and waits for awakeAndEnable. Start comes
// later in both cases.
Behaviour* GameObject::addBehaviour(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->object_ = this;
    raw->handle_->ptr = raw;
    behaviours_.push_back(std::move(b));
    // Lookups cached before this addition may no longer hold.
    componentCache_.clear();
    if (scene_) {
        scene_->registerBehaviour(raw);
        if (scene_->finished_ && activeInHierarchy_) {
            raw->awake_ = true;
            raw->Awake();
            // Awake may have deactivated the object, disabled the behaviour or already caused
            // OnEnable through SetEnabled, so the conditions are tested afresh.
            if (raw->enabled_ && activeInHierarchy_ && !raw->enabledCalled_ && raw->object_) {
                raw->enabledCalled_ = true;
                scene_->noteEnabled(raw);
                raw->OnEnable();
            }
        }
    }
    return raw;
}

// ---------------------------------------------------------------- Scene

Scene::Scene() : root_(std::make_unique<GameObject>("<scene>")), templates_(std::make_unique<GameObject>("<templates>")) {
    // The template holder is given the root as its parent but is not put among the root's
    // children, so searches from the root do not meet templates.
    root_->scene_ = this;
    root_->activeInHierarchy_ = true;
    templates_->scene_ = this;
    templates_->parent_ = root_.get();  // reachable for parent chains, but never active
    templates_->activeSelf_ = false;
    templates_->activeInHierarchy_ = false;
    events_ = std::make_unique<EventSystem>(*this);
    // The clock is static, shared by whatever scenes exist: constructing one restarts it and makes
    // that scene the current one.
    Time::time = 0;
    Time::deltaTime = 0;
    Time::frameCount = 0;
    Time::physicsStepCount = 0;
    Time::inPhysicsStep = false;
    g_current = this;
}

Scene::~Scene() {
    finished_ = false;  // no lifecycle calls on the way out but disable/destroy
    while (!root_->children_.empty()) destroyNow(root_->children_.back().get());
    while (!templates_->children_.empty()) destroyNow(templates_->children_.back().get());
    // Dropping a coroutine handle does not free its frame, so sequences still left are destroyed
    // by hand.
    for (auto& r : sequences_)
        if (r.h) r.h.destroy();
    sequences_.clear();
    // This index holds iterators into invokes_, so it is emptied before the map they point into.
    invokesByOwner_.clear();
    invokes_.clear();
    systems_.clear();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }

// A null parent means the scene root. No callbacks are needed, as the object has no behaviours
// yet; setting its scene lets addBehaviour register them.
GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    GameObject* p = parent ? parent : root_.get();
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    raw->scene_ = this;
    raw->parent_ = p;
    p->children_.push_back(std::move(obj));
    raw->activeInHierarchy_ = p->activeInHierarchy_ && raw->activeSelf_;
    return raw;
}

GameObject* Scene::CreateTemplate(std::string name) { return CreateObject(std::move(name), templates_.get()); }

// Ends the building phase: behaviours added before it were only registered, and now awaken
// together in hierarchy order. Later calls do nothing, and Frame and PausedFrame call it when
// nobody has.
void Scene::Finish() {
    if (finished_) return;
    finished_ = true;
    awakeAndEnable(*root_);
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& c : root_->children_)
        if (c.get() != templates_.get()) out.push_back(c.get());
    return out;
}

void Scene::registerBehaviour(Behaviour* b) { registry_.push_back(b->handle_); }

// First collects handles, parents before children and siblings in order, then calls back. Each
// behaviour gets its Awake and its OnEnable before the next one is touched, so an OnEnable can run
// while behaviours further down have not awakened.
void Scene::awakeAndEnable(GameObject& root) {
    if (!finished_) return;
    // Hierarchy order; a behaviour may change the hierarchy, so walk by handles.
    std::vector<HandlePtr> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        for (auto& b : o->behaviours_) order.push_back(b->handle_);
        // Pushed in reverse because the stack returns the last one first: children B and C are
        // pushed as C, B and visited as B, C.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& h : order) {
        auto* b = static_cast<Behaviour*>(h->ptr);
        // An earlier callback in this loop may have destroyed, queued or deactivated what was
        // collected.
        if (!b || !b->object_->activeInHierarchy_ || b->object_->destroyPending_) continue;
        if (!b->awake_) {
            b->awake_ = true;
            b->Awake();
        }
        // Awake may have removed the behaviour, so its handle is read again before the object
        // behind it is touched.
        if (h->ptr && b->enabled_ && !b->enabledCalled_ && b->object_->activeInHierarchy_) {
            b->enabledCalled_ = true;
            noteEnabled(b);
            b->OnEnable();
        }
    }
}

// Must run while the subtree is still flagged active, since inactive branches are skipped.
// Sequences are stopped even for disabled behaviours, but pending Invoke calls stay scheduled and
// still fire on the inactive object.
void Scene::deactivate(GameObject& root) {
    std::vector<HandlePtr> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        for (auto& b : o->behaviours_) order.push_back(b->handle_);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& h : order) {
        auto* b = static_cast<Behaviour*>(h->ptr);
        if (!b) continue;
        stopSequences(b, 0, true);
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            noteDisabled(b);
            b->OnDisable();
        }
    }
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent) {
    GameObject* copy = Instantiate(original, original.localPosition_, original.localRotation_, parent);
    // The inner call took these local values as world ones, so they are set again as local. Under
    // a plain parent at x 5, an original with local x 2 is first put at world 2 and ends at world
    // 7.
    copy->SetLocalPosition(original.localPosition_);
    copy->SetLocalRotation(original.localRotation_);
    return copy;
}

// Clones the tree, re-points inner links, places the copy, and only then awakens it, so Awake
// already sees the requested world position and rotation. Cloning leaves the original as it was.
GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, float rot, GameObject* parent) {
    detail::CopyContext ctx;
    std::unordered_map<void*, HandlePtr> remap;
    std::vector<Behaviour*> made;

    std::function<std::unique_ptr<GameObject>(const GameObject&)> copyTree = [&](const GameObject& src) {
        auto dst = std::make_unique<GameObject>(src.name);
        dst->tag = src.tag;
        dst->layer = src.layer;
        dst->activeSelf_ = src.activeSelf_;
        dst->localPosition_ = src.localPosition_;
        dst->localRotation_ = src.localRotation_;
        dst->localScale_ = src.localScale_;
        dst->scene_ = this;
        // The keys are the addresses that handles store, so a link's raw pointer can be looked up
        // directly; behaviours are keyed by their Behaviour base pointer for the same reason.
        remap[const_cast<GameObject*>(&src)] = dst->handle_;
        for (auto& b : src.behaviours_) {
            auto nb = b->Clone();
            nb->object_ = dst.get();
            nb->handle_->ptr = nb.get();
            remap[b.get()] = nb->handle_;
            made.push_back(nb.get());
            dst->behaviours_.push_back(std::move(nb));
        }
        for (auto& c : src.children_) {
            auto nc = copyTree(*c);
            nc->parent_ = dst.get();
            dst->children_.push_back(std::move(nc));
        }
        return dst;
    };

    detail::g_copyContext = &ctx;
    std::unique_ptr<GameObject> copy = copyTree(original);
    detail::g_copyContext = nullptr;

    // A Button whose targetGraphic lies inside the copied tree gets the copied graphic, while a
    // link to something outside keeps its target. The noted addresses must still be valid here, so
    // a clone may not move its links after they were copied.
    for (auto* link : ctx.links) {
        auto it = remap.find(link->raw());
        if (it != remap.end()) link->h = it->second;
    }

    GameObject* raw = copy.get();
    GameObject* p = parent ? parent : root_.get();
    raw->parent_ = p;
    p->children_.push_back(std::move(copy));
    raw->SetRotation(rot);
    raw->SetPosition(position);
    for (auto* b : made) registerBehaviour(b);
    // Activity comes from the new parent, not from the original: a template is inactive in its
    // holder, yet its copy under the root awakens here if its own activeSelf_ is set.
    raw->setActiveInHierarchyRecursive(p->activeInHierarchy_);
    if (raw->activeInHierarchy_) awakeAndEnable(*raw);
    return raw;
}

// The object is only queued and stays in the tree, findable and updated, until flushDestroys at
// the end of a Frame. The pending mark keeps it from being queued twice. A delayed destroy stores
// the handle, as the object may be gone by then.
void Scene::Destroy(GameObject* obj, double delay) {
    if (!obj || obj == root_.get() || obj == templates_.get()) return;
    if (delay > 0) {
        delayedDestroys_.emplace(Time::time + delay, obj->handle_);
        return;
    }
    if (obj->destroyPending_) return;
    obj->destroyPending_ = true;
    destroyQueue_.push_back(obj);
}

// Works in stages over the whole subtree: disable, OnDestroy, clear the handles, and last free the
// memory. OnDestroy is given only to behaviours that have awakened.
void Scene::destroyNow(GameObject* obj) {
    if (obj->activeInHierarchy_) {
        deactivate(*obj);
        obj->setActiveInHierarchyRecursive(false);
    }
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    for (GameObject* o : all) {
        o->destroyPending_ = true;
        for (auto& b : o->behaviours_) {
            stopSequences(b.get(), 0, true);
            if (b->awake_) b->OnDestroy();
        }
        for (auto& s : systems_) s->BeforeDestroy(*o);
    }
    // Handles are cleared only after the last OnDestroy, so those handlers can still follow links
    // within the subtree. Leaving the pass lists matters as well, since they hold plain pointers.
    for (GameObject* o : all)
        for (auto& b : o->behaviours_) {
            noteDisabled(b.get());
            b->handle_->ptr = nullptr;
            ++deadInRegistry_;
        }
    GameObject* p = obj->parent_;
    if (!p) return;
    auto& v = p->children_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& c) { return c.get() == obj; });
    // The parent owns the object, so erasing this entry frees the whole subtree.
    if (it != v.end()) v.erase(it);
}

// Moves delayed destroys that are due into the queue, then empties the queue in batches.
void Scene::flushDestroys() {
    while (!delayedDestroys_.empty() && delayedDestroys_.begin()->first <= Time::time + kStepEpsilon) {
        HandlePtr h = delayedDestroys_.begin()->second;
        delayedDestroys_.erase(delayedDestroys_.begin());
        if (h->ptr) Destroy(static_cast<GameObject*>(h->ptr));
    }
    // Destroying may queue more (OnDestroy handlers); keep going until none is left.
    while (!destroyQueue_.empty()) {
        // Handles replace the queued pointers because destroying one object can free another: with
        // a parent and its child both queued, the child's handle is null by its turn and it is
        // skipped.
        std::vector<HandlePtr> batch;
        for (auto* o : destroyQueue_) batch.push_back(o->handle_);
        destroyQueue_.clear();
        for (auto& h : batch)
            if (h->ptr) destroyNow(static_cast<GameObject*>(h->ptr));
    }
    // The registry is only read past its dead entries; sweep it once they are half of it.
    if (deadInRegistry_ * 2 > registry_.size()) {
        // With 10 entries, 5 dead ones are left alone and 6 trigger the sweep.
        std::erase_if(registry_, [](const HandlePtr& h) { return !h->ptr; });
        deadInRegistry_ = 0;
    }
}

// Depth first in hierarchy order over active objects; an inactive object hides its whole subtree.
// One queued for destruction is still found until it is flushed.
GameObject* Scene::Find(std::string_view name) const {
    std::vector<GameObject*> stack;
    for (auto it = root_->children_.rbegin(); it != root_->children_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        if (o->name == name) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

// Interface raycasters come before world ones, then lower priority numbers come first, and equal
// ones keep the order they were added in. RaycastScreen takes the first that returns an object, so
// this order decides what a tap hits.
void Scene::AddRaycaster(int priority, bool isInterface, Raycaster r) {
    raycasters_.push_back({priority, isInterface, std::move(r)});
    std::stable_sort(raycasters_.begin(), raycasters_.end(), [](auto& a, auto& b) {
        if (a.isInterface != b.isInterface) return a.isInterface;
        return a.priority < b.priority;
    });
}

Scene::Hit Scene::RaycastScreen(Vec2 screen) const {
    for (auto& r : raycasters_)
        if (GameObject* o = r.fn(screen)) return {o, r.isInterface};
    return {};
}

// ---------------------------------------------------------------- delayed calls and sequences

void Scene::scheduleInvoke(Behaviour* b, std::string name, double delay, std::function<void()> fn) {
    // The key is the due time and then a running number, so calls due at the same time run in the
    // order they were made. A negative delay counts as zero.
    auto it = invokes_.emplace(std::make_pair(Time::time + std::max(0.0, delay), invokeSeq_++), Invoke{b->handle_, std::move(name), std::move(fn)});
    invokesByOwner_[b->handle_.get()].push_back(it);
}

// Removes the call from both containers. The owner's list goes first, because the iterator stored
// there is no longer usable once the map entry is erased.
void Scene::forgetInvoke(InvokeMap::iterator it) {
    auto own = invokesByOwner_.find(it->second.owner.get());
    if (own != invokesByOwner_.end()) {
        std::erase(own->second, it);
        if (own->second.empty()) invokesByOwner_.erase(own);
    }
    invokes_.erase(it);
}

// Erases the matching entries from the map and rebuilds the owner's list from the rest. The name
// is ignored when everything is cancelled.
void Scene::cancelInvoke(const Behaviour* b, std::string_view name, bool all) {
    auto own = invokesByOwner_.find(b->handle_.get());
    if (own == invokesByOwner_.end()) return;
    std::vector<InvokeMap::iterator> keep;
    for (auto it : own->second) {
        if (all || it->second.name == name) invokes_.erase(it);
        else keep.push_back(it);
    }
    if (keep.empty()) invokesByOwner_.erase(own);
    else own->second = std::move(keep);
}

bool Scene::isInvoking(const Behaviour* b, std::string_view name) const {
    auto own = invokesByOwner_.find(b->handle_.get());
    if (own == invokesByOwner_.end()) return false;
    for (auto it : own->second)
        if (it->second.name == name) return true;
    return false;
}

// Runs due calls in time order. The limit keeps a function that schedules itself with no delay
// from looping here forever.
void Scene::runDueInvokes() {
    const std::uint64_t limit = invokeSeq_;  // calls scheduled now wait for the next frame
    while (!invokes_.empty()) {
        auto it = invokes_.begin();
        if (it->first.first > Time::time + kStepEpsilon || it->first.second >= limit) break;
        // Taken out and forgotten before it is called, so the function can cancel or schedule
        // calls without touching an entry in use.
        Invoke call = std::move(it->second);
        it->second.owner = call.owner;  // forgetInvoke finds the owner's list by it
        forgetInvoke(it);
        // A call whose owner was destroyed is dropped; a disabled or inactive owner still gets it.
        if (call.owner->ptr) call.fn();
    }
}

// Takes over the coroutine and runs it inside the caller up to its first wait. It is recorded
// before it is resumed, and its record is looked up again by id afterwards, since the body may
// start others and make the vector grow.
std::uint64_t Scene::startSequence(Behaviour* b, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return 0;
    std::uint64_t id = ++sequenceSeq_;
    sequences_.push_back({b->handle_, id, h});
    h.resume();
    if (h.done()) {
        for (auto& r : sequences_)
            if (r.id == id) r.h = {};
        h.destroy();
        return id;
    }
    return id;
}

// Clears the slot but leaves it in the vector, because resumeSequences may be walking it by index
// and erases the empty ones itself. Owners are matched through their handle, so this must run
// before the handle is cleared, as destroyNow does.
void Scene::stopSequences(const Behaviour* b, std::uint64_t id, bool all) {
    for (auto& r : sequences_) {
        if (!r.h) continue;
        if (r.owner->ptr == b && (all || r.id == id)) {
            auto h = r.h;
            r.h = {};
            h.destroy();
        }
    }
}

std::size_t Scene::runningSequenceCount() const {
    return std::size_t(std::count_if(sequences_.begin(), sequences_.end(), [](auto& r) { return bool(r.h); }));
}

// Called with PhysicsStep after each physics step and with Seconds once a frame, which serves
// frame waits as well. Sequences started during the walk lie beyond the count taken here and wait
// for the next pass.
void Scene::resumeSequences(Sequence::Wait which) {
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        Sequence::Handle h = sequences_[i].h;
        if (!h) continue;
        auto* owner = static_cast<Behaviour*>(sequences_[i].owner->ptr);
        // An inactive object ends the sequence for good, whereas a merely disabled behaviour keeps
        // it running.
        if (!owner || !owner->object_ || !owner->object_->activeInHierarchy_) {
            sequences_[i].h = {};
            h.destroy();
            continue;
        }
        // A sequence waiting for another waits on the innermost one.
        Sequence::Handle leaf = h;
        while (leaf.promise().child) leaf = leaf.promise().child;
        auto& p = leaf.promise();
        bool due = false;
        if (which == Sequence::Wait::PhysicsStep) {
            // The step counter has already been raised: a sequence suspended at count 4 resumes
            // after the step that makes it 5.
            due = p.wait == Sequence::Wait::PhysicsStep && p.suspendedStep < Time::physicsStepCount;
        } else if (p.wait == Sequence::Wait::Frame) {
            due = p.suspendedFrame < Time::frameCount;
        } else if (p.wait == Sequence::Wait::Seconds) {
            // The frame test holds even a zero-second wait over to the next frame.
            due = p.suspendedFrame < Time::frameCount && p.until <= Time::time + kStepEpsilon;
        }
        if (!due) continue;
        p.wait = Sequence::Wait::None;
        leaf.resume();
        // A finished inner sequence hands over to the one that waited for it.
        while (leaf != h && (leaf.done() || leaf.promise().failed)) {
            // The parent is read before the inner frame is destroyed, because the promise lives in
            // that frame. When A waits for B and B for C, the end of C resumes B, and if B then
            // ends too, A resumes in the same pass.
            Sequence::Handle parent = leaf.promise().parent;
            parent.promise().child = {};
            leaf.destroy();
            parent.promise().wait = Sequence::Wait::None;
            parent.resume();
            leaf = parent;
        }
        // The vector may have grown; find this sequence again by its handle.
        for (auto& r : sequences_)
            if (r.h == h && (h.done() || h.promise().failed)) {
                r.h = {};
                h.destroy();
                break;
            }
    }
    // Slots are removed only after the walk, as erasing them earlier would shift the indexes still
    // to come.
    std::erase_if(sequences_, [](auto& r) { return !r.h; });
}

// ---------------------------------------------------------------- the frame

void Scene::runPhysicsStep() {
    // Behaviours read the fixed step as deltaTime here; Frame puts its own value back after the
    // last step. Systems step after the FixedUpdate calls, and waiting sequences resume once the
    // counter has moved on.
    Time::inPhysicsStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    // Only enabled behaviours are listed; one enabled during this pass waits for the next.
    auto& fixed = passLists_[2];
    const size_t n = fixed.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = fixed[i];
        if (!b) continue;
        // Started and with no physics step of its own: nothing more for it in this pass.
        const bool startOnly = !(b->passes_ & kPassFixedUpdate);
        if (startOnly && b->started_) {
            dropFromPass(b, 2);
            continue;
        }
        if (!b->isActiveAndEnabled()) continue;
        if (!b->started_) {
            b->started_ = true;
            // Start may remove the behaviour, so the handle is kept and checked before the pointer
            // is used again.
            HandlePtr keep = b->handle_;
            b->Start();
            if (!keep->ptr) continue;
            if (startOnly) {
                if (b->passIndex_[2] >= 0) dropFromPass(b, 2);
                continue;
            }
            if (!b->isActiveAndEnabled()) continue;
        }
        b->FixedUpdate();
    }
    for (auto& s : systems_) s->PhysicsStep();
    ++Time::physicsStepCount;
    for (auto& s : systems_) s->AfterPhysicsStep();
    resumeSequences(Sequence::Wait::PhysicsStep);
    Time::inPhysicsStep = false;
}

// Queues the behaviour for Start if that is still to come and adds it to its pass lists: 0 for
// updates, 1 for late updates, 2 for physics. One that has only a Start joins the physics list
// until it has started. A negative index means not listed, which prevents double entries.
void Scene::noteEnabled(Behaviour* b) {
    if (!b->started_) pendingStart_.push_back(b->handle_);
    if (!b->passesKnown_) {
        b->passes_ = b->passes();
        b->passesKnown_ = true;
    }
    const bool in[3] = {(b->passes_ & kPassUpdate) != 0, (b->passes_ & kPassLateUpdate) != 0,
                        (b->passes_ & kPassFixedUpdate) != 0 || ((b->passes_ & kPassStart) && !b->started_)};
    for (int k = 0; k < 3; ++k)
        if (in[k] && b->passIndex_[k] < 0) {
            b->passIndex_[k] = int(passLists_[k].size());
            passLists_[k].push_back(b);
        }
}

// Leaves a hole instead of erasing, as a pass may be walking the list and the indexes stored in
// later behaviours would go wrong.
void Scene::dropFromPass(Behaviour* b, int k) {
    const size_t i = size_t(b->passIndex_[k]);
    passLists_[k][i] = nullptr;
    b->passIndex_[k] = -1;
    ++holes_[k];
    firstHole_[k] = std::min(firstHole_[k], i);
}

void Scene::noteDisabled(Behaviour* b) {
    for (int k = 0; k < 3; ++k)
        if (b->passIndex_[k] >= 0) dropFromPass(b, k);
}

// Moves entries, so it may run only outside a pass; both frame functions call it last.
void Scene::compactActive() {
    // The passes step over holes, so a list is closed up only once they are a good part of it,
    // and only from its first hole on.
    for (int k = 0; k < 3; ++k) {
        auto& list = passLists_[k];
        // In a list of 100, 12 holes are left alone (96 is below 100) and 13 close it up.
        if (holes_[k] == 0 || holes_[k] * 8 < list.size()) continue;
        auto from = list.begin() + std::ptrdiff_t(firstHole_[k]);
        list.erase(std::remove(from, list.end(), nullptr), list.end());
        for (size_t i = firstHole_[k]; i < list.size(); ++i) list[i]->passIndex_[k] = int(i);
        holes_[k] = 0;
        firstHole_[k] = SIZE_MAX;
    }
}

void Scene::runStarts(bool pausedFrame) {
    // Only behaviours enabled since the last pass can be waiting for their start; one that left
    // the active hierarchy first is noted again when it comes back.
    std::vector<HandlePtr> pending;
    // Swapped out so that a Start that enables other behaviours adds them to a fresh list, which
    // waits for the next call.
    pending.swap(pendingStart_);
    for (auto& h : pending) {
        auto* b = static_cast<Behaviour*>(h->ptr);
        if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
        if (pausedFrame && !b->RunsWhilePaused()) {
            pendingStart_.push_back(h);
            continue;
        }
        b->started_ = true;
        b->Start();
    }
}

// Advances the scene by one frame and returns how many physics steps ran. The frame time is
// clamped, so a long stall slows the game down instead of demanding a burst of steps.
int Scene::Frame(float frameTime) {
    if (!finished_) Finish();
    float dt = std::clamp(frameTime, 0.0f, Time::maximumDeltaTime);
    ++Time::frameCount;
    Time::time += dt;

    // Start comes before a behaviour's first physics step as well as its first frame update.
    Time::deltaTime = dt;
    runStarts();

    int steps = 0;
    // Time left over carries to the next frame: with a step of 0.02 s, a frame of 0.05 s runs two
    // steps and keeps 0.01, and the next such frame runs three.
    accumulator_ += dt;
    while (accumulator_ + kStepEpsilon >= Time::fixedDeltaTime) {
        accumulator_ -= Time::fixedDeltaTime;
        runPhysicsStep();
        ++steps;
    }
    // The tolerance lets a step run slightly early, which can leave a tiny negative rest.
    if (accumulator_ < 0) accumulator_ = 0;
    Time::deltaTime = dt;

    events_->Dispatch();

    // Catches behaviours enabled by physics or input, so that they start in time for this frame's
    // update.
    runStarts();
    // Behaviours enabled during a pass wait for the next frame's.
    const size_t nu = passLists_[0].size(), nl = passLists_[1].size();
    for (size_t i = 0; i < nu; ++i) {
        Behaviour* b = passLists_[0][i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->Update();
    }
    for (size_t i = 0; i < nl; ++i) {
        Behaviour* b = passLists_[1][i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->LateUpdate();
    }

    // Delayed calls and sequences follow the late updates and can still use objects queued for
    // destruction, which go only after them.
    runDueInvokes();
    resumeSequences(Sequence::Wait::Seconds);
    flushDestroys();
    compactActive();
    return steps;
}

// Handles input and updates just the behaviours that run while paused. The clock, physics, late
// updates, delayed calls, sequences and queued destroys all wait for the next Frame. deltaTime
// reads zero meanwhile and is restored at the end.
void Scene::PausedFrame() {
    if (!finished_) Finish();
    const float dt = Time::deltaTime;
    Time::deltaTime = 0;
    events_->Dispatch();
    // What a tap in the pause interface makes of its own (a message) starts there and then.
    runStarts(true);
    const size_t n = passLists_[0].size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = passLists_[0][i];
        if (b && b->started_ && b->isActiveAndEnabled() && b->RunsWhilePaused()) b->Update();
    }
    Time::deltaTime = dt;
    compactActive();
}

void Scene::ApplicationPause(bool paused) {
    // Walked by index with the size read each time, because a callback may add behaviours and make
    // the registry grow; those added are told too. Destroyed entries read null and are passed
    // over.
    for (size_t i = 0; i < registry_.size(); ++i)
        if (auto* b = static_cast<Behaviour*>(registry_[i]->ptr); b && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
}

void Scene::ApplicationQuit() {
    for (size_t i = 0; i < registry_.size(); ++i)
        if (auto* b = static_cast<Behaviour*>(registry_[i]->ptr); b && b->isActiveAndEnabled()) b->OnApplicationQuit();
}

}  // namespace gg

#pragma once
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <typeinfo>
#include <vector>

#include "platform/util/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace gg {

class Scene;
class Collider2D;
struct PointerEvent;

// Engine clock, as the behaviours read it.
struct Time {
    static inline float deltaTime = 0;            // this frame's duration (the fixed step inside physics steps)
    static inline double time = 0;                // game time since the scene's clock started
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline std::uint64_t frameCount = 0;
    static inline std::uint64_t physicsStepCount = 0;
    static inline bool inPhysicsStep = false;
};

// The engine's log; the game writes to it only where its rules say so.
void Log(std::string_view line);
void SetLogSink(std::function<void(std::string_view)> sink);
// Developer traces: silent unless GOO_GARRISON_DEBUG is set in the environment (or a sink is set).
void DebugLog(std::string_view line);
void SetDebugLogSink(std::function<void(std::string_view)> sink);

// Shared state reset when the game scene loads: each game class with static fields registers its reset.
class StaticReset {
public:
    static void Register(std::function<void()> fn);
    static void ResetAll();
};

// The frame passes a behaviour takes part in. A behaviour is listed only for the passes whose
// callback it overrides, so a frame never calls the thousands of empty defaults.
enum PassBits : unsigned { kPassUpdate = 1, kPassLateUpdate = 2, kPassFixedUpdate = 4, kPassStart = 8, kPassAll = 15 };

// Responsible for one piece of an object's behaviour: the scene calls its Awake, Start, updates
// and trigger entries while it and its object are active.
class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : enabled_(o.enabled_) {}
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour();

    virtual std::unique_ptr<Behaviour> Clone() const = 0;

    // Lifecycle, in the engine contract's words: create, enable, start, frame update, physics step, disable.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}  // after every frame update (followers of things that moved)
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collider2D& /*other*/) {}
    virtual void OnMouseDown() {}  // a tap on a world collider of this object
    virtual void OnMouseUp() {}
    // Which of Update, LateUpdate, FixedUpdate and Start this class overrides (all, unless known).
    virtual unsigned passes() const { return kPassAll; }
    // Whether its frame update also runs while the game is paused (the pause interface).
    virtual bool RunsWhilePaused() const { return false; }

    GameObject& gameObject() const { return *object_; }
    GameObject* object() const { return object_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool awakened() const { return awake_; }
    const HandlePtr& handle() const { return handle_; }

    template <class T> T* GetComponent() const;

    // Delayed calls by operation: run after `delay` seconds of game time, whether or not the
    // object is active; dropped if this behaviour is destroyed; removed only by CancelInvoke.
    void Invoke(std::string name, double delay, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Timed sequences: the first step runs at once; returns an id for StopSequence.
    std::uint64_t StartSequence(Sequence seq);
    void StopSequence(std::uint64_t id);
    void StopAllSequences();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    HandlePtr handle_ = std::make_shared<Handle>();
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    unsigned passes_ = 0;         // passes(), read once when first enabled
    bool passesKnown_ = false;
    int passIndex_[3] = {-1, -1, -1};  // place in the scene's pass lists (update, late, fixed)
};

namespace detail {
template <class D, class Fn>
constexpr bool overrides(Fn) { return !std::is_same_v<Fn, void (Behaviour::*)()>; }
template <class D>
constexpr unsigned PassesOf() {
    unsigned m = 0;
    if (overrides<D>(&D::Update)) m |= kPassUpdate;
    if (overrides<D>(&D::LateUpdate)) m |= kPassLateUpdate;
    if (overrides<D>(&D::FixedUpdate)) m |= kPassFixedUpdate;
    if (overrides<D>(&D::Start)) m |= kPassStart;
    return m;
}
// For a class below another behaviour class (so not from BehaviourOf): its own passes, unless
// the object is of a class derived further, which may override more.
template <class D>
unsigned PassesIfExactly(const D& self) { return typeid(self) == typeid(D) ? PassesOf<D>() : kPassAll; }
}  // namespace detail

// Behaviours derive from this so that the engine can deep-copy them with their field values.
template <class Derived>
class BehaviourOf : public Behaviour {
public:
    std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<Derived>(static_cast<const Derived&>(*this)); }
    unsigned passes() const override {
        // A class derived further may override more than Derived does.
        return typeid(*this) == typeid(Derived) ? detail::PassesOf<Derived>() : kPassAll;
    }
};

// Responsible for a thing in a scene: its name, place in the tree, position and behaviours.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // Hierarchy.
    // Null for a root object (whose parent is the scene's hidden root, which has none).
    GameObject* parent() const { return parent_ && parent_->parent_ ? parent_ : nullptr; }
    int childCount() const { return int(children_.size()); }
    GameObject* child(int i) const { return (i >= 0 && i < childCount()) ? children_[size_t(i)].get() : nullptr; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    GameObject* FindChild(std::string_view childName) const;  // direct child by name, active or not
    // The first object of that name at any depth below root (depth first, active or not); null
    // for a null root.
    static GameObject* FindBelow(const GameObject* root, std::string_view name);
    Scene* scene() const { return scene_; }
    bool destroyed() const { return destroyPending_; }

    // Active flags.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    // Transform: local values relative to the parent; rotation in degrees about z.
    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    // Writing the very same bits again (a body that did not move) leaves the cached world be.
    void SetLocalPosition(Vec3 p) {
        if (sameBits(p, localPosition_)) return;
        localPosition_ = p;
        worldChanged();
    }
    void SetLocalRotation(float degrees) {
        if (sameBits(degrees, localRotation_)) return;
        localRotation_ = degrees;
        worldChanged();
    }
    void SetLocalScale(Vec3 s) {
        if (sameBits(s, localScale_)) return;
        localScale_ = s;
        worldChanged();
    }
    Vec3 position() const { return world().position; }  // world
    void SetPosition(Vec3 world);
    void SetPosition(Vec2 world) { SetPosition(Vec3{world, position().z}); }
    float rotation() const { return world().rotation; }  // world
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const { return world().scale; }
    // cos and sin of the world rotation in radians (rotation() * kDeg2Rad), kept with it.
    Vec2 worldTurn() const {
        const World& w = world();
        return {w.cos, w.sin};
    }
    Vec2 TransformPoint(Vec2 local) const;          // local → world
    Vec2 InverseTransformPoint(Vec2 world) const;   // world → local

    // Behaviours.
    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    const HandlePtr& handle() const { return handle_; }

private:
    friend class Scene;
    friend class Behaviour;
    Behaviour* addBehaviour(std::unique_ptr<Behaviour> b);
    void setActiveInHierarchyRecursive(bool parentActive);

    // The world transform, made from the parent's and the local values when first read after any
    // of them changed. A stale object's whole subtree is stale too, so a change marks the subtree
    // only when the object was fresh: writing again before a read costs nothing more.
    struct World {
        Vec3 position{}, scale{};
        float rotation = 0, cos = 1, sin = 0;
    };
    // Read everywhere, mostly while fresh: only a stale one is worked out again out of line.
    const World& world() const { return worldStale_ ? refreshWorld() : world_; }
    const World& refreshWorld() const;
    static bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
    static bool sameBits(Vec3 a, Vec3 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z); }
    void worldChanged() { if (!worldStale_) markSubtreeStale(); }
    void markSubtreeStale();
    mutable World world_;
    mutable bool worldStale_ = true;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};

    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;  // the scene's hidden root for root objects
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    // GetComponent answers by type (a null answer too); cleared when a behaviour is added.
    mutable std::vector<std::pair<const void*, Behaviour*>> componentCache_;
    HandlePtr handle_ = std::make_shared<Handle>();
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
};

// A hook for engine modules (physics, drawing, input) that need per-scene state.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void PhysicsStep() {}              // after the behaviours' physics steps
    virtual void AfterPhysicsStep() {}         // contact callbacks
    virtual void BeforeDestroy(GameObject&) {}
};

// A ray that finds what a screen point hits (the interface first, then world colliders).
using Raycaster = std::function<GameObject*(Vec2 screen)>;

// Responsible for a world of objects and one frame of it: starts, fixed steps, updates, late
// updates, delayed calls and sequences, then what is destroyed goes.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();

    // Building: objects made while building get their lifecycle calls when Finish() runs
    // (every create before any start); afterwards new objects get theirs at once.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Templates live outside the active scene: their behaviours never run; copies of them do.
    GameObject* CreateTemplate(std::string name);
    GameObject* templateRoot() const { return templates_.get(); }
    void Finish();
    bool finished() const { return finished_; }

    GameObject* Instantiate(const GameObject& original, Vec3 position, float rotation, GameObject* parent);
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    void Destroy(GameObject* obj, double delay = 0);
    GameObject* Find(std::string_view name) const;  // first active-in-hierarchy object with exactly that name
    std::vector<GameObject*> roots() const;

    // One frame (engine contract order). Returns the number of physics steps taken.
    int Frame(float frameTime);
    // A frame of the paused game: pointer events reach the interface and behaviours that run while
    // paused get their update; the clock, physics, delayed calls, sequences and starts stand still,
    // so resuming continues exactly where the game stopped.
    void PausedFrame();
    void ApplicationPause(bool paused);
    void ApplicationQuit();

    // Modules.
    template <class T> T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T> T* GetSystem() const {
        for (auto& s : systems_) if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Raycasters are asked in priority order (lower first); interface ones before world ones.
    void AddRaycaster(int priority, bool isInterface, Raycaster r);
    struct Hit { GameObject* object = nullptr; bool isInterface = false; };
    Hit RaycastScreen(Vec2 screen) const;
    class EventSystem& events() { return *events_; }
    void QueuePointerEvent(const struct PointerInput& e);

    // Every behaviour of the scene, in creation order (entries whose pointer is null are destroyed ones).
    const std::vector<HandlePtr>& allBehaviours() const { return registry_; }
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const;

    // Internal, used by GameObject / Behaviour.
    void registerBehaviour(Behaviour* b);
    void noteEnabled(Behaviour* b);
    void noteDisabled(Behaviour* b);
    void awakeAndEnable(GameObject& root);
    void deactivate(GameObject& root);
    void scheduleInvoke(Behaviour* b, std::string name, double delay, std::function<void()> fn);
    void cancelInvoke(const Behaviour* b, std::string_view name, bool all);
    bool isInvoking(const Behaviour* b, std::string_view name) const;
    std::uint64_t startSequence(Behaviour* b, Sequence seq);
    void stopSequences(const Behaviour* b, std::uint64_t id, bool all);
    void stopSequencesOfSubtree(GameObject& root);
    std::size_t runningSequenceCount() const;
    std::size_t pendingInvokeCount() const { return invokes_.size(); }

private:
    friend class GameObject;
    void runPhysicsStep();
    // `pausedFrame`: only what runs while paused starts; the rest wait for the game to go on.
    void runStarts(bool pausedFrame = false);
    void resumeSequences(Sequence::Wait which);
    void runDueInvokes();
    void flushDestroys();
    void destroyNow(GameObject* obj);

    std::unique_ptr<GameObject> root_;
    std::unique_ptr<GameObject> templates_;
    std::vector<HandlePtr> registry_;
    std::vector<HandlePtr> pendingStart_;  // enabled, not started yet
    // Enabled behaviours, in the order they were enabled, one list per pass: those overriding
    // Update, LateUpdate, and FixedUpdate or Start (the physics pass starts them too).
    std::vector<Behaviour*> passLists_[3];
    std::size_t holes_[3] = {0, 0, 0};
    std::size_t firstHole_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
    void dropFromPass(Behaviour* b, int k);
    void compactActive();
    std::size_t deadInRegistry_ = 0;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    struct RaycasterEntry { int priority; bool isInterface; Raycaster fn; };
    std::vector<RaycasterEntry> raycasters_;
    std::unique_ptr<class EventSystem> events_;
    bool finished_ = false;
    double accumulator_ = 0;

    struct Invoke {
        HandlePtr owner;
        std::string name;
        std::function<void()> fn;
    };
    using InvokeMap = std::multimap<std::pair<double, std::uint64_t>, Invoke>;
    InvokeMap invokes_;
    // The same calls by owner (its handle outlives it while a call holds it, so no address is reused).
    std::unordered_map<const Handle*, std::vector<InvokeMap::iterator>> invokesByOwner_;
    void forgetInvoke(InvokeMap::iterator it);
    std::uint64_t invokeSeq_ = 0;

    struct Running {
        HandlePtr owner;
        std::uint64_t id;
        Sequence::Handle h;
    };
    std::vector<Running> sequences_;
    std::uint64_t sequenceSeq_ = 0;

    std::vector<GameObject*> destroyQueue_;
    std::multimap<double, HandlePtr> delayedDestroys_;
};

// ---- templates ----

template <class T>
Ref<T>::Ref(T* p) {
    if (p) h = p->handle();
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    return static_cast<T*>(addBehaviour(std::make_unique<T>(std::forward<Args>(args)...)));
}

namespace detail {
template <class T>
struct TypeTag {
    static inline const char id = 0;
};
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    // Behaviours are only ever added to an object, so a look-up, found or not, holds until the next.
    const void* key = &detail::TypeTag<T>::id;
    for (auto& [k, b] : componentCache_)
        if (k == key) return static_cast<T*>(b);
    T* found = nullptr;
    for (auto& b : behaviours_)
        if (auto* t = dynamic_cast<T*>(b.get())) {
            found = t;
            break;
        }
    componentCache_.push_back({key, found});
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && scene_ && scene_->finished()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& c : children_) {
        if (!includeInactive && !c->activeSelf_) continue;
        if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->activeSelf_) continue;
        for (auto& b : o->behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

inline bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && awake_ && object_ && object_->activeInHierarchy_ && !object_->destroyPending_;
}

template <class T>
T* Behaviour::GetComponent() const {
    return object_ ? object_->GetComponent<T>() : nullptr;
}

template <class T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& h : registry_)
        if (auto* b = static_cast<Behaviour*>(h->ptr); b && (includeInactive || b->isActiveAndEnabled()))
            if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
    return out;
}

}  // namespace gg

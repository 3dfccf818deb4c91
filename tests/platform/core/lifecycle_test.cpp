/*
 * Exercises the scene runtime end to end: objects are built in a Scene, frames are pushed by hand
 * with chosen durations, and what the behaviours did is compared with an exact list or count.
 * Small behaviour classes append their calls to a shared log, so both the order and the absence of
 * a call are checked. The usual sequence is build, Finish, clear the log, run frames, compare;
 * clearing at the right moment decides which calls an expectation covers. Time moves only through
 * the Frame calls, which is why due times and physics steps can be worked out from the numbers in
 * each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Graphics.h"
#include "platform/core/Scene.h"

using namespace gg;

namespace {

// Global because behaviours are created by the scene and have no link back to the test. It
// outlives each test, so a test that reads it must start from a cleared log.
std::vector<std::string> g_log;

// Writes every lifecycle call it gets as "<label>.<call>".
class Recorder : public BehaviourOf<Recorder> {
public:
    // Set only after AddComponent has returned, so a call made during AddComponent would be logged
    // with an empty label.
    std::string label;
    void Awake() override { g_log.push_back(label + ".awake"); }
    void OnEnable() override { g_log.push_back(label + ".enable"); }
    void Start() override { g_log.push_back(label + ".start"); }
    void Update() override { g_log.push_back(label + ".update"); }
    void FixedUpdate() override { g_log.push_back(label + ".fixed"); }
    void OnDisable() override { g_log.push_back(label + ".disable"); }
    void OnDestroy() override { g_log.push_back(label + ".destroy"); }
};

// The returned pointer does not own the behaviour; tests use it to start sequences and delayed
// calls, and must drop it once the object is destroyed.
Recorder* addRecorder(GameObject* o, std::string label) {
    auto* r = o->AddComponent<Recorder>();
    r->label = std::move(label);
    return r;
}

// GoogleTest builds a new fixture for each test, so scene time, pending calls and objects do not
// carry over from one test to the next. The log does, hence the clear in SetUp.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Scene scene;
};

TEST_F(LifecycleTest, SceneLoadCreatesEverythingBeforeAnyStart) {
    auto* a = scene.CreateObject("a");
    addRecorder(a, "a");
    auto* b = scene.CreateObject("b", a);
    addRecorder(b, "b");
    auto* hidden = scene.CreateObject("hidden");
    // Switched off before the recorder is added and before Finish, so the object has not been
    // active at any time when the load runs; its awake has to wait for the first activation.
    hidden->SetActive(false);
    addRecorder(hidden, "h");
    scene.Finish();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
    g_log.clear();
    scene.Frame(0.01f);  // no physics step yet
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
    g_log.clear();
    hidden->SetActive(true);  // first activation creates it
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.awake", "h.enable"}));
}

// A template's behaviours stay silent through Finish and Frame, while a copy gets awake and enable
// inside Instantiate, before the caller has the pointer. The copy logs as "t" because the label is
// copied with the behaviour.
TEST_F(LifecycleTest, CopyRunsCreateAtOnceAndStartBeforeItsFirstUpdate) {
    auto* tmpl = scene.CreateTemplate("enemy");
    addRecorder(tmpl, "t");
    scene.Finish();
    scene.Frame(0.01f);
    EXPECT_TRUE(g_log.empty()) << "templates never run";
    GameObject* copy = scene.Instantiate(*tmpl, Vec3{1, 2, 0}, 0, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"t.awake", "t.enable"}));
    EXPECT_EQ(copy->position(), (Vec3{1, 2, 0}));
    g_log.clear();
    // The 0.01 s left over from the earlier frame plus 0.025 s makes 0.035 s, enough for one 0.02
    // s step with 0.015 s carried on.
    scene.Frame(0.025f);  // one physics step: start comes before it
    EXPECT_EQ(g_log, (std::vector<std::string>{"t.start", "t.fixed", "t.update"}));
}

TEST_F(LifecycleTest, PhysicsStepsPerFrame) {
    // The two lists run in parallel: steps[i] is what Frame must return for frames[i], so they
    // need the same length. Time short of a step is carried: 0.05 s gives 2 steps and leaves 0.01
    // s, and the next 0.05 s makes 0.06 s, so 3 steps. The clamped case is 0.333 / 0.02 = 16.67,
    // so 16.
    struct Case { std::vector<float> frames; std::vector<int> steps; };
    const Case cases[] = {
        {{0.02f}, {1}},
        {{0.01f, 0.01f}, {0, 1}},
        {{0.05f, 0.05f}, {2, 3}},
        {{1.0f / 60, 1.0f / 60, 1.0f / 60}, {0, 1, 1}},
        {{1.0f}, {16}},  // clamped to 1/3 s
        {{0.0f}, {0}},
    };
    for (const auto& c : cases) {
        // A new scene per case, since leftover time from one case would shift the step counts of
        // the next.
        Scene s;
        s.Finish();
        for (size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(s.Frame(c.frames[i]), c.steps[i]) << "frame " << i << " of " << c.frames[0];
    }
}

TEST_F(LifecycleTest, DeactivationStopsSequencesButNotDelayedCalls) {
    auto* o = scene.CreateObject("o");
    auto* r = addRecorder(o, "o");
    scene.Finish();
    int seqSteps = 0, calls = 0;
    // The counter comes in as a parameter and not as a capture. The lambda is a temporary that is
    // gone after this statement, while the coroutine resumes later; captures would live in the
    // dead lambda, but parameters are kept in the coroutine's own frame. The reference still needs
    // seqSteps to outlive the sequence.
    r->StartSequence([](int& n) -> Sequence {
        ++n;
        co_await WaitSeconds{0.1};
        ++n;
    }(seqSteps));
    r->Invoke("Later", 0.1, [&] { ++calls; });
    EXPECT_EQ(seqSteps, 1) << "the first step runs at once";
    o->SetActive(false);
    // Twenty frames are about 0.33 s, well past both 0.1 s waits, so the sequence had time to
    // resume if it had only been paused.
    for (int i = 0; i < 20; ++i) scene.Frame(1.0f / 60);
    EXPECT_EQ(seqSteps, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene.runningSequenceCount(), 0u);
    o->SetActive(true);
    for (int i = 0; i < 20; ++i) scene.Frame(1.0f / 60);
    EXPECT_EQ(seqSteps, 1) << "a stopped sequence stays stopped";
}

TEST_F(LifecycleTest, DelayedCallsRunInDueOrderAndNeverOnDestroyedBehaviours) {
    auto* a = scene.CreateObject("a");
    auto* ra = addRecorder(a, "a");
    auto* b = scene.CreateObject("b");
    auto* rb = addRecorder(b, "b");
    scene.Finish();
    // Two calls share the due time 0.1, and "y" was queued before "z", so b0.1 must come before
    // a0.1: equal times keep the order of the Invoke calls.
    std::vector<std::string> order;
    ra->Invoke("x", 0.2, [&] { order.push_back("a0.2"); });
    rb->Invoke("y", 0.1, [&] { order.push_back("b0.1"); });
    ra->Invoke("z", 0.1, [&] { order.push_back("a0.1"); });
    rb->Invoke("w", 0.3, [&] { order.push_back("b0.3"); });
    scene.Frame(0.15f);
    EXPECT_EQ(order, (std::vector<std::string>{"b0.1", "a0.1"}));
    // "w" is still pending for 0.3 s when its owner goes. The next two frames bring the clock to
    // 0.35 s, so "x" at 0.2 s runs while "w" must have been dropped with b.
    scene.Destroy(b);
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"b0.1", "a0.1", "a0.2"}));
    ra->Invoke("c", 0.1, [&] { order.push_back("cancelled"); });
    ra->CancelInvoke("c");
    EXPECT_FALSE(ra->IsInvoking("c"));
    // Runs past the 0.1 s due time, so a cancelled call that was merely hidden from IsInvoking
    // would show up here.
    scene.Frame(0.2f);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* parent = scene.CreateObject("parent");
    auto* child = scene.CreateObject("child", parent);
    addRecorder(child, "c");
    scene.Finish();
    scene.Frame(0.01f);
    g_log.clear();
    // A Ref is used because a raw pointer could not be tested after the object is freed; the Ref
    // turns null instead.
    Ref<GameObject> link(child);
    scene.Destroy(child);
    EXPECT_EQ(parent->childCount(), 1) << "still counted until the frame ends";
    EXPECT_TRUE(link);
    scene.Frame(0.01f);
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_FALSE(link) << "a link to a destroyed object reads null";
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.disable", "c.destroy"})) << "no update after the destroy call, then disable and destroy at the frame end";
}

TEST_F(LifecycleTest, DelayedDestroy) {
    auto* o = scene.CreateObject("o");
    scene.Finish();
    Ref<GameObject> link(o);
    scene.Destroy(o, 0.5);
    // 0.5 s is 30 frames of 1/60 s. Checking after 29 frames (0.483 s) and after 31 (0.517 s)
    // keeps clear of frame 30, where rounding would decide.
    for (int i = 0; i < 29; ++i) scene.Frame(1.0f / 60);
    EXPECT_TRUE(link);
    for (int i = 0; i < 2; ++i) scene.Frame(1.0f / 60);
    EXPECT_FALSE(link);
}

TEST_F(LifecycleTest, SequencesWaitSecondsFramesAndPhysicsSteps) {
    auto* o = scene.CreateObject("o");
    auto* r = addRecorder(o, "o");
    scene.Finish();
    std::vector<std::string> marks;
    // Each wait is marked with the counter that shows when it ended. The counters are read through
    // Time and not through the scene, so the marks hold only if they stand at 0 before the first
    // Frame of this test.
    r->StartSequence([](std::vector<std::string>& m) -> Sequence {
        m.push_back("start@" + std::to_string(Time::frameCount));
        co_await NextFrame{};
        m.push_back("frame@" + std::to_string(Time::frameCount));
        co_await NextPhysicsStep{};
        m.push_back("step@" + std::to_string(Time::physicsStepCount));
        co_await WaitSeconds{0.05};
        m.push_back("secs@" + std::to_string(Time::frameCount));
    }(marks));
    for (int i = 0; i < 10; ++i) scene.Frame(0.01f);
    // Frames are 0.01 s: the first physics step comes in frame 2, and 0.05 s after that is frame 7.
    EXPECT_EQ(marks, (std::vector<std::string>{"start@0", "frame@1", "step@1", "secs@7"}));
}

TEST_F(LifecycleTest, FindByNameSkipsInactiveAndTemplates) {
    auto* a = scene.CreateObject("a");
    auto* x1 = scene.CreateObject("x", a);
    auto* x2 = scene.CreateObject("x");
    scene.CreateTemplate("t");
    scene.Finish();
    EXPECT_EQ(scene.Find("x"), x1) << "hierarchy order";
    // Only the parent is switched off; x1's own flag is untouched. Find must therefore judge
    // activity through the parent chain and go on to the next match.
    a->SetActive(false);
    EXPECT_EQ(scene.Find("x"), x2);
    EXPECT_EQ(scene.Find("t"), nullptr);
    EXPECT_EQ(scene.Find("nothing"), nullptr);
}

// Holds links in the forms a copy has to handle: to an object, to a behaviour, and inside a
// vector.
class Linker : public BehaviourOf<Linker> {
public:
    Ref<GameObject> inner, outer;
    Ref<Linker> self;
    std::vector<Ref<GameObject>> list;
};

TEST_F(LifecycleTest, CopiesRepointInnerLinksAndKeepOuterOnes) {
    auto* outside = scene.CreateObject("outside");
    auto* tmpl = scene.CreateTemplate("slime");
    auto* part = scene.CreateObject("part", tmpl);
    auto* l = tmpl->AddComponent<Linker>();
    // A link counts as inner when its target lies within the copied tree, as "part" and the linker
    // itself do. "outside" is not copied, so links to it must keep pointing at the one original.
    l->inner = part;
    l->outer = outside;
    l->self = l;
    l->list = {Ref<GameObject>(part), Ref<GameObject>(outside)};
    scene.Finish();
    GameObject* copy = scene.Instantiate(*tmpl, Vec3{}, 0, nullptr);
    auto* cl = copy->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->inner.get(), copy->child(0));
    EXPECT_EQ(cl->outer.get(), outside);
    EXPECT_EQ(cl->self.get(), cl);
    EXPECT_EQ(cl->list[0].get(), copy->child(0));
    EXPECT_EQ(cl->list[1].get(), outside);
    EXPECT_EQ(l->inner.get(), part) << "the template is untouched";
}

TEST_F(LifecycleTest, TransformsFollowTheParentChain) {
    auto* p = scene.CreateObject("p");
    p->SetLocalPosition({2, 1, 0});
    p->SetLocalScale({2, 2, 1});
    p->SetLocalRotation(90);
    auto* c = scene.CreateObject("c", p);
    c->SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: local (1, 0) scaled by 2 is (2, 0), turned by 90
    // degrees is (0, 2), and moved by (2, 1) is (2, 3).
    Vec3 w = c->position();
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.y, 3, 1e-5);
    c->SetParent(nullptr);  // keeps the world position
    EXPECT_NEAR(c->position().x, 2, 1e-5);
    EXPECT_NEAR(c->position().y, 3, 1e-5);
    EXPECT_NEAR(c->lossyScale().x, 2, 1e-5);
    // Also keeps the world position, so the local one is worked out backwards: (2, 3) minus (2, 1)
    // is (0, 2), turned back is (2, 0), and halved is (1, 0).
    c->SetParent(p);
    EXPECT_NEAR(c->localPosition().x, 1, 1e-5);
    EXPECT_NEAR(c->localPosition().y, 0, 1e-5);
}

TEST_F(LifecycleTest, CachedWorldTransformsFollowEveryChangeUpTheChain) {
    auto* g = scene.CreateObject("g");
    auto* p = scene.CreateObject("p", g);
    auto* m = scene.CreateObject("m", p);
    auto* c = scene.CreateObject("c", m);
    auto* n = scene.CreateObject("n");
    c->SetLocalPosition({1, 0, 0});
    n->SetLocalPosition({10, 0, 0});
    // These reads come before any change on purpose: they make the world positions known once, so
    // a later change that fails to reach c would show as an old value.
    EXPECT_NEAR(c->position().x, 1, 1e-5);
    EXPECT_NEAR(n->position().x, 10, 1e-5);
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vec2 expect;
    };
    // The cases act on the same objects in turn and each builds on the state left by the one
    // before, so reordering or inserting one changes the numbers after it. For example, with g at
    // (5, 0) turned by 90 degrees and p scaled by 3, c's local (0, 1) becomes (0, 3), then (-3,
    // 0), then (2, 0).
    const Case cases[] = {
        {"grandparent moves", [&] { g->SetLocalPosition({5, 0, 0}); }, {6, 0}},
        {"grandparent turns", [&] { g->SetLocalRotation(90); }, {5, 1}},
        {"parent scales", [&] { p->SetLocalScale({3, 3, 1}); }, {5, 3}},
        {"own position", [&] { c->SetLocalPosition({0, 1, 0}); }, {2, 0}},
        {"a write deep in the chain", [&] { m->SetLocalPosition({1, 0, 0}); }, {2, 3}},
        {"grandparent moves twice, the parent read in between",
         [&] {
             // After this move only p is read, so p is up to date while m and c below it are not.
             // The second move has to reach c through that mixed chain: (3, 0) plus the offset
             // (-3, 3) gives (0, 3).
             g->SetLocalPosition({4, 0, 0});
             (void)p->position();
             g->SetLocalPosition({3, 0, 0});
         },
         {0, 3}},
        {"inactive, its parent turns",
         [&] {
             // An inactive object must still follow its parents. The two turns cancel out, so c's
             // offset (3, 3) is added unturned to (3, 0), giving (6, 3).
             c->SetActive(false);
             p->SetLocalRotation(-90);
         },
         {6, 3}},
        {"re-parented under an object just moved, local kept",
         [&] {
             n->SetLocalPosition({10, 10, 0});
             // With false the local (0, 1) stays and the world position changes to (10, 11). Since
             // n moved just before and was not read, its new position must be used.
             c->SetParent(n, false);
         },
         {10, 11}},
        {"re-parented to the root, world kept", [&] { c->SetParent(nullptr); }, {10, 11}},
        {"moved as a root", [&] { c->SetLocalPosition({7, 7, 0}); }, {7, 7}},
    };
    for (const Case& k : cases) {
        k.apply();
        EXPECT_NEAR(c->position().x, k.expect.x, 1e-4) << k.change;
        EXPECT_NEAR(c->position().y, k.expect.y, 1e-4) << k.change;
    }
}

// Passes follow what a class overrides, also for a class derived from a behaviour class.
class UpdateOnly : public BehaviourOf<UpdateOnly> {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
// Inherits Update and adds FixedUpdate, so it must be listed for both passes although BehaviourOf
// was given only the base class.
class UpdateAndFixed : public UpdateOnly {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
// Labels take no pass of their own, but one derived from them may.
class CountingLabel : public Text {
public:
    int updates = 0;
    void Update() override { ++updates; }
    // Copies as CountingLabel; a clone made as a plain Text would lose the Update override and the
    // count.
    std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<CountingLabel>(*this); }
};

TEST_F(LifecycleTest, EveryPassReachesTheBehavioursThatOverrideIt) {
    auto* o = scene.CreateObject("o");
    auto* u = o->AddComponent<UpdateOnly>();
    auto* uf = o->AddComponent<UpdateAndFixed>();
    auto* label = o->AddComponent<CountingLabel>();
    auto* r = addRecorder(o, "r");
    scene.Finish();
    scene.Frame(0.02f);
    EXPECT_EQ(u->updates, 1);
    EXPECT_EQ(uf->updates, 1);
    EXPECT_EQ(label->updates, 1);
    EXPECT_EQ(Text().passes(), 0u);
    EXPECT_EQ(uf->fixed, 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.fixed", "r.update"}));
    // The inactive frame must add nothing, so after three frames each count stands at 2: one from
    // the first frame and one from the last.
    o->SetActive(false);
    scene.Frame(0.02f);
    o->SetActive(true);
    scene.Frame(0.02f);
    EXPECT_EQ(u->updates, 2) << "listed again when active again";
    EXPECT_EQ(uf->fixed, 2);
    EXPECT_EQ(r, o->GetComponent<Recorder>());
    EXPECT_EQ(uf, o->GetComponent<UpdateAndFixed>());
}

TEST_F(LifecycleTest, LookUpsSeeBehavioursAddedAfterAMiss) {
    auto* o = scene.CreateObject("o");
    scene.Finish();
    // The miss comes first on purpose: if a look-up remembers its result, adding a behaviour has
    // to drop the remembered null.
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    auto* r = addRecorder(o, "r");
    EXPECT_EQ(o->GetComponent<Recorder>(), r);
    EXPECT_EQ(o->GetComponent<Behaviour>(), o->behaviours().front().get());
}

TEST_F(LifecycleTest, CancellingByNameTouchesOnlyThatOwnersCalls) {
    auto* a = scene.CreateObject("a");
    auto* ra = addRecorder(a, "a");
    auto* rb = addRecorder(scene.CreateObject("b"), "b");
    scene.Finish();
    std::vector<std::string> ran;
    // Queues x, y, x for each owner, so one cancel by name must remove two calls. r and n are
    // captured by value because the loop variables are gone when the calls run.
    for (auto* r : {ra, rb})
        for (const char* n : {"x", "y", "x"}) r->Invoke(n, 0.1, [&ran, r, n] { ran.push_back(r->label + n); });
    ra->CancelInvoke("x");
    EXPECT_FALSE(ra->IsInvoking("x"));
    EXPECT_TRUE(ra->IsInvoking("y"));
    EXPECT_TRUE(rb->IsInvoking("x"));
    rb->CancelInvoke();
    EXPECT_FALSE(rb->IsInvoking("y"));
    scene.Frame(0.2f);
    EXPECT_EQ(ran, (std::vector<std::string>{"ay"}));
    EXPECT_EQ(scene.pendingInvokeCount(), 0u);
    EXPECT_FALSE(ra->IsInvoking("y")) << "a call that ran is no longer pending";
}

// ---- pointer events

std::vector<std::string> g_events;

// Implements both the interface handlers and OnMouseDown, so the log shows which route an event
// took and not merely what the object supports.
class Element : public BehaviourOf<Element>, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler {
public:
    std::string label;
    void OnPointerDown(PointerEvent&) override { g_events.push_back(label + ".down"); }
    void OnPointerUp(PointerEvent&) override { g_events.push_back(label + ".up"); }
    void OnPointerClick(PointerEvent&) override { g_events.push_back(label + ".click"); }
    void OnBeginDrag(PointerEvent&) override { g_events.push_back(label + ".begin"); }
    void OnDrag(PointerEvent&) override { g_events.push_back(label + ".drag"); }
    void OnEndDrag(PointerEvent&) override { g_events.push_back(label + ".end"); }
    // Logs the dragged object's name next to the receiver's label. pointerDrag is used without a
    // check, so a drop must come only while something is being dragged.
    void OnDrop(PointerEvent& e) override { g_events.push_back(label + ".drop<" + e.pointerDrag->name); }
    void OnMouseDown() override { g_events.push_back(label + ".tap"); }
};

TEST(PointerEvents, PressDragDropAndTapRouting) {
    g_events.clear();
    Scene scene;
    auto* a = scene.CreateObject("A");
    a->AddComponent<Element>()->label = "A";
    auto* b = scene.CreateObject("B");
    b->AddComponent<Element>()->label = "B";
    auto* w = scene.CreateObject("W");
    w->AddComponent<Element>()->label = "W";
    // Interface: A covers x < 100, B covers 100..200; the world collider W lies beyond.
    scene.AddRaycaster(0, true, [&](Vec2 p) -> GameObject* { return p.x < 100 ? a : p.x < 200 ? b : nullptr; });
    // Nothing answers between 200 and 300, which the "nothing hit" case uses with x = 250.
    scene.AddRaycaster(100, false, [&](Vec2 p) -> GameObject* { return p.x >= 300 ? w : nullptr; });
    scene.Finish();
    // One event per frame, so the effects of a press or move are complete before the next input is
    // queued.
    auto send = [&](PointerInput::Kind k, float x) {
        scene.QueuePointerEvent({k, 0, {x, 10}});
        scene.Frame(0.01f);
    };
    struct Case { const char* name; std::vector<std::pair<PointerInput::Kind, float>> input; std::vector<std::string> expect; };
    using K = PointerInput::Kind;
    // The scene is shared by the cases, so each one ends with an Up and leaves no press open. A
    // move of 5 still counts as a click while a move of 30 starts a drag. On release the drop goes
    // to B first, then up and end go to A. The world object gets a tap only, without down or up.
    const Case cases[] = {
        {"short click", {{K::Down, 50}, {K::Move, 55}, {K::Up, 55}}, {"A.down", "A.up", "A.click"}},
        {"drag onto B", {{K::Down, 50}, {K::Move, 80}, {K::Move, 150}, {K::Up, 150}}, {"A.down", "A.begin", "A.drag", "A.drag", "B.drop<A", "A.up", "A.end"}},
        {"release elsewhere is no click", {{K::Down, 50}, {K::Up, 150}}, {"A.down", "A.up"}},
        {"world tap", {{K::Down, 350}, {K::Up, 350}}, {"W.tap"}},
        {"nothing hit", {{K::Down, 250}, {K::Up, 250}}, {}},
    };
    for (const auto& c : cases) {
        g_events.clear();
        for (auto& [k, x] : c.input) send(k, x);
        EXPECT_EQ(g_events, c.expect) << c.name;
    }
}

}  // namespace

namespace {

// With frames at 0 the loop does not suspend, so the whole body runs in one go. The vector is held
// by reference and must outlive the sequence.
Sequence innerSteps(std::vector<std::string>& m, const char* name, int frames) {
    m.push_back(std::string(name) + ".begin");
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    m.push_back(std::string(name) + ".end");
}

TEST_F(LifecycleTest, ASequenceCanWaitForAnother) {
    auto* o = scene.CreateObject("o");
    auto* r = addRecorder(o, "o");
    scene.Finish();
    std::vector<std::string> m;
    r->StartSequence([](std::vector<std::string>& m) -> Sequence {
        co_await innerSteps(m, "instant", 0);  // ends at once: no frame passes
        m.push_back("after instant@" + std::to_string(Time::frameCount));
        co_await innerSteps(m, "two", 2);
        m.push_back("after two@" + std::to_string(Time::frameCount));
    }(m));
    for (int i = 0; i < 5; ++i) scene.Frame(0.01f);
    EXPECT_EQ(m, (std::vector<std::string>{"instant.begin", "instant.end", "after instant@0", "two.begin", "two.end", "after two@2"}));
    // A finished sequence must leave the running list, the awaited inner ones included.
    EXPECT_EQ(scene.runningSequenceCount(), 0u);

    // Stopping the outer one stops the inner one too.
    m.clear();
    r->StartSequence([](std::vector<std::string>& m) -> Sequence { co_await innerSteps(m, "long", 100); }(m));
    o->SetActive(false);
    for (int i = 0; i < 5; ++i) scene.Frame(0.01f);
    EXPECT_EQ(m, (std::vector<std::string>{"long.begin"}));
}

}  // namespace

namespace {

class Follower : public BehaviourOf<Follower> {
public:
    // Must be set before the first frame, as both updates write through it unchecked.
    std::vector<std::string>* log = nullptr;
    std::string label;
    void Update() override { log->push_back(label + ".update"); }
    void LateUpdate() override { log->push_back(label + ".late"); }
};

TEST(FrameOrder, LateUpdatesComeAfterEveryUpdate) {
    Scene scene;
    std::vector<std::string> log;
    for (const char* name : {"a", "b"}) {
        auto* f = scene.CreateObject(name)->AddComponent<Follower>();
        f->log = &log;
        f->label = name;
    }
    scene.Finish();
    scene.Frame(0.01f);
    // Two objects are needed: with one, a late update run directly after its own object's update
    // would give the same order.
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late"}));
}

// Runs in the pause interface too, as a menu's message does.
class PauseRecorder : public BehaviourOf<PauseRecorder> {
public:
    bool RunsWhilePaused() const override { return true; }
    void Start() override { g_log.push_back("pause.start"); }
    void Update() override { g_log.push_back("pause.update"); }
};

// PausedFrame gives the pause recorder one start and two updates and leaves the other behaviour
// waiting. The next Frame then starts it before its first physics step, which falls due because
// two frames of 1/60 s add up to 0.033 s.
TEST_F(LifecycleTest, APausedFrameStartsOnlyWhatRunsWhilePaused) {
    scene.Finish();
    scene.Frame(1.0f / 60);
    GameObject* o = scene.CreateObject("made in the pause menu");
    o->AddComponent<PauseRecorder>();
    addRecorder(o, "game");
    // Drops the awake and enable calls from creating the objects, so the lists below hold only
    // what frames caused.
    g_log.clear();
    scene.PausedFrame();
    scene.PausedFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"pause.start", "pause.update", "pause.update"}));
    g_log.clear();
    scene.Frame(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"game.start", "game.fixed", "pause.update", "game.update"})) << "the rest starts once the game goes on";
}

}  // namespace

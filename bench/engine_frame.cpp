// Frame cost of the engine itself, headless: 2,000 objects whose behaviours work every frame
// and every physics step, and 300 dynamic bodies with triggers that keep crossing each other.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

namespace {

class Spinner : public gg::BehaviourOf<Spinner> {
public:
    float t = 0;
    void Update() override {
        t += gg::Time::deltaTime;
        gameObject().SetLocalRotation(t * 10);
    }
    // Reads the t that Update advances, so z follows a sine wave while Update turns the object.
    void FixedUpdate() override {
        gg::Vec3 p = gameObject().localPosition();
        p.z = std::sin(t);
        gameObject().SetLocalPosition(p);
    }
};

class Bouncer : public gg::BehaviourOf<Bouncer> {
public:
    int hits = 0;
    void OnTriggerEnter2D(gg::Collider2D&) override { ++hits; }
    void FixedUpdate() override {
        auto* rb = GetComponent<gg::Rigidbody2D>();
        gg::Vec3 p = gameObject().position();
        gg::Vec2 v = rb->velocity();
        // A velocity is turned only while it points outward. At x = 8.1 with v.x = 3 it becomes
        // -3; if the next step still finds x above 8, the sign stays, so a body does not flip back
        // and forth at the edge.
        if ((p.x > 8 && v.x > 0) || (p.x < -8 && v.x < 0)) v.x = -v.x;
        if ((p.y > 4 && v.y > 0) || (p.y < -4 && v.y < 0)) v.y = -v.y;
        rb->SetVelocity(v);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    gg::Scene scene;
    gg::PhysicsWorld::Install(scene);
    for (int i = 0; i < 2000; ++i) {
        auto* o = scene.CreateObject("obj");
        o->AddComponent<Spinner>();
    }
    for (int i = 0; i < 300; ++i) {
        auto* o = scene.CreateObject("body");
        // Twenty bodies to a row: body 45 is column 5, row 2, at (-5, -3). Boxes 0.3 wide start
        // without overlapping.
        o->SetLocalPosition({float(i % 20) - 10.0f, float(i / 20) * 0.5f - 4.0f, 0});
        auto* rb = o->AddComponent<gg::Rigidbody2D>();
        rb->SetGravityScale(0);
        // The pattern repeats every 77 bodies. Body 45 gets (2, -1); body 29 gets (0, 0) and
        // starts at rest.
        rb->SetVelocity({float((i * 7) % 11) - 5.0f, float((i * 3) % 7) - 3.0f});
        auto* box = o->AddComponent<gg::BoxCollider2D>();
        box->size = {0.3f, 0.3f};
        box->isTrigger = true;
        o->AddComponent<Bouncer>();
    }
    scene.Finish();
    // One simulated second runs untimed, so first-frame work stays out of the measurement.
    for (int i = 0; i < 60; ++i) scene.Frame(1.0f / 60);
    for (auto _ : state) scene.Frame(1.0f / 60);
    state.SetLabel("per frame; the budget is 16.7 ms");
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

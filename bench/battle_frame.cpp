// Frame cost (updates and physics, headless) of the busiest battle the rules allow: stage 40,
// so 80 enemies, all kept alive; 25 slimes on the castle, every one firing a multi-shot volley
// at every charge; coins and dropped items on the field. Then how the cost grows with the stage
// (enemies) and the slimes on the castle (shots). And the same battle drawn in a window by each
// of the renderers (the display's window when there is one, else SDL's offscreen one). And the
// fullest battle: multi-shot at its highest level filling every shot pool, magic slimes among the
// 25, skills in use, and enemies falling and replaced so that the gates keep their 80 out.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <SDL.h>

#include <chrono>
#include <ctime>

#include "battle/ButtonStartBattle.h"
#include "battle/DropsAndCoins.h"
#include "battle/EnemyBehaviours.h"
#include "battle/GateOfEnemy.h"
#include "battle/GateWayHP.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/physics/Physics.h"
#include "platform/util/Random.h"
#include "economy/MoneyUnitControl.h"
#include "records/Records.h"
#include "skills/SkillDatabase.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {

constexpr float kFrame = 1.0f / 60;

struct Battle {
    Scene* s = nullptr;
    GateWayHP* castle = nullptr;
    LunchingAttack* lunch = nullptr;
    GameObject* enemies = nullptr;
    SlimeInventoryCopy* places = nullptr;

    // The fullest battle: enemies are not kept alive but replaced; skills are used as they allow.
    bool fullest = false;
    StageCurrent* stageNow = nullptr;
    SkillDatabase* skills = nullptr;
    long frame = 0;
    Random refill{91};
    bool replacing = false;  // once the stage's own enemies are all out
    long replaced = 0;

    explicit Battle(int stage = 40, int slimes = 25, bool fullest_ = false) : fullest(fullest_) {
        GamePaths::assets = GG_SOURCE_ASSETS;
        GamePaths::dataDir = "/tmp/gg-bench-battle";
        Random::SetBaseSeed(7);
        InstallGameAudioClock();
        RegisterScenes();
        SceneManager::LoadNow(kGameScene);
        s = SceneManager::current();
        castle = s->Find("GateWayMain")->GetComponent<GateWayHP>();
        lunch = s->Find("ButtonLunch")->GetComponent<LunchingAttack>();
        enemies = s->Find("EnemyParent");
        places = s->Find("CasUICOPY")->GetComponent<SlimeInventoryCopy>();
        // 25 slimes: copies of the first starter, one on every castle place.
        GameObject* parent = s->Find("SlimeParent");
        GameObject* first = parent->child(0);
        while (parent->childCount() < slimes) s->Instantiate(*first, parent);
        for (int i = 0; i < slimes; ++i) {
            GameObject* slime = parent->child(i);
            (*places->SlimeList1)[size_t(i)] = slime;
            slime->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex = i;
        }
        stageNow = s->Find("StageCurrent")->GetComponent<StageCurrent>();
        skills = s->Find("SelectedSkill")->GetComponent<SkillDatabase>();
        if (fullest) {
            // Every skill at its highest level: 26 shots a volley.
            for (Skill* k : skills->SkillDB) k->SkillLevel = maxValueController::MaxSkillLevel;
            // Strong weapons: enemies fall, and new ones walk from the gates. Three in five shoot
            // magic, of every element, from the five orb pools.
            for (int i = 0; i < slimes; ++i) {
                Equipment weapon;
                weapon.EquipmentID = 900 + i;
                const int element = i % 5;
                weapon.typeOfAttack = std::string(element < 2 ? AttackTypes::Physical : AttackTypes::Magical);
                weapon.PhysicalAttack = weapon.MagicalAttack = 400;
                if (element >= 2) (element == 2 ? weapon.fire : element == 3 ? weapon.ice : i >= 15 ? weapon.dark : weapon.light) = 1;
                parent->child(i)->GetComponent<SlimeState>()->slimeState->Weapon = Record<Equipment>::Copy(weapon);
            }
        }
        for (int i = 0; i < 10; ++i) step();
        PlayerInfor::Stage = stage;
        s->Find("ButtonBattle")->GetComponent<ButtonStartBattle>()->ClickTextStart();
        // Let every enemy come out: the last ones are due 22 s into the battle.
        for (int i = 0; i < 60 * 25; ++i) step();
        replacing = fullest;
        if (fullest)
            for (int i = 0; i < 60 * 5; ++i) step();
    }
    ~Battle() { SceneManager::Unload(); }

    void step() {
        // The castle holds and no enemy falls: the battle stays at its busiest.
        castle->GateWayHPNow = castle->GateWayHpMax;
        // Eighty enemies of stage 40 at the walls can take the castle's whole HP in one frame:
        // theirs strike for nothing.
        if (fullest)
            for (int i = 0; i < enemies->childCount(); ++i)
                if (auto* st = enemies->child(i)->GetComponent<EnemyState>()) st->enemystate->EnemyAttackPoint = 0;
        // (The fullest keeps them alive too until the stage's own are all out.)
        if (!replacing)
            for (int i = 0; i < enemies->childCount(); ++i)
                if (auto* st = enemies->child(i)->GetComponent<EnemyState>()) st->enemystate->EnemyNowHP = st->enemystate->EnemyHP;
        StageCurrent::NowTime = std::min(StageCurrent::NowTime, 20.0f);
        if (replacing && StageCurrent::IsItFighting) {
            // Four enemies a second fall (the walls' shots wear them down slowly at stage 40, so
            // the nearest is felled outright: it dies, drops and goes as any other), and those
            // that fall are replaced at once, from a gate as the stage draws them.
            if (frame % 15 == 0) {
                EnemyState* nearest = nullptr;
                for (int i = 0; i < enemies->childCount(); ++i)
                    if (auto* st = enemies->child(i)->GetComponent<EnemyState>(); st && st->enemystate->EnemyNowHP > 0)
                        if (!nearest || enemies->child(i)->position().x < nearest->gameObject().position().x) nearest = st;
                if (nearest) nearest->enemystate->EnemyNowHP = 0;
            }
            int standing = 0;
            for (int i = 0; i < enemies->childCount(); ++i)
                if (auto* st = enemies->child(i)->GetComponent<EnemyState>(); st && st->enemystate->EnemyNowHP > 0) ++standing;
            for (; standing < StageCurrent::MaximumAmountOfMonster && !stageNow->GateOfSlimes.empty(); ++standing)
                if (GameObject* gate = stageNow->GateOfSlimes[size_t(refill.Range(0, int(stageNow->GateOfSlimes.size())))].get())
                    if (auto* g = gate->GetComponent<GateOfEnemy>()) g->CreateEnemy(), ++replaced;
            // The castle's MP never runs out, and each skill is used as soon as it has cooled.
        }
        if (fullest) {
            castle->GateWayMPNow = castle->GateWayMPMax;
            if (++frame % 60 == 0)
                for (Skill* k : skills->SkillDB) k->UseSkill();
        }
        bool anyReady = false;
        for (int i = 0; i < 25; ++i)
            if (GameObject* slime = SlimeOnPlace(places->SlimeList1, i)) {
                auto& rec = *slime->GetComponent<SlimeState>()->slimeState;
                rec.Sprafe = true;
                anyReady |= rec.AttackReady;
            }
        if (anyReady) {
            lunch->SubVec = {1, 1};
            lunch->Fire();
        }
        s->Frame(kFrame);
    }
};

// What the physics world holds and did in the last step.
void CountPhysics(benchmark::State& state, Scene& s) {
    PhysicsWorld* pw = s.GetSystem<PhysicsWorld>();
    b2World& w = pw->world();
    int bodies = 0, awake = 0;
    for (b2Body* body = w.GetBodyList(); body; body = body->GetNext())
        if (body->IsEnabled()) {
            ++bodies;
            awake += body->IsAwake();
        }
    state.counters["bodies"] = double(bodies);
    state.counters["awake"] = double(awake);
    state.counters["contacts"] = double(w.GetContactCount());
    state.counters["pairs"] = double(pw->candidatePairs());
    state.counters["queried"] = double(pw->queryOnlyColliders());
}

void BM_BusiestBattleFrame(benchmark::State& state) {
    Battle b;
    int alive = b.enemies->childCount();
    for (auto _ : state) b.step();
    state.counters["enemies"] = double(alive);
    CountPhysics(state, *b.s);
    double live = 0;
    for (auto& h : b.s->allBehaviours()) live += h->ptr != nullptr;
    state.counters["behaviours"] = live;
    state.SetLabel("per frame; the budget is 16.7 ms");
}
BENCHMARK(BM_BusiestBattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The fullest battle the rules allow (see the top); the goal is 0.3 ms a frame.
void BM_FullestBattle(benchmark::State& state) {
    Battle b(40, 25, true);
    const long replacedBefore = b.replaced;
    for (auto _ : state) b.step();
    state.counters["replaced_per_s"] = double(b.replaced - replacedBefore) * 60.0 / double(std::max<std::int64_t>(1, state.iterations()));
    int standing = 0, shots = 0;
    for (int i = 0; i < b.enemies->childCount(); ++i)
        if (auto* st = b.enemies->child(i)->GetComponent<EnemyState>(); st && st->enemystate->EnemyNowHP > 0) ++standing;
    for (GameObject* root : b.s->roots())
        if (root->GetComponent<Rigidbody2D>() && root->activeSelf() && root->childCount() > 0) ++shots;
    state.counters["enemies"] = double(standing);
    state.counters["children"] = double(b.enemies->childCount());
    state.counters["shots"] = double(shots);
    // How full the pools run: the fewest arrows and orbs left over a few seconds more.
    if (GameObject* db = b.lunch->ShotDatabase.get()) {
        int arrows = 1 << 30, orbs = 1 << 30;
        for (int f = 0; f < 300; ++f) {
            b.step();
            int o = 0;
            for (int e = 0; e < db->child(1)->childCount(); ++e) o += db->child(1)->child(e)->childCount();
            arrows = std::min(arrows, db->child(0)->childCount());
            orbs = std::min(orbs, o);
        }
        state.counters["arrows_left"] = double(arrows);
        state.counters["orbs_left"] = double(orbs);
    }
    CountPhysics(state, *b.s);
    state.SetLabel("per frame; the goal is 0.3 ms");
}
BENCHMARK(BM_FullestBattle)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Stage (1, 20, 40: 10, 48, 80 enemies) by slimes on the castle (5, 15, 25).
void BM_BattleScaling(benchmark::State& state) {
    Battle b(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) b.step();
    state.counters["enemies"] = double(b.enemies->childCount());
    CountPhysics(state, *b.s);
}
BENCHMARK(BM_BattleScaling)->ArgsProduct({{1, 20, 40}, {5, 15, 25}})->ArgNames({"stage", "slimes"})->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Drawing one frame of the busiest battle and presenting it (the game's update is not timed).
void BM_BusiestBattleDrawn(benchmark::State& state) {
    const auto backend = state.range(0) ? RenderBackend::Software : RenderBackend::Accelerated;
    std::string error;
    auto window = Window::Create({}, &error);
    auto renderer = window ? Renderer::Create(*window, &error, backend) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Battle b;
    // The drawing thread's own CPU time: on a loaded machine the wall time also holds waits for a
    // core and for the X server. (GL's rasteriser threads are not in it.)
    auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    double drawCpu = 0;
    for (auto _ : state) {
        window->PollEvents();
        b.step();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpu();
        if (renderer->BeginFrame()) {
            DrawScene(*b.s, *renderer);
            renderer->EndFrame();
        }
        drawCpu += cpu() - c0;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["draw_cpu_ms"] = benchmark::Counter(drawCpu * 1e3 / double(std::max<std::int64_t>(1, state.iterations())));
    state.counters["software"] = renderer->Software();
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + " window; per frame");
}
BENCHMARK(BM_BusiestBattleDrawn)->Arg(0)->Arg(1)->ArgName("software")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

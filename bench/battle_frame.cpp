// Frame cost (updates and physics, headless) of the busiest battle the rules allow: stage 40,
// so 80 enemies, all kept alive; 25 slimes on the castle, every one firing a multi-shot volley
// at every charge; coins and dropped items on the field. Then how the cost grows with the stage
// (enemies) and the slimes on the castle (shots). And the same battle drawn in a window by each
// of the renderers (the display's window when there is one, else SDL's offscreen one). And the
// fullest battle, played as a player plays it: "Auto" aims and fires, every skill at its highest
// level is tapped as soon as it is ready (multi-shot's 26-shot volleys fill the shot pools),
// three in five slimes shoot magic that bursts, and enemies killed by the shots are replaced so
// that the gates keep their 80 out.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "aids/AutoBattle.h"
#include "battle/ButtonStartBattle.h"
#include "battle/DropsAndCoins.h"
#include "battle/EnemyBehaviours.h"
#include "battle/GateOfEnemy.h"
#include "battle/GateWayHP.h"
#include "battle/Launching.h"
#include "battle/Projectiles.h"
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
#include "skills/SkillBar.h"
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
    std::vector<UseSkill*> skillButtons;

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
        for (int i = 0; i < 10; ++i) step();
        if (fullest) {
            // Every skill at its highest level: 26 shots a multi-shot volley.
            for (Skill* k : skills->SkillDB) k->SkillLevel = maxValueController::MaxSkillLevel;
            // Three in five shoot arrows, which stay out their three seconds stuck in the ground,
            // so that the arrow pool runs nearly dry; the others shoot magic of each of the five
            // orb pools (plain, fire, ice, light, dark). The weapons add a little attack: the
            // shots then kill about as fast as the gates send enemies in a battle (80 in 23 s).
            for (int i = 0; i < slimes; ++i) {
                Equipment weapon;
                weapon.EquipmentID = 900 + i;
                const bool magic = i % 5 >= 3;
                weapon.typeOfAttack = std::string(magic ? AttackTypes::Magical : AttackTypes::Physical);
                weapon.PhysicalAttack = weapon.MagicalAttack = 3;
                if (magic)
                    switch ((i / 5 * 2 + i % 5 - 3) % 5) {
                        case 1: weapon.fire = 1; break;
                        case 2: weapon.ice = 1; break;
                        case 3: weapon.light = 1; break;
                        case 4: weapon.dark = 1; break;
                        default: break;  // plain
                    }
                parent->child(i)->GetComponent<SlimeState>()->slimeState->Weapon = Record<Equipment>::Copy(weapon);
            }
            // A castle raised far: eighty enemies of stage 40 at the walls would take a new
            // castle's HP in a moment, and a lost battle ends the measurement. Its MP keeps every
            // skill in use.
            castle->GateWayStat = {2000, 40, 400, 400, 400, 100};
            castle->RefreshValues();
            castle->GateWayHPNow = castle->GateWayHpMax;
            castle->GateWayMPNow = castle->GateWayMPMax;
        }
        PlayerInfor::Stage = stage;
        s->Find("ButtonBattle")->GetComponent<ButtonStartBattle>()->ClickTextStart();
        // Let every enemy come out: the last ones are due 22 s into the battle.
        for (int i = 0; i < 60 * 25; ++i) step();
        replacing = fullest;
        if (fullest) {
            AutoBattle::On = true;
            for (int i = 0; i < 60 * 5; ++i) step();
        }
    }
    ~Battle() { SceneManager::Unload(); }

    void step() {
        StageCurrent::NowTime = std::min(StageCurrent::NowTime, 20.0f);
        if (fullest) fullestStep();
        else busiestStep();
        s->Frame(kFrame);
    }

    // The castle holds and no enemy falls: the battle stays at its busiest.
    void busiestStep() {
        castle->GateWayHPNow = castle->GateWayHpMax;
        for (int i = 0; i < enemies->childCount(); ++i)
            if (auto* st = enemies->child(i)->GetComponent<EnemyState>()) st->enemystate->EnemyNowHP = st->enemystate->EnemyHP;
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
    }

    // Played by the rules: the shots kill, the castle's own HP and MP hold, and "Auto" fires.
    void fullestStep() {
        // Until the stage's own enemies are all out none falls, so that all eighty come.
        if (!replacing)
            for (int i = 0; i < enemies->childCount(); ++i)
                if (auto* st = enemies->child(i)->GetComponent<EnemyState>()) st->enemystate->EnemyNowHP = st->enemystate->EnemyHP;
        if (replacing && StageCurrent::IsItFighting) {
            // Those that fall are replaced at once, from a gate as the stage draws them.
            int standing = 0;
            for (int i = 0; i < enemies->childCount(); ++i)
                if (auto* st = enemies->child(i)->GetComponent<EnemyState>(); st && st->enemystate->EnemyNowHP > 0) ++standing;
            for (; standing < StageCurrent::MaximumAmountOfMonster && !stageNow->GateOfSlimes.empty(); ++standing)
                if (GameObject* gate = stageNow->GateOfSlimes[size_t(refill.Range(0, int(stageNow->GateOfSlimes.size())))].get())
                    if (auto* g = gate->GetComponent<GateOfEnemy>()) g->CreateEnemy(), ++replaced;
        }
        // Each skill is tapped as soon as it is ready (a tap while it cools is refused). The
        // skill bar shows only in battle.
        if (skillButtons.empty() && StageCurrent::IsItFighting)
            for (int i = 0; i < int(skills->SkillDB.size()); ++i)
                if (GameObject* button = s->Find("SkillButton" + std::to_string(i))) skillButtons.push_back(button->GetComponent<UseSkill>());
        if (StageCurrent::IsItFighting)
            for (UseSkill* b : skillButtons)
                if (b) b->UseSkills();
        ++frame;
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
// A fixed number of frames: the battle then plays out the same in every build that keeps the
// game's results, so two builds are timed on the same frames and their counters must agree.
BENCHMARK(BM_BusiestBattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(12000);

// The fullest battle the rules allow (see the top); the goal is 0.3 ms a frame.
void BM_FullestBattle(benchmark::State& state) {
    Battle b(40, 25, true);
    const long replacedBefore = b.replaced;
    for (auto _ : state) b.step();
    // Every enemy replaced was killed by the shots.
    state.counters["killed_per_s"] = double(b.replaced - replacedBefore) * 60.0 / double(std::max<std::int64_t>(1, state.iterations()));
    // What the field holds, on average over a few seconds more (not timed).
    GameObject* db = b.lunch->ShotDatabase.get();
    if (!db || !db->child(0) || !db->child(1)) {
        state.SkipWithError("no shot pools");
        return;
    }
    GameObject* playing = b.s->Find("ExplosionsPlaying");
    double arrows = 0, orbs = 0, bursts = 0, standing = 0, lowestHP = 1;
    const int frames = 300;
    for (int f = 0; f < frames; ++f) {
        b.step();
        for (GameObject* root : b.s->roots())
            if (auto* shot = root->GetComponent<ThrowingShot>(); shot && root->activeSelf())
                (shot->ShotOriginalDB.get() == db->child(0) ? arrows : orbs) += 1;
        bursts += playing ? playing->childCount() : 0;
        for (int i = 0; i < b.enemies->childCount(); ++i)
            if (auto* st = b.enemies->child(i)->GetComponent<EnemyState>(); st && st->enemystate->EnemyNowHP > 0) ++standing;
        lowestHP = std::min(lowestHP, double(b.castle->GateWayHPNow / b.castle->GateWayHpMax));
    }
    int arrowPool = 0, orbPool = 0;
    for (GameObject* root : b.s->roots())
        if (auto* shot = root->GetComponent<ThrowingShot>(); shot && root->activeSelf()) ++(shot->ShotOriginalDB.get() == db->child(0) ? arrowPool : orbPool);
    arrowPool += db->child(0)->childCount();
    for (int e = 0; e < db->child(1)->childCount(); ++e) orbPool += db->child(1)->child(e)->childCount();
    state.counters["arrow_pool"] = arrowPool;
    state.counters["orb_pools"] = orbPool;
    state.counters["arrows_flying"] = arrows / frames;
    state.counters["orbs_flying"] = orbs / frames;
    state.counters["explosions"] = bursts / frames;
    state.counters["enemies"] = standing / frames;
    state.counters["castle_hp_low"] = lowestHP;
    CountPhysics(state, *b.s);
    state.SetLabel("per frame; the goal is 0.3 ms");
}
BENCHMARK(BM_FullestBattle)->Unit(benchmark::kMicrosecond)->Iterations(6000);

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
    // core and for the X server. (GL's rasteriser threads are not in it; all_threads_cpu_ms has
    // them.) On a shared machine the fastest and the middle frame say more than the mean.
    auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    auto processCpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    double drawCpu = 0, allCpu = 0;
    std::vector<double> walls;
    for (auto _ : state) {
        window->PollEvents();
        b.step();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpu(), p0 = processCpu();
        if (renderer->BeginFrame()) {
            DrawScene(*b.s, *renderer);
            renderer->EndFrame();
        }
        drawCpu += cpu() - c0;
        allCpu += processCpu() - p0;
        walls.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.SetIterationTime(walls.back());
    }
    std::sort(walls.begin(), walls.end());
    if (!walls.empty()) {
        state.counters["wall_min_ms"] = walls.front() * 1e3;
        state.counters["wall_median_ms"] = walls[walls.size() / 2] * 1e3;
    }
    state.counters["draw_cpu_ms"] = benchmark::Counter(drawCpu * 1e3 / double(std::max<std::int64_t>(1, state.iterations())));
    state.counters["all_threads_cpu_ms"] = benchmark::Counter(allCpu * 1e3 / double(std::max<std::int64_t>(1, state.iterations())));
    state.counters["software"] = renderer->Software();
    if (!renderer->Software()) {
        const RenderStats& st = renderer->Stats();
        state.counters["batches"] = double(st.batchesLastFrame);
        state.counters["atlas_pages"] = double(st.atlasPages);
        state.counters["atlas_resets"] = double(st.atlasResets);
        state.counters["uploads"] = double(st.textureUploads);
        state.counters["texts"] = double(st.textRenders);
    }
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + " window; per frame");
}
BENCHMARK(BM_BusiestBattleDrawn)->Arg(0)->Arg(1)->ArgName("software")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

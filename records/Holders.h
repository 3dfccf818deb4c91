#pragma once
// Holders of prototype lists for the scene.
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "records/Records.h"

// Holds the slime records and is found through its static instance.
class SlimeDatabase : public gg::BehaviourOf<SlimeDatabase> {
public:
    std::vector<gg::Record<Slime>> SlimeDB;
    static inline SlimeDatabase* instance = nullptr;
    void Start() override { instance = this; }
    void OnDestroy() override { if (instance == this) instance = nullptr; }
    static void ResetStatics() { instance = nullptr; }
};

// On the parent of every slime scene object: AmountOfSlime is the number of slimes that exist.
class SlimeDB : public gg::BehaviourOf<SlimeDB> {
public:
    static inline int AmountOfSlime = 0;
    gg::Ref<gg::GameObject> InstantSlime;  // the template saved slimes are re-created from
    std::vector<gg::Record<Slime>> Slimes;
    std::vector<gg::Ref<gg::GameObject>> SlimeOB;
    void Update() override { AmountOfSlime = gameObject().childCount(); }
    static void ResetStatics() { AmountOfSlime = 0; }
};

// Holds the core records and is found through its static instance.
class CoreDatabase : public gg::BehaviourOf<CoreDatabase> {
public:
    static inline CoreDatabase* instance = nullptr;
    std::vector<gg::Record<Core>> CoreDB;
    void Start() override { instance = this; }
    void OnDestroy() override { if (instance == this) instance = nullptr; }
    static void ResetStatics() { instance = nullptr; }
};

// Holds the list of enemy templates.
class EnemyDatabase : public gg::BehaviourOf<EnemyDatabase> {
public:
    std::vector<gg::Ref<gg::GameObject>> EnemyDatabaseList;
};

// Holds the coin and gem templates that enemies drop.
class DropDB : public gg::BehaviourOf<DropDB> {
public:
    gg::Ref<gg::GameObject> CoinSilver, CoinRed, CoinGold, RedGem, BlueGem, YellowGem, BlackGem;
};

// On "BossMonsterDB": entry i is the boss of boss index i.
class BossDB : public gg::BehaviourOf<BossDB> {
public:
    std::vector<gg::Ref<gg::GameObject>> Bosses;
    std::vector<std::string> Titles;  // what the battle view calls each raid
};

// Entry i is the height at which boss i is placed.
class PositionDBBoss : public gg::BehaviourOf<PositionDBBoss> {
public:
    std::vector<float> PositionXBos;
};

#pragma once
// Shooting and its consequences: the launch control "ButtonLunch" with its gauge on the aim
// panel, the aim indicator at the castle, the shot pools ("ShotDatabase"), explosions, the
// battle ground, the damage number store, coins and money texts, and on every enemy template
// its hit area, damage and loot (assets/shots.json, assets/drops.json).
// Runs after the presentation, items, battle-field and roster builders, before Finish().
#include <vector>

#include "platform/core/Scene.h"
#include "records/Records.h"

void BuildShooting(gg::Scene& scene);

// Gives an enemy template (or a boss) what slime shots need: child 1 "HitArea" (a trigger the
// size of the enemy's own box, HitTheShot) with child 0 "Damage" (InstantDamage), and the loot
// (DestroyAndDrop with these coins and drop entries). Needs BuildShooting's objects.
void ArmEnemyTemplate(gg::Scene& scene, gg::GameObject& enemy, int coins, std::vector<gg::Record<Dropp>> drops);

// Layers: shot pieces, coins, and the battle ground that catches both.
inline constexpr int kShotLayer = 10;
inline constexpr int kLootLayer = 11;
inline constexpr int kBattleGroundLayer = 12;
// Enemies (bodies and hit areas) meet only slimes' shots; the castle meets only what is on the
// default layer (enemy shots), so shots leaving it and enemies crowding each other cost nothing.
inline constexpr int kEnemyLayer = 13;
inline constexpr int kCastleLayer = 14;
inline constexpr int kEnemyBodyLayer = 15;  // the enemy's own box: its hit area child does the work

// Where the launch control rests on the battle view (canvas units from the view's centre).
inline constexpr float kLaunchX = -300;
inline constexpr float kLaunchY = -290;

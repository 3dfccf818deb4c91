#pragma once
#include "platform/core/Scene.h"

// The battle field: the castle "GateWayMain" with its bars, damage numbers and panels, the enemy
// gates with their templates, "EnemyShotHolder", "EnemyGateHolder", the enemy parent, the stage
// flow "StageCurrent" with the start and give-up buttons, banners, stage texts and time gauge.
// Needs the presentation's "Canvas" (with its message template) and "SoundSources".
void BuildBattleField(gg::Scene& scene);

// World layout of the battle view.
inline constexpr float kBattleGroundY = -3.2f;
inline constexpr float kCastleX = 11.5f;

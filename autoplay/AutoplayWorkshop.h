#pragma once
// The autoplayer's moves off the battle field: work in the mine, the workbench, boss raids.
#include "platform/core/Scene.h"

class Autoplayer;

namespace auto_moves {

// How the last battles went: work and raids wait for a castle that holds.
struct Standing {
    static inline bool lastWon = false;
    static inline float lastHpFraction = 0;  // castle HP left after the last battle, of its maximum
    static inline int winStreak = 0;         // ordinary battles won in a row
    static inline int crafted = 0;           // items made at the workbench this run
    // The raid it saves up for: the boss after the last one beaten, the one before after a loss.
    static inline int raidTarget = 0;
    static bool Strong();
    // `boss` is the raid's boss index, -1 for an ordinary battle.
    static void After(bool won, float hpFraction, int boss);
    static void Reset() { lastWon = false, lastHpFraction = 0, winStreak = 0, crafted = 0, raidTarget = 0; }
};
inline constexpr int kStreakForRaid = 3;

// The slime to keep off the castle, mining: the luckiest, while the castle holds and another
// slime guards it; none otherwise.
gg::GameObject* PickWorker(gg::Scene& scene);
// Sends one slime to the mine through the slime menu and the work panel (taken off the castle
// first when it stands there).
gg::Sequence SendToWork(Autoplayer& self, gg::GameObject* slime);
// Every slime neither on the castle nor at work goes to the mine.
gg::Sequence SendIdleSlimesToWork(Autoplayer& self);
// Whether a raid's cost, or a recipe on the way to one, needs the material: worth keeping.
bool NeededForRaids(gg::Scene& scene, int material);
// Drops what was looked up in the last scene (the recipes, the raid list): a new scene is built.
void ForgetTheScene();
// Crafts towards the target raid's cost at the workbench (the cost itself, or what its recipe
// lacks and another recipe makes) when the recipes allow and the castle is strong.
gg::Sequence CraftWhatHelps(Autoplayer& self);
// Pays for the target raid when it can and its castle is strong; `boss` is the raid's boss
// index, -1 when no raid was confirmed.
gg::Sequence ChallengeABoss(Autoplayer& self, int& boss);

}  // namespace auto_moves

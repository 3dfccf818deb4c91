#pragma once
// The kinds of player the autoplayer can be. Each sees only what the screen shows and acts only
// through pointer events; they differ in the habits below, all named here so that a balance run
// says which player it was tuned against.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/util/Random.h"

namespace auto_moves {

enum class PlayerKind { Novice, Casual, Expert };

struct PlayerModel {
    const char* name;
    // Plays as the autoplayer always has, drawing nothing of its own: its runs are the reference.
    bool exact;
    // Seconds from something showing (a charged slime with an enemy in view, a hint's arrow) to
    // the first move on it, drawn evenly between the two.
    double reactMin, reactMax;
    // Standard deviation, in degrees, of the pull's angle around the one it means.
    double aimErrorDegrees;
    // Holds until the ring is full, as the hints teach, then lets go somewhere in this window
    // and aims the full ring's arc; otherwise holds only as long as a 45-degree lob needs.
    bool holdsToFullRing;
    double lateReleaseMin, lateReleaseMax;
    // A full ring reaches a near enemy by a flat arc or a steep one; how often it takes the
    // steep one, which an error of the same angle throws much further off.
    double steepArcs;
    // Seconds between two skill taps in battle, drawn evenly; 0 uses no skills. (The exact
    // player taps every skill at every step.)
    double skillEveryMin, skillEveryMax;
    // Does what the first-steps hints point at before its first battle; and while a stalled
    // battle's hint shows, steers the dotted arc onto the enemies as it says: the flat arc, which
    // meets them first, aimed by the arc to within this standard deviation, degrees.
    bool followsHints;
    double arcAimErrorDegrees;
    // Growth bought between battles: at most this many purchases (slime levels, weapon
    // reinforcements, skill levels if it uses skills), cheapest first.
    int mostPurchases;
    // What else it does between battles.
    bool managesItems;   // sells what it has no use for, equips the best weapon
    bool shops;          // spends diamonds on cores in the shop
    bool raisesCastle;   // castle upgrades paid in materials
    bool createsSlimes;  // turns cores into slimes at the creator
    bool sendsToWork;    // keeps a slime in the mine
    bool crafts;         // at the workbench
    bool raids;          // challenges bosses
    // After a defeat, reads the results card's tips and does as they say: every slime level the
    // money buys when one says to level up, castle upgrades when one says to raise the castle, new
    // slimes from the cores it holds when one says to place more of them or make a new slime.
    bool followsAdvice;
};

// What the last results card advised, as a player reads it.
struct CardAdvice {
    bool levelUp = false;
    bool raiseCastle = false;
    bool placeMore = false;
    static CardAdvice From(const std::string& tip);
};

inline constexpr PlayerModel kNovice{"novice", false, 0.4, 0.9, 10.0, true, 0.1, 0.8, 0.5, 0, 0, true, 3.0, 1,
                                     false, false, false, false, false, false, false, true};
inline constexpr PlayerModel kCasual{"casual", false, 0.25, 0.5, 5.0, false, 0, 0, 0, 5.0, 12.0, false, 0, 400,
                                     true, true, true, true, true, true, false, false};
inline constexpr PlayerModel kExpert{"expert", true, 0, 0, 0, false, 0, 0, 0, 0, 0, false, 0, 400,
                                     true, true, true, true, true, true, true, false};

// The kind a name on the command line means ("novice", "casual", "expert").
std::optional<PlayerKind> PlayerKindNamed(const std::string& name);

// The player of this run and its own random draws, apart from the game's: a model's reaction
// or aim never moves what the game draws.
struct Player {
    // Seeded from the run's base seed, so a seed gives the same player every time.
    static void Use(PlayerKind kind, std::optional<std::uint64_t> baseSeed);
    static const PlayerModel& Model() { return *model_; }
    static double Uniform(double a, double b);
    static double Reaction() { return Uniform(model_->reactMin, model_->reactMax); }
    // The error of one pull, degrees: of the model's eye, or of one this good.
    static double AimError();
    static double AimError(double degrees);
    // The game time of its next skill tap in this battle.
    static inline double nextSkillAt = 0;
    // The advice it took from the last results card, until it has followed it.
    static inline CardAdvice advice{};

private:
    static inline const PlayerModel* model_ = &kExpert;
    static inline gg::Random rng_{0};
};

}  // namespace auto_moves

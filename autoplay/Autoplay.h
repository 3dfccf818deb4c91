#pragma once
// A simple player for simulations and checks: it plays the real game through pointer events
// only — taps on the title, slimes, placement cells and buttons, presses and drags of the launch
// control — and reports each battle on one line.
#include <functional>
#include <string>

#include "platform/core/Scene.h"
#include "autoplay/AutoplayPlayers.h"

class Autoplayer : public gg::BehaviourOf<Autoplayer> {
public:
    // Shared across scene loads: the run's plan and progress.
    static inline int battlesWanted = 0;
    static inline int battlesDone = 0;
    static inline int battlesWon = 0;
    static inline bool finished = false;
    static inline std::function<void(const std::string&)> report;
    // Seconds of game time after which a battle still running is given up.
    static constexpr double kGiveUpAfter = 120.0;
    // How much before that the give-up is tapped: the battle ends a frame or two after it.
    static constexpr double kGiveUpLead = 0.1;
    static constexpr double kFrame = 1.0 / 60;  // a headless frame

    // Adds an autoplayer to every scene the run loads; it plays as `player` does, its own draws
    // seeded from the run's base seed.
    static void Install(int battles, std::function<void(const std::string&)> reportLine,
                        auto_moves::PlayerKind player = auto_moves::PlayerKind::Expert);

    void Start() override;

private:
    gg::Sequence PlayTitle();
    gg::Sequence PlayGame();
    // Fights until the battle ends, giving it up at `giveUpAt` (game time); `gaveUp` tells.
    gg::Sequence fightUntil(double giveUpAt, bool& gaveUp);
    // Notes the game time at which the running battle ends.
    gg::Sequence watchTheEnd(double& ended);
};

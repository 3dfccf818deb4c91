#pragma once
// What the player has done over every game: kept in its own small file beside the settings,
// never in the save file, so a new game or an imported save leaves it as it was.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Graphics.h"

class LifetimeStats {
public:
    enum class Stat { Battles, Victories, Defeats, Raids, EnemiesDefeated, CoinsEarned, HighestStage, SlimesCreated, ItemsCrafted, PlaySeconds };
    static constexpr int kCount = 10;
    static const char* Key(Stat s);    // the name in the file and in --stats
    static const char* Words(Stat s);  // as the statistics panel says it

    // Reads the file if there is one (a file that is not a JSON object is kept aside, a value that
    // is not a whole number of at least 0 is refused by name); without one, counts last the run.
    static void UseFile(std::filesystem::path file);
    static void UseMemory();

    static std::int64_t Get(Stat s) { return values_[std::size_t(s)]; }
    static void Add(Stat s, std::int64_t n = 1);
    static void AtLeast(Stat s, std::int64_t v);  // for the highest stage
    // Writes the file when something changed since the last write.
    static void Save();
    static nlohmann::ordered_json ToJson();  // in the order the panel shows them
    // "1 h 05 min", "3 min 20 s": play time as the panel shows it.
    static std::string Duration(std::int64_t seconds);

private:
    static inline std::filesystem::path file_;
    static inline std::array<std::int64_t, kCount> values_{};
    static inline bool dirty_ = false;
};

// In the game scene: counts play time and coins earned, keeps the highest stage, and writes the
// counts when the game is paused or left. Battles and their results are counted
// where they end (the results card's watcher), creations and crafts where they happen.
class StatsKeeper : public gg::BehaviourOf<StatsKeeper> {
public:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    std::int64_t money_ = 0;
    double seconds_ = 0;
    bool started_ = false;
};

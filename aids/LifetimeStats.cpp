/*
 * Keeps a set of running totals in static storage, loads them from a JSON file and writes them
 * back once something has changed. The numbers, the path and the changed flag are shared by the
 * whole program, so callers need no object to count with. StatsKeeper feeds in coins, stage and
 * play time frame by frame and asks for the saves. UseFile or UseMemory has to come before any
 * counting, because both start again from zero.
 */
#include "aids/LifetimeStats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <limits>

#include "platform/core/Application.h"
#include "aids/Prefs.h"
#include "records/Records.h"

namespace fs = std::filesystem;

namespace {
struct Entry {
    const char* key;
    const char* words;
};
// Rows are looked up by the number of the Stat, so they must stand in the order of the enum. A
// changed key makes the count stored under the old one start from 0.
constexpr Entry kEntries[LifetimeStats::kCount] = {
    {"battles", "Battles"},
    {"victories", "Victories"},
    {"defeats", "Defeats"},
    {"raids", "Raids"},
    {"enemiesDefeated", "Enemies defeated"},
    {"coinsEarned", "Coins earned"},
    {"highestStage", "Highest stage"},
    {"slimesCreated", "Slimes created"},
    {"itemsCrafted", "Items crafted"},
    {"playSeconds", "Play time"},
};
// Half the range, so that two values capped here can be added without overflow: kMax + kMax is
// still one below the largest int64.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / 2;
}  // namespace

const char* LifetimeStats::Key(Stat s) { return kEntries[std::size_t(s)].key; }
const char* LifetimeStats::Words(Stat s) { return kEntries[std::size_t(s)].words; }

void LifetimeStats::UseMemory() {
    file_.clear();
    values_.fill(0);
    dirty_ = false;
}

void LifetimeStats::UseFile(fs::path file) {
    // Clears first, so a count that the file lacks or gets wrong stands at 0 and not at the value
    // from an earlier file.
    UseMemory();
    file_ = std::move(file);
    const nlohmann::json j = jsonfile::ReadObject(file_, "statistics file");
    for (int i = 0; i < kCount; ++i) {
        auto it = j.find(kEntries[i].key);
        if (it == j.end()) continue;
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0) {
            // Loading leaves dirty_ false, so a capped or refused value is replaced in the file
            // only when a later count brings a save.
            values_[std::size_t(i)] = std::min(it->get<std::int64_t>(), kMax);
            continue;
        }
        std::cerr << "goo-garrison: " << file_.string() << ": " << kEntries[i].key << " must be a whole number of at least 0, got "
                  << it->dump() << "; counted from 0\n";
    }
}

void LifetimeStats::Add(Stat s, std::int64_t n) {
    if (n <= 0) return;
    auto& v = values_[std::size_t(s)];
    v = std::min(kMax, v + std::min(n, kMax));
    dirty_ = true;
}

void LifetimeStats::AtLeast(Stat s, std::int64_t v) {
    auto& slot = values_[std::size_t(s)];
    if (v <= slot) return;
    slot = std::min(v, kMax);
    dirty_ = true;
}

void LifetimeStats::Save() {
    if (!dirty_ || file_.empty()) return;
    // A failed write leaves dirty_ set, so the next Save tries again.
    if (jsonfile::Write(file_, ToJson())) dirty_ = false;
}

nlohmann::ordered_json LifetimeStats::ToJson() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (int i = 0; i < kCount; ++i) j[kEntries[i].key] = values_[std::size_t(i)];
    return j;
}

std::string LifetimeStats::Duration(std::int64_t seconds) {
    // 3900 gives h = 1 and m = 65 % 60 = 5, shown as "1 h 05 min"; from one hour on the seconds
    // are dropped.
    const std::int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    auto two = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    if (h > 0) return std::to_string(h) + " h " + two(m) + " min";
    if (m > 0) return std::to_string(m) + " min " + two(s) + " s";
    return std::to_string(s) + " s";
}

// ---- the keeper in the game scene

void StatsKeeper::Update() {
    // The money the save brings is not earned now: it is read in a Start, so first seen here.
    if (!started_) {
        started_ = true;
        money_ = PlayerInfor::Money;
    }
    // Every gain counts (drops, work, sales, adverts); spending takes nothing back.
    if (PlayerInfor::Money > money_) LifetimeStats::Add(LifetimeStats::Stat::CoinsEarned, PlayerInfor::Money - money_);
    // Follows the money down as well, so later gains are measured from the lower amount: 100, then
    // 40, then 70 counts 30.
    money_ = PlayerInfor::Money;
    LifetimeStats::AtLeast(LifetimeStats::Stat::HighestStage, PlayerInfor::Stage);
    // A faster battle runs more frames per shown frame; play time is the time the player spent.
    seconds_ += double(gg::Time::deltaTime) / std::max(1, gg::Application::gameSpeed);
    if (seconds_ >= 1) {
        // Whole seconds are counted and the fraction waits for later frames: 1.25 adds 1 and keeps
        // 0.25.
        const auto whole = std::int64_t(seconds_);
        LifetimeStats::Add(LifetimeStats::Stat::PlaySeconds, whole);
        seconds_ -= double(whole);
    }
}

void StatsKeeper::OnApplicationPause(bool paused) {
    if (paused) LifetimeStats::Save();
}
void StatsKeeper::OnApplicationQuit() { LifetimeStats::Save(); }
void StatsKeeper::OnDestroy() { LifetimeStats::Save(); }

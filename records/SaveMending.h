#pragma once
// A well-formed save can still hold values no play reaches (edited, or written by another tool):
// negative money, a level past its cap, a float that is not a number, an item no catalogue has.
// Such values are brought into the range the game itself can reach before they are played.
#include <string>
#include <vector>

#include "records/Records.h"
#include "records/SaveRecords.h"

// The identifiers the catalogues hold (index i: identifier i). A list left empty checks nothing.
struct SaveBounds {
    std::vector<bool> materials, equipment, cores;

    static SaveBounds Of(const std::vector<MaterialRef>* materials, const std::vector<EquipmentRef>* equipment,
                         const std::vector<CoreRef>* cores);
};

// One kind of value that was brought into range: in a few words for the message pop-up ("money",
// "2 levels") and in full ("money -5 to 0", "2 levels brought within range").
struct MendNote {
    std::string brief, detail;
};

// Money and diamonds within 0 and their limits, the slime count within the game's 30, material
// counts not below 0, slime levels within 1 and the level cap, skill levels within 0 and theirs,
// castle levels at least 1, item levels not below 0, every float finite (else 0), and an item
// whose identifier no catalogue holds an empty slot. The stage stays as it is (the shop moves it
// without a bound), and so do the entries past the slime count, which nothing reads. A save the
// game wrote itself comes back unchanged. Returns what was changed, one note per kind, or nothing.
std::vector<MendNote> MendSave(PlayerData& data, const SaveBounds& bounds);

// The details as one sentence: "money -5 to 0; 2 levels brought within range".
std::string MendWords(const std::vector<MendNote>& mended);
// The brief words as a list: "money, diamonds and 2 levels".
std::string MendBrief(const std::vector<MendNote>& mended);

#pragma once
// Fills the save record tree from the scene and writes it (on pause and quit), and reads it
// back and rebuilds the scene from it once at start-up, or sets up a new game.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/Scene.h"
#include "records/Records.h"
#include "records/SaveMending.h"
#include "records/SaveRecords.h"

// Writes the save file on pause and quit and reads it back at start-up.
class SaveButtonForExample : public gg::BehaviourOf<SaveButtonForExample> {
public:
    gg::Ref<gg::GameObject> MaterialInv;     // "MaterialInventory"
    gg::Ref<gg::GameObject> EquipmentInv;    // "EquipmentInventory"
    gg::Ref<gg::GameObject> CoreInv;         // "CoreInventory"
    gg::Ref<gg::GameObject> Instant;         // the slime re-created last
    gg::Ref<gg::GameObject> OriginalEQDB;    // the equipment catalogue
    gg::Ref<gg::GameObject> OriginalCoreDB;  // the core catalogue
    gg::Ref<gg::GameObject> SlimeDBOB;       // the slime parent, with SlimeDB
    gg::Ref<gg::GameObject> CasUI;           // holder of SlimeInventory::SlimeList
    gg::Ref<gg::GameObject> Skills;          // "SelectedSkill", with SkillDatabase
    gg::Ref<gg::GameObject> GateWay;         // the castle, with GateWayStat
    gg::Ref<gg::GameObject> CasUICOPY;       // holder of SlimeInventoryCopy::SlimeList1
    gg::Record<PlayerData> PD;               // what is saved; replaced by a successful load

    // The most slimes the game allows; a file claiming more is read up to this many.
    static constexpr int kMaxSlimes = 30;
    // A new game's starter items: catalogue identifiers, and the second weapon's level.
    static constexpr int kStarterCore = 1;
    static constexpr int kStarterWeapon = 1;
    static constexpr int kStarterMagicWeapon = 50;
    static constexpr int kStarterAura = 106;
    static constexpr int kStarterMagicWeaponLevel = 7;

    // Why the last save failed ("cannot save to <path>: <reason>"); empty after a good one.
    // Kept across the scene's end so the program can report a failed final save.
    static inline std::string LastSaveError;
    // Completed saves since the program started: a run can wait for a save to land.
    static inline int SavesDone = 0;
    // Autosave: changes to lasting progress are saved at most this often, money alone (work,
    // coins) at most every kMoneyOnlySave seconds; failed saves are retried after kRetrySave.
    static constexpr double kAutosaveEvery = 1.0;
    static constexpr double kMoneyOnlySave = 30.0;
    static constexpr double kRetrySave = 10.0;

    void Start() override { OnClickLoadButton(); }
    // Saves when a battle has ended and when lasting progress has changed (a purchase, a
    // creation, an upgrade), never while a battle runs.
    void Update() override;
    void OnApplicationPause(bool paused) override {
        if (paused) OnClickSaveButton();
    }
    void OnApplicationQuit() override { OnClickSaveButton(); }

    // False when the file could not be written: the reason goes to LastSaveError and, once per
    // new reason, to the message pop-up.
    bool OnClickSaveButton();
    void OnClickLoadButton();
    // The settings panel's "Export": saves what is shown (in a battle, the save before it is
    // what there is), writes a copy beside the save file and returns what to tell the player.
    std::string ExportCopy();
    // Shows `text` in the message pop-up (host messages too, such as storage refused).
    void showMessage(const std::string& text);

    // The save conversions: each makes a new record with every saved field copied.
    static EquipmentModified EQSetM(const Equipment& eq);
    static gg::Record<Equipment> EQSet(const EquipmentModified& eq);
    static CoreModified CoreSetM(const Core& core);
    static gg::Record<Core> CoreSet(const CoreModified& core);
    static SlimeStateModified SlimeSetM(const Slime& slime);
    // The item links of the new record are left empty for the caller to fill.
    static gg::Record<Slime> SlimeSet(const SlimeStateModified& slime);

    // The save file's path; empty when no persistent-data directory is set (nothing is kept).
    static std::filesystem::path SavePath();

private:
    // An unreadable file that could not be moved aside: never save over it.
    bool keepOffFile_ = false;
    bool loaded_ = false;
    // Autosave bookkeeping.
    bool battleOpen_ = false;
    bool baselineDue_ = false;
    double nextCheck_ = 0;
    double lastSaved_ = 0;
    std::uint64_t savedProgress_ = 0;
    long long savedMoney_ = 0;
    std::string shownError_;

    void fill();
    // A digest of what lasts: everything saved except money, positions and running timers.
    std::uint64_t progressDigest() const;

    // The catalogues' identifiers, which a loaded save's items must be among.
    SaveBounds bounds() const;
    void restore();
    void newGame();
    void recreateSlime(int i);
    // What the load has to tell waits for the scene's fade from black, which would hide it.
    static constexpr double kNoticeDelay = 1.0;
    std::string startNotices_;
    double noticesAt_ = 0;
    void tellOnceShown(const std::string& text);
};

/*
 * Moves the player's progress between the scene and the record tree PD, and decides when PD goes
 * to disk. Saving runs fill, which copies the scene into PD, and then SaveSystem::Save. Loading
 * runs SaveSystem::Read, mends what was read, and lets restore rebuild the scene from PD; with
 * nothing to restore, newGame sets up the starters. Update compares a digest of PD with the one
 * taken at the last good save to notice progress. A load has to finish before a save is accepted,
 * and fill has to run before progressDigest, which reads PD and not the scene.
 */
#include "records/SaveButtonForExample.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "battle/ButtonStartBattle.h"
#include "battle/GateWayHP.h"
#include "items/Inventories.h"
#include "items/ItemRefactorizing.h"
#include "presentation/SendingMessage.h"
#include "records/Holders.h"
#include "records/SaveMending.h"
#include "records/SaveSystem.h"
#include "records/GamePaths.h"
#include "skills/SkillDatabase.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"

using namespace gg;

namespace {

// An empty reference and an object without the component both give null, so callers have one
// pointer to test.
template <class T>
T* behaviourOn(const Ref<GameObject>& o) {
    return o ? o->GetComponent<T>() : nullptr;
}

// The identifier doubles as the index into the list. An index outside the list gives null, and so
// does an empty slot inside it.
template <class R>
R* entryAt(const std::vector<Record<R>>& list, int i) {
    return i >= 0 && std::size_t(i) < list.size() ? list[std::size_t(i)].get() : nullptr;
}

// The picture is looked up by identifier in the catalogue. An identifier the catalogue lacks, or a
// missing catalogue, gives no picture.
Sprite equipmentPicture(const EquipmentInventory* catalogue, int id) {
    const Equipment* e = catalogue ? entryAt(catalogue->eqs, id) : nullptr;
    return e ? e->EquipmentImage : nullptr;
}

Sprite corePicture(const CoreInventory* catalogue, int id) {
    const Core* c = catalogue ? entryAt(catalogue->cores, id) : nullptr;
    return c ? c->itemImage : nullptr;
}

// The slimes that exist: children of the slime parent not on their way out.
std::vector<GameObject*> liveSlimes(GameObject* parent) {
    std::vector<GameObject*> out;
    if (!parent) return out;
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* c = parent->child(i);
        // The order of the children matters: a slime's position in this vector is the index under
        // which fill writes all its records.
        if (c && !c->destroyed() && c->GetComponent<SlimeState>()) out.push_back(c);
    }
    return out;
}

// The castle place list under its two names (normally one list object); either may be absent.
std::array<SlimePlaceList*, 2> placeLists(const Ref<GameObject>& copyHolder, const Ref<GameObject>& panelHolder) {
    auto* copy = behaviourOn<SlimeInventoryCopy>(copyHolder);
    auto* panel = behaviourOn<SlimeInventory>(panelHolder);
    SlimePlaceList* a = copy ? copy->SlimeList1.get() : nullptr;
    SlimePlaceList* b = panel ? panel->SlimeList.get() : nullptr;
    // When both names lead to one list the second entry is null, so a loop over the pair visits
    // each list once. Either entry can be null and has to be tested.
    return {a, b != a ? b : nullptr};
}

}  // namespace

// ---- conversions -------------------------------------------------------------------------------

#define GG_COPY_FIELD(F) out.F = in.F;

EquipmentModified SaveButtonForExample::EQSetM(const Equipment& in) {
    EquipmentModified out;
    // The copy macro works on locals that must be called in and out. The same field list drives
    // EQSet, the digest and the mending, so a field added to it is handled in all of them.
    GG_EQUIPMENT_SAVED_FIELDS(GG_COPY_FIELD)
    return out;
}

// Fields outside the saved list keep the defaults of a new Equipment. The picture is one that
// callers set afterwards with equipmentPicture.
Record<Equipment> SaveButtonForExample::EQSet(const EquipmentModified& in) {
    Equipment out;
    GG_EQUIPMENT_SAVED_FIELDS(GG_COPY_FIELD)
    return Record<Equipment>::Copy(out);
}

CoreModified SaveButtonForExample::CoreSetM(const Core& in) {
    CoreModified out;
    GG_CORE_SAVED_FIELDS(GG_COPY_FIELD)
    return out;
}

// The reverse of CoreSetM; callers set itemImage afterwards with corePicture.
Record<Core> SaveButtonForExample::CoreSet(const CoreModified& in) {
    Core out;
    GG_CORE_SAVED_FIELDS(GG_COPY_FIELD)
    return Record<Core>::Copy(out);
}

SlimeStateModified SaveButtonForExample::SlimeSetM(const Slime& in) {
    SlimeStateModified out;
    GG_SLIME_SAVED_FIELDS(GG_COPY_FIELD)
    return out;
}

Record<Slime> SaveButtonForExample::SlimeSet(const SlimeStateModified& in) {
    Slime out;
    GG_SLIME_SAVED_FIELDS(GG_COPY_FIELD)
    out.Weapon = Record<Equipment>(nullptr);
    // A default-constructed Record already holds a fresh object, as the uses of
    // Record<PlayerData>() here rely on, so an empty link needs the explicit nullptr.
    out.Accessory = Record<Equipment>(nullptr);
    out.Aura = Record<Equipment>(nullptr);
    out.UsedCore = Record<Core>(nullptr);
    return Record<Slime>::Copy(out);
}

#undef GG_COPY_FIELD

// The empty path is a signal its callers test: loading starts a new game, saving returns false,
// autosave stops and an export is declined.
std::filesystem::path SaveButtonForExample::SavePath() {
    if (GamePaths::dataDir.empty()) return {};
    return GamePaths::SaveFile();
}

// ---- saving ------------------------------------------------------------------------------------

bool SaveButtonForExample::OnClickSaveButton() {
    const std::filesystem::path path = SavePath();
    // Before the start-up load the scene holds no one's progress: saving it would overwrite theirs.
    if (path.empty() || !loaded_) return false;
    // After newGame there may be no PD yet, and fill writes through it.
    if (!PD) PD = Record<PlayerData>();
    std::string error, plain;
    bool saved = false;
    if (keepOffFile_) {
        // The unreadable file is still where the save goes; move it now or leave it alone.
        std::error_code ec;
        // symlink_status looks at the entry itself, so a link that leads nowhere still counts as a
        // file in the way. An empty result from SetAside means the move failed: the flag stays up
        // and the next save tries again.
        if (std::filesystem::exists(std::filesystem::symlink_status(SaveSystem::Resolve(path), ec)) && SaveSystem::SetAside(path).empty()) {
            plain = "the unreadable save file there cannot be moved aside";
            error = "cannot save to " + path.string() + ": " + plain;
        } else {
            keepOffFile_ = false;
        }
    }
    // Tested afresh rather than as an else, because the block above clears the flag once the old
    // file is out of the way, and the save then goes ahead in the same call.
    if (!keepOffFile_) {
        fill();
        saved = SaveSystem::Save(*PD, path, &error, &plain);
    }
    // Set after a failure too, so the wait before a retry counts from the last attempt. A save
    // that fails at 100 s is tried again by Update from 110 s on.
    lastSaved_ = Time::time;
    if (saved) {
        LastSaveError.clear();
        shownError_.clear();
        // PD still holds exactly what was written, so the digest and the money taken here are the
        // measure for the next autosave check.
        savedProgress_ = progressDigest();
        savedMoney_ = PD->Money;
        ++SavesDone;
        return true;
    }
    // Told through the pop-up and, if it is the last save, the program's exit.
    LastSaveError = error;
    // A retry that fails for the same reason stays quiet. A good save clears shownError_, so the
    // same reason is shown again if it comes back later.
    if (plain != shownError_) {
        shownError_ = plain;
        showMessage("Progress could not be saved: " + plain + ".");
    }
    return false;
}

std::string SaveButtonForExample::ExportCopy() {
    const std::filesystem::path path = SavePath();
    if (path.empty()) return "This game keeps no save file to export.";
    // While a battle runs nothing is saved first, and the copy is made from the file as the last
    // save left it. The message uses shownError_ because it holds the reason without the path.
    if (ButtonStartBattle::Clickable && !OnClickSaveButton()) return "Nothing exported: " + shownError_ + ".";
    std::string why;
    const std::filesystem::path to = SaveSystem::ExportBeside(path, &why);
    if (to.empty()) return "Nothing exported: " + why + ".";
    // The folder as a person knows it: under the home folder, from ~.
    std::string folder = std::filesystem::absolute(to).parent_path().string();
    // The slash added to the home folder keeps a mere shared beginning from matching: with home
    // /home/a, the folder /home/ab/x stays whole, while /home/a/x becomes ~/x. The substr starts
    // at the slash, so it is not lost.
    if (const char* home = std::getenv("HOME"); home && *home && folder.starts_with(std::string(home) + "/"))
        folder = "~" + folder.substr(std::strlen(home));
    return "Save exported: " + to.filename().string() + "\nin " + folder;
}

// Texts gather on lines of their own and each call moves the time back, so a load that both fell
// back to the previous save and mended it gives one pop-up with two lines.
void SaveButtonForExample::tellOnceShown(const std::string& text) {
    startNotices_ += (startNotices_.empty() ? "" : "\n") + text;
    noticesAt_ = Time::time + kNoticeDelay;
}

// Runs in a fixed order: waiting notices, the battle, the baseline, then the timed check. Each of
// the later steps returns early, so a frame does at most one of them.
void SaveButtonForExample::Update() {
    if (!startNotices_.empty() && Time::time >= noticesAt_) {
        showMessage(startNotices_);
        startNotices_.clear();
    }
    if (!ButtonStartBattle::Clickable) {  // from a battle's start until it is closed
        battleOpen_ = true;
        return;
    }
    // The first frame after a battle saves at once, without asking the digest whether anything
    // changed, and pushes the next timed check back by a full interval.
    if (battleOpen_) {
        battleOpen_ = false;
        OnClickSaveButton();
        nextCheck_ = Time::time + kAutosaveEvery;
        return;
    }
    if (SavePath().empty()) return;
    if (!PD) PD = Record<PlayerData>();
    if (baselineDue_) {
        baselineDue_ = false;
        // The baseline is measured from the live scene and not from the loaded PD, so whatever
        // restore or the start-up steps changed does not count as new progress. Nothing is written
        // to disk here.
        fill();
        savedProgress_ = progressDigest();
        savedMoney_ = PD->Money;
        nextCheck_ = Time::time + kAutosaveEvery;
        return;
    }
    if (Time::time < nextCheck_) return;
    nextCheck_ = Time::time + kAutosaveEvery;
    // After a failed save even the fill is skipped until kRetrySave seconds have passed since the
    // last attempt.
    if (!LastSaveError.empty() && Time::time - lastSaved_ < kRetrySave) return;
    fill();
    const bool progressed = progressDigest() != savedProgress_;
    // Money on its own waits for the longer interval: with the last save at 100 s, a coin earned
    // at 105 s is saved from 130 s on. If lasting progress changes as well, both go out at the
    // next check, within about a second.
    const bool earned = PD->Money != savedMoney_ && Time::time - lastSaved_ >= kMoneyOnlySave;
    // A standing error forces a save even when nothing has changed since, as after a failed save
    // at the end of a battle.
    if (progressed || earned || !LastSaveError.empty()) OnClickSaveButton();
}

namespace {

// FNV-1a over the saved fields' values.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    }
    template <class T>
    void operator()(const T& v) {
        // The extra byte takes in the string's terminating zero, so "ab" followed by "c" differs
        // from "a" followed by "bc". Other values are hashed by their bytes in memory, which is
        // why fields are passed one at a time: a whole struct could bring in padding with
        // undetermined contents.
        if constexpr (std::is_same_v<T, std::string>) bytes(v.data(), v.size() + 1);
        else bytes(&v, sizeof v);
    }
};

}  // namespace

// Works on PD alone, so fill has to come first for the result to describe the present scene. The
// order of the calls is part of the value. Digests are compared only within one run, so changing
// the order or the fields does not affect save files.
std::uint64_t SaveButtonForExample::progressDigest() const {
    if (!PD) return 0;
    const PlayerData& d = *PD;
    Digest h;
    // A record's display-copy flag is only what the inventories clear every frame.
#define GG_DIGEST_FIELD(F) \
    if (std::string_view(#F) != "IsThisDesc") h(r.F);
    // Money is compared separately by Update against savedMoney_, which lets it follow its own
    // slower limit.
    h(d.StageLevel);
    h(d.Dia);
    h(d.NumberOfSlime);
    // The digest macro reads a local called r, so every record handed to a field list here has to
    // carry that name.
    for (const auto& r : d.Material) { GG_MATERIAL_SAVED_FIELDS(GG_DIGEST_FIELD) }
    for (const auto& r : d.Equipment) { GG_EQUIPMENT_SAVED_FIELDS(GG_DIGEST_FIELD) }
    for (const auto& r : d.Core) { GG_CORE_SAVED_FIELDS(GG_DIGEST_FIELD) }
    for (const auto& r : d.LevelOfSkills) { GG_LEVEL_SAVED_FIELDS(GG_DIGEST_FIELD) }
    for (const auto& r : d.LevelOfGates) { GG_LEVEL_SAVED_FIELDS(GG_DIGEST_FIELD) }
    // The lists do not shrink when slimes go, so only the first NumberOfSlime entries are current.
    // Going from five slimes to three leaves entries 3 and 4 in place but outside the digest; the
    // changed count still shows in it.
    for (int i = 0; i < d.NumberOfSlime && std::size_t(i) < d.SlimeStates.size(); ++i) {
        const std::size_t k = std::size_t(i);
        for (const auto* list : {&d.SlimeWeapon, &d.SlimeAura, &d.SlimeAcc})
            if (k < list->size()) {
                const EquipmentModified& r = (*list)[k];
                GG_EQUIPMENT_SAVED_FIELDS(GG_DIGEST_FIELD)
            }
        if (k < d.SlimeCore.size()) {
            const CoreModified& r = d.SlimeCore[k];
            GG_CORE_SAVED_FIELDS(GG_DIGEST_FIELD)
        }
        // The slime's lasting state; its statistics follow from these, its timers do not last.
        const SlimeStateModified& r = d.SlimeStates[k];
        h(r.SlimeName);
        h(r.SlimeRank);
        h(r.SlimeTypeID);
        h(r.SlimeID);
        h(r.Level);
        h(r.Strengthening);
        h(r.SlimePlaceIndex);
        if (k < d.SLimeOtherStates.size()) {
            // WorkIndex is left out, so a change of work does not start an autosave by itself; it
            // is written with the next save.
            const SlimeOtherState& o = d.SLimeOtherStates[k];
            h(o.AuraIndex);
            h(o.AuraEquipped);
        }
    }
#undef GG_DIGEST_FIELD
    return h.h;
}

// Copies the scene into PD without touching the disk; PD must not be empty. Where a holder is
// missing its section keeps its former contents: without a castle, for instance, LevelOfGates
// stays as it was loaded.
void SaveButtonForExample::fill() {
    PlayerData& d = *PD;
    auto* materials = behaviourOn<MaterialInventory>(MaterialInv);
    auto* equipment = behaviourOn<EquipmentInventory>(EquipmentInv);
    auto* cores = behaviourOn<CoreInventory>(CoreInv);
    auto* castle = behaviourOn<GateWayHP>(GateWay);
    auto* skills = behaviourOn<SkillDatabase>(Skills);
    const std::vector<GameObject*> slimes = liveSlimes(SlimeDBOB.get());

    // Lists only grow: entries past the current slimes keep what earlier saves wrote.
    d.EnsureSizes(materials ? materials->ReturnLength() : 0, equipment ? equipment->ReturnLength() : 0,
                  cores ? cores->ReturnLength() : 0, int(slimes.size()), skills ? int(skills->SkillDB.size()) : 0,
                  castle ? int(castle->GateWayStat.size()) : 0);

    d.Money = PlayerInfor::Money;
    d.Dia = PlayerInfor::Diamond;
    d.StageLevel = PlayerInfor::Stage;
    if (castle)
        for (std::size_t i = 0; i < castle->GateWayStat.size(); ++i) d.LevelOfGates[i].Level = castle->GateWayStat[i];
    if (skills)
        for (std::size_t i = 0; i < skills->SkillDB.size(); ++i)
            d.LevelOfSkills[i].Level = skills->SkillDB[i] ? skills->SkillDB[i]->SkillLevel : 0;
    if (materials)
        for (std::size_t i = 0; i < materials->materials.size(); ++i) {
            const Material* m = materials->materials[i].get();
            // An empty slot writes a default record, since the entry may still hold what an
            // earlier fill put there.
            d.Material[i] = m ? MaterialModified{m->materialID, m->Amount} : MaterialModified{};
        }
    if (equipment)
        for (std::size_t i = 0; i < equipment->eqs.size(); ++i)
            d.Equipment[i] = equipment->eqs[i] ? EQSetM(*equipment->eqs[i]) : EquipmentModified{};
    if (cores)
        for (std::size_t i = 0; i < cores->cores.size(); ++i)
            d.Core[i] = cores->cores[i] ? CoreSetM(*cores->cores[i]) : CoreModified{};

    // Slime i fills entry i of seven parallel lists, and recreateSlime reads them back by the same
    // index.
    for (std::size_t i = 0; i < slimes.size(); ++i) {
        GameObject* s = slimes[i];
        // Not null, because liveSlimes returns only objects that have a SlimeState.
        const SlimeState* st = s->GetComponent<SlimeState>();
        const Slime* rec = st->slimeState.get();
        auto eq = [](const Record<Equipment>& e) { return e ? EQSetM(*e) : EquipmentModified{}; };
        d.SlimeAcc[i] = rec ? eq(rec->Accessory) : EquipmentModified{};
        d.SlimeAura[i] = rec ? eq(rec->Aura) : EquipmentModified{};
        d.SlimeWeapon[i] = rec ? eq(rec->Weapon) : EquipmentModified{};
        d.SlimeCore[i] = rec && rec->UsedCore ? CoreSetM(*rec->UsedCore) : CoreModified{};
        d.SlimeStates[i] = rec ? SlimeSetM(*rec) : SlimeStateModified{};
        const Vec3 p = s->position();
        d.PositionsOfSlime[i] = {p.x, p.y, p.z};
        const SlimeWork* work = s->GetComponent<SlimeWork>();
        // The values are given by position, so their order has to match the members of
        // SlimeOtherState. A slime without SlimeWork is saved with work 0.
        d.SLimeOtherStates[i] = {st->AuraIndex, st->AuraEquipped, work ? work->WorkIndex : 0};
    }
    // The count tells progressDigest and restore how many entries of the slime lists are current.
    d.NumberOfSlime = int(slimes.size());
}

// ---- loading -----------------------------------------------------------------------------------

void SaveButtonForExample::OnClickLoadButton() {
    // The error is static and outlives the scene; left standing, it would make Update treat the
    // fresh game as one whose last save failed.
    LastSaveError.clear();
    const std::filesystem::path path = SavePath();
    if (path.empty()) {
        // With no place to save, the game is still playable: loaded_ is set, but OnClickSaveButton
        // goes on refusing because of the empty path.
        newGame();
        loaded_ = true;
        return;
    }
    SaveSystem::LoadResult r = SaveSystem::Read(path);
    // These branches only prepare the log and the notices. Whether the game is restored or begun
    // anew depends on r.data alone, which can be present in either branch when the previous save
    // could be read.
    if (r.backupOnly) {
        const std::string bak = SaveSystem::BackupPath(SaveSystem::Resolve(path)).filename().string();
        if (r.data) {
            Log("No save file in " + path.parent_path().string() + ": the previous save " + bak + " is loaded");
            tellOnceShown("Previous save loaded: there was no save file, only " + bak + ".");
        } else {
            Log("Unreadable previous save " + bak + ": " + r.problem);
            tellOnceShown("New game begun; the unreadable " + bak + " is kept as " + r.keptAs.filename().string() + ".");
        }
    } else if (r.status == SaveSystem::LoadResult::Status::Unreadable) {
        Log("Unreadable save file " + path.string() + ": " + r.problem);
        // No kept name means the unreadable file is still in place. The flag makes
        // OnClickSaveButton move it aside before it writes anything.
        keepOffFile_ = r.keptAs.empty();
        // The kept file's name is long: it starts the second line of the pop-up.
        const std::string outcome = r.data ? "Previous save loaded" : "New game begun";
        if (r.keptAs.empty()) tellOnceShown(outcome + "; the unreadable save file is left untouched.");
        else tellOnceShown(outcome + "; unreadable save kept as " + r.keptAs.filename().string() + ".");
    }
    if (r.data) {
        // Mending comes before restore, so that unknown items and levels out of range do not reach
        // the scene.
        if (const std::vector<MendNote> mended = MendSave(*r.data, bounds()); !mended.empty()) {
            // The next save replaces the file: what it held is kept beside it.
            const std::filesystem::path kept = SaveSystem::KeepCopy(path, "before-mending");
            Log("Save file " + path.string() + " mended: " + MendWords(mended) +
                (kept.empty() ? "" : "; the file as it was is kept as " + kept.string()));
            tellOnceShown("Save mended, out of range: " + MendBrief(mended) + ".");
        }
        // restore reads PD, so it is replaced first. The data is moved out of r and not used from
        // there again.
        PD = Record<PlayerData>::Copy(std::move(*r.data));
        restore();
    } else {
        newGame();
    }
    // What was loaded or set up counts as saved: autosave waits for a change. The first frame
    // takes its measure, once every behaviour has had its start-up steps.
    baselineDue_ = true;
    // Counts the load as a save, so money earned right after start-up waits the full
    // kMoneyOnlySave interval.
    lastSaved_ = Time::time;
    // Set last: a pause or quit that arrives before this point is refused by OnClickSaveButton.
    loaded_ = true;
}

// The material catalogue is found by its name in the scene, the other two through their
// references. A catalogue that is not there passes null, and the mending then accepts all
// identifiers of that kind.
SaveBounds SaveButtonForExample::bounds() const {
    Scene* scene = gameObject().scene();
    GameObject* mt = scene ? scene->Find("DatabaseMT") : nullptr;
    auto* materials = behaviourOn<MaterialInventory>(Ref<GameObject>(mt));
    auto* equipment = behaviourOn<EquipmentInventory>(OriginalEQDB);
    auto* cores = behaviourOn<CoreInventory>(OriginalCoreDB);
    return SaveBounds::Of(materials ? &materials->materials : nullptr, equipment ? &equipment->eqs : nullptr, cores ? &cores->cores : nullptr);
}

// The reverse of fill. The old slimes and the place lists have to be cleared before recreateSlime
// runs, and the lists in PD have to be long enough before anything indexes them.
void SaveButtonForExample::restore() {
    PlayerData& d = *PD;
    auto* materials = behaviourOn<MaterialInventory>(MaterialInv);
    auto* equipment = behaviourOn<EquipmentInventory>(EquipmentInv);
    auto* cores = behaviourOn<CoreInventory>(CoreInv);
    auto* castle = behaviourOn<GateWayHP>(GateWay);
    auto* skills = behaviourOn<SkillDatabase>(Skills);
    auto* eqCatalogue = behaviourOn<EquipmentInventory>(OriginalEQDB);
    auto* coreCatalogue = behaviourOn<CoreInventory>(OriginalCoreDB);

    // A file from another build may hold shorter lists than this scene needs: the missing
    // entries read as defaults rather than as whatever lies past the end.
    d.NumberOfSlime = std::clamp(d.NumberOfSlime, 0, kMaxSlimes);
    // Taken before the lists grow, to tell saved gates from added ones. With 2 gates in the file
    // and 5 in the castle, entries 2 to 4 get level 1 and the first two keep theirs.
    const std::size_t savedGates = d.LevelOfGates.size();
    d.EnsureSizes(materials ? materials->ReturnLength() : 0, equipment ? equipment->ReturnLength() : 0,
                  cores ? cores->ReturnLength() : 0, d.NumberOfSlime, skills ? int(skills->SkillDB.size()) : 0,
                  castle ? int(castle->GateWayStat.size()) : 0);
    for (std::size_t i = savedGates; i < d.LevelOfGates.size(); ++i) d.LevelOfGates[i].Level = 1;  // the level a castle starts at

    // The slimes there are (at start-up, the scene's two starters) make way for the saved ones;
    // a load bound to a button later in play must not leave the old roster beside the new one.
    for (GameObject* s : liveSlimes(SlimeDBOB.get())) s->scene()->Destroy(s);
    // recreateSlime treats a filled place as taken, so an old entry left here would send a saved
    // slime to the field.
    for (SlimePlaceList* list : placeLists(CasUICOPY, CasUI))
        if (list) std::fill(list->begin(), list->end(), Ref<GameObject>());
    if (castle)
        for (std::size_t i = 0; i < castle->GateWayStat.size(); ++i) castle->GateWayStat[i] = d.LevelOfGates[i].Level;
    // Runs in index order, so if two saved slimes claim one place, the lower index gets it.
    for (int i = 0; i < d.NumberOfSlime; ++i) recreateSlime(i);

    PlayerInfor::Money = d.Money;
    PlayerInfor::Diamond = d.Dia;
    PlayerInfor::Stage = d.StageLevel;

    if (materials)
        for (std::size_t i = 0; i < materials->materials.size(); ++i) {
            // An empty slot gets a fresh record first, because the lines below write through it.
            if (!materials->materials[i]) materials->materials[i] = Record<Material>();
            materials->materials[i]->materialID = d.Material[i].MaterialID;
            materials->materials[i]->Amount = d.Material[i].Amount;
        }
    if (equipment)
        for (std::size_t i = 0; i < equipment->eqs.size(); ++i) {
            if (!equipment->eqs[i]) equipment->eqs[i] = Record<Equipment>();
            *equipment->eqs[i] = *EQSet(d.Equipment[i]);
            // Comes after the assignment above, which overwrites the whole record, the picture
            // included. The slot's existing record is written through and not exchanged, so
            // pointers to it keep their target.
            equipment->eqs[i]->EquipmentImage = equipmentPicture(eqCatalogue, d.Equipment[i].EquipmentID);
        }
    if (cores)
        for (std::size_t i = 0; i < cores->cores.size(); ++i) {
            if (!cores->cores[i]) cores->cores[i] = Record<Core>();
            *cores->cores[i] = *CoreSet(d.Core[i]);
            // Set after the copy for the same reason as the equipment pictures.
            cores->cores[i]->itemImage = corePicture(coreCatalogue, d.Core[i].coreID);
        }
    if (skills)
        for (std::size_t i = 0; i < skills->SkillDB.size(); ++i)
            if (skills->SkillDB[i]) skills->SkillDB[i]->SkillLevel = d.LevelOfSkills[i].Level;
}

// Builds slime i from the template held by SlimeDB and fills it from entry i of the slime lists.
// Restore has sized those lists, so i must be below NumberOfSlime. Without a parent, template or
// scene nothing is created.
void SaveButtonForExample::recreateSlime(int i) {
    GameObject* parent = SlimeDBOB.get();
    auto* db = parent ? parent->GetComponent<SlimeDB>() : nullptr;
    GameObject* tpl = db ? db->InstantSlime.get() : nullptr;
    if (!tpl || !parent->scene()) return;
    const PlayerData& d = *PD;
    const std::size_t k = std::size_t(i);

    GameObject* s = parent->scene()->Instantiate(*tpl, Vec3{0, 0, 0}, 0, parent);
    Instant = s;
    if (GameObject* first = s->child(0)) first->SetActive(false);
    s->SetLocalScale({0.5f, 0.5f, 1});

    auto* st = s->GetComponent<SlimeState>();
    if (!st) return;
    Record<Slime> rec = SlimeSet(d.SlimeStates[k]);
    // An unused item slot was saved as a default record, so here it becomes a record as well and
    // not an empty link. The lines below rely on that when they set the pictures without a test.
    rec->Weapon = EQSet(d.SlimeWeapon[k]);
    rec->Aura = EQSet(d.SlimeAura[k]);
    rec->Accessory = EQSet(d.SlimeAcc[k]);
    rec->UsedCore = CoreSet(d.SlimeCore[k]);
    auto* eqCatalogue = behaviourOn<EquipmentInventory>(OriginalEQDB);
    rec->UsedCore->itemImage = corePicture(behaviourOn<CoreInventory>(OriginalCoreDB), rec->UsedCore->coreID);
    for (Equipment* e : {rec->Weapon.get(), rec->Accessory.get(), rec->Aura.get()})
        e->EquipmentImage = equipmentPicture(eqCatalogue, e->EquipmentID);
    const PositionOfSlimes& p = d.PositionsOfSlime[k];
    s->SetPosition(Vec3{p.x, p.y, p.z});
    const auto* tplState = tpl->GetComponent<SlimeState>();
    // The sprite comes from the template's own record; if the template has none, the slime gets no
    // sprite.
    rec->SlimeSprite = tplState && tplState->slimeState ? tplState->slimeState->SlimeSprite : nullptr;
    st->slimeState = rec;
    st->AuraIndex = d.SLimeOtherStates[k].AuraIndex;
    st->AuraEquipped = d.SLimeOtherStates[k].AuraEquipped;
    if (auto* work = s->GetComponent<SlimeWork>()) work->WorkIndex = d.SLimeOtherStates[k].WorkIndex;

    const int place = rec->SlimePlaceIndex;
    // The index -1 marks a slime that has no place in the castle.
    if (place == -1) return;
    // A place that does not exist or is already taken leaves the slime in the field.
    const auto lists = placeLists(CasUICOPY, CasUI);
    // The place must exist and be empty in each list present, and at least one list must be there.
    // In a list of 4, place 4 is already out of range. Testing both lists before writing to either
    // keeps them in step.
    bool free = lists[0] || lists[1];
    for (SlimePlaceList* list : lists)
        if (list && (place < 0 || std::size_t(place) >= list->size() || (*list)[std::size_t(place)])) free = false;
    if (!free) {
        // The index is reset so that the record does not claim a place the lists do not give it;
        // -1 is then what the next save should carry.
        rec->SlimePlaceIndex = -1;
        return;
    }
    for (SlimePlaceList* list : lists)
        if (list) (*list)[std::size_t(place)] = s;
}

// Equips the two starter slimes already in the scene and creates none. Both get core 1; the first
// gets weapon 1, the second weapon 50 at level 7 and aura 106. It leaves PD alone, and the next
// fill picks up these values.
void SaveButtonForExample::newGame() {
    PlayerInfor::Money = 0;
    PlayerInfor::Diamond = 0;
    PlayerInfor::Stage = 1;

    auto* coreCatalogue = behaviourOn<CoreInventory>(OriginalCoreDB);
    auto* eqCatalogue = behaviourOn<EquipmentInventory>(OriginalEQDB);
    // Gives a copy, so that later changes to a slime's core do not reach the catalogue entry. Null
    // when the catalogue lacks it, and the starter then keeps what it had.
    auto core = [&]() -> Record<Core> {
        const Core* c = coreCatalogue ? entryAt(coreCatalogue->cores, kStarterCore) : nullptr;
        return c ? CoreInventory::DeepCopyCore(*c) : nullptr;
    };
    auto item = [&](int id) -> Record<Equipment> {
        const Equipment* e = eqCatalogue ? entryAt(eqCatalogue->eqs, id) : nullptr;
        return e ? EquipmentInventory::DeepCopyEQ(*e) : nullptr;
    };
    GameObject* parent = SlimeDBOB.get();
    for (int i = 0; parent && i < 2; ++i) {
        auto* st = parent->child(i) ? parent->child(i)->GetComponent<SlimeState>() : nullptr;
        if (!st || !st->slimeState) continue;
        Slime& s = *st->slimeState;
        if (Record<Core> c = core()) s.UsedCore = c;
        if (Record<Equipment> w = item(i == 0 ? kStarterWeapon : kStarterMagicWeapon)) {
            // Set before the call below, so that ChaningEQ is handed the weapon at its starting
            // level and not at the catalogue's.
            if (i == 1) w->EqLevel = kStarterMagicWeaponLevel;
            s.Weapon = w;
            ItemRefactorizing::ChaningEQ(*w);
        }
        if (i == 1)
            if (Record<Equipment> a = item(kStarterAura)) {
                s.Aura = a;
                ItemRefactorizing::ChaningEQ(*a);
            }
        // Stands outside the catalogue test above, so a core the starter already had is passed on
        // too.
        if (s.UsedCore) ItemRefactorizing::ChangingCore(*s.UsedCore);
    }
    if (auto* castle = behaviourOn<GateWayHP>(GateWay)) std::fill(castle->GateWayStat.begin(), castle->GateWayStat.end(), 1);
    if (auto* skills = behaviourOn<SkillDatabase>(Skills)) {
        for (Skill* sk : skills->SkillDB)
            if (sk) sk->SkillLevel = 0;
        // The first skill starts at level 1 and the others at 0.
        if (!skills->SkillDB.empty() && skills->SkillDB[0]) skills->SkillDB[0]->SkillLevel = 1;
    }
}

// Without a scene, a canvas or a SendingMessage the text is dropped; a failed save can still be
// read from LastSaveError.
void SaveButtonForExample::showMessage(const std::string& text) {
    Scene* scene = gameObject().scene();
    GameObject* canvas = scene ? scene->Find("Canvas") : nullptr;
    if (!canvas) return;
    // The template is inactive, so Find cannot see it; shown copies sit beside it.
    SendingMessage* msg = nullptr;
    for (int i = 0; i < canvas->childCount() && !msg; ++i) {
        GameObject* c = canvas->child(i);
        // An active "Message" is a copy already on screen, so only an inactive one is taken as the
        // template.
        if (c->name == "Message" && !c->activeSelf()) msg = c->GetComponent<SendingMessage>();
    }
    // With no such direct child, a SendingMessage deeper under the canvas will do, inactive ones
    // included.
    if (!msg) msg = canvas->GetComponentInChildren<SendingMessage>(true);
    if (msg) msg->ActTheText(text);
}

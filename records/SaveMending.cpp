/*
 * Brings a loaded PlayerData within the ranges and catalogues of the game, changing it in place.
 * SaveBounds::Of turns the catalogues into tables of held identifiers. MendSave clamps the single
 * values, then passes the records through a Mender, which repairs them and counts repairs by kind.
 * Each single repair and each non-zero count becomes a note with a short and a long wording,
 * joined by MendBrief and MendWords. An empty list of notes means nothing was changed.
 */
#include "records/SaveMending.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "economy/MoneyUnitControl.h"
#include "records/SaveButtonForExample.h"

namespace {

// Entry i is true only if slot i is filled and its record carries the identifier i. Slots with
// identifiers 0, 1 and 5 give true, true, false. A null list gives an empty table.
template <class R, class Id>
std::vector<bool> heldIds(const std::vector<gg::Record<R>>* list, Id R::*id) {
    std::vector<bool> out;
    if (!list) return out;
    out.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) out[i] = (*list)[i] && (*list)[i].get()->*id == Id(i);
    return out;
}

// Keeps a reference to the bounds, so they must outlive it. The counters add up over all records
// and are turned into notes at the end.
struct Mender {
    const SaveBounds& bounds;
    int levels = 0, counts = 0, floats = 0, items = 0;

    static bool holds(const std::vector<bool>& ids, std::int32_t id) {
        // An empty table, from a missing catalogue, accepts everything. Otherwise an identifier
        // passes if it is EmptyItemID or a positive one marked in the table: with true, true,
        // false, 1 passes while 2 and 3 do not.
        return ids.empty() || id == EmptyItemID || (id > 0 && std::size_t(id) < ids.size() && ids[std::size_t(id)]);
    }
    // Infinities are replaced by 0 as well as values that are not numbers.
    void finite(float& v) {
        if (std::isfinite(v)) return;
        v = 0;
        ++floats;
    }
    // The field lists hand over members of various types, so the call has to compile for each. For
    // a float the plain overload above is the better match.
    template <class Other>
    void finite(Other&) {}  // only floats can be other than a number
    void atLeast(std::int32_t& v, std::int32_t low, int& tally) {
        if (v >= low) return;
        v = low;
        ++tally;
    }
    // The caller names the counter to raise; a value already in range leaves it alone.
    void within(std::int32_t& v, std::int32_t low, std::int32_t high, int& tally) {
        if (v >= low && v <= high) return;
        v = std::clamp(v, low, high);
        ++tally;
    }

    void material(MaterialModified& m) {
        if (!holds(bounds.materials, m.MaterialID) || (m.MaterialID == EmptyItemID && m.Amount != 0)) {
            // An unknown identifier counts as an item, an empty slot with an amount as a count.
            // Both reset the whole record, and the return keeps it from being counted twice.
            ++(m.MaterialID != EmptyItemID ? items : counts);
            m = MaterialModified{};
            return;
        }
        atLeast(m.Amount, 0, counts);
    }

    // An emptied slot keeps only what says where it is shown, as a sale leaves it.
    template <class Item>
    void emptied(Item& r) {
        // Relies on a default record being an empty slot.
        Item empty;
        empty.IsItEquipped = r.IsItEquipped;
        empty.IsItDescOnly = r.IsItDescOnly;
        empty.IsThisDesc = r.IsThisDesc;
        r = empty;
        ++items;
    }

    void equipment(EquipmentModified& e) {
        if (!holds(bounds.equipment, e.EquipmentID)) {
            emptied(e);
            return;
        }
        // Only the lower end is checked: an equipment level has no upper limit here.
        atLeast(e.EqLevel, 0, levels);
// Defined again in each method because the record has a different name in each.
#define GG_FINITE(F) finite(e.F);
        GG_EQUIPMENT_SAVED_FIELDS(GG_FINITE)
#undef GG_FINITE
    }

    void core(CoreModified& c) {
        if (!holds(bounds.cores, c.coreID)) {
            emptied(c);
            return;
        }
        atLeast(c.coreLevel, 0, levels);
#define GG_FINITE(F) finite(c.F);
        GG_CORE_SAVED_FIELDS(GG_FINITE)
#undef GG_FINITE
    }

    // A slime is not emptied, only brought into range. Its place index is left alone here;
    // recreateSlime checks it against the place lists.
    void slime(SlimeStateModified& s) {
        within(s.Level, 1, maxValueController::MaxSlimeLevel, levels);
#define GG_FINITE(F) finite(s.F);
        GG_SLIME_SAVED_FIELDS(GG_FINITE)
#undef GG_FINITE
    }
};

// Gives the bare word for the pop-up and the change for the log, such as "money" and "money -5 to
// 0".
template <class T>
MendNote from(const char* what, T was, T now) {
    return {what, std::string(what) + " " + std::to_string(was) + " to " + std::to_string(now)};
}

}  // namespace

SaveBounds SaveBounds::Of(const std::vector<MaterialRef>* materials, const std::vector<EquipmentRef>* equipment,
                          const std::vector<CoreRef>* cores) {
    SaveBounds b;
    b.materials = heldIds(materials, &Material::materialID);
    b.equipment = heldIds(equipment, &Equipment::EquipmentID);
    b.cores = heldIds(cores, &Core::coreID);
    return b;
}

std::vector<MendNote> MendSave(PlayerData& d, const SaveBounds& bounds) {
    std::vector<MendNote> out;
    if (d.Money < 0 || d.Money > maxValueController::MaxMoney) {
        const std::int64_t was = d.Money;
        d.Money = std::clamp<std::int64_t>(d.Money, 0, maxValueController::MaxMoney);
        out.push_back(from("money", was, d.Money));
    }
    if (d.Dia < 0 || d.Dia > maxValueController::MaxDia) {
        const std::int32_t was = d.Dia;
        d.Dia = std::clamp<std::int32_t>(d.Dia, 0, maxValueController::MaxDia);
        out.push_back(from("diamonds", was, d.Dia));
    }
    // Has to come before the slime loops, which use the count as their limit. A file claiming 45
    // slimes is cut to 30.
    if (d.NumberOfSlime < 0 || d.NumberOfSlime > SaveButtonForExample::kMaxSlimes) {
        const std::int32_t was = d.NumberOfSlime;
        d.NumberOfSlime = std::clamp(d.NumberOfSlime, 0, SaveButtonForExample::kMaxSlimes);
        out.push_back(from("slimes", was, d.NumberOfSlime));
    }

    Mender m{bounds};
    for (MaterialModified& r : d.Material) m.material(r);
    for (EquipmentModified& r : d.Equipment) m.equipment(r);
    for (CoreModified& r : d.Core) m.core(r);
    // Not negative after the clamp above, so the conversion keeps its value. Entries past the
    // count are not mended, since restore does not read them.
    const auto slimes = std::size_t(d.NumberOfSlime);
    for (auto* list : {&d.SlimeWeapon, &d.SlimeAura, &d.SlimeAcc})
        for (std::size_t i = 0; i < std::min(slimes, list->size()); ++i) m.equipment((*list)[i]);
    // The smaller of the two limits is used because a list in the file may be shorter than the
    // slime count.
    for (std::size_t i = 0; i < std::min(slimes, d.SlimeCore.size()); ++i) m.core(d.SlimeCore[i]);
    for (std::size_t i = 0; i < std::min(slimes, d.SlimeStates.size()); ++i) m.slime(d.SlimeStates[i]);
    for (std::size_t i = 0; i < std::min(slimes, d.PositionsOfSlime.size()); ++i) {
        m.finite(d.PositionsOfSlime[i].x);
        m.finite(d.PositionsOfSlime[i].y);
        m.finite(d.PositionsOfSlime[i].z);
    }
    for (SkillLevels& s : d.LevelOfSkills) m.within(s.Level, 0, maxValueController::MaxSkillLevel, m.levels);
    // Gates start at level 1 and have no upper limit here, unlike the skills above.
    for (GateLevels& g : d.LevelOfGates) m.atLeast(g.Level, 1, m.levels);

    // A zero count adds no note. Three levels give "3 levels" and "3 levels brought within range";
    // one takes the singular wording.
    auto count = [&](int n, const char* briefOne, const char* briefMany, const char* one, const char* many) {
        if (n <= 0) return;
        const std::string k = std::to_string(n) + " ";
        out.push_back({k + (n == 1 ? briefOne : briefMany), k + (n == 1 ? one : many)});
    };
    count(m.levels, "level", "levels", "level brought within range", "levels brought within range");
    count(m.counts, "count", "counts", "count out of range to 0", "counts out of range to 0");
    count(m.floats, "number", "numbers", "value that was not a number to 0", "values that were not numbers to 0");
    count(m.items, "unknown item", "unknown items", "item no catalogue holds emptied", "items no catalogue holds emptied");
    return out;
}

// Joins the long wordings, as in "money -5 to 0; 2 levels brought within range".
std::string MendWords(const std::vector<MendNote>& mended) {
    std::string out;
    for (const MendNote& m : mended) out += (out.empty() ? "" : "; ") + m.detail;
    return out;
}

// Joins the short wordings as a sentence would: "money, slimes and 2 levels". A single note stands
// without a separator.
std::string MendBrief(const std::vector<MendNote>& mended) {
    std::string out;
    for (std::size_t i = 0; i < mended.size(); ++i)
        out += (i == 0 ? "" : i + 1 == mended.size() ? " and " : ", ") + mended[i].brief;
    return out;
}

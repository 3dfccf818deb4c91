#include "autoplay/AutoplayGrowth.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "battle/GateWayHP.h"
#include "economy/MoneyUnitControl.h"
#include "items/DetailSwitches.h"
#include "items/ItemRefactorizing.h"
#include "platform/core/Graphics.h"
#include "presentation/CameraControl.h"
#include "records/Records.h"
#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayShop.h"
#include "autoplay/PlayerInput.h"
#include "skills/SkillDatabase.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace auto_moves {

namespace {

// Skills worth their money: the ones with an effect in battle (multi-shot, repair, the two
// attribute buffs, the shield).
constexpr int kUsefulSkills[] = {0, 1, 2, 3, 4};
// Reinforcement below this level always succeeds.
constexpr int kSafeReinforceLevel = 5;
// Game seconds a preparation spends at most (and kMostPurchases), so that a run always moves on
// to its battle.
constexpr double kMostSeconds = 60;

int levelsBought = 0, skillsBought = 0, reinforced = 0;
// Whether skill levels, and anything but slime levels, are on the list this preparation.
bool withSkills = true;
bool withReinforcing = true;
// Slimes this preparation could not open (one at work in the mine, say): their purchases wait,
// and the others go ahead.
std::vector<const GameObject*> outOfReach;

Sequence wait(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
}

bool tapIfReachable(Scene& s, GameObject* o) { return o && o->activeInHierarchy() && play::TapObject(s, *o); }

Slime* recordOf(GameObject* slime) {
    auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
    return st && st->slimeState ? st->slimeState.get() : nullptr;
}

// What the next reinforcement of a weapon would cost (its stored price may be stale until
// its panel shows it).
std::int64_t reinforcePrice(const Equipment& w) {
    Equipment e = w;
    return ItemRefactorizing::ChaningEQ(e).PriceToUpgrade;
}

enum class Kind { None, Level, Reinforce, Skill };
struct Purchase {
    Kind kind = Kind::None;
    GameObject* slime = nullptr;
    int skill = -1;
    std::int64_t price = std::numeric_limits<std::int64_t>::max();
};
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

// A visit is to one slime's status panel or to the skill list.
bool sameVisit(const Purchase& a, const Purchase& b) { return a.kind == Kind::Skill ? b.kind == Kind::Skill : b.kind != Kind::Skill && a.slime == b.slime; }

// Every purchase the money allows now.
std::vector<Purchase> affordable(Scene& s) {
    std::vector<Purchase> out;
    const std::int64_t money = PlayerInfor::Money;
    if (GameObject* parent = s.Find("SlimeParent"))
        for (int i = 0; i < parent->childCount(); ++i) {
            GameObject* o = parent->child(i);
            Slime* r = recordOf(o);
            if (!r || o->destroyed() || std::find(outOfReach.begin(), outOfReach.end(), o) != outOfReach.end()) continue;
            if (r->Level < maxValueController::MaxSlimeLevel && money >= r->PriceToLevelUP) out.push_back({Kind::Level, o, -1, r->PriceToLevelUP});
            if (withReinforcing && r->Weapon && r->Weapon->EquipmentID != 0 && r->Weapon->EqLevel < kSafeReinforceLevel)
                if (const std::int64_t p = reinforcePrice(*r->Weapon); money >= p) out.push_back({Kind::Reinforce, o, -1, p});
        }
    // A skill level is worth it while the castle can still pay the dearer MP cost of the next
    // level a few times in a battle.
    GameObject* dbObj = s.Find("SelectedSkill");
    GameObject* castleObj = s.Find("GateWayMain");
    auto* castle = castleObj ? castleObj->GetComponent<GateWayHP>() : nullptr;
    if (auto* db = withSkills && dbObj ? dbObj->GetComponent<SkillDatabase>() : nullptr)
        for (int i : kUsefulSkills) {
            const Skill& k = *db->SkillDB[size_t(i)];
            const bool payable = castle && float(SkillManaAt(k.ManaConOriginal, k.SkillLevel + 1)) <= castle->GateWayMPMax * 0.5f;
            if (payable && k.SkillLevel < maxValueController::MaxSkillLevel && money > k.Price) out.push_back({Kind::Skill, nullptr, i, k.Price});
        }
    return out;
}

Purchase cheapest(const std::vector<Purchase>& all) {
    Purchase best;
    for (const Purchase& p : all)
        if (p.price > 0 && p.price < best.price) best = p;
    return best;
}

// While on a visit, buy what costs at most twice the cheapest purchase elsewhere, so that no
// kind of growth is left far behind and a visit is worth its walk.
std::int64_t limitFor(Scene& s, const Purchase& visit) {
    std::int64_t elsewhere = kNoLimit;
    for (const Purchase& p : affordable(s))
        if (!sameVisit(visit, p)) elsewhere = std::min(elsewhere, p.price);
    return elsewhere == kNoLimit ? kNoLimit : elsewhere > kNoLimit / 2 ? kNoLimit : elsewhere * 2;
}

// The next purchase of this visit, if one is worth it; the skill on show first, to save taps.
Purchase nextOnVisit(Scene& s, const Purchase& visit, Kind kind, int shownSkill = -1) {
    const std::int64_t limit = limitFor(s, visit);
    Purchase best;
    for (const Purchase& p : affordable(s)) {
        if (!sameVisit(visit, p) || p.kind != kind || p.price > limit) continue;
        if (shownSkill >= 0 && p.skill == shownSkill) return p;
        if (p.price < best.price) best = p;
    }
    return best;
}

// Taps a slime where it stands (the field or the castle) and opens its status panel.
Sequence select(Scene& s, GameObject* slime, bool& ok) {
    ok = false;
    GameObject* scObj = s.Find("SC");
    auto* sel = scObj ? scObj->GetComponent<SlimeSelection>() : nullptr;
    Slime* r = recordOf(slime);
    if (!sel || !r) co_return;
    co_await GoToView(s, r->SlimePlaceIndex == -1 ? 0 : 2);
    // In the battle view the placement panel may still be open over the castle: close it.
    if (SlimeCasUITrans::SwitchCasUI && tapIfReachable(s, s.Find("ButtonCastle"))) co_await wait(40);
    for (int i = 0; i < 120 && !SlimeSelection::NowClickable; ++i) co_await NextFrame{};
    for (int i = 0; i < 120 && !sel->SelectedSlime; ++i) {
        tapIfReachable(s, slime);
        co_await wait(2);
    }
    if (sel->SelectedSlime != slime) {
        if (sel->SelectedSlime) tapIfReachable(s, s.Find("ButtonCancel"));
        co_await wait(40);
        co_return;
    }
    co_await wait(30);  // the menu rises
    ok = tapIfReachable(s, s.Find("ButtonSlimeStatus"));
    co_await wait(40);
}

Sequence deselect(Scene& s) {
    tapIfReachable(s, s.Find("ButtonCancel"));
    co_await wait(45);
}

// Levels, then weapon reinforcements, of one slime from its status panel.
Sequence growSlime(Scene& s, const Purchase& visit, int& budget) {
    bool ok = false;
    co_await select(s, visit.slime, ok);
    GameObject* panel = s.Find("SlimeStatusUI");
    Slime* r = recordOf(visit.slime);
    if (ok && panel && r) {
        GameObject* button = panel->FindChild("ButtonLevelUp");
        while (budget > 0 && nextOnVisit(s, visit, Kind::Level).kind == Kind::Level && tapIfReachable(s, button)) {
            const int before = r->Level;
            co_await wait(2);
            if (r->Level == before) break;
            ++levelsBought;
            --budget;
        }
        if (budget > 0 && nextOnVisit(s, visit, Kind::Reinforce).kind == Kind::Reinforce) {
            // The worn weapon's details panel, then its reinforcement panel.
            tapIfReachable(s, GameObject::FindBelow(panel, "Weapon"));
            co_await wait(40);
            GameObject* details = s.Find("DetailCanvas");
            GameObject* eqPanel = details ? details->FindChild("EquipmentUI") : nullptr;
            if (tapIfReachable(s, GameObject::FindBelow(eqPanel, "ButtonReinforce"))) {
                co_await wait(40);
                GameObject* rein = GameObject::FindBelow(s.Find("ReinforceCanvas"), "ReinforceUI");
                while (budget > 0 && nextOnVisit(s, visit, Kind::Reinforce).kind == Kind::Reinforce &&
                       tapIfReachable(s, GameObject::FindBelow(rein, "ButtonConfirm"))) {
                    const int before = r->Weapon->EqLevel;
                    co_await wait(3);
                    if (r->Weapon->EqLevel == before) break;
                    ++reinforced;
                    --budget;
                }
                tapIfReachable(s, GameObject::FindBelow(rein, "ButtonCancel"));
                co_await wait(30);
            }
            tapIfReachable(s, GameObject::FindBelow(eqPanel, "ButtonClose"));
            co_await wait(30);
        }
    }
    co_await deselect(s);
}

// Skill levels from the skill list on the home field.
Sequence growSkill(Scene& s, const Purchase& visit, int& budget) {
    co_await GoToView(s, 0);
    GameObject* canvas = s.Find("Canvas");
    GameObject* dbObj = s.Find("SelectedSkill");
    auto* db = dbObj ? dbObj->GetComponent<SkillDatabase>() : nullptr;
    if (!db || !tapIfReachable(s, GameObject::FindBelow(canvas, "ButtonSkills"))) co_return;
    co_await wait(40);
    GameObject* list = GameObject::FindBelow(canvas, "SkillUI");
    GameObject* pop = GameObject::FindBelow(canvas, "SKillUpgradeUI");
    int shown = -1;
    for (Purchase p; budget > 0 && (p = nextOnVisit(s, visit, Kind::Skill, shown)).kind == Kind::Skill;) {
        if (p.skill != shown) {
            if (!tapIfReachable(s, GameObject::FindBelow(list, "SkillRow" + std::to_string(p.skill)))) break;
            co_await wait(20);
            shown = p.skill;
        }
        const int before = db->SkillDB[size_t(p.skill)]->SkillLevel;
        if (!tapIfReachable(s, GameObject::FindBelow(pop, "ButtonUpgrade"))) break;
        co_await wait(2);
        if (db->SkillDB[size_t(p.skill)]->SkillLevel == before) break;
        ++skillsBought;
        --budget;
    }
    tapIfReachable(s, GameObject::FindBelow(list, "Veil"));
    co_await wait(40);
}

}  // namespace

std::string TakeGrowthNotes() {
    std::string out;
    auto add = [&](int n, const char* what) {
        if (n > 0) out += (out.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    };
    add(levelsBought, levelsBought == 1 ? "slime level" : "slime levels");
    add(skillsBought, skillsBought == 1 ? "skill level" : "skill levels");
    add(reinforced, reinforced == 1 ? "weapon reinforcement" : "weapon reinforcements");
    levelsBought = skillsBought = reinforced = 0;
    return out;
}

Sequence BuyGrowth(Autoplayer& self, int most, bool skills, bool onlyLevels) {
    Scene& s = *self.gameObject().scene();
    const int view = CameraController::CameraPosition;
    int budget = std::min(most, kMostPurchases);
    withSkills = skills && !onlyLevels;
    withReinforcing = !onlyLevels;
    const double until = Time::time + kMostSeconds;
    outOfReach.clear();
    for (int visits = 0; visits < 40 && budget > 0 && Time::time < until; ++visits) {
        Purchase p = cheapest(affordable(s));
        if (p.kind == Kind::None) break;
        const int before = budget;
        if (p.kind == Kind::Skill) co_await growSkill(s, p, budget);
        else co_await growSlime(s, p, budget);
        if (budget == before) {
            // Nothing went through: leave it for next time, and buy for the other slimes.
            if (p.kind == Kind::Skill) break;
            outOfReach.push_back(p.slime);
        }
    }
    co_await GoToView(s, view);
}

}  // namespace auto_moves

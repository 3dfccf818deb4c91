/*
 * Runs a battle from the start button to its result, for both ordinary stages and boss raids. The
 * button checks that a slime is placed, shows a banner and, after a delay, raises static flags
 * that StageCurrent::Update polls each frame. Update then fills the gates, counts the time and
 * decides between defeat and victory, leaving the cleanup to a delayed call while the result
 * banner plays. Clickable stays off from the accepted click until that cleanup, which keeps a
 * second battle from starting in between. The text and gauge displays read the same shared state.
 */
#include "battle/StageCurrent.h"

#include "battle/ButtonStartBattle.h"
#include "battle/EnemyBehaviours.h"
#include "battle/GateOfEnemy.h"
#include "battle/GateWayHP.h"
#include "battle/RaidConfirm.h"
#include "platform/core/Graphics.h"
#include "platform/util/Format.h"
#include "presentation/Motion.h"
#include "presentation/SendingMessage.h"
#include "presentation/SoundController.h"
#include "records/Holders.h"
#include "records/Records.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"

namespace {

// The holder may carry either component; the copy wins when both are present. A null result is
// fine for placed(), which treats it as a list of empty places.
SlimePlaceListRef placeList(const gg::Ref<gg::GameObject>& holder) {
    if (!holder) return nullptr;
    if (auto* copy = holder->GetComponent<SlimeInventoryCopy>()) return copy->SlimeList1;
    if (auto* inv = holder->GetComponent<SlimeInventory>()) return inv->SlimeList;
    return nullptr;
}

gg::GameObject* placed(const SlimePlaceListRef& list, int i) {
    if (!list || i < 0 || i >= int(list->size())) return nullptr;
    return (*list)[size_t(i)].get();
}

SoundController* soundOn(const gg::Ref<gg::GameObject>& o) { return o ? o->GetComponent<SoundController>() : nullptr; }

// Update calls this every frame, so SetActive is reached only when the state really changes.
void setShown(const gg::Ref<gg::GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// Shared banner motion: in to Target while shown, then out to Target2 and home, inactive.
template <class B>
void moveBanner(B& b, bool shown) {
    // The markers are read again each frame, so a banner in mid-slide follows them when they move.
    if (b.OriginalDummy) b.Original = b.OriginalDummy->position();
    if (b.TargetDummy1) b.Target = b.TargetDummy1->position();
    if (b.TargetDummy2) b.Target2 = b.TargetDummy2->position();
    gg::GameObject& o = b.gameObject();
    if (shown) {
        SmoothMove(o, {b.Target.x, b.Target.y});
        return;
    }
    SmoothMove(o, {b.Target2.x, b.Target2.y});
    gg::Vec3 p = o.position();
    if (std::abs(p.x - b.Target2.x) <= 0.3f && std::abs(p.y - b.Target2.y) <= 0.3f) {
        // Put back home before it is hidden, so the next showing slides in from Original and not
        // from the exit side.
        o.SetPosition(b.Original);
        o.SetActive(false);
    }
}

}  // namespace

// ---- StageCurrent

void StageCurrent::Awake() { r = gg::Random(); }

void StageCurrent::Start() {
    // The slimes' and bosses' holders are built after the battle field; find them by name.
    if (!SlimeInv) SlimeInv = gameObject().scene()->Find("CasUICOPY");
    if (!BossDBS) BossDBS = gameObject().scene()->Find("BossMonsterDB");
    IndexGene = int(GateOfSlimes.size());
    // One height per boss, in the order of the bosses; CreateBossMonster uses them as y.
    if (BosPosDB)
        if (auto* pos = BosPosDB->GetComponent<PositionDBBoss>()) BossPosition = pos->PositionXBos;
}

GateWayHP* StageCurrent::castle() const { return GateWay ? GateWay->GetComponent<GateWayHP>() : nullptr; }

void StageCurrent::Update() {
    GateWayHP* gate = castle();
    if (!IsItFighting) {
        // Between battles the castle is refilled every frame, so health lost or given up in the
        // last battle does not carry over.
        if (gate) {
            gate->GateWayHPNow = gate->GateWayHpMax;
            gate->GateWayMPNow = gate->GateWayMPMax;
        }
        setShown(ButtonBattle, true);
        setShown(ButtonGiveUp, false);
        auto list = placeList(SlimeInv);
        for (int i = 0; i < 25; ++i)
            if (auto* slime = placed(list, i))
                if (auto* st = slime->GetComponent<SlimeState>(); st && st->slimeState) st->slimeState->Sprafe = false;
        return;
    }

    if (!IsItBossRaid) {
        setShown(ButtonGiveUp, true);
        setShown(ButtonBattle, false);
        // A one-shot request from IsFightingSetUp: cleared after the gates are filled, or each
        // frame would add another full set of enemies.
        if (CreateMonsterSwit) {
            for (auto& g : GateOfSlimes)
                if (g)
                    if (auto* ge = g->GetComponent<GateOfEnemy>()) ge->InitiateGate();
            RegenAmountForMonster();
            CreateMonsterSwit = false;
        }
        NowTime += gg::Time::deltaTime;
        // A castle that fell loses the battle even when the time ran out on an empty field in
        // the same frame: the stage does not rise.
        if (gate && gate->GateWayHPNow <= 0) {
            // Ending the fight at once makes the result count a single time; the next frame takes
            // the idle branch. The cleanup waits 1.5 seconds.
            IsItFighting = false;
            cancelPendingEnemies();
            showDefeat();
            Invoke("SetFalseIsDEF", 1.5, [this] { SetFalseIsDEF(); });
        } else if (NowTime > TimeConst && !IsThereAnyMonsterLeft) {
            IsItFighting = false;
            cancelPendingEnemies();
            showVictory();
            Invoke("SetFalseIsF", 1.5, [this] { SetFalseIsF(); });
        }
        return;
    }

    // A boss raid.
    setShown(ButtonGiveUp, true);
    NowTime += gg::Time::deltaTime;
    // BossIndexReal names the boss and IsBossCreated limits this to one creation per raid. The
    // flag is cleared in SetFalseIsRaid.
    if (!IsBossCreated && RaidConfirm::BossIndexReal != -1) {
        CreateBossMonster(RaidConfirm::BossIndexReal);
        RegenAmountForMonster(RaidConfirm::BossIndexReal);
    }
    setShown(ButtonBattle, false);
    const bool fell = gate && gate->GateWayHPNow <= 0;
    // For the first three seconds an empty field does not count as a victory, which leaves the
    // boss and its followers time to appear. A fallen castle ends the raid at any time.
    if (fell || (!IsThereAnyMonsterLeft && NowTime > 3)) {
        // Cleared now, while IsItBossRaid stays on until the delayed call; StageTextShow uses that
        // gap to keep the raid's title up.
        RaidConfirm::BossIndexReal = -1;
        IsItFighting = false;
        cancelPendingEnemies();
        if (fell)
            showDefeat();
        else
            showVictory();
        Invoke("SetFalseIsRaid", 1.5, [this] { SetFalseIsRaid(); });
    }
}

void StageCurrent::cancelPendingEnemies() {
    // Enemies still scheduled would otherwise appear in the next battle, over its count.
    auto cancel = [](const std::vector<gg::Ref<gg::GameObject>>& gates) {
        for (auto& g : gates)
            if (g)
                if (auto* ge = g->GetComponent<GateOfEnemy>()) ge->CancelInvoke("CreateEnemy");
    };
    cancel(GateOfSlimes);
    cancel(GateOfSmallOnes);
}

void StageCurrent::showVictory() {
    if (!Victorys) return;
    // Activated before ActTheText, because moveBanner leaves the banner inactive after each
    // showing.
    Victorys->SetActive(true);
    if (auto* b = Victorys->GetComponent<TransFormStageVictory>()) b->ActTheText();
}

void StageCurrent::showDefeat() {
    if (!Defeats) return;
    Defeats->SetActive(true);
    if (auto* b = Defeats->GetComponent<TransFormStageDefeat>()) b->ActTheText();
}

void StageCurrent::GiveUp() {
    // Gives up by way of the ordinary defeat: the next Update in a battle sees a castle at 0 and
    // does the rest. Outside a battle the same Update refills it.
    if (auto* gate = castle()) gate->GateWayHPNow = 0;
}

void StageCurrent::RegenAmountForMonster() {
    // Stage 1 gives 10 enemies and stage 36 gives 80; from stage 37, where the formula yields 82,
    // the cap holds it at 80.
    MaximumAmountOfMonster = PlayerInfor::Stage * 2 + 8;
    if (MaximumAmountOfMonster > 80) MaximumAmountOfMonster = 80;
    for (int i = 0; i < MaximumAmountOfMonster; ++i) {
        IndexGene = ProbAdJustIndexGene();
        // A draw that lands on a missing gate is skipped and not repeated, so fewer enemies than
        // MaximumAmountOfMonster may come.
        if (IndexGene < 0 || IndexGene >= int(GateOfSlimes.size()) || !GateOfSlimes[size_t(IndexGene)]) continue;
        if (auto* ge = GateOfSlimes[size_t(IndexGene)]->GetComponent<GateOfEnemy>()) ge->RandomGenerate(1);
    }
}

void StageCurrent::RegenAmountForMonster(int bossIndex) {
    // Set even when the boss has no gate of its own, in which case no followers are scheduled.
    MaximumAmountOfMonster = 80;
    if (bossIndex < 0 || bossIndex >= int(GateOfSmallOnes.size()) || !GateOfSmallOnes[size_t(bossIndex)]) return;
    if (auto* ge = GateOfSmallOnes[size_t(bossIndex)]->GetComponent<GateOfEnemy>())
        for (int i = 0; i < 80; ++i) ge->RandomGenerate(1);
}

// Picks a gate index by stage, with more gates open as the stage passes each threshold. The
// thresholds must rise. With 5, 10 and 15, stage 12 lies between T[1] and T[2], so k is 2 and the
// draw is between gates 0 and 1. Stage 15 is past the last one and draws from all gates.
int StageCurrent::ProbAdJustIndexGene() {
    const int S = PlayerInfor::Stage;
    const auto& T = ThresholdAppearMonster;
    // With no gates at all draw still gives 0, which the caller's range check then rejects.
    const int gates = int(GateOfSlimes.size());
    // A gate list shorter than the thresholds assume must not send enemies to missing gates.
    auto draw = [&](int open) { return r.Range(0, std::max(1, std::min(open, gates))); };
    if (T.empty() || S < T[0]) return 0;
    for (size_t k = 1; k <= 9 && k < T.size(); ++k)
        if (T[k - 1] <= S && S < T[k]) return draw(int(k));
    if (T.size() > 10 && T[9] <= S && S < T[10]) return draw(10);
    return draw(gates);
}

void StageCurrent::CreateBossMonster(int IndexBoss) {
    auto* db = BossDBS ? BossDBS->GetComponent<BossDB>() : nullptr;
    if (db && IndexBoss >= 0 && IndexBoss < int(db->Bosses.size()) && db->Bosses[size_t(IndexBoss)]) {
        // The height comes from the boss's own entry, or 0 when the list is too short. BosPosY is
        // passed as the x coordinate.
        float y = IndexBoss < int(BossPosition.size()) ? BossPosition[size_t(IndexBoss)] : 0.0f;
        gameObject().scene()->Instantiate(*db->Bosses[size_t(IndexBoss)], {BosPosY, y, 0}, 0, EnemyParent.get());
    }
    // Set even when no boss could be made, so Update does not try again every frame.
    IsBossCreated = true;
}

const std::string* StageCurrent::RaidTitle(int bossIndex) const {
    auto* db = BossDBS ? BossDBS->GetComponent<BossDB>() : nullptr;
    if (!db || bossIndex < 0 || bossIndex >= int(db->Titles.size())) return nullptr;
    // Points into the BossDB's own list, so it should be read at once and not kept.
    return &db->Titles[size_t(bossIndex)];
}

bool StageCurrent::RaidBossStands(int bossIndex) const {
    auto* db = BossDBS ? BossDBS->GetComponent<BossDB>() : nullptr;
    if (!db || !EnemyParent || bossIndex < 0 || bossIndex >= int(db->Bosses.size()) || !db->Bosses[size_t(bossIndex)]) return false;
    // Enemies are matched with the template by name, so an instance must keep the name it was
    // created with.
    const std::string& name = db->Bosses[size_t(bossIndex)]->name;
    for (int i = 0; i < EnemyParent->childCount(); ++i) {
        const gg::GameObject* e = EnemyParent->child(i);
        if (e->destroyed() || !e->activeSelf() || e->name != name) continue;
        auto* st = e->GetComponent<EnemyState>();
        // An enemy without a readable state counts as standing; one with health at 0 or below does
        // not.
        if (!st || !st->enemystate || st->enemystate->EnemyNowHP > 0) return true;
    }
    return false;
}

void StageCurrent::SetFalseIsF() {
    NowTime = 0;
    if (auto* gate = castle()) gate->GateWayHPNow = gate->GateWayHpMax;
    // The stage rises here, 1.5 seconds after the victory, and not in the raid's cleanup: winning
    // a raid leaves the stage as it is.
    PlayerInfor::Stage += 1;
    ButtonStartBattle::Clickable = true;
}

void StageCurrent::SetFalseIsDEF() {
    NowTime = 0;
    if (auto* gate = castle()) gate->GateWayHPNow = gate->GateWayHpMax;
    ButtonStartBattle::Clickable = true;
    if (EnemyParent)
        for (int i = 0; i < EnemyParent->childCount(); ++i) gameObject().scene()->Destroy(EnemyParent->child(i));
}

void StageCurrent::SetFalseIsRaid() {
    if (EnemyParent)
        for (int i = 0; i < EnemyParent->childCount(); ++i) gameObject().scene()->Destroy(EnemyParent->child(i));
    NowTime = 0;
    if (auto* gate = castle()) gate->GateWayHPNow = gate->GateWayHpMax;
    ButtonStartBattle::Clickable = true;
    // Serves both results of a raid. Without these two resets the next ordinary battle would run
    // as a raid, and the next raid would get no boss.
    IsItBossRaid = false;
    IsBossCreated = false;
}

// ---- banners

void TransFormStage::ActTheText() {
    SwitchStage = true;
    // The same delay as IsFightingSetUp in ClickTextStart, so the battle begins about when the
    // banner is told to leave.
    Invoke("SetFalse", 1.5, [this] { SetFalse(); });
}
void TransFormStage::Update() { moveBanner(*this, SwitchStage); }

void TransFormStageVictory::ActTheText() {
    if (auto* s = soundOn(SoundDB)) s->CallSuccessSound();
    SwitchVictory = true;
    Invoke("SetFalseTF", 1.5, [this] { SetFalseTF(); });
}
void TransFormStageVictory::Update() { moveBanner(*this, SwitchVictory); }

void TransFormStageDefeat::ActTheText() {
    if (auto* s = soundOn(SoundDB)) s->CallFailSound();
    SwitchDefeat = true;
    Invoke("SetFalseDF", 1.5, [this] { SetFalseDF(); });
}
void TransFormStageDefeat::Update() { moveBanner(*this, SwitchDefeat); }

// ---- displays

void StageTextShow::Update() {
    auto* t = GetComponent<gg::Text>();
    if (!t) return;
    const StageCurrent* stage = StageCuUI ? StageCuUI->GetComponent<StageCurrent>() : nullptr;
    // The boss index is cleared as the raid ends; the raid is still on screen until it is closed.
    if (RaidConfirm::BossIndexReal != -1) raid_ = RaidConfirm::BossIndexReal;
    else if (!stage || !stage->IsItBossRaid) raid_ = -1;
    const std::string* raid = stage ? stage->RaidTitle(raid_) : nullptr;
    t->text = raid ? "Boss Raid  " + *raid : "Stage Level  " + gg::FormatDecimal(PlayerInfor::Stage);
}

void StageLevel::Update() {
    SLevel = PlayerInfor::Stage;
    if (auto* t = GetComponent<gg::Text>()) t->text = gg::FormatDecimal(SLevel);
}

void FillInTimeStage::Update() {
    if (auto* img = GetComponent<gg::UIImage>())
        img->fillAmount = StageCurrent::TimeConst != 0 ? StageCurrent::NowTime / StageCurrent::TimeConst : 0;
}

// ---- start button

void ButtonStartBattle::Start() {
    if (!SlimeDB) SlimeDB = gameObject().scene()->Find("CasUICOPY");
}

bool ButtonStartBattle::CheckIfThereIsSomething() const {
    auto list = placeList(SlimeDB);
    // The same 25 places that StageCurrent::Update walks; one filled place is enough.
    for (int i = 0; i < 25; ++i)
        if (placed(list, i)) return true;
    return false;
}

void ButtonStartBattle::ClickTextStart() {
    // Both tests are needed: for 1.5 seconds after an accepted click IsItFighting is still false,
    // and only Clickable stops a second start. A refused click leaves Clickable on, so the player
    // can place a slime and try again.
    if (StageCurrent::IsItFighting || !Clickable) return;
    SoundController* sound = soundOn(SoundS);
    if (!CheckIfThereIsSomething()) {
        if (sound) sound->CallCancelSound();
        if (Message)
            if (auto* m = Message->GetComponent<SendingMessage>()) m->ActTheText("You need to place at least one slime.");
        return;
    }
    if (sound) sound->CallConfirmSound();
    Invoke("IsFightingSetUp", 1.5, [this] { IsFightingSetUp(); });
    if (TextStart) {
        TextStart->SetActive(true);
        if (auto* b = TextStart->GetComponent<TransFormStage>()) b->ActTheText();
    }
    Clickable = false;
}

void ButtonStartBattle::IsFightingSetUp() {
    StageCurrent::IsItFighting = true;
    // Makes the next StageCurrent::Update fill the gates. A raid does not set it, since its
    // enemies are created through IsBossCreated.
    StageCurrent::CreateMonsterSwit = true;
}

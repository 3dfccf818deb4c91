/*
 * Turns a battle, sampled frame by frame, into a Result, a card and a few lifetime counters.
 * Update runs the cycle: begin takes baselines when IsItFighting turns true, watch samples the
 * battle, and end settles the outcome and schedules showCard. After that, tally keeps measuring
 * coins and items against the baselines until the next begin. The release counters from watch feed
 * aimTip, while slimes, money and inventories feed growthTip; both are read when the card falls
 * due. GiveUpConfirm stands apart and runs its callbacks on the second tap.
 */
#include "aids/BattleResults.h"

#include <utility>

#include "aids/AimPreview.h"
#include "aids/KeyControls.h"
#include "battle/DropsAndCoins.h"
#include "battle/EnemyBehaviours.h"
#include "battle/GateWayHP.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "economy/MoneyUnitControl.h"
#include "presentation/CameraControl.h"
#include "aids/LifetimeStats.h"
#include "presentation/SendingMessage.h"
#include "items/Inventories.h"
#include "platform/physics/Physics.h"
#include "platform/util/Format.h"
#include "records/Records.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeState.h"

using namespace gg;

// Cores and equipment count one per filled slot, materials by their amount: two cores, one piece
// of equipment and stacks of 3 and 4 make 10. An inventory that is not found adds nothing.
int BattleReport::itemsHeld() const {
    Scene* s = gameObject().scene();
    int n = 0;
    if (GameObject* o = s->Find("CoreInventory"))
        if (auto* inv = o->GetComponent<CoreInventory>())
            for (auto& c : inv->cores) n += c && c->coreID != 0;
    if (GameObject* o = s->Find("EquipmentInventory"))
        if (auto* inv = o->GetComponent<EquipmentInventory>())
            for (auto& e : inv->eqs) n += e && e->EquipmentID != 0;
    if (GameObject* o = s->Find("MaterialInventory"))
        if (auto* inv = o->GetComponent<MaterialInventory>())
            for (auto& m : inv->materials) n += m && m->materialID != 0 ? m->Amount : 0;
    return n;
}

void BattleReport::begin() {
    fighting_ = true;
    gaveUp_ = false;
    // Without this, a hold left over from the last battle would count as a release in the new one.
    // The held values need no reset, as they are read only after a held frame has written them.
    wasHeld_ = false;
    releases_ = unchargedReleases_ = weakReleases_ = shortReleases_ = overReleases_ = 0;
    castleHit_ = false;
    dead_.clear();
    counting_ = true;
    // PaidOut is a running total, so the battle's share is its growth from here.
    paidAtStart_ = GetTheMoney::PaidOut;
    itemsAtStart_ = itemsHeld();
    last_ = {};
    last_.stage = PlayerInfor::Stage;
    GameObject* flow = gameObject().scene()->Find("StageCurrent");
    auto* stage = flow ? flow->GetComponent<StageCurrent>() : nullptr;
    last_.raid = stage && stage->IsItBossRaid;
    if (cardShown()) Card->SetActive(false);
}

void BattleReport::watch() {
    if (auto* castle = Castle ? Castle->GetComponent<GateWayHP>() : nullptr) {
        // Giving up lets the castle fall at once: only a castle that took blows was reached.
        if (castle->GateWayHPNow > 0 && castle->GateWayHPNow < castle->GateWayHpMax) castleHit_ = true;
        last_.castleHp = castle->GateWayHPNow;
        last_.castleHpMax = castle->GateWayHpMax;
    }
    last_.seconds = StageCurrent::NowTime;
    GameObject* nearest = nullptr;
    for (int i = 0; EnemyParent && i < EnemyParent->childCount(); ++i) {
        GameObject* e = EnemyParent->child(i);
        auto* st = e->GetComponent<EnemyState>();
        if (!st || !st->enemystate) continue;
        // The set holds each handle once, so an enemy that stays at 0 HP over many frames is one
        // defeat.
        if (st->enemystate->EnemyNowHP <= 0) dead_.insert(st->handle());
        else if (!e->destroyed() && (!nearest || e->position().x < nearest->position().x)) nearest = e;
    }
    last_.enemiesDefeated = int(dead_.size());

    // Releases of the launch control, judged by how they were held the frame before.
    auto* lunch = Lunch ? Lunch->GetComponent<LunchingAttack>() : nullptr;
    if (!lunch) return;
    // Must run before the sampling below, which overwrites wasHeld_ and would hide the release.
    if (wasHeld_ && !lunch->pointerDown) {
        ++releases_;
        // An uncharged release counts as nothing else. A charged one can count twice: a gauge of
        // 0.4 that also lands short raises both the weak and the short counter.
        if (!heldCharged_) ++unchargedReleases_;
        else if (heldGauge_ < 0.5f) ++weakReleases_;
        if (heldCharged_ && heldShort_) ++shortReleases_;
        if (heldCharged_ && heldOver_) ++overReleases_;
    }
    wasHeld_ = lunch->pointerDown;
    if (wasHeld_) {
        heldGauge_ = lunch->Gauge();
        GameObject* slime = FirstChargedSlime(*lunch);
        heldCharged_ = slime != nullptr;
        // Cleared every held frame, so a release with no enemy or no aim direction is judged
        // neither short nor over.
        heldShort_ = heldOver_ = false;
        if (slime && nearest && lunch->SubVec.length() > 1e-4f) {
            Vec2 force = lunch->SubVec.normalized() * (heldGauge_ * LunchingAttack::kFullPush);
            auto* st = slime->GetComponent<SlimeState>();
            GameObject* pool = lunch->PoolFor(st->slimeState->AttackType, st->TypeOfElement);
            auto* body = pool && pool->child(0) ? pool->child(0)->GetComponent<Rigidbody2D>() : nullptr;
            if (body) {
                // The path holds at least its starting point, so back() is valid even if the shot
                // never comes down within the 3 seconds.
                Vec2 land = ShotPath(slime->position().xy(), force, body->mass(), body->gravityScale(), GroundY, 3).back();
                // With the nearest enemy at x = 10, a landing at 8.2 is short and one at 8.6 is
                // not.
                heldShort_ = land.x < nearest->position().x - 1.5f;
                const bool atTheFoot = Castle && nearest->position().x - Castle->position().x < kFootReach;
                // With the castle at 0 and the enemy at 3, a landing beyond 4.5 is over. For an
                // enemy 4 or more units from the castle, a long shot is not held against the
                // player.
                heldOver_ = atTheFoot && land.x > nearest->position().x + 1.5f;
            }
        }
    }
}

// Returns null when no single habit marks more than half of the releases, which leaves the tip's
// place to others.
const char* BattleReport::aimTip() const {
    if (releases_ == 0) {
        switch (KeyControls::LastUsed) {
            case KeyControls::Device::Keys: return kTipFireKeys;
            case KeyControls::Device::Pad: return kTipFirePad;
            case KeyControls::Device::Pointer: break;
        }
        return kTipFire;
    }
    // A strict majority: 3 of 5 releases give the tip, 2 of 4 do not.
    if (unchargedReleases_ * 2 > releases_) return kTipUncharged;
    // Tested before the weak tip because one release can raise both counters; the earlier test
    // wins.
    if (shortReleases_ * 2 > releases_) return kTipShort;
    if (overReleases_ * 2 > releases_) return kTipOver;
    if (weakReleases_ * 2 > releases_) return kTipWeak;
    return nullptr;
}

// An affordable level-up comes before making a new slime. Null means the player can do neither
// now.
const char* BattleReport::growthTip() const {
    Scene* s = gameObject().scene();
    if (GameObject* parent = s->Find("SlimeParent"))
        for (int i = 0; i < parent->childCount(); ++i) {
            auto* st = parent->child(i)->GetComponent<SlimeState>();
            if (st && st->slimeState && st->slimeState->Level < maxValueController::MaxSlimeLevel &&
                st->slimeState->PriceToLevelUP <= PlayerInfor::Money)
                return kTipLevelUp;
        }
    // At the maximum number of slimes a core and a material are no reason for a tip.
    if (SlimeNumberCounter::IsMaximumSlimeNow) return nullptr;
    bool core = false, material = false;
    if (GameObject* o = s->Find("CoreInventory"))
        if (auto* inv = o->GetComponent<CoreInventory>())
            for (auto& c : inv->cores) core = core || (c && c->coreID != 0);
    if (GameObject* o = s->Find("MaterialInventory"))
        if (auto* inv = o->GetComponent<MaterialInventory>())
            for (auto& m : inv->materials) material = material || (m && m->materialID != 0 && m->Amount > 0);
    return core && material ? kTipCreate : nullptr;
}

// A player who lost for the first time and has coins to spend hears that first: the aiming can
// wait a battle, an unspent purse makes every next battle harder. Later, how the launch control
// was used comes first.
std::vector<std::string> BattleReport::tipsFor(bool firstDefeat) const {
    const char* aim = aimTip();
    const char* growth = growthTip();
    std::vector<std::string> tips;
    const char* order[] = {aim, growth};
    if (firstDefeat) std::swap(order[0], order[1]);
    for (const char* t : order)
        if (t) tips.emplace_back(t);
    // The castle tip only fills a place the first two left free.
    if (tips.size() < kMostTips && castleHit_) tips.emplace_back(kTipCastle);
    // Keeps a defeat from ending without advice.
    if (tips.empty()) tips.emplace_back(kTipStronger);
    if (tips.size() > kMostTips) tips.resize(kMostTips);
    return tips;
}

void BattleReport::end() {
    fighting_ = false;
    auto* castle = Castle ? Castle->GetComponent<GateWayHP>() : nullptr;
    if (castle) {
        last_.castleHp = std::max(0.0f, castle->GateWayHPNow);
        last_.castleHpMax = castle->GateWayHpMax;
    }
    // The castle's HP alone decides the outcome; with no castle to ask, the battle counts as won.
    last_.victory = !castle || castle->GateWayHPNow > 0;
    // A request to give up counts only if the castle did fall.
    last_.gaveUp = !last_.victory && gaveUp_;
    using S = LifetimeStats::Stat;
    LifetimeStats::Add(S::Battles);
    if (last_.raid) LifetimeStats::Add(S::Raids);
    // Added before the card is due, so the defeat count showCard reads already includes this
    // battle.
    LifetimeStats::Add(last_.victory ? S::Victories : S::Defeats);
    LifetimeStats::Add(S::EnemiesDefeated, last_.enemiesDefeated);
    LifetimeStats::Save();
    // Drops a card still pending from an earlier battle, so that one call is waiting at most.
    CancelInvoke("ShowCard");
    Invoke("ShowCard", CardDelay, [this] { showCard(); });
}

// Recomputed from the baselines rather than added up, so it can run every frame. From 1200 paid at
// the start to 1350 now gives 150 coins. Items used up since the start could push the difference
// below zero, hence the floor.
void BattleReport::tally() {
    last_.coins = GetTheMoney::PaidOut - paidAtStart_;
    last_.items = std::max(0, itemsHeld() - itemsAtStart_);
}

void BattleReport::fillLines() {
    // Seconds as "{0} s", a piece each catalogue writes with its own unit.
    const std::string time = FormatFixed(last_.seconds, 1) + " s";
    std::string lines;
    lines += (last_.raid ? std::string("Raid") : "Stage " + std::to_string(last_.stage)) + "  -  " + time + "\n";
    lines += "Enemies defeated: " + std::to_string(last_.enemiesDefeated) + "\n";
    lines += "Coins: +" + MoneyUnitControl::FormatNumber(std::max<std::int64_t>(0, last_.coins)) + "    Items: +" + std::to_string(last_.items) + "\n";
    lines += "Castle HP left: " + std::to_string(int(last_.castleHp)) + " / " + std::to_string(int(last_.castleHpMax));
    if (Lines) Lines->text = lines;
    // The castle bar already shows the castle repaired for the next battle: the card says so,
    // so that its figure reads as the battle's.
    if (Repaired) {
        const std::string hpMax = std::to_string(int(last_.castleHpMax));
        // The empty string is also a signal: layoutCard closes the band of a text that is empty.
        Repaired->text = last_.castleHp < last_.castleHpMax ? "Repaired for the next battle: " + hpMax + " / " + hpMax : "";
    }
}

void BattleReport::showCard() {
    tally();
    // The next battle may have begun during CardDelay; its view must not be covered by the old
    // card.
    if (StageCurrent::IsItFighting) return;
    // What the player can buy is judged now, with the battle's coins in the purse.
    last_.tips.clear();
    // Filled before the check of Shown, so last() carries the tips even when the player has the
    // card turned off.
    if (!last_.victory) last_.tips = tipsFor(LifetimeStats::Get(LifetimeStats::Stat::Defeats) <= 1);
    if (!Shown || !Card) return;
    if (Title) Title->text = last_.victory ? (last_.raid ? "Raid won!" : "Victory!") : (last_.raid ? "Raid lost" : "Defeat");
    if (Reason)
        Reason->text = last_.victory ? "Every enemy is defeated." : last_.gaveUp ? "You gave up." : "The castle fell.";
    fillLines();
    if (Tip) Tip->text = last_.tips.size() > 0 ? last_.tips[0] : "";
    if (Tip2) Tip2->text = last_.tips.size() > 1 ? last_.tips[1] : "";
    // Must follow the texts above, since it measures which of them are empty.
    layoutCard();
    if (CloseHint)
        CloseHint->text = KeyControls::LastUsed == KeyControls::Device::Keys  ? "Press Enter to close"
                          : KeyControls::LastUsed == KeyControls::Device::Pad ? "Press A to close"
                                                                               : "Tap to close";
    Card->SetActive(true);
    cardView_ = CameraController::CameraPosition;
}

void BattleReport::layoutCard() {
    auto* frame = Card ? Card->GetComponent<gg::Graphic>() : nullptr;
    if (!frame || !Title || !Reason || !Lines || !Repaired || !Tip || !Tip2 || !CloseHint) return;
    auto y = [](const gg::Text* t) { return t->gameObject().localPosition().y; };
    // Positions are taken once, before anything is moved. Reading them again on a later card would
    // start from shifted texts and close the card up further each time.
    if (!laidOut_) {
        laidOut_ = true;
        cardHeight_ = frame->size.y;
        titleY_ = y(Title.get());
        reasonY_ = y(Reason.get());
        linesY_ = y(Lines.get());
        repairedY_ = y(Repaired.get());
        tipY_ = y(Tip.get());
        tip2Y_ = y(Tip2.get());
        closeY_ = y(CloseHint.get());
    }
    // Rather than blank bands above the closing line, the card closes up around what it says:
    // each band left empty takes its height off the card, half at the top and half at the bottom,
    // and the bands below an empty one move up into it.
    const bool repaired = !Repaired->text.empty(), tip = !Tip->text.empty(), tip2 = !Tip2->text.empty();
    // With only the repair line empty, its gap is 28 and cut is 14: the frame loses 28, the title
    // drops by 14, and both tips and the closing hint rise by 14. With only the second tip empty,
    // cut is 38 and the first tip drops by 38 along with the title.
    const float repairedGap = repaired ? 0 : 2 * kRepairedCut;
    const float tipGap = tip ? 0 : 2 * kTipCut;
    const float tip2Gap = tip2 ? 0 : 2 * kTipCut;
    const float cut = (repairedGap + tipGap + tip2Gap) / 2;
    frame->size.y = cardHeight_ - 2 * cut;
    auto at = [](gg::Text* t, float ty) {
        const gg::Vec3 p = t->gameObject().localPosition();
        t->gameObject().SetLocalPosition({p.x, ty, p.z});
    };
    at(Title.get(), titleY_ - cut);
    at(Reason.get(), reasonY_ - cut);
    at(Lines.get(), linesY_ - cut);
    at(Repaired.get(), repairedY_ - cut);
    at(Tip.get(), tipY_ - cut + repairedGap);
    at(Tip2.get(), tip2Y_ - cut + repairedGap + tipGap);
    at(CloseHint.get(), closeY_ + cut);
}

void BattleReport::Close() {
    if (Card && Card->activeSelf()) Card->SetActive(false);
}

void BattleReport::Update() {
    // The card belongs to the view it was shown on.
    if (cardShown() && CameraController::CameraPosition != cardView_) Close();
    if (StageCurrent::IsItFighting && !fighting_) begin();
    // Runs after begin and before end, so both the first frame of a battle and the frame in which
    // it closes are sampled.
    if (fighting_) watch();
    if (!StageCurrent::IsItFighting && fighting_) end();
    // counting_ stays false until the first battle, when there are no baselines to measure from.
    if (!fighting_ && counting_) {
        // Coins that were still lying or flying when the battle closed land afterwards.
        const std::int64_t coins = last_.coins;
        const int items = last_.items;
        tally();
        // The layout need not be redone: only coins and items change here, and neither decides
        // which bands are empty.
        if (cardShown() && (coins != last_.coins || items != last_.items)) fillLines();
    }
}

// Forgets a first tap, so one made in an earlier battle cannot make the next tap give up.
void GiveUpConfirm::OnEnable() {
    asking_ = false;
    if (Label) Label->text = kWords;
}

void GiveUpConfirm::Tap() {
    if (!asking_) {
        asking_ = true;
        const bool pressed = KeyControls::LastUsed != KeyControls::Device::Pointer;
        if (Label) Label->text = pressed ? kAskPressWords : kAskWords;
        if (auto* m = Message ? Message->GetComponent<SendingMessage>() : nullptr) m->ActTheText(pressed ? kPressQuestion : kQuestion);
        return;
    }
    // Works on a copy, so the loop does not depend on the member while the callbacks run.
    auto actions = GiveUp;  // giving up hides this button
    for (auto& fn : actions) fn();
}

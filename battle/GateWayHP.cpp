/*
 * Keeps the castle's HP and mana, takes the enemies' damage and sells upgrades. Each frame the
 * limits, defences and regeneration are rebuilt from the level list GateWayStat, then the bars and
 * texts are redrawn; a separate sequence regenerates every 0.2 s. Strikes and shots enter by
 * different methods but meet in applyDamage, which lowers HP and places a floating number. An
 * upgrade button only raises an entry of GateWayStat, and the next RefreshValues turns it into
 * figures that the status lines show.
 */
#include "battle/GateWayHP.h"

#include <algorithm>
#include <cmath>

#include "battle/EnemyBehaviours.h"
#include "battle/EnemyShots.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "platform/util/Format.h"
#include "platform/util/Rounding.h"
#include "presentation/SoundController.h"
#include "skills/SkillDatabase.h"

namespace {

// The loop needs no end condition for a fallen castle, because RegenTick itself does nothing at 0
// HP.
gg::Sequence regenerate(GateWayHP& gate) {
    for (;;) {
        gate.RegenTick();
        co_await gg::WaitSeconds{0.2};
    }
}

// Whole points, as a player counts them: what is left rounds up, so a castle still standing never
// reads 0, and a fallen one never reads more.
std::string fraction(float now, float max) {
    // Taking off 0.001 keeps float noise from adding a point: 57.0004 reads 57, while 57.2 reads
    // 58. The minimum of 1 catches a remainder smaller than that, such as 0.0005.
    const std::int64_t left = now > 0 ? std::max<std::int64_t>(1, std::int64_t(std::ceil(double(now) - 1e-3))) : 0;
    return gg::FormatDecimal(left) + "/" + gg::FormatDecimal(gg::RoundToLong(max));
}

}  // namespace

// ---- GateWayHP

void GateWayHP::Awake() { r = gg::Random(); }

void GateWayHP::Start() {
    if (!SkillDBS) SkillDBS = gameObject().scene()->Find("SelectedSkill");
    StartSequence(regenerate(*this));
    RefreshValues();
    // The castle starts full, so the limits have to be computed by RefreshValues before they are
    // copied.
    GateWayMPNow = GateWayMPMax;
    GateWayHPNow = GateWayHpMax;
}

void GateWayHP::RefreshValues() {
    // A short level list (an old save) counts as level 1 for what is missing.
    auto level = [&](size_t i) { return i < GateWayStat.size() ? GateWayStat[i] : 1; };
    // The position in GateWayStat decides the meaning of a level. UpGradeCas and
    // TextCastleStateChanger rely on the same order through their sibling index, so a change here
    // must be made there and in the scene as well.
    GateWayHPLevel = level(0);
    GateWayMPLevel = level(1);
    GateWayDEFLevel = level(2);
    GateWayRisLevel = level(3);
    GateWayRegeLevel = level(4);
    GateWayRegeManaLevel = level(5);

    GateWayDEF = GateWayDEFOri * float(GateWayDEFLevel);
    GateWayRIS = GateWayRisOri * float(GateWayRisLevel);
    if (SkillDatabase::ShieldBuffer && SkillDBS)
        if (auto* skills = SkillDBS->GetComponent<SkillDatabase>()) {
            // Multiplies values rebuilt just above, so the buff does not pile up from frame to
            // frame and is gone at the first refresh after ShieldBuffer turns false. Base 2 at
            // level 3 with ArmRe 1.5 gives 9 each time.
            GateWayDEF *= skills->MagicShildS.ArmRe;
            GateWayRIS *= skills->MagicShildS.ArmRe;
        }
    // A new level raises the limit, not the current points: with base 100, going from level 2 to 3
    // leaves 200 HP at 200 of 300, and regeneration fills the rest.
    GateWayHpMax = GateWayHPOri * float(GateWayHPLevel);
    GateWayMPMax = GatewayMPOri * float(GateWayMPLevel);
    GateWayRege = GateWayRegeOri * float(GateWayRegeLevel);
    GateWayRegenMana = GateWayRegeManaOri * float(GateWayRegeManaLevel);
    if (GateWayHPNow < 0) GateWayHPNow = 0;
}

void GateWayHP::Update() {
    RefreshValues();
    refreshDisplays();
}

void GateWayHP::refreshDisplays() {
    // The images are filled by what is lost, not by what is left: 30 of 120 gives 0.75. A limit of
    // 0 counts as all lost, which also avoids dividing by zero.
    auto lostShare = [](float now, float max) { return max != 0 ? 1 - now / max : 1.0f; };
    if (bar)
        if (auto* img = bar->GetComponent<gg::UIImage>()) img->fillAmount = lostShare(GateWayHPNow, GateWayHpMax);
    if (Text)
        if (auto* t = Text->GetComponent<gg::Text>()) t->text = fraction(GateWayHPNow, GateWayHpMax);
    if (barMana)
        if (auto* img = barMana->GetComponent<gg::UIImage>()) img->fillAmount = lostShare(GateWayMPNow, GateWayMPMax);
    if (TextMana)
        if (auto* t = TextMana->GetComponent<gg::Text>()) t->text = fraction(GateWayMPNow, GateWayMPMax);
}

void GateWayHP::RegenTick() {
    // A fallen castle regains neither HP nor mana. The exact comparison works because applyDamage
    // and RefreshValues clamp HP to 0.
    if (GateWayHPNow == 0) return;
    if (GateWayHPNow < GateWayHpMax) {
        GateWayHPNow += GateWayRege;
        if (GateWayHPNow > GateWayHpMax) GateWayHPNow = GateWayHpMax;
    }
    if (GateWayMPNow < GateWayMPMax) {
        GateWayMPNow += GateWayRegenMana;
        if (GateWayMPNow > GateWayMPMax) GateWayMPNow = GateWayMPMax;
    }
}

float GateWayHP::DamageAfter(float attack, float defence) {
    float d = gg::RoundHalfEven(attack - defence);
    return d < 0 ? 0.0f : d;
}

void GateWayHP::DamagedByMon(gg::GameObject* From) {
    auto* st = From ? From->GetComponent<EnemyState>() : nullptr;
    if (!st || !st->enemystate) return;
    AttackPoint = st->enemystate->EnemyAttackPoint;
    applyDamage(DamageAfter(AttackPoint, GateWayDEF));
}

// Shots are weighed against GateWayRIS and direct strikes against GateWayDEF, so raising one gives
// no protection from the other.
void GateWayHP::DamagedByMonMagic(float ATKP) { applyDamage(DamageAfter(ATKP, GateWayRIS)); }

void GateWayHP::applyDamage(float damage) {
    // Clamped here, not only in the next refresh: a strike from an animation hook comes after this
    // frame's refresh and defeat check, and the regeneration tick of the same frame must see 0.
    GateWayHPNow -= damage;
    if (GateWayHPNow < 0) GateWayHPNow = 0;
    showDamage(damage);
}

void GateWayHP::showDamage(float damage) {
    // Takes the first free label of the pool. When the pool is empty, Instant still holds the
    // label used last, which is rewritten and moved even if it is still showing.
    if (DamageFontParent && DamageFontParent->childCount() > 0) Instant = DamageFontParent->child(0);
    gg::GameObject* label = Instant.get();
    if (!label) return;  // no label at all: the damage still counts
    label->SetActive(true);
    // Shifts the number by 0 to 1.4 to the right and upwards, in steps of 0.1.
    RanVec = {r.Range(0, 15) * 0.1f, r.Range(0, 15) * 0.1f, 0};
    gg::Vec3 p = gameObject().position();
    label->SetParent(DamaageFontUsedParent.get());
    auto* t = label->GetComponent<gg::Text>();
    // The text must be set before clearSpotFor is called, which works out the label's width from
    // its length.
    if (t) t->text = gg::FormatDecimal(gg::RoundToLong(damage));
    const gg::Vec2 at = t ? clearSpotFor(*t, {p.x + RanVec.x, p.y + RanVec.y}) : gg::Vec2{p.x + RanVec.x, p.y + RanVec.y};
    label->SetPosition(gg::Vec3{at.x, at.y, label->position().z});
}

namespace {

// The part of a damage number that shows: its digits, not the whole label box.
gg::Rect inkOf(const gg::Text& t, gg::Vec2 centre) {
    const float u = std::abs(t.gameObject().lossyScale().y);
    const float h = float(t.fontSize) * u;
    // An estimate, not a measurement: 0.62 of the font size per character plus a margin of 6.
    // Three characters at size 20 and scale 1 come to 43.2 wide and 20 high.
    const float w = (0.62f * float(t.fontSize) * float(std::max<size_t>(1, t.text.size())) + 6) * u;
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

// The comparisons are strict, so rectangles that merely touch do not overlap.
bool overlaps(const gg::Rect& a, const gg::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

gg::Vec2 GateWayHP::clearSpotFor(const gg::Text& label, gg::Vec2 spot) const {
    // Many hits in the same moment would print their numbers over one another: the number goes to
    // the nearest place beside or above its spot where no number shows yet (all rise alike, so
    // they stay apart), or to its spot when every place is taken.
    std::vector<gg::Rect> shown;
    for (int i = 0; DamaageFontUsedParent && i < DamaageFontUsedParent->childCount(); ++i) {
        const gg::GameObject* o = DamaageFontUsedParent->child(i);
        // showDamage has already moved the label under this parent, so it must be left out or its
        // old position could block a free place.
        if (o == &label.gameObject() || !o->activeSelf()) continue;
        if (auto* t = o->GetComponent<gg::Text>()) shown.push_back(inkOf(*t, o->position().xy()));
    }
    const gg::Rect ink = inkOf(label, spot);
    // The extra 5 percent leaves a small gap between neighbours of equal size.
    const float row = ink.h * 1.05f, column = ink.w * 1.05f;
    static constexpr int kRows = 7, kColumns[] = {0, -1, 1, -2, 2};
    // Tries 35 places, lowest row first and in each row the middle, then one step left, one right,
    // two left, two right. If a number 40 wide already stands on the spot, an equal one goes 42 to
    // the left.
    for (int up = 0; up < kRows; ++up)
        for (int side : kColumns) {
            const gg::Vec2 c{spot.x + float(side) * column, spot.y + float(up) * row};
            const gg::Rect r{c.x - ink.w / 2, c.y - ink.h / 2, ink.w, ink.h};
            if (std::none_of(shown.begin(), shown.end(), [&](const gg::Rect& o) { return overlaps(o, r); })) return c;
        }
    return spot;
}

void GateWayHP::OnTriggerEnter2D(gg::Collider2D& other) { shotHit(other); }
void GateWayHP::OnCollisionEnter2D(gg::Collider2D& other) { shotHit(other); }

void GateWayHP::shotHit(gg::Collider2D& other) {
    gg::GameObject& shot = other.gameObject();
    // Both the trigger and the collision callback lead here; a shot already destroyed is passed
    // over, so that its damage counts once.
    if (shot.tag != "EnemyShot" || shot.destroyed()) return;
    auto* gb = shot.GetComponent<EnemyShotGB>();
    // Damage, explosion and position are read before the shot is destroyed. Without an EnemyShotGB
    // it does 0 damage and shows no explosion, but is still removed.
    float atk = gb ? gb->ATKP : 0.0f;
    int exp = gb ? gb->EXPIndex : -1;
    gg::Vec3 p = shot.position();
    gameObject().scene()->Destroy(&shot);
    if (exp >= 0 && exp < int(Exp.size()) && Exp[size_t(exp)]) {
        gg::GameObject* fx = gameObject().scene()->Instantiate(*Exp[size_t(exp)], {p.x, p.y, 0}, 0, nullptr);
        fx->SetPosition(gg::Vec3{p.x, p.y, 0});
    }
    DamagedByMonMagic(atk);
}

// ---- DamageNotificationForGate

void DamageNotificationForGate::OnEnable() { Invoke("SetFalseThis", 1.0, [this] { SetFalseThis(); }); }

void DamageNotificationForGate::FixedUpdate() {
    gg::Vec3 p = gameObject().position();
    gameObject().SetPosition(gg::Vec3{p.x, p.y + 0.01f, p.z});
    // A full fade takes 100 steps, but the timer set in OnEnable decides when the label goes back.
    if (auto* t = GetComponent<gg::Text>()) t->color.a -= 0.01f;
}

void DamageNotificationForGate::SetFalseThis() {
    gameObject().SetParent(OriginalParent.get());
    // Back to full opacity (not +1 on what is left, which would grow with every reuse).
    if (auto* t = GetComponent<gg::Text>()) t->color.a = 1;
    // Once switched off, the label gets a new one-second timer from OnEnable when showDamage
    // activates it again.
    gameObject().SetActive(false);
}

// ---- UpGradeCas

void UpGradeCas::Start() {
    if (!MTDB) MTDB = gameObject().scene()->Find("MaterialInventory");
}

// The button's place among its siblings picks the entry of GateWayStat it upgrades, so reordering
// the buttons changes what they sell.
int UpGradeCas::index() const { return gameObject().siblingIndex(); }

GateWayHP* UpGradeCas::castle() const { return CasUI ? CasUI->GetComponent<GateWayHP>() : nullptr; }

bool UpGradeCas::Enough() const {
    // Without an inventory, a cost or a hook to count items, nothing can be bought.
    if (!MTDB || !NeededMat || !HowManyItemsHook) return false;
    return HowManyItemsHook(*MTDB, NeededMat->materialID) >= NeededMat->Amount;
}

void UpGradeCas::Update() {
    GateWayHP* gate = castle();
    int i = index();
    if (!gate || !NeededMat || i < 0 || i >= int(gate->GateWayStat.size())) return;
    NeededMat->Amount = gate->GateWayStat[size_t(i)];
    gg::GameObject* c = gameObject().child(2);
    c = c ? c->child(1) : nullptr;
    c = c ? c->child(0) : nullptr;
    if (auto* t = c ? c->GetComponent<gg::Text>() : nullptr) t->text = gg::FormatDecimal(NeededMat->Amount);
    // Enough compares the stock with the Amount set above, so the button follows the current
    // level.
    if (auto* b = GetComponent<gg::Button>()) b->interactable = Enough();
}

void UpGradeCas::ClickUpgrade() {
    GateWayHP* gate = castle();
    int i = index();
    if (!gate || i < 0 || i >= int(gate->GateWayStat.size())) return;
    // The cost is the current level, also when a click comes before this frame's refresh.
    NeededMat->Amount = gate->GateWayStat[size_t(i)];
    // Enough also makes sure that MTDB is set, which the removal below dereferences.
    if (!Enough() || !RemoveMaterialHook) return;
    if (SoundDB)
        if (auto* s = SoundDB->GetComponent<SoundController>()) s->CallConfirmSound();
    // The level rises only if the material was really taken. Going from level 4 to 5 costs 4, and
    // the next step then costs 5.
    if (!RemoveMaterialHook(*MTDB, *NeededMat, NeededMat->Amount)) return;
    gate->GateWayStat[size_t(i)] += 1;
}

// ---- TextCastleStateChanger

void TextCastleStateChanger::Update() {
    auto* gate = GateWayOB ? GateWayOB->GetComponent<GateWayHP>() : nullptr;
    gg::GameObject* line = gameObject().child(2);
    auto* t = line ? line->GetComponent<gg::Text>() : nullptr;
    if (!gate || !t) return;
    float v = 0;
    switch (gameObject().siblingIndex()) {
        case 0: v = gate->GateWayHpMax; break;
        case 1: v = gate->GateWayMPMax; break;
        case 2: v = gate->GateWayDEF; break;
        case 3: v = gate->GateWayRIS; break;
        case 4: v = gate->GateWayRege; break;
        case 5: v = gate->GateWayRegenMana; break;
        default: return;
    }
    t->text = gg::FormatGeneral(v);
}

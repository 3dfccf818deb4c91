/*
 * Drives a slime back and forth between mine and delivery point and pays the player at each
 * delivery. FixedUpdate is the state machine: WorkIndex says whether the slime works, WorkDone in
 * the shared record says which way it is headed, and the distance to the target chooses between
 * walking and acting. Mining adds to the work time, and AfterPutIn clears time and flag, which
 * starts the next round. The button class feeds this machine by setting WorkIndex, after taking
 * the slime off the castle if it stands there.
 */
#include "slimes/SlimeWork.h"

#include <cmath>

#include "platform/core/Animator.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "platform/util/Format.h"
#include "platform/util/Rounding.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {

// Only the upper bound is tested, so the index must not be negative.
GameObject* childAt(GameObject* o, int i) { return o && i < o->childCount() ? o->child(i) : nullptr; }

void show(const Ref<GameObject>& o, bool on) {
    // FixedUpdate asks for the same state step after step, so SetActive is called only when the
    // state really changes.
    if (o && o->activeSelf() != on) o->SetActive(on);
}

Animator* bodyAnimator(GameObject& slime) {
    GameObject* body = childAt(&slime, SlimeChildren::Body);
    return body ? body->GetComponent<Animator>() : nullptr;
}

}  // namespace

void SlimeWork::Start() {
    // The record is fetched once, here. While it is null, both update methods return early and the
    // slime does no work.
    if (auto* st = GetComponent<SlimeState>()) SS = st->slimeState;
    Scene* s = gameObject().scene();
    // Each lookup fills only a field that is still empty, so references assigned beforehand are
    // kept.
    if (!WorkPlace1) WorkPlace1 = s->Find("W1");
    if (!WhereToPutIn) WhereToPutIn = s->Find("PN");
    GameObject& o = gameObject();
    if (!WorkGage) WorkGage = childAt(childAt(childAt(&o, SlimeChildren::Gauges), 1), 1);
    if (!EmptyBag) EmptyBag = childAt(childAt(&o, SlimeChildren::Bags), 0);
    if (!FullBag) FullBag = childAt(childAt(&o, SlimeChildren::Bags), 1);
    if (!Bow) Bow = childAt(childAt(&o, SlimeChildren::Bow), 0);
    if (!MoneyInst)
        if (GameObject* store = s->Find("MoneyNotificationStore"))
            if (auto* fonts = store->GetComponent<MoneyFontScrp>()) MoneyInst = fonts->Font2;
}

void SlimeWork::Update() {
    if (!SS || !WorkGage) return;
    // A work load of 0 would divide by zero and shows an empty gauge instead. Otherwise 3 of 12
    // fills a quarter.
    if (auto* img = WorkGage->GetComponent<UIImage>()) img->fillAmount = SS->WorkTimeNeed != 0 ? SS->WorkTimeNow / SS->WorkTimeNeed : 0;
}

void SlimeWork::FixedUpdate() {
    auto* rb = GetComponent<Rigidbody2D>();
    if (!SS || !rb) return;
    // A snapshot from before this step's changes: facing and speed cap both judge the speed the
    // slime arrived with.
    Vec2 v = rb->velocity();
    if (auto* sr = GetComponent<SpriteRenderer>()) {
        // Between -0.01 and 0.01 the last facing stays, so a slime at rest doesn't flicker between
        // sides.
        if (v.x > 0.01f) sr->flipX = true;
        else if (v.x < -0.01f) sr->flipX = false;
    }
    if (WorkIndex == 0) {
        show(EmptyBag, false);
        show(FullBag, false);
        show(Bow, true);
        // Taken off work mid-dig (put on the castle), it puts pickaxe and gauge away; the
        // timer waits for the next assignment.
        AfterMine();
    } else {
        show(Bow, false);
    }
    // Undoes any turn the body has picked up, keeping the slime upright.
    gameObject().SetLocalRotation(0);

    if (WorkIndex != 0) {
        show(FullBag, SS->WorkDone);
        show(EmptyBag, !SS->WorkDone);
        const float limit = SS->MovementSpeed;
        // The cap comes before the walking push below, so a push can carry the speed past the
        // limit until the next step trims it.
        if (v.x < -limit) rb->SetVelocity({-limit, 0});
        else if (v.x > limit) rb->SetVelocity({limit, 0});
        const float x = gameObject().position().x;
        // A missing place gives distance 0, which would look like arrival; the pointer tests below
        // rule that out.
        const float dm = WorkPlace1 ? std::abs(WorkPlace1->position().x - x) : 0;
        const float dp = WhereToPutIn ? std::abs(WhereToPutIn->position().x - x) : 0;
        // Exactly 1 away is neither at the place nor on the way: the step does nothing.
        if (WorkPlace1 && dm < 1 && !SS->WorkDone) Mining();
        // With the mine at 10, a slime at 8.5 is 1.5 away and walks, and one at 9.4 is 0.6 away
        // and digs.
        if (WorkPlace1 && dm > 1 && !SS->WorkDone) GOTOWORKPLACE();
        if (WhereToPutIn && dp > 1 && SS->WorkDone) {
            // Mining never puts its own gauge away, so the walk to the delivery point does it.
            AfterMine();
            GotoPutIn();
        }
        // This stands last because it clears WorkDone, which the tests above read; the walk back
        // thus begins with the next step.
        if (WhereToPutIn && dp < 1 && SS->WorkDone) AfterPutIn();
    }

    // The velocity is read again because Mining and AfterPutIn may have stopped the body since the
    // snapshot.
    if (auto* anim = bodyAnimator(gameObject())) anim->SetBool("IsMoving", rb->velocity().x != 0);
}

void SlimeWork::Mining() {
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetVelocity({0, 0});
    if (auto* anim = bodyAnimator(gameObject())) anim->SetBool("FarmingState", true);
    if (WorkGage) show(WorkGage->parent(), true);
    // Called once per physics step, so the steps add up to seconds. An interrupted dig resumes
    // from the time already stored.
    SS->WorkTimeNow += Time::fixedDeltaTime;
}

void SlimeWork::GOTOWORKPLACE() {
    auto* rb = GetComponent<Rigidbody2D>();
    const float mine = WorkPlace1->position().x, x = gameObject().position().x;
    // At equal x there is no direction to push in. The caller has already checked that WorkPlace1
    // is set.
    if (!rb || mine == x) return;
    rb->AddForce({mine > x ? kPush : -kPush, 0});
}

void SlimeWork::AfterMine() {
    if (WorkGage && WorkGage->parent() && WorkGage->parent()->activeSelf()) WorkGage->parent()->SetActive(false);
    if (auto* anim = bodyAnimator(gameObject())) anim->SetBool("FarmingState", false);
}

void SlimeWork::GotoPutIn() {
    auto* rb = GetComponent<Rigidbody2D>();
    const float put = WhereToPutIn->position().x, x = gameObject().position().x;
    if (!rb || put == x) return;
    rb->AddForce({put < x ? -kPush : kPush, 0});
}

void SlimeWork::AfterPutIn() {
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetVelocity({0, 0});
    SS->WorkTimeNow = 0;
    // Clearing the flag makes this delivery pay once: the next step finds no finished load and
    // turns back to the mine.
    SS->WorkDone = false;
    CreateMoney(MoneyCalC());
}

std::int64_t SlimeWork::Income(float luck, int k) {
    const double L = luck;
    // The parts are rounded separately, which can differ from rounding the sum: luck 2.5 and draw
    // 3 give 1 + 8 = 9, while 8.125 would round to 8.
    return RoundToLong(L * L * 0.1) + RoundToLong(L * double(k));
}

int SlimeWork::MoneyCalC() {
    const int k = ran.RangeInclusive(1, 99);
    const std::int64_t m = Income(SS ? SS->LUK : 0, k);
    // Clamped before narrowing, so 3000000000 becomes 2147483647 instead of wrapping.
    return m > INT32_MAX ? INT32_MAX : m < INT32_MIN ? INT32_MIN : int(m);
}

void SlimeWork::CreateMoney(int Money) {
    GameObject* into = WhereToPutIn ? childAt(WhereToPutIn.get(), 0) : nullptr;
    // Only the floating text depends on the template and its parent; the money below is credited
    // either way.
    if (MoneyInst && into) {
        Instant = gameObject().scene()->Instantiate(*MoneyInst, WhereToPutIn->position(), 0, into);
        // The copy is switched on explicitly, so the template itself may stay inactive.
        Instant->SetActive(true);
        if (auto* t = Instant->GetComponent<Text>()) t->text = "+" + FormatDecimal(Money) + "G";
    }
    PlayerInfor::Money += Money;
    PaidOut += Money;
}

// ---- the work panel's buttons

void ButtonClickWorkPlace::OnClickWorkPlace() {
    auto* sel = SS ? SS->GetComponent<SlimeSelection>() : nullptr;
    GameObject* slime = sel ? sel->SelectedSlime.get() : nullptr;
    auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
    auto* work = slime ? slime->GetComponent<SlimeWork>() : nullptr;
    if (!st || !st->slimeState || !work) return;
    // A place index of -1 means off the castle, so work can start at once. The first button gives
    // 1, because 0 would mean idle.
    if (st->slimeState->SlimePlaceIndex == -1) {
        work->WorkIndex = gameObject().siblingIndex() + 1;
        return;
    }
    auto* inv = SlimeCas ? SlimeCas->GetComponent<SlimeInventory>() : nullptr;
    // A slime on the castle must come down first, as setWorking refuses one that still has a
    // place.
    TakeSlimeDown(*slime, inv ? inv->SlimeList : nullptr);
    // The slime that was taken down, even if the player selects another meanwhile.
    Invoke("WorkPlaceSet", 1.0, [this, taken = Ref<GameObject>(slime)] { setWorking(taken.get()); });
}

void ButtonClickWorkPlace::WorkPlaceSet() {
    auto* sel = SS ? SS->GetComponent<SlimeSelection>() : nullptr;
    // Takes whichever slime is selected at the time of the call, unlike the delayed call above,
    // which holds on to its own slime.
    setWorking(sel ? sel->SelectedSlime.get() : nullptr);
}

void ButtonClickWorkPlace::setWorking(GameObject* slime) {
    auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
    // Put back on the castle within the second: a placed slime never works.
    if (st && st->slimeState && st->slimeState->SlimePlaceIndex != -1) return;
    if (auto* work = slime ? slime->GetComponent<SlimeWork>() : nullptr) work->WorkIndex = 1;
}

/*
 * Scatters the loot of a dying object and carries its coins to the player's money. Once the death
 * motion is over, DestroyAndDrop rolls its item entries in a single frame, then releases coins one
 * by one and destroys itself. Coins, items and texts are existing objects, borrowed from the front
 * of a pool by moving them to another parent. A coin later flies to the icon, pays there and
 * returns to its pool, while a borrowed text rises and fades.
 */
#include "battle/DropsAndCoins.h"

#include <cmath>

#include "items/Inventories.h"
#include "items/PickUp.h"
#include "platform/core/Graphics.h"
#include "platform/engine/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/util/Format.h"
#include "platform/util/Rounding.h"
#include "presentation/Motion.h"

using namespace gg;

namespace {

void spill(GameObject& o, Random& r, float up) {
    auto* body = o.GetComponent<Rigidbody2D>();
    if (!body) return;
    body->SetVelocity({0, 0});  // a pooled object keeps its last speed unless told otherwise
    body->AddForce({float(r.Range(-100, 100)), up});
}

SpriteRenderer* pictureOf(GameObject& item, const Ref<SpriteRenderer>& link) {
    return link ? link.get() : item.GetComponent<SpriteRenderer>();
}

}  // namespace

// ---- DestroyAndDrop

void DestroyAndDrop::Awake() {
    r = Random();
    if (!DropItemOB) DropItemOB = gameObject().scene()->Find("DropItemParent");
}

void DestroyAndDrop::Start() {
    Scene& s = *gameObject().scene();
    if (!DatabaseItem) DatabaseItem = s.Find("Database");
    GameObject* grand = gameObject().parent() ? gameObject().parent()->parent() : nullptr;
    // Links already set are kept; the missing ones are found by position under the grandparent (1
    // coin pools, 2 coins in use, 4 items in use), so reordering those children would misplace the
    // drops.
    if (grand) {
        if (!CoinSourceOB) CoinSourceOB = grand->child(1);
        if (!UsedCoinParents) UsedCoinParents = grand->child(2);
        if (!UsedDropParent) UsedDropParent = grand->child(4);
    }
    SetMoneyDropIndex();

    // Scene data gives only identifiers: each entry takes the catalogue's record.
    GameObject* db = DatabaseItem.get();
    auto* mats = db && db->child(0) ? db->child(0)->GetComponent<MaterialInventory>() : nullptr;
    auto* eqs = db && db->child(1) ? db->child(1)->GetComponent<EquipmentInventory>() : nullptr;
    auto* cores = db && db->child(2) ? db->child(2)->GetComponent<CoreInventory>() : nullptr;
    for (auto& entry : DropItems) {
        if (!entry) continue;
        Dropp& d = *entry;
        if (d.ItemType == DropKinds::Material && mats && d.MT) {
            int id = d.MT->materialID;
            // The identifier doubles as the index into the catalogue; with 0, or a number at or
            // past the end, the entry keeps its own record.
            if (id > 0 && id < int(mats->materials.size())) d.MT = mats->materials[size_t(id)];
        } else if (d.ItemType == DropKinds::Equipment && eqs && d.EQ) {
            int id = d.EQ->EquipmentID;
            if (id > 0 && id < int(eqs->eqs.size())) d.EQ = eqs->eqs[size_t(id)];
        } else if (d.ItemType == DropKinds::Core && cores && d.Cor) {
            int id = d.Cor->coreID;
            if (id > 0 && id < int(cores->cores.size())) d.Cor = cores->cores[size_t(id)];
        }
    }
}

void DestroyAndDrop::Update() {
    if (!IsAfterDeadMotion || dropped_) return;
    // Set before anything is dropped, because the object lives on until DropCoins ends and Update
    // keeps running meanwhile.
    dropped_ = true;
    for (int l = 0; l < int(DropItems.size()); ++l) {
        int k = r.Range(0, 1000);
        if (DropItems[size_t(l)] && Drops(DropItems[size_t(l)]->DropRate, k)) CreateItem(l);
    }
    StartSequence(DropCoins(HowMayCoinDrops));
}

// Grows with the stage to the power 1.5 over a base of 120: stage 1 gives 121, stage 4 gives 8 +
// 120 = 128, stage 100 gives 1120.
std::int64_t DestroyAndDrop::CoinCeiling(int s) { return RoundToLong(std::pow(double(s), 1.5)) + 120; }

void DestroyAndDrop::SetMoneyDropIndex() {
    // Any stage up to the current one may be drawn, so late stages still yield small coins: at
    // stage 100 a draw of 4 puts the ceiling at 128, not 1120.
    int s = r.RangeInclusive(1, PlayerInfor::Stage);
    std::int64_t b = r.RangeLong(10, CoinCeiling(s));
    lastAmount_ = b;
    DropCoinSet(CoinKind(b));
    if (!DropCoin) return;
    if (auto* m = DropCoin->GetComponent<GetTheMoney>(); m && m->Coin) {
        // Both ends get the same amount so that GetTheMoney::OnEnable takes it exactly instead of
        // drawing again.
        m->Coin->FromMoney = b;
        m->Coin->ToMoney = b;
    }
}

void DestroyAndDrop::DropCoinSet(int TypeOfCoin) {
    GameObject* pool = CoinSourceOB ? CoinSourceOB->child(TypeOfCoin) : nullptr;
    DropCoin = pool ? pool->child(0) : nullptr;
}

void DestroyAndDrop::DropItemSet() { DropItem = DropItemOB ? DropItemOB->child(0) : nullptr; }

void DestroyAndDrop::CreateItem(int l) {
    if (l < 0 || l >= int(DropItems.size()) || !DropItems[size_t(l)]) return;
    DropItemSet();
    if (!DropItem) return;
    const Dropp& d = *DropItems[size_t(l)];
    GameObject& item = *DropItem;
    Instant = &item;
    item.SetActive(true);
    item.SetPosition(gameObject().position());
    item.SetParent(UsedDropParent.get());

    auto* fm = item.GetComponent<FiledMaterial>();
    auto* fe = item.GetComponent<FiledEq>();
    auto* fc = item.GetComponent<filedCore>();
    auto blankCore = [] { return Record<Core>(); };  // display copies with identifier 0
    auto blankMaterial = [] { return Record<Material>(); };
    auto blankEq = [] { return Record<Equipment>(); };
    Sprite picture;
    if (d.ItemType == DropKinds::Material && d.MT) {
        picture = d.MT->MaterialImage;
        // A deep copy keeps later changes to the dropped material away from the entry's record.
        // The other two holders are blanked because a reused item may still carry what it held
        // last time.
        if (fm) fm->material = MaterialInventory::DeepCopyMT(*d.MT);
        if (fe) fe->equipment = blankEq();
        if (fc) fc->core = blankCore();
    } else if (d.ItemType == DropKinds::Equipment && d.EQ) {
        picture = d.EQ->EquipmentImage;
        if (fe) fe->equipment = d.EQ;
        if (fc) fc->core = blankCore();
        if (fm) fm->material = blankMaterial();
    } else if (d.ItemType == DropKinds::Core && d.Cor) {
        picture = d.Cor->itemImage;
        if (fc) fc->core = d.Cor;
        if (fm) fm->material = blankMaterial();
        if (fe) fe->equipment = blankEq();
    } else {
        // An entry of no known kind holds nothing to pick up.
        if (fm) fm->material = blankMaterial();
        if (fe) fe->equipment = blankEq();
        if (fc) fc->core = blankCore();
    }
    SpriteRenderer* sr = fm ? pictureOf(item, fm->image) : item.GetComponent<SpriteRenderer>();
    if (sr) sr->sprite = picture;
    spill(item, r, kUpPush);
}

Sequence DestroyAndDrop::DropCoins(int HowManyCoins) {
    for (;;) {
        // Checked before dropping, so a count of 0 destroys the object at once. With 3, coins
        // appear after 0, 1 and 2 gaps, and the object goes after the third.
        if (Counter >= HowManyCoins) {
            gameObject().scene()->Destroy(&gameObject());
            co_return;
        }
        // Must come before SetActive: the coin's OnEnable reads the amount written here.
        SetMoneyDropIndex();
        if (GameObject* coin = DropCoin.get()) {
            coin->SetActive(true);
            coin->SetPosition(gameObject().position());
            coin->SetParent(UsedCoinParents.get());
            spill(*coin, r, kUpPush);
        }
        // Counts turns, not coins: a turn that finds no coin still uses one up, so the loop ends
        // and the object is destroyed.
        Counter += 1;
        co_await WaitSeconds{kCoinGap};
    }
}

// ---- GetTheMoney

std::string GetTheMoney::MoneyText(std::int64_t amount) { return "+" + FormatDecimal(amount) + "G"; }

void GetTheMoney::OnEnable() {
    // Calls left over from an earlier appearance must not touch this one.
    CancelInvoke();
    SetValue = false;
    if (Coin) Coin->MoneyDrop = Coin->FromMoney == Coin->ToMoney ? Coin->FromMoney : r.RangeLong(Coin->FromMoney, Coin->ToMoney);
    Invoke("GetTheCoin", kSelfCollect, [this] { GetTheCoin(); });
}

void GetTheMoney::Start() {
    Scene& s = *gameObject().scene();
    if (!Icon) Icon = s.Find("CoinICon2");
    if (!cam)
        if (GameObject* c = s.Find("Camera1")) cam = c->GetComponent<Camera>();
    if (!FontWhere) FontWhere = s.Find("FontWhereTo");
    if (!MoneyFontParent) MoneyFontParent = s.Find("MoneyFont");
}

void GetTheMoney::GetTheCoin() {
    // A coin already in flight ignores a second call, which would otherwise start another time
    // limit and replay the sound.
    if (SetValue || !gameObject().activeInHierarchy()) return;
    // A coin that has not arrived by then returns to its pool without paying.
    Invoke("Reset", kFlightLimit, [this] { Reset(); });
    if (auto* a = GetComponent<AudioSource>()) a->Play();
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});  // the flight is steered, not thrown
    }
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    SetValue = true;
}

void GetTheMoney::Update() {
    if (!SetValue || !Icon) return;
    Vec2 goal = Icon->position().xy();
    if (cam) goal = cam->ScreenToWorld(cam->WorldToScreen(goal));
    SmoothMove(gameObject(), goal, 0.1f);
    Vec2 p = gameObject().position().xy();
    // Arrival is a box around the goal, not an exact hit: offsets of 0.9 and 0.4 count, 1.0 on
    // either axis does not.
    if (std::abs(p.x - goal.x) >= 1 || std::abs(p.y - goal.y) >= 1) return;
    std::int64_t amount = Coin ? Coin->MoneyDrop : 0;
    PlayerInfor::Money += amount;
    PaidOut += amount;
    if (GameObject* text = MoneyFontParent ? MoneyFontParent->child(0) : nullptr) {
        text->SetActive(true);
        text->SetParent(FontWhere.get());
        text->SetPosition(gameObject().position());
        if (auto* t = text->GetComponent<Text>()) t->text = MoneyText(amount);
    }
    // Clears SetValue, without which the next Update would pay the same coin again.
    Reset();
}

// Ends both an arrival and a timeout, undoing what GetTheCoin changed. OriginalParent has to be
// the pool the coin came from, or DropCoinSet will not find it again.
void GetTheMoney::Reset() {
    CancelInvoke();
    gameObject().SetParent(OriginalParent.get());
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetGravityScale(1);
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(true);
    SetValue = false;
    gameObject().SetActive(false);
}

// ---- money texts

namespace {
void rise(GameObject& o) {
    // Runs once per physics step: after 50 steps the text is 0.5 higher and an opaque one is down
    // to half alpha.
    o.SetPosition(o.position() + Vec3{0, 0.01f, 0});
    if (auto* t = o.GetComponent<Text>()) t->color.a -= 0.01f;
}
}  // namespace

void MoneyNotification::OnEnable() {
    CancelInvoke("SetFalseThis");
    Invoke("SetFalseThis", 1.0, [this] { SetFalseThis(); });
}

void MoneyNotification::FixedUpdate() { rise(gameObject()); }

void MoneyNotification::SetFalseThis() {
    gameObject().SetParent(OriginalMoneyParent.get());
    if (auto* t = GetComponent<Text>()) t->color.a = 1;  // opaque for its next showing
    gameObject().SetActive(false);
}

// Unlike MoneyNotification, this text does not go back to a pool: being enabled schedules its
// destruction one second later.
void MoneyNotification2::OnEnable() { gameObject().scene()->Destroy(&gameObject(), 1.0); }

void MoneyNotification2::FixedUpdate() { rise(gameObject()); }

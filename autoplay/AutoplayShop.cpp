#include "autoplay/AutoplayShop.h"

#include <cmath>
#include <string>
#include <utility>

#include "economy/Adverts.h"
#include "economy/PurchaseController.h"
#include "items/Inventories.h"
#include "platform/core/Graphics.h"
#include "platform/ads/Advertising.h"
#include "presentation/CameraControl.h"
#include "records/Records.h"
#include "autoplay/Autoplay.h"
#include "autoplay/PlayerInput.h"
#include "slimes/SlimeRoster.h"

using namespace gg;

namespace auto_moves {

namespace {

Sequence wait(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
}

std::string notes;

void note(const std::string& what) { notes += (notes.empty() ? "" : ", ") + what; }

GameObject* below(GameObject* o, std::initializer_list<const char*> path) {
    for (const char* p : path) o = o ? o->FindChild(p) : nullptr;
    return o;
}

bool tapIfReachable(Scene& s, GameObject* o) { return o && o->activeInHierarchy() && play::TapObject(s, *o); }

// Watches the advert to its end when one is ready.
Sequence watchAdvert(Scene& s) {
    GameObject* canvas = s.Find("Canvas");
    GameObject* button = below(canvas, {"HomeCorner", "ButtonAdvert"});
    if (!tapIfReachable(s, button)) co_return;
    co_await wait(20);
    if (!tapIfReachable(s, below(canvas, {"AdvertConfirm", "ButtonWatch"}))) co_return;
    const int before = PlayerInfor::Diamond;
    co_await wait(2);  // the game stands still while it plays, so this resumes after it
    AdvertisingService* ads = Advertising::Current();
    while (ads && ads->Playing()) co_await NextFrame{};
    note("advert watched for " + std::to_string(PlayerInfor::Diamond - before) + " diamonds");
}

// The card to buy next, or -1: a core while the slimes have room to grow and the core inventory
// has a free slot, taking the elements in turn.
int nextGood(Scene& s) {
    GameObject* inv = s.Find("CoreInventory");
    auto* cores = inv ? inv->GetComponent<CoreInventory>() : nullptr;
    GameObject* parent = s.Find("SlimeParent");
    const int slimes = parent ? LiveSlimeCount(*parent) : 0;
    if (!cores || cores->FindEmptyFirstIndex() == -1) return -1;
    int held = 0;
    for (int i = 0; i < cores->ReturnLength(); ++i) held += cores->ReturnIndexCore(i)->coreID != 0;
    if (slimes + held >= SlimeNumberCounter::MaximumSlime || PlayerInfor::Diamond < 30) return -1;
    return 9 + held % 4;  // fire, ice, light, dark
}

Sequence shop(Scene& s);

}  // namespace

std::string TakeShopNotes() { return std::exchange(notes, {}); }

// Walks the camera to a neighbouring view through its arrow (home is where the shop and advert
// buttons are).
Sequence GoToView(Scene& s, int view) {
    for (int tries = 0; tries < 3 && CameraController::CameraPosition != view; ++tries) {
        for (auto* m : s.FindAll<CameraMove01>())
            if (m->Position == view && play::TapObject(s, m->gameObject())) break;
        co_await wait(20);
    }
    float x = 0;
    GameObject* cam = s.Find("Camera1");
    if (!CameraController::ViewX(view, x)) co_return;
    for (int i = 0; i < 180 && cam && std::abs(cam->position().x - x) >= 0.5f; ++i) co_await NextFrame{};
    co_await wait(2);
}

Sequence WatchAdvertAndShop(Autoplayer& self, bool shops) {
    Scene& s = *self.gameObject().scene();
    AdvertisingService* ads = Advertising::Current();
    // A video is ready a few seconds after the game starts: worth the wait then.
    for (int i = 0; i < 300 && Time::time < 10 && ads && !ads->IsReady(kAdPlacement); ++i) co_await NextFrame{};
    const bool wantsAdvert = ads && ads->IsReady(kAdPlacement);
    if (!wantsAdvert && (!shops || nextGood(s) < 0)) co_return;
    const int view = CameraController::CameraPosition;
    co_await GoToView(s, 0);
    co_await watchAdvert(s);

    if (shops) co_await shop(s);
    co_await GoToView(s, view);
}

namespace {

Sequence shop(Scene& s) {
    GameObject* canvas = s.Find("Canvas");
    GameObject* panel = below(canvas, {"ShopUI"});
    auto* shop = panel ? panel->GetComponent<PurchaseController>() : nullptr;
    if (!shop || nextGood(s) < 0) co_return;
    if (!tapIfReachable(s, below(canvas, {"HomeCorner", "ButtonShop"}))) co_return;
    co_await wait(40);  // slid in
    GameObject* cards = below(panel, {"Goods", "Viewport", "Cards"});
    for (int k; (k = nextGood(s)) >= 0;) {
        GameObject* card = cards ? cards->child(k) : nullptr;
        const int before = PlayerInfor::Diamond;
        if (!card || !tapIfReachable(s, card->FindChild("ButtonBuy"))) break;
        co_await wait(10);
        if (PlayerInfor::Diamond == before) break;  // refused
        const Text* name = card->FindChild("Name") ? card->FindChild("Name")->GetComponent<Text>() : nullptr;
        note("bought " + (name ? name->text : "card " + std::to_string(k)) + " for " + std::to_string(before - PlayerInfor::Diamond) +
             " diamonds");
    }
    tapIfReachable(s, below(panel, {"ButtonClose"}));
    co_await wait(40);
}

}  // namespace

}  // namespace auto_moves

// The diamond shop panel.
#include <functional>
#include <string>
#include <vector>

#include "economy/MoneyUnitControl.h"
#include "economy/PurchaseController.h"
#include "items/Inventories.h"
#include "items/SelectedItem.h"
#include "platform/core/Graphics.h"
#include "presentation/SoundController.h"
#include "scenes/EconomyBuilder.h"
#include "scenes/ItemsBuilder.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"
#include "slimes/SlimeRoster.h"

using namespace gg;

namespace {

// Turns a flat list of goods into a four-row panel of cards, each with its own buy button. Goods()
// pairs a PurchaseController method with the price and look to show, filling core and material
// details from the two databases. BuildShop() then walks that list by position, so the order of
// entries decides which row a card lands in. A tap on a buy button calls the stored method on the
// panel's single PurchaseController, while the shop and close buttons both drive the one
// ShopTransferUI.
struct Good {
    // A member pointer rather than a bound call, because the list is made without a
    // PurchaseController at hand; the card's handler supplies the object.
    void (PurchaseController::*buy)();
    int price;
    std::string name;
    Sprite picture;
    int itemType = 0;  // 1 material, 3 core, 0 money and stage goods
    int id = 0;
    int rank = 3;      // frame colour
    int amount = 0;    // units of a material
};

// Returns 22 entries in a fixed order: 5 money, 4 stage jumps, 5 cores, 8 materials. BuildShop
// cuts its rows by these positions, so adding or moving an entry means changing its row table too.
std::vector<Good> Goods(Scene& s) {
    using P = PurchaseController;
    auto money = [](std::int64_t amount) { return "+" + MoneyUnitControl::FormatNumber(amount); };
    const Sprite coin = art::GetSprite(art::sprite::MoneyIcon);
    const Sprite up = art::GetSprite(art::sprite::ArrowUp), down = art::GetSprite(art::sprite::ArrowDown);
    std::vector<Good> g = {
        {&P::ItemBuyUsingDia10, 10, money(300000), coin},     {&P::ItemBuyUsingDia30, 30, money(1000000), coin},
        {&P::ItemBuyUsingDia120, 120, money(5000000), coin},  {&P::ItemBuyUsingDia200, 200, money(10000000), coin},
        {&P::ItemBuyUsingDia1000, 1000, money(62000000), coin}, {&P::Up50, 10, "Stage +50", up},
        {&P::Down50, 10, "Stage -50", down},                  {&P::Up100, 15, "Stage +100", up},
        {&P::Down100, 15, "Stage -100", down},
    };
    // A missing database only costs the looks: cores and materials still get their method, price
    // and id, but keep an empty name, no picture and frame rank 3. The list length stays the same,
    // so the rows do not shift.
    GameObject* cdbObj = s.Find("DatabaseCore");
    GameObject* mdbObj = s.Find("DatabaseMT");
    auto* cdb = cdbObj ? cdbObj->GetComponent<CoreInventory>() : nullptr;
    auto* mdb = mdbObj ? mdbObj->GetComponent<MaterialInventory>() : nullptr;
    // Method, price and kShopCores id are matched by index alone, so the three lists must keep the
    // same order.
    void (P::*cores[])() = {&P::BuyCoreFire, &P::BuyCoreIce, &P::BuyCoreLight, &P::BuyCoreDark, &P::BuyCoreIris};
    const int corePrices[] = {30, 30, 30, 30, 120};
    for (int i = 0; i < 5; ++i) {
        Good c{cores[i], corePrices[i], "", nullptr, 3, kShopCores[i]};
        if (CoreRef r = cdb ? cdb->ReturnIndexCore(c.id) : CoreRef{}) {
            c.name = r->coreName;
            c.picture = r->itemImage;
            c.rank = art::RankIndex(r->coreRank);
        }
        g.push_back(c);
    }
    void (P::*materials[])() = {&P::BuyMaterialChallengeC, &P::BuyMaterialChallengeB, &P::BuyMaterialChallengeA, &P::BuyMaterialChallengeS,
                                &P::BuyMaterialF,          &P::BuyMaterialI,          &P::BuyMaterialL,          &P::BuyMaterialD};
    const int materialPrices[] = {30, 90, 150, 300, 50, 50, 50, 50};
    // Units shown on the card, matched by index with the methods, prices and kShopMaterials. The
    // first material, for example, costs 30 and shows "x100".
    const int amounts[] = {100, 100, 50, 30, 10, 10, 10, 10};
    for (int i = 0; i < 8; ++i) {
        Good m{materials[i], materialPrices[i], "", nullptr, 1, kShopMaterials[i], 3, amounts[i]};
        if (MaterialRef r = mdb ? mdb->ReturnIndexMaterial(m.id) : MaterialRef{}) {
            m.name = r->MaterialName;
            m.picture = r->MaterialImage;
            m.rank = art::RankIndex(r->MaterialRank);
        }
        g.push_back(m);
    }
    return g;
}

}  // namespace

// Looks up its partners by name once, at build time, so the canvas children, inventories and
// databases must already exist; one created later leaves a null pointer here.
void BuildShop(Scene& s) {
    GameObject* canvas = s.Find("Canvas");
    if (!canvas) canvas = kit::MakeCanvas(s, "Canvas", 10);
    GameObject* sound = s.Find("SoundSources");
    Scene* scene = &s;

    GameObject* shown = kit::Marker(s, canvas, "ShopShown", {0, -28});
    GameObject* hidden = kit::Marker(s, canvas, "ShopHidden", {0, 760});
    auto* panelImg = kit::Image(s, canvas, "ShopUI", art::GetSprite(art::sprite::Panel), {0, 760}, {1160, 660});
    GameObject* panel = panelImg->object();
    // The panel is created at the same spot as the hidden marker, so it starts in its closed
    // position.
    auto* trans = panel->AddComponent<ShopTransferUI>();
    trans->OriginalDummy = hidden;
    trans->TargetDummy = shown;
    auto* shop = panel->AddComponent<PurchaseController>();
    shop->InventoryM = s.Find("MaterialInventory");
    shop->InventoryE = s.Find("EquipmentInventory");
    shop->InventoryC = s.Find("CoreInventory");
    shop->MDB = s.Find("DatabaseMT");
    shop->EDB = s.Find("DatabaseEQ");
    shop->CDB = s.Find("DatabaseCore");
    shop->MessageOB = canvas->FindChild("Message");
    shop->SoundDB = sound;

    // 0: title, 1: close (top left: a details panel opened from a card covers the right), 2 -> 0 -> 0: the
    // cards. The diamond count stays in view above the panel.
    kit::Label(s, panel, "Title", "Diamond Shop", {0, 285}, {500, 50}, 34, kit::kInk, Text::Align::MiddleCenter, true);
    kit::IconButton(s, panel, "ButtonClose", art::GetSprite(art::sprite::CloseButton), {-540, 290}, {64, 64}, [scene, trans] {
        // The controller is looked up at each tap, so the button still closes the panel when there
        // is no sound controller.
        if (auto* snd = SoundController::Find(*scene)) snd->CallCancelSound();
        trans->SetSwitValue();
    });
    GameObject* goods = kit::Node(s, panel, "Goods");
    GameObject* viewport = kit::Node(s, goods, "Viewport");
    GameObject* cards = kit::Node(s, viewport, "Cards");

    // Rows: money, stage jumps, cores, materials; each row centred.
    const std::vector<Good> list = Goods(s);
    // Half-open index ranges into the list: {5, 9} takes entries 5 to 8. The last end must not
    // exceed the list's size, since the indexing below is unchecked.
    const int rows[4][2] = {{0, 5}, {5, 9}, {9, 14}, {14, 22}};
    const float rowY[4] = {180, 45, -90, -225};
    const float step = 134;
    for (int r = 0; r < 4; ++r) {
        const int first = rows[r][0], last = rows[r][1];
        for (int k = first; k < last; ++k) {
            const Good& g = list[size_t(k)];
            // Centres the row on x = 0 whatever its length: five cards start at -2 * 134 = -268,
            // four at -1.5 * 134 = -201, and eight at -469, which with half a card's width still
            // fits the 1160-wide panel.
            const float x = (float(k - first) - float(last - first - 1) / 2) * step;
            Button* card = kit::IconButton(s, cards, "Card" + std::to_string(k), art::GetSlotFrame(g.rank), {x, rowY[r]}, {126, 128}, nullptr);
            // Lets the frame stretch to the full 126 by 128 card.
            card->gameObject().GetComponent<UIImage>()->preserveAspect = false;
            auto* pic = kit::Image(s, card->object(), "Picture", g.picture, {0, 30}, {54, 54}, Color::White(), false);
            pic->preserveAspect = true;
            if (g.amount > 0) {
                auto* n = kit::Label(s, pic->object(), "Amount", "x" + std::to_string(g.amount), {36, 20}, {70, 24}, 16, kit::kLight,
                                     Text::Align::MiddleCenter, true);
                n->outlineColor = kit::kOutline;
            }
            // Within the frame's border: a long name breaks or shrinks before it reaches it.
            auto* name = kit::Label(s, card->object(), "Name", g.name, {0, -8}, {108, 36}, 14, kit::kLight, Text::Align::MiddleCenter, true);
            name->outlineColor = kit::kOutline;
            // Only cores and materials open a description; a tap on a money or stage card outside
            // its buy button does nothing.
            if (g.itemType != 0) {
                auto* desc = card->gameObject().AddComponent<ClickTheItemDesc>();
                desc->ItemType = g.itemType;
                if (g.itemType == 3) {
                    // A blank record carrying just the id: the other fields keep their defaults,
                    // so name and picture cannot be read from it.
                    Core c;
                    c.coreID = g.id;
                    desc->CR = CoreRef::Copy(c);
                } else {
                    Material m;
                    m.materialID = g.id;
                    desc->MT = MaterialRef::Copy(m);
                }
                card->AddListener([desc] { desc->ClickItemForDesc(); });
            }
            // Copied out because g refers into the local list, which is gone once this function
            // returns, while the handler lives on with the button.
            auto buy = g.buy;
            // The price is only text here. The buy method receives no argument, so a new number in
            // Goods() changes the label and not the charge.
            Button* price = kit::MakeButton(s, card->object(), "ButtonBuy", std::to_string(g.price), {0, -46}, {112, 38}, [shop, buy] { (shop->*buy)(); }, 20);
            // Moves the number 13 units right to make room for the diamond, which spans -47 to -21
            // on the button.
            if (GameObject* t = price->object()->FindChild("Text")) {
                const Vec3 p = t->localPosition();
                t->SetLocalPosition({p.x + 13, p.y, p.z});
            }
            kit::Image(s, price->object(), "Diamond", art::GetSprite(art::sprite::DiamondIcon), {-34, 2}, {26, 26}, Color::White(), false);
        }
    }
    panel->SetActive(false);
    if (GameObject* ctl = s.Find("SlimeInterfaces"))
        if (auto* c = ctl->GetComponent<SlimeInterfacesController>()) c->ShopUI = panel;

    // The shop button, in the home corner beside the advert button.
    GameObject* corner = canvas->FindChild("HomeCorner");
    // Without a home corner the button hangs on the canvas itself, at the same offset.
    Button* open = kit::IconButton(s, corner ? corner : canvas, "ButtonShop", art::GetSprite(art::sprite::ShopIcon), {-575, 282}, {96, 96}, [scene, trans] {
        if (auto* snd = SoundController::Find(*scene)) snd->CallConfirmSound();
        trans->SetSwitValue();
    });
    auto* label = kit::Label(s, open->object(), "Text", "Shop", {0, -54}, {110, 30}, 22, kit::kLight, Text::Align::MiddleCenter, true);
    label->outlineColor = kit::kOutline;
}

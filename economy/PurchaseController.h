#pragma once
// The diamond shop: each good is a button bound to one operation that checks room, then price,
// then hands the good over for diamonds. The panel slides in and out with ShopTransferUI.
//
// The panel's child 2 -> 0 -> 0 holds the item cards in order; cards 9 to 21 name the core or
// material they sell (their ClickTheItemDesc record's identifier); a tap on a card shows its
// catalogue record in the details panel.
#include <cstdint>
#include <string>

#include "platform/core/Scene.h"

// Sells money, stage jumps, cores and materials for diamonds in the shop.
class PurchaseController : public gg::BehaviourOf<PurchaseController> {
public:
    std::string Purchased;
    gg::Ref<gg::GameObject> InventoryM, InventoryE, InventoryC;  // the player's inventories
    gg::Ref<gg::GameObject> MDB, EDB, CDB;                      // the catalogues
    gg::Ref<gg::GameObject> MessageOB;                          // the message pop-up template
    gg::Ref<gg::GameObject> SoundDB;                            // "SoundSources"

    void Awake() override { Purchased = "The Item has been Successfully Purchased!"; }

    void ItemBuyUsingDia10() { BuyMoney(10, 300000); }
    void ItemBuyUsingDia30() { BuyMoney(30, 1000000); }
    void ItemBuyUsingDia120() { BuyMoney(120, 5000000); }
    void ItemBuyUsingDia200() { BuyMoney(200, 10000000); }
    void ItemBuyUsingDia1000() { BuyMoney(1000, 62000000); }
    void Up50() { BuyStage(10, 50); }
    void Down50() { BuyStage(10, -50); }
    void Up100() { BuyStage(15, 100); }
    void Down100() { BuyStage(15, -100); }
    void BuyCoreFire() { BuyCore(30, 9); }
    void BuyCoreIce() { BuyCore(30, 10); }
    void BuyCoreLight() { BuyCore(30, 11); }
    void BuyCoreDark() { BuyCore(30, 12); }
    void BuyCoreIris() { BuyCore(120, 13); }
    void BuyMaterialChallengeC() { BuyMaterial(30, 14, 100); }
    void BuyMaterialChallengeB() { BuyMaterial(90, 15, 100); }
    void BuyMaterialChallengeA() { BuyMaterial(150, 16, 50); }
    void BuyMaterialChallengeS() { BuyMaterial(300, 17, 30); }
    void BuyMaterialF() { BuyMaterial(50, 18, 10); }
    void BuyMaterialI() { BuyMaterial(50, 19, 10); }
    void BuyMaterialL() { BuyMaterial(50, 20, 10); }
    void BuyMaterialD() { BuyMaterial(50, 21, 10); }

    void MessageFull() { Say("Your Inventory is full"); }
    void MessageMoney() { Say("Your Money is full"); }

    // The identifier named by card k (0 when the card names nothing).
    int CardCoreID(int card) const;
    int CardMaterialID(int card) const;

private:
    void BuyMoney(int price, std::int64_t amount);
    void BuyStage(int price, int steps);
    void BuyCore(int price, int card);
    void BuyMaterial(int price, int card, int amount);
    bool CanPay(int price);  // says "Not enough Diamond" when not
    void Confirm();          // the confirm sound and the purchase message
    void Say(const std::string& text);
    gg::GameObject* Card(int card) const;
};

// On the shop panel: eases to TargetDummy while ShopSwit is on, else back to OriginalDummy,
// where it deactivates itself.
class ShopTransferUI : public gg::BehaviourOf<ShopTransferUI> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;
    gg::Vec3 Original{}, Target{};
    static inline bool ShopSwit = false;

    void Update() override;
    void SetSwitValue() { ShopSwit = !ShopSwit; }
    static void ResetStatics() { ShopSwit = false; }
};

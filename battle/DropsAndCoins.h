#pragma once
// A dead enemy's loot: once its death animation is over it rolls its drop table, spills its
// coins 0.2 s apart and disappears. Coins are collected by a tap or by themselves after 3 s:
// they fly to the money icon "CoinICon2", pay and show a rising "+…G".
//
// Coin pools: children 0..3 of CoinSourceOB, one per coin kind (up to 99, 999, 9999, above).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/util/Random.h"
#include "records/Records.h"

// Ends a defeated enemy: rolls its drop table, spills its coins and removes it.
class DestroyAndDrop : public gg::BehaviourOf<DestroyAndDrop> {
public:
    static constexpr double kCoinGap = 0.2;  // seconds between coins
    static constexpr float kUpPush = 300;    // force of the spill
    bool IsAfterDeadMotion = false;           // set by the death animation's end
    std::vector<gg::Record<Dropp>> DropItems;
    int HowMayCoinDrops = 0;
    gg::Ref<gg::GameObject> DatabaseItem;  // "Database": materials, equipment, cores
    gg::Ref<gg::GameObject> DropItemOB;    // "DropItemParent"
    // Scene data may set the containers; otherwise they are children 1, 2 and 4 of the enemy's grandparent.
    gg::Ref<gg::GameObject> CoinSourceOB;
    gg::Ref<gg::GameObject> UsedCoinParents;
    gg::Ref<gg::GameObject> UsedDropParent;
    gg::Ref<gg::GameObject> DropCoin, DropItem, Instant;
    int Counter = 0;
    gg::Random r;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetMoneyDropIndex();
    void DropCoinSet(int TypeOfCoin);
    void DropItemSet();
    void CreateItem(int l);
    gg::Sequence DropCoins(int HowManyCoins);

    // Whether a draw k (0..999) drops an entry of this rate.
    static bool Drops(float dropRate, int k) { return dropRate > float(k) / 1000.0f; }
    // The coin kind (pool) of an amount.
    static int CoinKind(std::int64_t amount) { return amount <= 99 ? 0 : amount <= 999 ? 1 : amount <= 9999 ? 2 : 3; }
    // The exclusive upper end of a coin's amount for a stage draw s: s^1.5 rounded, plus 120.
    static std::int64_t CoinCeiling(int s);
    std::int64_t lastAmount() const { return lastAmount_; }

private:
    bool dropped_ = false;
    std::int64_t lastAmount_ = 0;
};

// Flies a dropped coin to the money icon and adds its money when it arrives.
class GetTheMoney : public gg::BehaviourOf<GetTheMoney> {
public:
    static constexpr double kSelfCollect = 3;  // seconds in the field before it collects itself
    static constexpr double kFlightLimit = 2;  // seconds a flight may take
    static inline std::int64_t PaidOut = 0;    // money coins have paid since the game scene loaded
    static void ResetStatics() { PaidOut = 0; }
    gg::Record<CoinState> Coin;
    bool SetValue = false;
    gg::Ref<gg::GameObject> Icon;            // "CoinICon2"
    gg::Ref<gg::Camera> cam;                 // of "Camera1"
    gg::Ref<gg::GameObject> FontWhere;       // "FontWhereTo"
    gg::Ref<gg::GameObject> MoneyFontParent; // "MoneyFont"
    gg::Ref<gg::GameObject> OriginalParent;  // the coin's pool
    gg::Random r;

    void Awake() override { r = gg::Random(); }
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnMouseDown() override { GetTheCoin(); }

    void GetTheCoin();
    void Reset();
    static std::string MoneyText(std::int64_t amount);  // "+1234G"
};

// A pooled money text: rises and fades for a second, then goes back to its pool.
class MoneyNotification : public gg::BehaviourOf<MoneyNotification> {
public:
    gg::Ref<gg::GameObject> OriginalMoneyParent;
    void OnEnable() override;
    void FixedUpdate() override;
    void SetFalseThis();
};

// The same animation for a copied text, which removes itself after the second.
class MoneyNotification2 : public gg::BehaviourOf<MoneyNotification2> {
public:
    void OnEnable() override;
    void FixedUpdate() override;
};

// Data holders.
class DropControllingScript : public gg::BehaviourOf<DropControllingScript> {
public:
    std::vector<gg::Record<Material>> DropItemM;
    std::vector<gg::Record<Equipment>> DropItemEQ;
};
// Holds an enemy's drop data; it has no behaviour of its own.
class DropItemsAfterDie : public gg::BehaviourOf<DropItemsAfterDie> {};

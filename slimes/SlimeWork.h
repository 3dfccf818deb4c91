#pragma once
// Work in the mine: a slime off the castle walks to the mine ("W1"), mines until its work load
// is complete, carries the full bag to the delivery point ("PN") and is paid by its luck.
#include "platform/core/Scene.h"
#include "platform/util/Random.h"
#include "records/Records.h"

// Sends a slime to the mine, walks it there and back and earns its money.
class SlimeWork : public gg::BehaviourOf<SlimeWork> {
public:
    static constexpr float kPush = 20;  // force of each step's walk
    static inline std::int64_t PaidOut = 0;  // money delivered since the game scene loaded
    static void ResetStatics() { PaidOut = 0; }

    int WorkIndex = 0;  // 0: not working; otherwise the work place's number
    gg::Ref<gg::GameObject> WorkPlace1;    // "W1", the mine
    gg::Ref<gg::GameObject> WhereToPutIn;  // "PN", the delivery point; its child 0 takes the money texts
    gg::Record<Slime> SS{nullptr};
    gg::Ref<gg::GameObject> WorkGage;      // fill image of the work gauge; its parent is the gauge
    gg::Ref<gg::GameObject> EmptyBag, FullBag;
    gg::Ref<gg::GameObject> Bow;
    gg::Ref<gg::GameObject> MoneyInst;     // the money text template
    gg::Ref<gg::GameObject> Instant;       // the money text made last
    gg::Random ran;

    void Awake() override { ran = gg::Random(); }
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Mining();
    void GOTOWORKPLACE();
    void AfterMine();
    void GotoPutIn();
    void AfterPutIn();
    int MoneyCalC();
    void CreateMoney(int Money);

    // Income for luck L and draw k (1..99): round(L*L*0.1) + round(L*k), halves to even.
    static std::int64_t Income(float luck, int k);
};

// A work place button of the work panel: sends the selected slime to work there.
class ButtonClickWorkPlace : public gg::BehaviourOf<ButtonClickWorkPlace> {
public:
    gg::Ref<gg::GameObject> SS;        // holder of SlimeSelection
    gg::Ref<gg::GameObject> SlimeCas;  // holder of the castle's SlimeInventory

    void OnClickWorkPlace();
    void WorkPlaceSet();

private:
    void setWorking(gg::GameObject* slime);
};

// On "MoneyNotificationStore": the money text templates (Font1 for coins, Font2 for work pay).
class MoneyFontScrp : public gg::BehaviourOf<MoneyFontScrp> {
public:
    gg::Ref<gg::GameObject> Font1, Font2;
};

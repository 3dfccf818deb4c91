#pragma once
// The roster: tapping slimes in the field, the slime count, deleting, the slime menu and the
// controller that keeps the home-screen panels open or closes them for a battle.

#include <vector>

#include "platform/core/Scene.h"
#include "platform/util/Random.h"
#include "records/Records.h"
#include "slimes/SlimeSprites.h"

// On each slime: a tap selects it while nothing is selected and taps are allowed.
class SlimeClick : public gg::BehaviourOf<SlimeClick> {
public:
    gg::Ref<gg::GameObject> SoundDB;       // "SoundSources"
    gg::Ref<gg::GameObject> ButtonCancel;  // "SC", the slime selection
    static inline gg::Vec3 OriginalCamPlace{};  // where "Camera1" stood when a slime was last selected

    void Start() override;
    void Update() override;  // the selection ring under the selected slime
    void OnMouseDown() override;
    static void ResetStatics() { OriginalCamPlace = {}; }
};

// On the slime parent.
class SlimeNumberCounter : public gg::BehaviourOf<SlimeNumberCounter> {
public:
    static inline int MaximumSlime = 30;
    static inline bool IsMaximumSlimeNow = false;
    void Update() override;
    static void ResetStatics() {
        MaximumSlime = 30;
        IsMaximumSlimeNow = false;
    }
};

// Slimes that still count: children of the slime parent not on their way out.
int LiveSlimeCount(const gg::GameObject& slimeParent);

// Asks to confirm the deletion of the selected slime.
class SlimeDeleteButton : public gg::BehaviourOf<SlimeDeleteButton> {
public:
    gg::Ref<gg::GameObject> ConfirmationDelete;
    void SlimeDeleteButtonClick();
};

// On the delete confirmation panel.
class SlimeDeleteConfirm : public gg::BehaviourOf<SlimeDeleteConfirm> {
public:
    gg::Ref<gg::GameObject> SS;          // holder of SlimeSelection
    gg::Ref<gg::GameObject> SendMSG;     // message template (SendingMessage)
    gg::Ref<gg::GameObject> SlimeParen;  // the slime parent

    void Update() override;
    void DeleteTheSlimeConfirm();
    void CancelButtonClick() { gameObject().SetActive(false); }
};

// Keeps every home-screen panel whose switch is set active (a panel whose switch is off slides
// away on its own), shows the slime menu buttons while a slime is selected, and clears every
// switch while a battle starts or runs.
class SlimeInterfacesController : public gg::BehaviourOf<SlimeInterfacesController> {
public:
    gg::Ref<gg::GameObject> CoreUIOB, MaterialUIOB, EquipmentUIOB;
    gg::Ref<gg::GameObject> SlimeStatusUIOB, WorkUIOB;
    gg::Ref<gg::GameObject> SlimePlaceUIOB, SlimeCasStatusUI;
    gg::Ref<gg::GameObject> reinUICore, reinEq;
    gg::Ref<gg::GameObject> SkillUIS, SkillUIUpgrade, CraftTranUI, RaidTranUI, RaidConfirm, ShopUI;
    gg::Ref<gg::GameObject> SlimeWork, SlimeStatus, SlimeEquip, SlimePlace;  // slime menu buttons
    gg::Ref<gg::GameObject> SelectedIT;  // holder of the item selection
    gg::Ref<gg::GameObject> SlimeS;      // "SC"

    void Start() override;
    void Update() override;
};

// The slime menu: slides in while a slime is selected and nothing else is; deactivates itself
// once back at its hidden position with no slime selected.
class MoveSelectedSlimeUI : public gg::BehaviourOf<MoveSelectedSlimeUI> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;
    gg::Ref<gg::GameObject> SelectionSlime;  // holder of SlimeSelection
    gg::Ref<gg::GameObject> InventoryUI;     // the item inventory panel

    void Update() override;
    void OpenInventoryUI();
};

// ---- looks and idling (this game's own touches)

// Draws the slime as its element and rank with a small bounce, and keeps its portrait in step.
class SlimeLook : public gg::BehaviourOf<SlimeLook> {
public:
    float period = 0.9f;  // seconds of one bounce
    const SlimeSpriteSource* sprites = nullptr;  // set by the scene; without one the look stays as it is
    void Awake() override { r = gg::Random(); phase = r.RangeFloat(0, period); }
    void Update() override;

private:
    gg::Random r;
    float phase = 0;
};

// Idle slimes in the field hop about now and then, within the field's bounds. A slime stands
// still while a finger is pressed near it (on its way to tap it) and while a hint points at it;
// it keeps its own rhythm meanwhile, so that it only stays put.
class SlimeWander : public gg::BehaviourOf<SlimeWander> {
public:
    float minX = -7, maxX = 7;
    float hopSpeed = 1.2f;
    static constexpr float kHeldNear = 1.5f;   // world units from a pressed pointer
    static inline gg::Ref<gg::GameObject> AskedFor;  // the slime a hint points at
    static void ResetStatics() { AskedFor = nullptr; }
    void Awake() override { r = gg::Random(); wait = r.RangeFloat(0.5f, 3); }
    void FixedUpdate() override;

private:
    gg::Random r;
    float wait = 0;
    float walking = 0;
    float dir = 1;
    bool keptStill() const;
};

// Draws a world gauge: the object's UIImage fill amount (the gauge's data) scales its sprite
// from the left edge.
class WorldGaugeFill : public gg::BehaviourOf<WorldGaugeFill> {
public:
    float width = 1;               // local width of the full gauge
    gg::Vec2 fullScale{1, 1};      // the fill's scale when full
    void Update() override;
};

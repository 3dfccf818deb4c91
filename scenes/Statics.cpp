/*
 * Clears class-wide state between scenes: statics outlive the objects of a scene, so a value left
 * by the last battle, panel or selection would otherwise still be there when new objects start
 * reading it. ResetGameStatics runs the reset of one class after another, puts two platform
 * settings back, and ends by connecting the player aids. The aids connect through static callbacks
 * too, which is why HookPlayerAids belongs to the same pass and comes last, where no earlier reset
 * can undo it.
 */
#include "scenes/Statics.h"

#include "aids/AutoBattle.h"
#include "aids/BattleSpeed.h"
#include "aids/KeyControls.h"
#include "aids/LifetimeStats.h"
#include "battle/ButtonStartBattle.h"
#include "battle/DropsAndCoins.h"
#include "battle/Launching.h"
#include "battle/Projectiles.h"
#include "battle/RaidConfirm.h"
#include "battle/StageCurrent.h"
#include "skills/SkillDatabase.h"
#include "skills/SkillUpgrade.h"
#include "creation/ButtonSwitSC.h"
#include "creation/EggSequence.h"
#include "creation/CreatorPanel.h"
#include "creation/ScripCreate.h"
#include "economy/PurchaseController.h"
#include "items/Crafting.h"
#include "items/DetailSwitches.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"
#include "items/Grids.h"
#include "items/ItemRefactorizing.h"
#include "records/Holders.h"
#include "records/Records.h"
#include "slimes/PanelSwitches.h"
#include "slimes/Reinforcement.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeWork.h"

// Each class clears its own fields, so a class that gains static state needs its own line here or
// its values carry over into the next scene.
void ResetGameStatics() {
    PlayerInfor::Reset();
    ItemRefactorizing::ResetStatics();
    ButtonStartBattle::ResetStatics();
    StageCurrent::ResetStatics();
    GetTheMoney::ResetStatics();
    SlimeWander::ResetStatics();
    AutoBattle::ResetStatics();
    KeyControls::ResetStatics();
    NewBehaviourScript::ResetStatics();
    TransFormStage::ResetStatics();
    TransFormStageVictory::ResetStatics();
    TransFormStageDefeat::ResetStatics();
    RaidConfirm::ResetStatics();
    RaidUISC::ResetStatics();
    StageRaidText::ResetStatics();
    CraftButtonSetToggle::ResetStatics();
    CraftingTransformUI::ResetStatics();
    SkillDatabase::ResetStatics();
    SkillUI::ResetStatics();
    SKillUpgradeUI::ResetStatics();
    ButtonSwitSC::ResetStatics();
    ScripCreate::ResetStatics();
    TransFormUISC::ResetStatics();
    ClickRev::ResetStatics();
    EggCreateTransfer::ResetStatics();
    AnimeSc::ResetStatics();
    CoreUI::ResetStatics();
    MaterialUI::ResetStatics();
    EquipmentUI::ResetStatics();
    SlotImport::ResetStatics();
    SlotImportE::ResetStatics();
    SlotImportM::ResetStatics();
    CameraController::ResetStatics();
    ButtonSwitch::ResetStatics();
    UIController::ResetStatics();
    SlimeDatabase::ResetStatics();
    SlimeDB::ResetStatics();
    CoreDatabase::ResetStatics();
    MoveStatusUI::ResetStatics();
    ReinforceUI::ResetStatics();
    ReinforceCoreUI::ResetStatics();
    MoveWorkUI::ResetStatics();
    SlimeWork::ResetStatics();
    SlimeCasUITrans::ResetStatics();
    SlimeSelection::ResetStatics();
    SlimeClick::ResetStatics();
    SlimeNumberCounter::ResetStatics();
    ShopTransferUI::ResetStatics();
    BattleSpeedControl::ResetStatics();
    // The pause flag belongs to the application, not to a scene: a scene loaded from a paused game
    // would otherwise begin paused.
    gg::Application::paused = false;
    gg::Physics2D::ResetLayers();
    HookPlayerAids();
}

// The rules never include the aids: they call these hooks, and the aids listen.
void HookPlayerAids() {
    // Plain assignment replaces the previous listener, so running this at each reset still leaves
    // one listener per hook and nothing is counted twice.
    LunchingAttack::OnPress = AutoBattle::PlayerPressed;
    // This lambda and the next capture nothing, so they hold no scene object and stay valid after
    // a scene is gone.
    CraftingItemsSlot::OnCrafted = [] { LifetimeStats::Add(LifetimeStats::Stat::ItemsCrafted); };
    ScripCreate::OnSlimeCreated = [] { LifetimeStats::Add(LifetimeStats::Stat::SlimesCreated); };
}

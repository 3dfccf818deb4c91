#pragma once
// The three item details panels (core, material, equipment). A panel is open while its static
// switch is true: it slides to its open marker, and once the switch is off it slides back and
// deactivates itself near its closed marker. Each shows its action group (sell, reinforce,
// equip) for an owned record and its display-copy group for a record shown for information.
// SelectedItem (items/SelectedItem.h) writes their texts. Panels open together share the
// screen: the one opened last is drawn on top.
#include "platform/core/Scene.h"
#include "platform/util/Math.h"

// The core details panel: slides in with the selected core and offers its sale.
class CoreUI : public gg::BehaviourOf<CoreUI> {
public:
    static inline bool SwitchCoreUI = false;
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;  // closed and open markers
    gg::Vec3 Original{}, Target{};
    gg::Ref<gg::GameObject> SelectedIT;        // "SelectedItem"
    gg::Ref<gg::GameObject> ConfirmationSell;  // the core sale confirmation

    void Update() override;
    void OnDisable() override { wasOpen_ = false; }
    void SetSwitValue() { SwitchCoreUI = !SwitchCoreUI; }
    void SellButton();  // opens the sale confirmation
    static void ResetStatics() { SwitchCoreUI = false; }

private:
    bool wasOpen_ = false;  // the panel last opened is drawn on top
};

// The material details panel: slides in with the selected material and offers its sale.
class MaterialUI : public gg::BehaviourOf<MaterialUI> {
public:
    static inline bool SwitchMaterialUI = false;
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;
    gg::Vec3 Original{}, Target{};
    gg::Ref<gg::GameObject> SellUI;  // the material sell panel
    gg::Ref<gg::GameObject> SI;      // "SelectedItem"

    void Update() override;
    void OnDisable() override { wasOpen_ = false; }
    void SetSwitValue() { SwitchMaterialUI = !SwitchMaterialUI; }
    void TurnOnSellUI();
    static void ResetStatics() { SwitchMaterialUI = false; }

private:
    bool wasOpen_ = false;
};

// The equipment details panel: slides in with the selected equipment and offers equipping and sale.
class EquipmentUI : public gg::BehaviourOf<EquipmentUI> {
public:
    static inline bool SwitchEQUI = false;
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;
    gg::Vec3 Original{}, Target{};
    gg::Ref<gg::GameObject> SellConfirmEQ;  // the equipment sale confirmation
    gg::Ref<gg::GameObject> SelectedIT;     // "SelectedItem"

    void Update() override;
    void OnDisable() override { wasOpen_ = false; }
    void SetSwitValue() { SwitchEQUI = !SwitchEQUI; }
    void SellConfirmEQPOP();
    static void ResetStatics() { SwitchEQUI = false; }

private:
    bool wasOpen_ = false;
};

// Close controls of the three panels.
class ButtonCloseCoreUI : public gg::BehaviourOf<ButtonCloseCoreUI> {
public:
    void onClickThis() { CoreUI::SwitchCoreUI = false; }
};
// Closes the equipment details panel.
class ButtonCloseEqUI : public gg::BehaviourOf<ButtonCloseEqUI> {
public:
    void ButtonCloseEQ() { EquipmentUI::SwitchEQUI = false; }
};
// Closes the material details panel.
class ButtonCloseMaterialUI : public gg::BehaviourOf<ButtonCloseMaterialUI> {
public:
    void OnClickCloseButton() { MaterialUI::SwitchMaterialUI = false; }
};

// Child indices of the panels' own groups.
namespace DetailPanel {
inline constexpr int CoreAction = 4, CoreDisplayCopy = 5;
inline constexpr int MaterialActionFirst = 2, MaterialActionSecond = 3, MaterialDisplayCopy = 4;
inline constexpr int EquipControl = 2, UnequipControl = 3, EquipmentAction = 5, EquipmentDisplayCopy = 7;
}  // namespace DetailPanel

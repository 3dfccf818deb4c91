#pragma once
#include "platform/core/Scene.h"

// Switches of the item details panels: a panel is open while its switch is true.
class CoreUI : public gg::BehaviourOf<CoreUI> {
public:
    static inline bool SwitchCoreUI = false;
    static void ResetStatics() { SwitchCoreUI = false; }
};

class MaterialUI : public gg::BehaviourOf<MaterialUI> {
public:
    static inline bool SwitchMaterialUI = false;
    static void ResetStatics() { SwitchMaterialUI = false; }
};

class EquipmentUI : public gg::BehaviourOf<EquipmentUI> {
public:
    static inline bool SwitchEQUI = false;
    static void ResetStatics() { SwitchEQUI = false; }
};

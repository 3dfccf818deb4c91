#pragma once
// Item icons outside the grids: the slime creator's slots, a core bound to a slot, a worn weapon.
#include <vector>

#include "platform/core/Graphics.h"
#include "records/Records.h"

// The slime creator's core or material icon: 0 image -> 0 "+level" or rank, 1 rank.
class ImageUpdateForSC : public gg::BehaviourOf<ImageUpdateForSC> {
public:
    gg::Ref<gg::GameObject> StoreCore, SotreMaterial;  // the creator's one-slot holders
    bool IsItMaterialOrCore = false;                   // true: the core
    void Update() override;
    static gg::Color SetTheColor(const std::string& Rank);
};

// A core icon bound to the core inventory slot its object's name gives ("3").
class CoreImageChanger : public gg::BehaviourOf<CoreImageChanger> {
public:
    gg::Ref<gg::Behaviour> ItemImage;  // the image shown (this object's when unset)
    int SlotIndex = -1;
    CoreRef core{nullptr};
    gg::Ref<gg::GameObject> Inventory;  // "CoreInventory"
    void Update() override;
};

// On the slime's weapon holder: child 0 shows the worn weapon, its child 0 glows by level.
class BowImageChanger : public gg::BehaviourOf<BowImageChanger> {
public:
    gg::Sprite WeaponImage;
    int LevelOfWeapon = 0;
    gg::Sprite EmptyWeapon;
    gg::Ref<gg::Behaviour> m_System;  // the glow (a ParticleGlow)
    void Start() override;
    void Update() override;
    // The glow colour of a weapon level; false below 7 (no glow).
    static bool GlowColor(int level, gg::Color& out);
};

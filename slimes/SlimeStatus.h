#pragma once
// The slime status panel and its small companions: rank letters in rank colours, "LV n" over
// every slime, and the start values of a scene that carries them.
//
// Status panel layout (SlimeStatus relies on it; the builder makes it):
//   root -> 0 -> 0 -> 0 content:
//     1 rank caption (in the rank colour)   2 portrait   3 rank   4 level
//     5 physical ATK   6 magical ATK   7 speed   8 critical %   9 mining
//     10..13 fire, ice, light, dark
//     14, 15, 16 weapon, accessory, aura: 0 picture, 1 rank, 2 "+level";   17 core, the same
//     18 -> 0..3 STR, INT, DEX, LUK
//   root -> 2 level-up area (the level-up button): 0 price or "Max Level", 1 and 2 shown below
//   the top level

#include <cstdint>
#include <string>

#include "items/Equipping.h"
#include "platform/core/Graphics.h"
#include "records/Records.h"

// On the status panel root: fills the panel from the selected slime every frame. With nothing
// selected it keeps showing the last slime, so the panel slides away with its values.
class SlimeStatus : public gg::BehaviourOf<SlimeStatus>, public ShowsSlime {
public:
    gg::Ref<gg::GameObject> SS;        // holder of SlimeSelection
    gg::Record<Slime> SOS;             // the record shown
    gg::Ref<gg::GameObject> content;   // root -> 0 -> 0 -> 0
    gg::Ref<gg::GameObject> ColorCon;  // holder of the rank colours
    gg::Color D{1, 1, 1, 1}, C{0, 1, 0, 1}, B{0, 0, 1, 1}, A{1, 0, 0, 1}, S{1, 0, 1, 1};

    void Start() override;
    void Update() override;
    SlimeRef ShownSlime() const override { return SOS.share(); }

private:
    void Fill(const Slime& s);
    void FillLevelUp(const Slime& s);
};

// On a rank text: colours it when it is exactly one of the five rank letters.
class ColorChangerRank : public gg::BehaviourOf<ColorChangerRank> {
public:
    gg::Ref<gg::GameObject> ColorCon;
    gg::Color D{1, 1, 1, 1}, C{0, 1, 0, 1}, B{0, 0, 1, 1}, A{1, 0, 0, 1}, S{1, 0, 1, 1};
    void Start() override;
    void Update() override;
};

// On a text two levels below a slime scene object: "LV n" of that slime.
class LevelSlimeIndicator : public gg::BehaviourOf<LevelSlimeIndicator> {
public:
    void Update() override;
};

// On the world-space canvas of a slime's level label: the same size on screen however close the
// camera is, and hidden on the selected slime, whose panels show its level, and on the castle.
class LevelLabelFit : public gg::BehaviourOf<LevelLabelFit> {
public:
    gg::Ref<gg::GameObject> SC;  // holder of SlimeSelection
    gg::Ref<gg::GameObject> Label;  // the label's text
    float scale = 0.022f;  // local scale at the camera's usual size (5)
    void LateUpdate() override;
};

// Start values of the player's standing for a scene that carries it; a save file loaded
// afterwards overrides them.
class PINFOR : public gg::BehaviourOf<PINFOR> {
public:
    std::int64_t MON = 0;
    std::int32_t Dia = 0;
    std::int32_t Sta = 0;
    void Start() override;
};

// The whole-percent text of a critical chance: 0.125 -> "12%", 0.375 -> "38%".
std::string CriticalPercent(float criticalPoint);

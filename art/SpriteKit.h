#pragma once
// Shared drawing pieces of the sprite library; not part of its public face.
#include <cmath>
#include <string>
#include <vector>

#include "platform/art/Canvas.h"
#include "art/Sprites.h"

namespace art::kit {

using gg::art::Canvas;
using gg::art::Color;
using gg::art::Hex;
using gg::art::Paint;
using gg::art::Shape;
using gg::art::Style;
using gg::art::Vec;
using gg::art::Darken;
using gg::art::Lighten;
using gg::art::Mix;
using gg::art::WithAlpha;
using gg::art::Mask;

constexpr float kPi = 3.14159265f;

// The house palette.
inline const Color kInk = Hex(0x33203a);       // outlines
inline const Color kWhite = Hex(0xffffff);
inline const Color kShadow = Color{0.12f, 0.06f, 0.16f, 0.28f};
Color ElementColor(int element);
Color ElementGlow(int element);
Color RankColor(int rank);

Style Look(Color fill, float outline = 4.0f);
// Outline colour that belongs to a fill: a deep, slightly violet version of it.
Color InkFor(Color fill);

// A picture of the library; drawn enlarged (see gg::art::ScaledDrawing), it gets the density and
// pivot that keep its world size and place, also when only a part of it was drawn.
gg::Sprite Make(std::string name, gg::Image img, float ppu, float pivotX = 0.5f, float pivotY = 0.5f);

// A soft, blurred ground shadow.
void GroundShadow(Canvas& c, Vec centre, float rx, float ry, float alpha = 0.28f);
// Four-pointed sparkle.
void Sparkle(Canvas& c, Vec centre, float r, Color col, float alpha = 1.0f);
// A closed blob through the points, rounded by quadratic curves between their midpoints.
std::vector<Vec> SmoothClosed(const std::vector<Vec>& pts, int steps = 8);

// Creatures and props drawn at any scale: `base` is the bottom centre, `k` the size factor
// (1 = the 144-pixels-per-unit sprite).
struct SlimeLook {
    int element = 0;
    int rank = 4;
    float sx = 1, sy = 1;   // squash and stretch
    int eyes = 0;           // 0 open, 1 closed (asleep), 2 happy arcs
    bool pickaxe = false;
};
void DrawSlime(Canvas& c, Vec base, float k, const SlimeLook& look);
void DrawCastle(Canvas& c, Vec base, float k);
void DrawTree(Canvas& c, Vec base, float k, std::uint32_t seed, Color leaves);
void DrawPickaxe(Canvas& c, Vec head, float k, float angle);
void DrawCoin(Canvas& c, Vec centre, float r, Color face);
void DrawGem(Canvas& c, Vec centre, float r, Color face);

// Image post-processing for animation frames.
gg::Image Resampled(const gg::Image& src, float sx, float sy);  // anchored at the bottom centre
void TintTowards(gg::Image& img, Color target, float t, float alphaScale);

// Section generators, each registering its names.
struct Entry {
    std::string name;
    gg::Sprite (*make)(const std::string& name);
};
void AddUiEntries(std::vector<Entry>& out);
void AddWorldEntries(std::vector<Entry>& out);
void AddCreatureEntries(std::vector<Entry>& out);
void AddItemEntries(std::vector<Entry>& out);

// Names split at '/', for generators that read their parameters from the name.
std::vector<std::string> SplitName(const std::string& name);
extern const char* const kElementNames[kElements];
extern const char* const kRankNames[kRanks];
extern const char* const kEnemyNames[kEnemyKinds];
extern const char* const kItemKindNames[kItemKinds];
extern const int kItemVariants[kItemKinds];

}  // namespace art::kit

#pragma once
#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/Image.h"

// The game's pictures, drawn in code on first use and cached for the rest of the run.
//
// Every picture has a name ("ui/panel", "slime/fire/S/idle", ...); SpriteNames() lists them
// all. The typed helpers below build the name and go through the same cache. Creatures and
// UI are drawn at 144 pixels per world unit (twice the screen's 72), full-screen backgrounds at
// 72. Pivots: creatures, the castle and gates stand on their pivot (bottom centre); everything
// else is centred.
namespace art {

constexpr float kPixelsPerUnit = 144.0f;
constexpr float kBackgroundPixelsPerUnit = 72.0f;

// Elements: 0 none (green), 1 fire, 2 ice, 3 light, 4 dark. Ranks: 0 S, 1 A, 2 B, 3 C, 4 D.
constexpr int kElements = 5;
constexpr int kRanks = 5;
// "S" → 0 ... "D" → 4; anything else counts as D.
int RankIndex(std::string_view rank);

// Fixed names, for callers that want a checked spelling.
namespace sprite {
inline constexpr std::string_view Panel = "ui/panel";                 // nine-slice
inline constexpr std::string_view Button = "ui/button";               // nine-slice
inline constexpr std::string_view ButtonPressed = "ui/button_pressed";
inline constexpr std::string_view ButtonDisabled = "ui/button_disabled";
inline constexpr std::string_view RoundButton = "ui/button_round";
inline constexpr std::string_view CloseButton = "ui/close";
inline constexpr std::string_view Tab = "ui/tab";                     // nine-slice
inline constexpr std::string_view TabActive = "ui/tab_active";        // nine-slice
inline constexpr std::string_view GaugeFrame = "ui/gauge_frame";      // nine-slice
inline constexpr std::string_view GaugeFill = "ui/gauge_fill";
inline constexpr std::string_view HpFrame = "ui/hp_frame";            // nine-slice
inline constexpr std::string_view HpFill = "ui/hp_fill";
inline constexpr std::string_view MpFill = "ui/mp_fill";
inline constexpr std::string_view TimeGauge = "ui/time_gauge";        // frame with a clock at the left
inline constexpr std::string_view TimeFill = "ui/time_fill";
inline constexpr std::string_view ArrowLeft = "ui/arrow_left";
inline constexpr std::string_view ArrowRight = "ui/arrow_right";
inline constexpr std::string_view ArrowUp = "ui/arrow_up";
inline constexpr std::string_view ArrowDown = "ui/arrow_down";
inline constexpr std::string_view MoneyIcon = "ui/money";
inline constexpr std::string_view DiamondIcon = "ui/diamond";
inline constexpr std::string_view AdvertIcon = "ui/advert";
inline constexpr std::string_view ShopIcon = "ui/shop";
inline constexpr std::string_view Gear = "ui/gear";                   // the settings
inline constexpr std::string_view BannerStart = "ui/banner_start";
inline constexpr std::string_view BannerVictory = "ui/banner_victory";
inline constexpr std::string_view BannerDefeat = "ui/banner_defeat";
inline constexpr std::string_view Bubble = "ui/bubble";               // nine-slice message pop-up
inline constexpr std::string_view LaunchControl = "ui/launch";
inline constexpr std::string_view LaunchControlPressed = "ui/launch_pressed";
inline constexpr std::string_view AimArrow = "ui/aim_arrow";          // points right
inline constexpr std::string_view AimDot = "ui/aim_dot";
inline constexpr std::string_view Padlock = "ui/lock";
inline constexpr std::string_view ShieldBubble = "fx/shield";         // covers the castle
inline constexpr std::string_view Glow = "fx/glow";                   // white, tint it
inline constexpr std::string_view TrailDot = "fx/trail";              // white, tint it
inline constexpr std::string_view TitleBackground = "title/background";
inline constexpr std::string_view TitlePlate = "title/plate";
inline constexpr std::string_view Castle = "castle/main";
inline constexpr std::string_view EnemyGate = "gate/enemy";
inline constexpr std::string_view SelectionRing = "slime/ring";
inline constexpr std::string_view Arrow = "shot/arrow";               // points right
inline constexpr std::string_view Rock = "shot/rock";
inline constexpr std::string_view Fireball = "shot/fireball";         // flies left
inline constexpr std::string_view DarkOrb = "shot/dark_orb";
inline constexpr std::string_view CreatorMachine = "creator/machine";
inline constexpr std::string_view LeverUp = "creator/lever_up";
inline constexpr std::string_view LeverDown = "creator/lever_down";
inline constexpr std::string_view Egg = "creator/egg";
inline constexpr std::string_view CreatorBase = "creator/base";          // stands on its feet
inline constexpr std::string_view CreatorHalfTop = "creator/half_top";
inline constexpr std::string_view CreatorHalfBottom = "creator/half_bottom";
inline constexpr std::string_view CreatorTube = "creator/tube";          // stands on its foot
inline constexpr std::string_view CreatorLiquid = "creator/liquid";      // white, tint it; pivot at its bottom
inline constexpr std::string_view CreatorBall = "creator/ball";
inline constexpr std::string_view CreationBarFrame = "creator/bar_frame";  // nine-slice
inline constexpr std::string_view CreationBarFill = "creator/bar_fill";
inline constexpr std::string_view Minecart = "mine/cart";
inline constexpr std::string_view Pickaxe = "mine/pickaxe";
inline constexpr std::string_view OreVein = "mine/vein";              // stands on its pivot
}  // namespace sprite

// The shape that stands for an element beside its colour ("ui/element/fire"...); none for 0.
std::string ElementMarkName(int element);
gg::Sprite GetElementMark(int element);

// Every name the library can draw, grouped by the part before the first '/'.
std::span<const std::string> SpriteNames();
// nullptr (and one line on standard error) for an unknown name.
gg::Sprite GetSprite(std::string_view name);
// Draws the picture afresh, bypassing the cache (for tools and tests); nullptr when unknown.
gg::Sprite DrawSprite(std::string_view name);

// The drawing code's version: pictures kept on disk by another version are never read.
std::string_view GeneratorVersion();

// The game's icon, `size` pixels square (for desktop entries and packages).
gg::Image DrawAppIcon(int size);
// Keeps every picture drawn as a file under `dir` and reads it from there next time, so that a
// later run need not draw it again; a file that is damaged, cut short or from another version is
// drawn afresh and replaced. Pictures so kept hold their pixels in the file, not in memory (see
// KeptSprite). An empty path (the default) keeps pictures, pixels and all, in memory only.
// Pictures made before a change of folder are made again after it.
void SetCacheDirectory(std::filesystem::path dir);
// The picture from the disk cache, else drawn and written there, pixels and all (for tests).
gg::Sprite ReadOrDrawSprite(std::string_view name);
// GetSprite's way with a cache directory: the picture kept on disk (drawn and kept first when it
// is not) holds no pixels in memory; its image's `fetch` reads them from the file when they are
// needed, and draws them afresh when the file has gone bad meanwhile.
gg::Sprite KeptSprite(std::string_view name);
// GetSprite's way with a cache directory for a picture not kept yet: made by its size alone
// (its code run without painting), so that a scene can be built on it at once; its pixels are
// drawn by a background thread in turn, or by its image's `fetch` if that comes first, and kept
// on disk. A fetch never shows it half made: it waits for a drawing under way.
gg::Sprite LaterSprite(std::string_view name);
// The picture made by its size alone, without pixels, bypassing the cache (for tests).
gg::Sprite SizeOfSprite(std::string_view name);
// The pictures the first frame shows: their pixels are drawn before the others waiting, and
// held for their first fetch (the renderer's) rather than read back from their files.
void DrawFirst(std::span<const gg::Sprite> shown);
// Starts `threads` background threads that make every sound, then read the pictures the last run
// asked for (see KeepListOfAskedPictures) and draw the pixels of pictures made by their size, so
// that the game's first frame waits only for what it shows; GetSprite waits for a picture a
// worker is making rather than making it a second time. The threads end at exit.
void MakeAllInBackground(int threads);
// Without background threads: draws the pixels of pictures made by their size, the ones to be
// shown first at the front, until `seconds` have gone by. True while some still wait.
bool DrawWaiting(double seconds);
// Keeps the names of the pictures this run asked for, so that the next run's workers read those
// before they are asked for.
void KeepListOfAskedPictures();
// The picture drawn with `scale` times its pixels, with the same world size and place; or only
// the part `region` of it (in its own pixels from its top-left; w 0: the whole), whose pivot is
// set so that it lies where that part lies in the whole. Bypasses the cache; nullptr when unknown.
gg::Sprite DrawScaledSprite(std::string_view name, float scale, gg::PictureRect region = {});
// For pictures shown zoomed in, without stalling the frame: the library's picture `sprite`
// drawn with `factor` times its pixels (a big one only around its part `shown`, see
// DrawScaledSprite), once a background thread has made it; null until then, and for pictures
// not of the library. What is not asked for during a few frames (DetailFrameDrawn counts them)
// is dropped.
gg::Sprite DetailSprite(const gg::SpriteAsset& sprite, int factor, const gg::PictureRect& shown);
void DetailFrameDrawn();
// The enlarged pictures held now (size 0 × 0 while one is being made), for tests and tools.
struct DetailHeld {
    std::string name;
    int factor = 0;
    int width = 0, height = 0;
};
std::vector<DetailHeld> DetailPiecesHeld();

// Full-screen backgrounds: 0 home field, 1 mine, 2 battle field, 3 slime creator, 4 workshop.
constexpr int kViews = 5;
gg::Sprite GetViewBackground(int view);

// A slot frame for inventory cells, bordered in the rank's colour.
gg::Sprite GetSlotFrame(int rank);

// The seven castle skills in order: multi-shot, repair, mana amplify, strengthen, focus,
// haste, magic shield.
constexpr int kSkills = 7;
gg::Sprite GetSkillIcon(int skill);
// The six castle levels in order: HP, MP, DEF, RIS, HP regeneration, MP regeneration.
constexpr int kCastleLevels = 6;
gg::Sprite GetCastleLevelIcon(int level);

// Where the 25 castle places are, in world units from the castle's pivot (bottom centre):
// place i is in group i / 5 (tier, bottom to top) at position i % 5 (left to right), and the
// point is where a slime's pivot (its feet) goes.
struct Place {
    float x = 0, y = 0;
};
std::array<Place, 25> CastlePlaces();

enum class SlimePose { Idle, Squash, Stretch, Sleep, Work };
constexpr int kSlimePoses = 5;
// Idle, Squash and Stretch make a bounce loop; Work holds a pickaxe.
gg::Sprite GetSlimeSprite(int element, int rank, SlimePose pose = SlimePose::Idle);

enum class EnemyKind { Walker, Archer, Mage, Dragon, Tree, Golem, BossOgre, BossDragon, BossTreant, BossFrostDragon, BossColossus,
                       FrostDragon, ShadowDragon };
constexpr int kEnemyKinds = 13;
// Enemies face left, towards the castle.
struct EnemyFrames {
    std::vector<gg::Sprite> walk;    // 4, a loop
    std::vector<gg::Sprite> attack;  // 3: wind-up, strike, recover
    std::vector<gg::Sprite> death;   // 4: flash, then squash and fade
};
const EnemyFrames& GetEnemyFrames(EnemyKind kind);

gg::Sprite GetMagicOrb(int element);
constexpr int kExplosionFrames = 6;
gg::Sprite GetExplosionFrame(int element, int frame);

enum class Drop { Silver, RedCoin, Gold, GemRed, GemBlue, GemYellow, GemBlack };
constexpr int kDrops = 7;
gg::Sprite GetDropSprite(Drop drop);

// Item icons. Materials have kMaterialVariants looks (ore, herb, crystal, bone, wood, jelly,
// feather, scale, clover, seed, potion, token, shard, fang; the variant wraps around); weapons and
// accessories have kEquipmentVariants shapes each (a sword's 4 is a pickaxe); auras and cores take
// the element as their variant. The rank colours the accent (gem, trim, sparkle) and, for auras
// and cores, sets their shape.
enum class ItemKind { Material, Sword, Bow, Staff, Ring, Amulet, Aura, Core };
constexpr int kItemKinds = 8;
constexpr int kMaterialVariants = 14;
constexpr int kEquipmentVariants = 5;
// The colour of an item's body (a material's whole, a blade, a bow's wood, a staff's head, a
// band, a chain), so that items of one look are told apart: 0 is the look's own colour, 1 to 4
// are the elements' (fire, ice, light, dark), the rest named below. Auras and cores take none.
constexpr int kItemTints = 12;
// "red", "blue", ... for tints 1 to kItemTints - 1, as content names them.
std::span<const std::string_view> ItemTintNames();
gg::Sprite GetItemIcon(ItemKind kind, int variant, int rank, int tint = 0);

}  // namespace art

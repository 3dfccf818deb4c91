#pragma once
#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/Clip.h"

// The game's sounds and music, synthesised on first use and cached for the rest of the run.
namespace art {

// Sound names, for callers that want a checked spelling.
namespace sound {
inline constexpr std::string_view Confirm = "confirm";
inline constexpr std::string_view Cancel = "cancel";
inline constexpr std::string_view Success = "success";
inline constexpr std::string_view Fail = "fail";
inline constexpr std::string_view SkillUse = "skill";
inline constexpr std::string_view Fix = "fix";
inline constexpr std::string_view Equip = "equip";
inline constexpr std::string_view Sell = "sell";
inline constexpr std::string_view Bow = "bow";
inline constexpr std::string_view Magic = "magic";
inline constexpr std::string_view Hit = "hit";
inline constexpr std::string_view Coin = "coin";
inline constexpr std::string_view Item = "item";
inline constexpr std::string_view EnemyPop = "enemy_pop";
inline constexpr std::string_view CastleHit = "castle_hit";
inline constexpr std::string_view BattleStart = "battle_start";
inline constexpr std::string_view Victory = "victory";
inline constexpr std::string_view Defeat = "defeat";
inline constexpr std::string_view Squish = "squish";
inline constexpr std::string_view EggCrack = "egg_crack";
inline constexpr std::string_view Lever = "lever";
inline constexpr std::string_view TitleTap = "title_tap";
}  // namespace sound

namespace music {
inline constexpr std::string_view Home = "home";  // the title and home
inline constexpr std::string_view Battle = "battle";
inline constexpr std::string_view Raid = "raid";
}  // namespace music

std::span<const std::string_view> SoundNames();
std::span<const std::string_view> MusicNames();

// nullptr (and one line on standard error) for a name that is not in the list.
gg::ClipPtr GetSound(std::string_view name);
// Music clips are seamless loops of a minute or more, in 16-bit samples: play them with the loop
// flag set. GetMusic makes one (or reads it from the disk cache) and waits for it; a piece is
// kept only while something holds it.
gg::ClipPtr GetMusic(std::string_view name);
// Without waiting: the piece when it is ready, else nullptr, and it is made on a thread of its
// own meanwhile (without threads, a few milliseconds of it at each ask); ask again later (once a
// frame is fine).
gg::ClipPtr MusicIfReady(std::string_view name);
// What MusicIfReady does without threads: the piece once rendered, else nullptr after rendering
// about `seconds` more of it.
gg::ClipPtr MusicInSlices(std::string_view name, double seconds);
// Seconds of one phrase (four bars) of the piece: a piece entered at a multiple of it starts
// on a phrase. 0 for a name that is not in the list.
double MusicPhraseSeconds(std::string_view name);

}  // namespace art

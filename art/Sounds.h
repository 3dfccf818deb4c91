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

std::span<const std::string_view> SoundNames();
std::span<const std::string_view> MusicNames();  // "home", "battle"

// nullptr (and one line on standard error) for a name that is not in the list.
gg::ClipPtr GetSound(std::string_view name);
// Music clips are seamless loops: play them with the loop flag set.
gg::ClipPtr GetMusic(std::string_view name);

}  // namespace art

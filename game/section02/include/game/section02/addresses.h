#pragma once
// Where section 2, the menu overlay, lives, and the words its screens share. Function addresses
// come from the job tables (game::section02::fn, game/function_table.h); words one screen owns are
// named at the top of its file.

#include "game/section00/game_modes.h"
#include "game/section00/scene_reset.h"

#include <array>
#include <cstdint>

namespace game::section02 {

constexpr std::uint32_t kRomAddress = 0x635C0;
// The overlay takes the world's load slot.
constexpr std::uint32_t kRamAddress = 0x801B8ED0;
constexpr std::uint32_t kSize = 0xD490;
// Loaded over section 1: the game copies it only while section 1 stays loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{1};
// The code ends where the initialised data begins, with the stage map's point records.
constexpr std::uint32_t kCodeEnd = 0x801C2940;

// The screens' zero-initialised variables end here; the scene's bump area starts above them.
constexpr std::uint32_t kVariablesEnd = 0x801C6A30;

// The mode dispatcher, which every screen installs as the only process when it hands over.
constexpr std::uint32_t kModeDispatcher = game::section00::fn::velm_initial_game_process;

// The game's camera record 0, which the stage map's and the ending's 3D scenes set up.
constexpr std::uint32_t kMenuCamera = game::section00::kSceneRecords;

// The menu's sound effects, always played with the repeat argument 1.
constexpr std::uint32_t kSoundCursor = 225;
constexpr std::uint32_t kSoundConfirm = 226;
constexpr std::uint32_t kSoundCancel = 228;
constexpr std::uint32_t kSoundRefused = 238;

// The ticks of a leave, from the choice to the hand-over (the ending screen takes longer).
constexpr std::int32_t kLeaveTicks = 16;

// The screen-fade rectangle and the level step every screen fades by.
constexpr std::uint32_t kScreenWidth = 320;
constexpr std::uint32_t kScreenHeight = 240;
constexpr std::uint32_t kFadeStep = 16;

}  // namespace game::section02

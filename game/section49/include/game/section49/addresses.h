#pragma once
// Where section 49, the test overlay, lives, and the words its three modes share. Function
// addresses come from the job tables (game::section49::fn, game/function_table.h); words one mode
// owns are named in its job header.

#include "game/section00/game_modes.h"
#include "game/section00/scene_reset.h"

#include <array>
#include <cstdint>

namespace game::section49 {

constexpr std::uint32_t kRomAddress = 0x59E80;
// The overlay shares the common overlay's load slot and is loaded alone.
constexpr std::uint32_t kRamAddress = game::section00::kOverlayArea;
constexpr std::uint32_t kSize = 0x4580;
// Loaded over no other overlay.
constexpr std::array<std::uint8_t, 2> kLoadedOver{};
// The code ends where the data begins, with the debug menu's table of row-1 names.
constexpr std::uint32_t kCodeEnd = 0x801B7350;
// The zero-initialised globals end here; the scene's bump area starts above them.
constexpr std::uint32_t kSceneBumpStart = 0x801B7DC0;

// The mode dispatcher, which each mode installs as the only process when it is left.
constexpr std::uint32_t kModeDispatcher = game::section00::fn::velm_initial_game_process;

// The game's four camera records; the menu and the resource viewer look through camera 0.
constexpr std::uint32_t kCamera0 = game::section00::kSceneRecords;
constexpr std::uint32_t kCameraRecordSize = 52;
constexpr std::uint32_t camera(std::uint32_t n) { return kCamera0 + kCameraRecordSize * n; }

// Text lines the debug pages share (overlay data): the empty line and the cursor mark.
constexpr std::uint32_t kEmptyLineFormat = 0x801B77B8;
constexpr std::uint32_t kCursorFormat = 0x801B77EC;

// The stick counts as pushed beyond this on either side.
constexpr float kStickDeadZone = 10.0f;

}  // namespace game::section49

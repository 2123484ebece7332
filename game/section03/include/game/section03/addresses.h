#pragma once
// Where section 3 lives, and the data words and records several of its files share. Function
// addresses come from the job tables (game::section03::fn, game/function_table.h); words one file
// owns are named at the top of that file.

#include "game/section00/addresses.h"
#include "runtime/guest_address_map.h"

#include <array>
#include <cstdint>

namespace game::section03 {

constexpr std::uint32_t kRomAddress = 0x70A50;
// The module slot of the overlay area, which the menu module and the minigame framework share.
constexpr std::uint32_t kRamAddress = 0x801B8ED0;
constexpr std::uint32_t kSize = 0x5E210;
// Loaded over section 1: the game copies it only while section 1 stays loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{1};
// The MIPS code ends where the module's data begins, with the static display list of the 2D image
// states that velm_dl_call_world_state_a branches to.
constexpr std::uint32_t kCodeEnd = 0x801FA020;

// The view point every world draw and the spawner measure from.
using game::section00::kViewPoint;
using game::section00::kViewPointX;
using game::section00::kViewPointY;
using game::section00::kViewPointZ;
// The cached, unmapped segment the game's pointers lie in, over the physical addresses.
constexpr std::uint32_t kKseg0 = kGuestRamBase;
// Words of other subsystems the world's code reads. Nonzero while a cutscene runs:
constexpr std::uint32_t kCutsceneRunning = 0x80218AD8;
// The eye of the first camera record, view-relative.
constexpr std::uint32_t kCameraEyeX = 0x801A9A04;
constexpr std::uint32_t kCameraEyeY = 0x801A9A08;
constexpr std::uint32_t kCameraEyeZ = 0x801A9A0C;
// u8: nonzero once item kind 36 has made kind 321 untouchable for the contact pass.
constexpr std::uint32_t kKind321Untouchable = 0x8021D64D;
// Kind 80's per-frame routine, known by its address only: not translated yet.
constexpr std::uint32_t kKind80FrameRoutine = 0x801EF2EC;

}  // namespace game::section03

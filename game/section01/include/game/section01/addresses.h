#pragma once
// Where section 1 lives, and the data words and records several of its files share. Function
// addresses come from the job tables (game::section01::fn, game/function_table.h); words one file
// owns are named at the top of that file.

#include "game/section00/game_modes.h"

#include <array>
#include <cstdint>

namespace game::section01 {

constexpr std::uint32_t kRomAddress = 0x5E400;
// The first load slot of the overlay area; the persistent game state lies just below it.
constexpr std::uint32_t kRamAddress = game::section00::kOverlayArea;
constexpr std::uint32_t kSize = 0x51C0;
// Loaded over no other overlay.
constexpr std::array<std::uint8_t, 2> kLoadedOver{};
// The MIPS code ends before the section's default tables (the character records come first).
constexpr std::uint32_t kCodeEnd = 0x801B8370;

}  // namespace game::section01

#pragma once
// Where section 3 lives, and the data words and records several of its files share. Function
// addresses come from the job tables (game::section03::fn, game/function_table.h); words one file
// owns are named at the top of that file.

#include <cstdint>

namespace game::section03 {

constexpr std::uint32_t kRomAddress = 0x70A50;
// The module slot of the overlay area, which the menu module and the minigame framework share.
constexpr std::uint32_t kRamAddress = 0x801B8ED0;
constexpr std::uint32_t kSize = 0x5E210;
// The MIPS code ends before the module's data; the first of it the game's code reads are the
// room records.
constexpr std::uint32_t kCodeEnd = 0x801FEA60;

}  // namespace game::section03

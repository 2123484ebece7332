#pragma once
// The counterpart of the demo playback that lists the tick's input as a line of a demo table
// through the game's debug print (empty in this build), advancing the demo index as the playback
// does.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_DEMO_INPUT_LISTING(F, ALIAS) F(velm_demo_input_list_step, 0x801BEDB0, 0x78)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_DEMO_INPUT_LISTING)

namespace game::section03 {

// The player's input of the tick (set by the player's code).
constexpr std::uint32_t kPlayerStickX = 0x8021D470;  // f32
constexpr std::uint32_t kPlayerStickZ = 0x8021D688;  // f32
constexpr std::uint32_t kPlayerButtonsHeld = 0x8021D644;
// Its low half, whose sign bit is the A button.
constexpr std::uint32_t kPlayerButtonsHeldLow = kPlayerButtonsHeld + 2;
constexpr std::uint32_t kPlayerButtonsPressed = 0x8021D6AC;
// The line's format in the module's data.
constexpr std::uint32_t kDemoInputLineFormat = 0x80210550;

}  // namespace game::section03

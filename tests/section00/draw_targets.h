#pragma once
// Where the drawing routines' tests let the game draw: the display list the routines append to,
// and frame bank 0's work area (its matrices and view), the current work area while a test draws.

#include "game/section00/addresses.h"
#include "game/section00/frame_bank.h"

#include <cstdint>

namespace section00_test {

constexpr std::uint32_t kList = 0x80300000;
constexpr std::uint32_t kArea = game::section00::frame_bank(0) + game::section00::velm_frame_bank::kWorkAreaOffset;

}  // namespace section00_test

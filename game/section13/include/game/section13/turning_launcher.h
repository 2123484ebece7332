#pragma once
// Kind 327, the turning launcher: it watches 30 frames and turns a quarter turn; near the player
// it fires a straight shot every 40 frames at the player on its one side, raises a held shot as
// child 0 at the player on its other side and lets it go at full size; a carrier sets its event
// flag and drops the item as it goes down shaking and shrinking.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION13_TURNING_LAUNCHER(F, ALIAS)  \
    F(velm_s13_kind327_contact, 0x8022DBEC, 0xE0)  \
    F(velm_s13_kind327_state1, 0x8022DCCC, 0x134)  \
    F(velm_s13_kind327_state2, 0x8022DE00, 0x418)  \
    F(velm_s13_kind327_state10, 0x8022E218, 0x2B0) \
    F(velm_s13_kind327_behaviour, 0x8022E4C8, 0x80)

VELM_SECTION_FUNCTIONS(section13, VELM_SECTION13_TURNING_LAUNCHER)

namespace game::section13 {

constexpr std::int32_t kLauncherWatching = 1;
constexpr std::int32_t kLauncherFiring = 2;
// The contact part of the held shot, the launcher's child 0.
constexpr std::int32_t kHeldShotPart = 0;

}  // namespace game::section13

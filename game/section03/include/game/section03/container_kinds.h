#pragma once
// The breakable container, kind 518: it opens when a projectile takes its last hit point, plays
// its opening and leaves its prize (and, for a negative spawn parameter, a special object before
// it) 50 units above where it stood.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CONTAINER_KINDS(F, ALIAS) \
    F(velm_kind518_spawn, 0x801EA190, 0xE8)      \
    F(velm_kind518_contact, 0x801EA278, 0x58)    \
    F(velm_kind518_open, 0x801EA2D0, 0x1A0)      \
    F(velm_kind518_update, 0x801EA470, 0x64)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CONTAINER_KINDS)

namespace game::section03 {

// The prizes a container or a reward container can name: entries 0 to 13 of its prize table.
constexpr std::int16_t kPrizeEntries = 14;
constexpr std::int32_t kContainerOpening = 10;

}  // namespace game::section03

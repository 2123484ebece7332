#pragma once
// Kind 134, the body that walks straight along its yaw and dies at the first thing it meets:
// it stops, spins two degrees a tick and vanishes 60 ticks later.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_WALKING_KINDS(F, ALIAS) \
    F(velm_kind134_contact, 0x801E9484, 0x58)  \
    F(velm_kind134_walk, 0x801E94DC, 0xDC)     \
    F(velm_kind134_dying, 0x801E95B8, 0xAC)    \
    F(velm_kind134_update, 0x801E9664, 0x5C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_WALKING_KINDS)

namespace game::section03 {

constexpr std::int32_t kBodyWalking = 1;
constexpr std::int32_t kBodyDying = 100;

}  // namespace game::section03

#pragma once
// Kinds 293 and 295, the walkers that swell and burst: they wander by turning through random
// angles, chase a player within 600 and, once hit, swell and burst into object groups. Kind 295
// also bursts on its own close to the player.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION32_SWELLING_WALKERS(F, ALIAS) \
    F(velm_s32_k293_message, 0x802219A8, 0x6C)    \
    F(velm_s32_k293_turn, 0x80221A14, 0x380)      \
    F(velm_s32_k293_chase, 0x80221D94, 0x1FC)     \
    F(velm_s32_k293_burst, 0x80221F90, 0x20C)     \
    F(velm_s32_k293_update, 0x8022219C, 0x80)     \
    F(velm_s32_k295_message, 0x8022229C, 0x7C)    \
    F(velm_s32_k295_turn, 0x80222318, 0x370)      \
    F(velm_s32_k295_chase, 0x80222688, 0x224)     \
    F(velm_s32_k295_burst, 0x802228AC, 0x180)     \
    F(velm_s32_k295_update, 0x80222A2C, 0x80)

VELM_SECTION_FUNCTIONS(section32, VELM_SECTION32_SWELLING_WALKERS)

namespace game::section32 {

// The groups the bursts create (overlay data): kind 293's at its burst, then, five frames later,
// kind 283's list when its spawn parameter is 1, else kind 287's (addresses.h); kind 295's.
constexpr std::uint32_t kBurstList = 0x80222E4C;
constexpr std::uint32_t kKind295BurstList = 0x80222E78;

}  // namespace game::section32

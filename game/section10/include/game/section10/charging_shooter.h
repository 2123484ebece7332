#pragma once
// Kind 314, the ground creature that wakes within 400, grows while spinning, charges at the player
// at speed 35 in bursts of 15 ticks, fires two-shot volleys within 600 and waits again beyond 800.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION10_CHARGING_SHOOTER(F, ALIAS)  \
    F(velm_s10_kind314_spawn, 0x8021E8D0, 0xAC)    \
    F(velm_s10_kind314_wait, 0x8021E9E0, 0xF0)     \
    F(velm_s10_kind314_move, 0x8021EAD0, 0x434)    \
    F(velm_s10_cave_8021EF04, 0x8021EF04, 0x3E0)   \
    F(velm_s10_kind314_spin_out, 0x8021F2E4, 0xB8) \
    F(velm_s10_kind314_behaviour, 0x8021F39C, 0xEC)

VELM_SECTION_FUNCTIONS(section10, VELM_SECTION10_CHARGING_SHOOTER)

namespace game::section10 {

// Overlay data: the spawn list, the part-2 scripts while waiting and moving, the doubles of the
// growth of scale and size value a tick, and the attack's jump table.
constexpr std::uint32_t kKind314List = 0x8021F8F0;
constexpr std::uint32_t kKind314WaitScript = 0x8021F8D8;
constexpr std::uint32_t kKind314MoveScript = 0x8021F8E4;
constexpr std::uint32_t kKind314Growth = 0x8021F990;
constexpr std::uint32_t kKind314SizeGrowth = 0x8021F998;
constexpr std::uint32_t kKind314AttackJumps = 0x8021F9A0;

}  // namespace game::section10

#pragma once
// Kind 351, the bomber: it patrols, and at a stop near the player aims, approaches and runs past
// releasing a bomb every fourth frame while it swerves. Its spawn routine, which brings its
// follower, is in shared_routines.h.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION30_BOMBER(F, ALIAS)            \
    F(velm_s30_k351_patrol, 0x8021F784, 0x338)     \
    F(velm_s30_k351_attack_run, 0x8021FABC, 0x664) \
    F(velm_s30_k351_dying, 0x80220120, 0x100)      \
    F(velm_s30_k351_update, 0x80220220, 0x80)

VELM_SECTION_FUNCTIONS(section30, VELM_SECTION30_BOMBER)

namespace game::section30 {

enum BomberState : std::int32_t { kBomberPatrol = 1, kBomberAttackRun = 2 };

// The released object's description list, and the double of the share of its speed the bomber
// loses each frame after a bump (overlay data).
constexpr std::uint32_t kBomberReleaseList = 0x8022122C;
constexpr std::uint32_t kBomberBumpSlowing = 0x802212A8;

}  // namespace game::section30

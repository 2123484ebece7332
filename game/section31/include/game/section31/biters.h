#pragma once
// Kinds 277 and 279, the ground biters: 277 wanders, lunges at a near player and, once hurt,
// pursues; 279 first grows out of the ground and then runs 277's states under other numbers.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION31_BITERS(F, ALIAS)             \
    F(velm_s31_k277_wander, 0x8021D7DC, 0x2E4)      \
    F(velm_s31_k277_lunge, 0x8021DAC0, 0x368)       \
    F(velm_s31_k277_pursue, 0x8021DE28, 0x3B4)      \
    F(velm_s31_k277_shrink_death, 0x8021E1DC, 0xAC) \
    F(velm_s31_k277_update, 0x8021E288, 0x98)       \
    F(velm_s31_k279_emerge, 0x8021F560, 0x21C)      \
    F(velm_s31_remaining_8021F77C, 0x8021F77C, 0x8C)

VELM_SECTION_FUNCTIONS(section31, VELM_SECTION31_BITERS)

namespace game::section31 {

// The states by number: the routines enter them so, whichever of the two kinds runs them.
enum BiterState : std::int32_t { kBiterFirst = 1, kBiterLunge = 2, kBiterPursue = 3, kEmergedWander = 4 };

// Overlay data: the wander's turn factor, the defeat's last scale and shrink share, the emerging
// growth's two stages (limit, target, share each), and kind 279's jump table over states 1 to 10.
constexpr std::uint32_t kBiterTurnFactor = 0x802238E0;
constexpr std::uint32_t kBiterLastScale = 0x802238E8;
constexpr std::uint32_t kBiterShrinkShare = 0x802238F0;
constexpr std::uint32_t kEmergeRiseLimit = 0x80223910;
constexpr std::uint32_t kEmergeRiseTarget = 0x80223918;
constexpr std::uint32_t kEmergeRiseShare = 0x80223920;
constexpr std::uint32_t kEmergeSettleLimit = 0x80223928;
constexpr std::uint32_t kEmergeSettleTarget = 0x80223930;
constexpr std::uint32_t kEmergeSettleShare = 0x80223938;
constexpr std::uint32_t kKind279StateTable = 0x80223940;
constexpr std::uint32_t kKind279StateJump = 0x8021F7AC;

}  // namespace game::section31

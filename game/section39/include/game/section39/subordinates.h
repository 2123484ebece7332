#pragma once
// Section 39's small kinds (473 to 477), its second spawn routine, and its copies of routines the
// overlays share: section 0's empty routine at the message entries of kinds 473 to 477 and at the
// addresses only kind descriptors reach, and the object library's end of the current object, which
// kind 474 uses.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_update.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION39_SUBORDINATES(F, ALIAS)                      \
    ALIAS(velm_do_nothing, 0x8021D6D0, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021D6D8, 0x8)                        \
    F(velm_s39_follower_update, 0x8021D6E0, 0x88)                  \
    ALIAS(velm_do_nothing, 0x8021D768, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021D770, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021D778, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021D780, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021D788, 0x8)                        \
    ALIAS(velm_current_object_destroy_with_drop, 0x8021D790, 0x24) \
    F(velm_s39_passive_part_update, 0x8021D7B4, 0x98)              \
    ALIAS(velm_do_nothing, 0x8021D84C, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021D854, 0x8)                        \
    F(velm_s39_grower_grow, 0x8021D85C, 0x130)                     \
    F(velm_s39_grower_shrink, 0x8021D98C, 0xE8)                    \
    F(velm_s39_grower_update, 0x8021DA74, 0x54)                    \
    ALIAS(velm_do_nothing, 0x8021DAC8, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021DAD0, 0x8)                        \
    F(velm_s39_area_exit_update, 0x8021DAD8, 0x130)                \
    F(velm_s39_hidden_group_spawn, 0x8021DC08, 0xD0)               \
    ALIAS(velm_do_nothing, 0x8021DCD8, 0x8)                        \
    F(velm_s39_camera_mode_part_update, 0x8021DCE0, 0x8C)

VELM_SECTION_FUNCTIONS(section39, VELM_SECTION39_SUBORDINATES)

namespace game::section39 {

// The empty routines: the section's first routine and the message entries of kinds 473 to 477.
constexpr std::uint32_t kEmptyRoutine = 0x8021D6D0;
constexpr std::uint32_t kFollowerMessage = 0x8021D6D8;
constexpr std::uint32_t kPassivePartMessage = 0x8021D770;
constexpr std::uint32_t kGrowerMessage = 0x8021D854;
constexpr std::uint32_t kAreaExitMessage = 0x8021DAD0;
constexpr std::uint32_t kCameraModePartMessage = 0x8021DCD8;

// The grower (kind 475): its limits, target and rates (doubles), and the scale it takes at once
// past the limit and starts its shrink from.
constexpr std::uint32_t kGrowLimit = 0x8021F290;
constexpr std::uint32_t kGrowTarget = 0x8021F298;
constexpr std::uint32_t kGrowRate = 0x8021F2A0;
// Also the rate at which the model scale approaches its target while shrinking.
constexpr std::uint32_t kShrinkLimit = 0x8021F2A8;
constexpr std::uint32_t kGrowerShrinkStep = 0x8021F2B0;
constexpr std::uint32_t kShrinkScaleTarget = 0x8021F2B8;
// The exit (kind 476): its shrink step and end limit (doubles), its sprite script.
constexpr std::uint32_t kExitShrinkStep = 0x8021F2C0;
constexpr std::uint32_t kExitEndLimit = 0x8021F2C8;
constexpr std::uint32_t kExitScript = 0x8021F16C;
// The second spawn routine's description list and sprite script.
constexpr std::uint32_t kHiddenGroupList = 0x8021F200;
constexpr std::uint32_t kHiddenGroupScript = 0x8021F1E8;

}  // namespace game::section39

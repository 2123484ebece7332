#pragma once
// The frame services of the rendering library that the kernel's boot and step call and that are
// whole in themselves: the frame banks' set-up, the step and build time marks and the heap's
// high-water note.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_FRAME_SERVICES(F, ALIAS)  \
    F(velm_frame_banks_init, 0x8002F518, 0x7C)   \
    F(velm_time_mark_step, 0x800331F8, 0x24)     \
    F(velm_time_step_duration, 0x8003321C, 0x30) \
    F(velm_time_mark_build, 0x8003324C, 0x24)    \
    /* a0 payload address, a1 rounded size. */   \
    F(velm_heap_note_high_water, 0x800339F0, 0x24)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_FRAME_SERVICES)
VELM_FUNCTION_NAME_ALIAS(section00, velm_perf_stamp_update_start, velm_time_mark_step)
VELM_FUNCTION_NAME_ALIAS(section00, velm_perf_measure_update, velm_time_step_duration)
VELM_FUNCTION_NAME_ALIAS(section00, velm_perf_stamp_frame_start, velm_time_mark_build)

namespace game::section00 {
constexpr std::uint32_t kStepStartTime = 0x801AC698;
constexpr std::uint32_t kStepDuration = 0x801A9AD4;
constexpr std::uint32_t kBuildStartTime = 0x801B142C;
}  // namespace game::section00

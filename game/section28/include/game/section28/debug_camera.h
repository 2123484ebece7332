#pragma once
// The battle's debug camera, which nothing in the game calls: a controller's held buttons turn
// and move the camera record one step per call, and Z prints its ten values.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_DEBUG_CAMERA(F, ALIAS)    \
    /* a0 camera record, a1 controller (s16). */ \
    F(velm_s28_debug_camera, 0x801C7A60, 0x2FC)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_DEBUG_CAMERA)

namespace game::section28 {

// The debug camera's print formats, one of 12 bytes for each camera value in move order.
constexpr std::uint32_t kDebugCameraFormats = 0x801C8820;
constexpr std::uint32_t kDebugCameraFormatStride = 12;

}  // namespace game::section28

#pragma once
// The camera of a 3D picture: the eye placed around the target, and the projection and view
// matrices every 3D picture starts with.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_CAMERA(F, ALIAS)                                                 \
    /* a0 camera. */                                                                    \
    F(velm_camera_orbit_position, 0x8002F064, 0x1A8)                                    \
    /* a0 slot, a1 field of view, a2 aspect, a3 near (float bits); stack far, scale. */ \
    F(velm_camera_set_perspective, 0x8002F20C, 0xBC)                                    \
    /* a0 camera, a1 variant (1 highlight, 2 reflection, other values plain). */        \
    F(velm_camera_load_view, 0x8002F2C8, 0x218)                                         \
    /* a0 slot. */                                                                      \
    F(velm_camera_load_projection, 0x8002F4E0, 0x38)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_CAMERA)

namespace game::section00 {

struct velm_camera : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 52;
    GuestField<float> target_x{this, 0x00}, target_y{this, 0x04}, target_z{this, 0x08};
    GuestField<float> eye_x{this, 0x0C}, eye_y{this, 0x10}, eye_z{this, 0x14};
    GuestField<float> pitch{this, 0x18}, yaw{this, 0x1C};
    // Cleared with the yaw whenever a camera is set up; nothing else writes it.
    GuestField<float> cleared_with_yaw{this, 0x20};
    GuestField<float> up_x{this, 0x24}, up_y{this, 0x28}, up_z{this, 0x2C};
    GuestField<float> distance{this, 0x30};
};

// The orbit's degrees-to-radians factor, a double of the resident data.
constexpr std::uint32_t kOrbitDegreesToRadians = 0x8007CE60;

// Where the view lands in the current bank's matrix area.
constexpr std::uint32_t kViewMatrixOffset = 0x100;
constexpr std::uint32_t kViewFloatOffset = 0xFB80;
constexpr std::uint32_t kHiliteRecordOffset = 0xFBC0;
constexpr std::uint32_t kLookAtRecordOffset = 0xFBE0;

}  // namespace game::section00

#pragma once
// The kernel's 16-bit random generator and its angle arithmetic in degrees.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_RANDOM_ANGLES(F, ALIAS)          \
    F(velm_random_below, 0x8003196C, 0xA0)              \
    F(velm_atan, 0x8003175C, 0x128)                     \
    F(velm_atan2_deg, 0x80031884, 0xE8)                 \
    F(velm_atan2_deg360, 0x80031AA4, 0x3C)              \
    F(velm_atan2_deg_reverse, 0x80031A58, 0x4C)         \
    F(velm_atan2_deg_reverse_minus90, 0x80031AE0, 0x58) \
    F(velm_angle_add_wrap360, 0x80031A0C, 0x4C)         \
    F(velm_angle_fold_right_half, 0x80031BD4, 0xB4)     \
    F(velm_angle_steer_direction, 0x80031C88, 0xD4)     \
    F(velm_vector_to_angles, 0x80031B38, 0x9C)          \
    F(velm_vector_tilt_angles, 0x800327A4, 0x13C)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_RANDOM_ANGLES)

namespace game::section00 {
constexpr std::uint32_t kRandomState = 0x801AA620;
constexpr std::uint32_t kRadiansToDegreesDivisor = 0x8007CE98;

// The four words velm_vector_tilt_angles (and the world's ground tilt, which hands them on) writes,
// laid out by its callers in their frames: the tilt about x and z in degrees, 0 about y, and the
// steeper of the two folded into 0-180.
struct velm_tilt_angles : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 16;
    GuestField<float> about_x{this, 0x0};
    GuestField<float> about_y{this, 0x4};
    GuestField<float> about_z{this, 0x8};
    GuestField<float> steepest{this, 0xC};
};
}  // namespace game::section00

#pragma once
// The kernel's 16-bit random generator and its angle arithmetic in degrees.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_random_below(std::uint8_t* rdram, guest_context* ctx);
void velm_atan(std::uint8_t* rdram, guest_context* ctx);
void velm_atan2_deg(std::uint8_t* rdram, guest_context* ctx);
void velm_atan2_deg360(std::uint8_t* rdram, guest_context* ctx);
void velm_atan2_deg_reverse(std::uint8_t* rdram, guest_context* ctx);
void velm_atan2_deg_reverse_minus90(std::uint8_t* rdram, guest_context* ctx);
void velm_angle_add_wrap360(std::uint8_t* rdram, guest_context* ctx);
void velm_angle_fold_right_half(std::uint8_t* rdram, guest_context* ctx);
void velm_angle_steer_direction(std::uint8_t* rdram, guest_context* ctx);
void velm_vector_to_angles(std::uint8_t* rdram, guest_context* ctx);
void velm_vector_tilt_angles(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {
constexpr std::uint32_t kRandomState = 0x801AA620;
constexpr std::uint32_t kRadiansToDegreesDivisor = 0x8007CE98;
}  // namespace game::section00

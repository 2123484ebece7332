#pragma once
// The cutscene camera controllers' per-frame steps: the three counter ticks, the linear steps of
// target, angles, distance and eye, the follow step, the rotations of target and eye about each
// other and their motion along a heading. Each writes its share of the controller's camera record.
// They may run once per simulation slice: per-tick amounts go through the slice hooks, and the
// counters count only at a slice that starts its game tick.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CUTSCENE_CAMERA_STEPS(F, ALIAS)         \
    /* a0 controller, a1 its camera record, for every step. */ \
    F(velm_cutscene_camera_tick_channels, 0x801DF854, 0xBC)    \
    F(velm_cutscene_camera_tick_rotations, 0x801DF910, 0xC8)   \
    F(velm_cutscene_camera_tick_headings, 0x801DF9D8, 0xD4)    \
    F(velm_cutscene_camera_step_target, 0x801DFAAC, 0x54)      \
    F(velm_cutscene_camera_step_follow, 0x801DFB00, 0xA4)      \
    F(velm_cutscene_camera_step_angles, 0x801DFBA4, 0x98)      \
    F(velm_cutscene_camera_step_distance, 0x801DFC3C, 0x24)    \
    F(velm_cutscene_camera_step_eye, 0x801DFC60, 0x78)         \
    F(velm_cutscene_camera_rotate_target, 0x801DFCD8, 0x314)   \
    F(velm_cutscene_camera_rotate_eye, 0x801DFFEC, 0x338)      \
    F(velm_cutscene_camera_advance_target, 0x801E0324, 0x1F4)  \
    F(velm_cutscene_camera_advance_eye, 0x801E0518, 0x248)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CUTSCENE_CAMERA_STEPS)

namespace game::section03 {

// The degree-to-radian doubles of the world module's data, one per use: rotations of the target
// and of the eye (axes 2, 0, 1), then the heading motion of target and eye (pitch, yaw).
constexpr std::uint32_t kTargetRotationFactors[3] = {0x80211108, 0x80211110, 0x80211100};
constexpr std::uint32_t kEyeRotationFactors[3] = {0x80211120, 0x80211128, 0x80211118};
constexpr std::uint32_t kTargetHeadingFactors[2] = {0x80211130, 0x80211138};
constexpr std::uint32_t kEyeHeadingFactors[2] = {0x80211140, 0x80211148};

}  // namespace game::section03

#pragma once
// The camera modes that look rather than follow: the look mode 2 the player steers with the stick,
// the side view 6, the centre view 9, the manual modes 0 and 1, the fixed pose 7 and the fixed
// eye point 8.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CAMERA_VIEWS(F, ALIAS)     \
    F(velm_camera_mode2_setup, 0x801D6C34, 0x278) \
    /* a0 camera, as for every mode routine. */   \
    F(velm_camera_mode2, 0x801D6EAC, 0x288)       \
    F(velm_camera_mode6_setup, 0x801D8320, 0x258) \
    F(velm_camera_mode6, 0x801D8578, 0x434)       \
    F(velm_camera_mode9_setup, 0x801D89AC, 0x78)  \
    F(velm_camera_mode9, 0x801D8A24, 0x524)       \
    F(velm_camera_mode8_setup, 0x801D9A6C, 0x94)  \
    F(velm_camera_mode8, 0x801D9B00, 0x10C)       \
    F(velm_camera_mode7_setup, 0x801DB67C, 0xA4)  \
    F(velm_camera_mode7, 0x801DB720, 0xA8)        \
    /* Modes 0 and 1. */                          \
    F(velm_camera_mode0, 0x801DB7C8, 0x130)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CAMERA_VIEWS)

namespace game::section03::camera {

// Mode 2's transition: ten ticks of these steps, then the stick steers.
constexpr std::uint32_t kLookPhase = 0x80218318;    // s16: 0 transition, 1 steady
constexpr std::uint32_t kLookCounter = 0x80218220;  // s16
constexpr std::uint32_t kLookDistanceStep = 0x80218244;
constexpr std::uint32_t kLookYawStep = 0x80218258;
constexpr std::uint32_t kLookPitchStep = 0x802182BC;
constexpr std::uint32_t kLookTargetSteps[3] = {0x802182F0, 0x80218264, 0x802182AC};

// Mode 6.
constexpr std::uint32_t kSidePreviousY = 0x802182E0;
constexpr std::uint32_t kSidePreviousX = 0x802182F8;
constexpr std::uint32_t kSideHeightBefore = 0x802182D4;

// Mode 9.
constexpr std::uint32_t kCentreClose = 0x8021827A;  // s16
constexpr std::uint32_t kCentrePitchGoal = 0x802182FC;
constexpr std::uint32_t kCentrePreviousY = 0x80218298;

// Mode 8's eye point, from the room.
constexpr std::uint32_t kFixedEyePoint[3] = {0x80218300, 0x80218200, 0x802182DC};

}  // namespace game::section03::camera

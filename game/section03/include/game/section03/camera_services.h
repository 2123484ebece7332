#pragma once
// The world camera's small services, which its mode routines and the stage code share: a vertical
// shake, a timed approach of the distance, the collision probes that tell whether the eye or the
// player lies inside the room's grid, and three fixed poses. Also the world camera's record and
// the words of the camera work area more than one camera file reads.

#include "game/function_table.h"
#include "game/section00/camera.h"
#include "game/section00/scene_reset.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CAMERA_SERVICES(F, ALIAS)                                                          \
    /* f12 x, f14 y, a2 z (float bits), a3 and sp+16 receive the ground height, sp+20 the s32 side bit; \
       v0 1 when the point lies off the grid's ground. */ \
    F(velm_camera_probe_point, 0x801D52F0, 0x88)                                                          \
    /* a0 camera, a1-a3 the probe's three receiving addresses. */                                         \
    F(velm_camera_probe_eye, 0x801D5378, 0x1B0)                                                           \
    /* f12 height above the player, a1 and a2 receive the ground height; reached by its address. */       \
    F(velm_camera_probe_player, 0x801D5528, 0x40)                                                         \
    F(velm_camera_shake_stop, 0x801D5568, 0x2C)                                                           \
    /* a0 kind (0 decays), a1 frames, a2 magnitude (float bits). */                                       \
    F(velm_camera_shake_start, 0x801D5594, 0x58)                                                          \
    /* a0 camera. */                                                                                      \
    F(velm_camera_shake_update, 0x801D55EC, 0xB0)                                                         \
    F(velm_camera_distance_approach_stop, 0x801D569C, 0x1C)                                               \
    /* a0 ticks, a1 target distance (float bits). */                                                      \
    F(velm_camera_distance_approach_start, 0x801D56B8, 0x3C)                                              \
    /* a0 camera; reached by its address. */                                                              \
    F(velm_camera_distance_approach_update, 0x801D56F4, 0x74)                                             \
    /* a0 camera, for this and the other two poses. */                                                    \
    F(velm_camera_reset_far_view, 0x801D6B80, 0x28)                                                       \
    ALIAS(velm_camera_reset_far_view, 0x801D826C, 0x28)                                                   \
    F(velm_camera_reset_pitch30, 0x801D8F48, 0x1C)                                                        \
    F(velm_camera_reset_level_view, 0x801D9A28, 0x20)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CAMERA_SERVICES)

namespace game::section03::camera {

using game::section00::velm_camera;

// Record 0 of the four camera records: the world camera, which every set-up writes by address.
constexpr std::uint32_t kWorldCamera = game::section00::kSceneRecords;
constexpr std::uint32_t kCameraRecordSize = game::section00::kSceneRecordSize;
constexpr std::uint32_t kCameraRecordCount = 4;

// Globals of the camera beside the work area.
constexpr std::uint32_t kSavedLookMode = 0x8021D650;     // s32: the mode the look mode returns to
constexpr std::uint32_t kSavedFieldOfView = 0x8021D4A0;  // s32: the field of view, whole degrees

// The shake.
constexpr std::uint32_t kShakeActive = 0x80218324;     // s16
constexpr std::uint32_t kShakeFrames = 0x802182C4;     // s16
constexpr std::uint32_t kShakeKind = 0x802181F0;       // s16: 0 decays
constexpr std::uint32_t kShakeMagnitude = 0x80218304;  // f32
constexpr std::uint32_t kShakeDecay = 0x80218254;      // f32
// The distance approach.
constexpr std::uint32_t kApproachActive = 0x80218278;  // s16
constexpr std::uint32_t kApproachTicks = 0x80218308;   // s16
constexpr std::uint32_t kApproachTarget = 0x80218238;  // f32

// Doubles of the module's data.
constexpr std::uint32_t kProbeRadians = 0x80210C80;
constexpr std::uint32_t kApproachFraction = 0x80210C88;

}  // namespace game::section03::camera

#pragma once
// The cutscene camera controllers' commands: attaching a controller to its camera, placing it in
// one of its four states, setting up the motion of one of its values, and the routines that clear
// that motion. The controller steps carry the motion out each frame (cutscene_camera_steps.h).

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CUTSCENE_CAMERA_COMMANDS(F, ALIAS)             \
    /* a0 controller number -> v0 1 while it orbits (states 0, 2). */ \
    F(velm_cutscene_camera_orbits, 0x801DE198, 0x50)                  \
    /* a0 controller, a1 row, a2 axis. */                             \
    F(velm_cutscene_camera_clear_rotation, 0x801DE1E8, 0x68)          \
    F(velm_cutscene_camera_clear_heading, 0x801DE250, 0x74)           \
    /* a0 controller, a1 channel, a2 axis. */                         \
    F(velm_cutscene_camera_clear_channel, 0x801DE2C4, 0x5C)           \
    /* a0 controller. */                                              \
    F(velm_cutscene_camera_clear_motion, 0x801DE320, 0x104)           \
    /* a0 the executing track, for every command. */                  \
    F(velm_cutscene_cmd_camera_attach, 0x801DE424, 0x104)             \
    F(velm_cutscene_cmd_camera_state, 0x801DE528, 0x154)              \
    F(velm_cutscene_cmd_camera_orbit, 0x801DE67C, 0x1A4)              \
    F(velm_cutscene_cmd_camera_look, 0x801DE820, 0x188)               \
    F(velm_cutscene_cmd_camera_orbit_actor, 0x801DE9A8, 0x1EC)        \
    F(velm_cutscene_cmd_camera_look_at_actor, 0x801DEB94, 0x1CC)      \
    F(velm_cutscene_cmd_camera_set, 0x801DED60, 0x110)                \
    F(velm_cutscene_cmd_camera_move, 0x801DEE70, 0x11C)               \
    F(velm_cutscene_cmd_camera_heading_move, 0x801DEF8C, 0x15C)       \
    F(velm_cutscene_cmd_camera_rotate, 0x801DF0E8, 0x12C)             \
    F(velm_cutscene_cmd_camera_move_to, 0x801DF214, 0x114)            \
    F(velm_cutscene_cmd_camera_stop, 0x801DF328, 0xD8)                \
    F(velm_cutscene_cmd_camera_eye_from_camera, 0x801DF400, 0x98)     \
    F(velm_cutscene_cmd_camera_angles_sync, 0x801DF498, 0x17C)        \
    F(velm_cutscene_cmd_camera_distance_sync, 0x801DF614, 0x174)      \
    F(velm_cutscene_cmd_camera_restore, 0x801DF788, 0xCC)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CUTSCENE_CAMERA_COMMANDS)
VELM_FUNCTION_NAME_ALIAS(section03, velm_cutscene_camera_active, velm_cutscene_camera_orbits)

#include <cstdint>

namespace game::section03 {

// The world module's doubles that scale the stream's speeds, accelerations and headings of
// commands 31, 32 and 33.
constexpr std::uint32_t kCameraMoveScale = 0x802110E8;
constexpr std::uint32_t kCameraHeadingScale = 0x802110F0;
constexpr std::uint32_t kCameraRotateScale = 0x802110F8;

}  // namespace game::section03

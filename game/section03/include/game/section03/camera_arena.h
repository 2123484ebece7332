#pragma once
// The arena cameras of rooms built around a centre or one opponent (modes 10 to 15): the yaw aims
// along the line from a reference point to the player at a limited rate, and the distance, height
// and pitch follow simple rules of each mode.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CAMERA_ARENA(F, ALIAS)     \
    F(velm_camera_mode10_setup, 0x801D9C0C, 0x88) \
    /* a0 camera, as for every mode routine. */   \
    F(velm_camera_mode10, 0x801D9C94, 0x344)      \
    F(velm_camera_mode11_setup, 0x801D9FD8, 0x94) \
    F(velm_camera_mode11, 0x801DA06C, 0x498)      \
    F(velm_camera_mode13_setup, 0x801DA504, 0x84) \
    F(velm_camera_mode13, 0x801DA588, 0x558)      \
    F(velm_camera_mode12_setup, 0x801DAAE0, 0x78) \
    F(velm_camera_mode12, 0x801DAB58, 0x380)      \
    F(velm_camera_mode14_setup, 0x801DAED8, 0x78) \
    F(velm_camera_mode14, 0x801DAF50, 0x3DC)      \
    F(velm_camera_mode15_setup, 0x801DB32C, 0xA4) \
    F(velm_camera_mode15, 0x801DB3D0, 0x2AC)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CAMERA_ARENA)

namespace game::section03::camera {

// Per mode: the smoothed yaw and the player's y of the last tick, and the extra distance.
constexpr std::uint32_t kMode10PreviousYaw = 0x8021821C;
constexpr std::uint32_t kMode10PreviousY = 0x8021822C;
constexpr std::uint32_t kMode10Extra = 0x8021830C;
constexpr std::uint32_t kMode10CentreX = 0x80218240;
constexpr std::uint32_t kMode10CentreZ = 0x802181FC;
constexpr std::uint32_t kMode11PreviousYaw = 0x802182EC;
constexpr std::uint32_t kMode11PreviousY = 0x80218234;
constexpr std::uint32_t kMode11Extra = 0x802182B8;
constexpr std::uint32_t kMode11SetupWords[2] = {0x802182B0, 0x80218248};
constexpr std::uint32_t kMode12PreviousYaw = 0x802182A8;
constexpr std::uint32_t kMode12PreviousY = 0x8021827C;
constexpr std::uint32_t kMode12Extra = 0x80218250;
constexpr std::uint32_t kMode13SubMode = 0x802182C8;      // s16, written by stage code
constexpr std::uint32_t kMode13LastSubMode = 0x8021826C;  // s16
constexpr std::uint32_t kMode13PreviousDistance = 0x80218270;
constexpr std::uint32_t kMode13SetupWord = 0x8021823C;  // s16
constexpr std::uint32_t kMode14PreviousYaw = 0x80218290;
constexpr std::uint32_t kMode14PreviousY = 0x802182CC;
constexpr std::uint32_t kMode15PreviousYaw = 0x802181EC;
constexpr std::uint32_t kMode15EyeHeight = 0x8021831C;
constexpr std::uint32_t kMode15RoomWords[2] = {0x80218274, 0x802181F4};

}  // namespace game::section03::camera

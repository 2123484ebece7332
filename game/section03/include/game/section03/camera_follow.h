#pragma once
// The follow cameras: mode 5 hangs behind the player at 500 to 700 units, turns after the
// player's back, keeps its eye out of walls and tilts after the ground ahead; mode 4 is the same
// camera on its own words without the ground refinements; mode 3 follows at a fixed distance with
// a capped turn and freezes its eye at a wall.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CAMERA_FOLLOW(F, ALIAS)         \
    F(velm_camera_mode5_setup, 0x801D5768, 0xFC)       \
    /* a0 camera, as for every mode routine. */        \
    F(velm_camera_mode5, 0x801D5864, 0x131C)           \
    /* Reached by its address. */                      \
    F(velm_camera_mode5_reset_state, 0x801D6BA8, 0x8C) \
    F(velm_camera_mode4_setup, 0x801D7134, 0x160)      \
    F(velm_camera_mode4, 0x801D7294, 0xFD8)            \
    F(velm_camera_mode4_reset_state, 0x801D8294, 0x8C) \
    F(velm_camera_mode3_setup, 0x801D8F64, 0x8C)       \
    F(velm_camera_mode3, 0x801D8FF0, 0xA38)            \
    F(velm_camera_mode3_reset_state, 0x801D9A48, 0x24)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CAMERA_FOLLOW)

namespace game::section03::camera {

// The words of mode 5 and mode 4 that several steps share, by the same role in each.
struct FollowWords {
    std::uint32_t desired_distance;
    std::uint32_t previous_distance;
    std::uint32_t previous_error;
    std::uint32_t previous_x, previous_y, previous_z;
    std::uint32_t height_change;
    std::uint32_t height_before;
    std::uint32_t swing_counter;  // s16
    std::uint32_t swing_step;
    std::uint32_t side_counter;  // s16
    std::uint32_t far_counter;   // s16
    std::uint32_t blocked;       // s16
};

constexpr FollowWords kMode5Words{0x80218210, 0x802182B4, 0x802182C0, 0x802182E8, 0x8021828C, 0x802182E4, 0x80218284,
                                  0x802182F4, 0x80218228, 0x80218314, 0x80218294, 0x80218218, 0x8021824C};
constexpr FollowWords kMode4Words{0x80218214, 0x80218280, 0x80218224, 0x802181F8, 0x802182D0, 0x80218230, 0x80218320,
                                  0x80218208, 0x80218260, 0x802182D8, 0x80218206, 0x8021820C, 0x80218288};
// Mode 5 clears it and never reads it; mode 4 clears the whole word its side counter is half of.
constexpr std::uint32_t kMode5UnusedFlag = 0x802182A4;
constexpr std::uint32_t kMode4SideWord = 0x80218204;

// Mode 3.
constexpr std::uint32_t kMode3SwingCounter = 0x802181F2;  // s16
constexpr std::uint32_t kMode3SwingStep = 0x8021825C;
constexpr std::uint32_t kMode3WallState = 0x802182C6;  // s16: 0 normal, 1 eye frozen, 2 recovering
constexpr std::uint32_t kMode3FrozenX = 0x80218268;
constexpr std::uint32_t kMode3FrozenZ = 0x8021829C;
constexpr std::uint32_t kMode3FrozenPitch = 0x802182A0;
constexpr std::uint32_t kMode3PreviousDistance = 0x80218310;

}  // namespace game::section03::camera

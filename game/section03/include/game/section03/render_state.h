#pragma once
// The world frame's render state: the frame clear (with the letterbox bars and, for a room without
// a sky, the background colour), the scissors, the fog, two static display lists of the module, and
// the sky record drawn before the scenery.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_RENDER_STATE(F, ALIAS)                \
    F(velm_world_letterbox_clear, 0x801BA42C, 0xC)           \
    /* a0 value. */                                          \
    F(velm_world_cutscene_byte_set, 0x801BA438, 0xC)         \
    F(velm_dl_scissor_full, 0x801BA44C, 0x2C)                \
    F(velm_dl_scissor_letterbox, 0x801BA478, 0x30)           \
    F(velm_world_set_scissor, 0x801BA4A8, 0x38)              \
    F(velm_world_frame_clear, 0x801BA4E0, 0x324)             \
    F(velm_world_fog_apply, 0x801BBAA0, 0x74)                \
    F(velm_world_fog_clear, 0x801BBB14, 0x24)                \
    /* a0-a2 red, green, blue, a3 near; stack word 5 far. */ \
    F(velm_world_fog_set_colour, 0x801BBB38, 0x4C)           \
    F(velm_dl_call_world_state_a, 0x801BBB84, 0x2C)          \
    F(velm_dl_call_world_state_b, 0x801BBBB0, 0x2C)          \
    /* a0 sky model item, -1 none. */                        \
    F(velm_world_sky_create, 0x801BD938, 0x10C)              \
    F(velm_world_sky_release, 0x801BDA44, 0x30)              \
    F(velm_world_sky_draw, 0x801BDA7C, 0x74)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_RENDER_STATE)

namespace game::section03 {

constexpr std::int32_t kSkyRecord = 1369;
constexpr std::uint32_t kWorldStateListA = 0x801FA020;
constexpr std::uint32_t kWorldStateListB = 0x801FA080;

}  // namespace game::section03

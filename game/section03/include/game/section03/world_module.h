#pragma once
// The world module's frame: its process triple (init, per-tick update, per-frame draw), the main
// update and draw of world mode 0 in their fixed order, the three in-world screen modes, the
// blank-frame counter, leaving the world, world messages, freezing, and the small services the
// world's code shares (object search by kind, the view point, the rumble that the demo silences).

#include "game/function_table.h"
#include "game/section00/scene_reset.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_WORLD_MODULE(F, ALIAS)                       \
    /* a0 target 0-3. */                                            \
    F(velm_world_exit_to_mode, 0x801B8ED0, 0xC0)                    \
    F(velm_world_blank_frames_clear, 0x801B8F90, 0xC)               \
    /* a0 frames. */                                                \
    F(velm_world_blank_frames_set, 0x801B8F9C, 0xC)                 \
    F(velm_world_blank_frames_get, 0x801B8FA8, 0xC)                 \
    /* -> v0 the counter after the count-down. */                   \
    F(velm_world_blank_frames_tick, 0x801B8FB4, 0x24)               \
    /* a0 mode. */                                                  \
    F(velm_world_mode_set, 0x801B8FD8, 0xC)                         \
    F(velm_world_message_clear, 0x801B91C0, 0x14)                   \
    /* The arguments of velm_message_open. */                       \
    F(velm_world_show_message, 0x801B91D4, 0x2C)                    \
    F(velm_world_show_message_frozen, 0x801B9200, 0x2C)             \
    F(velm_world_message_pending, 0x801B922C, 0xC)                  \
    F(velm_world_message_poll, 0x801B9238, 0x4C)                    \
    F(velm_world_main_update, 0x801BB080, 0x2B4)                    \
    F(velm_world_main_draw, 0x801BB334, 0x204)                      \
    F(velm_world_screen_a_update, 0x801BB538, 0x1C)                 \
    F(velm_world_screen_a_draw, 0x801BB554, 0x8C)                   \
    F(velm_world_screen_b_update, 0x801BB5E0, 0x1C)                 \
    F(velm_world_screen_b_draw, 0x801BB5FC, 0x8C)                   \
    F(velm_world_screen_c_update, 0x801BB688, 0x1C)                 \
    F(velm_world_screen_c_draw, 0x801BB6A4, 0x8C)                   \
    F(velm_world_update, 0x801BB730, 0x118)                         \
    F(velm_world_draw, 0x801BB848, 0xDC)                            \
    F(velm_world_init, 0x801BB924, 0x17C)                           \
    /* a0 kind -> v0 slot 30-599 or -1. */                          \
    F(velm_object_find_slot_by_kind, 0x801BBC08, 0x48)              \
    /* a0 start record or 0, a1 kind -> v0 record or 0. */          \
    F(velm_object_find_by_kind, 0x801BBC50, 0x88)                   \
    /* a0 run, a1 first slot, a2 end slot. */                       \
    F(velm_objects_set_frozen_range, 0x801BBCD8, 0x68)              \
    /* a0 run, a1 record. */                                        \
    F(velm_object_set_running, 0x801BBD40, 0x1C)                    \
    /* a0 run: 0 freezes. */                                        \
    F(velm_world_set_running, 0x801BBD5C, 0x80)                     \
    /* f12 x, f14 y, a2 z (float bits). */                          \
    F(velm_view_point_set, 0x801BBDDC, 0x1C)                        \
    F(velm_player_is_free_and_no_message, 0x801BBDF8, 0x60)         \
    /* a0, a1, a2 the pattern. */                                   \
    F(velm_rumble_pattern, 0x801BBE58, 0x3C)                        \
    /* Empty functions of the module answer with the shared one. */ \
    ALIAS(velm_do_nothing, 0x801B96F8, 0x8)                         \
    ALIAS(velm_do_nothing, 0x801BA444, 0x8)                         \
    ALIAS(velm_do_nothing, 0x801BDA74, 0x8)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_WORLD_MODULE)

namespace game::section03 {

// World modes.
constexpr std::int32_t kWorldModePlay = 0;
// The exit countdown's start: the world fades out over these ticks before it leaves.
constexpr std::int32_t kExitCountdownTicks = 16;
// The play-time counter's ceiling: 99 hours 59 minutes at 20 ticks per second.
constexpr std::int32_t kPlayTimeCeiling = 7198800;
constexpr std::int32_t kDemoTicks = 401;

}  // namespace game::section03

#pragma once
// Section 24's functions that built code names but that are not translated yet
// (game/pending_function.h): the shots, targets, marks and screen images of the code's first
// stretch.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION24_PENDING(X)                                                    \
    X(velm_s24_load_left_icon, 0x801C3710, "minigames of sections 23 and 24")        \
    X(velm_s24_draw_left_icon, 0x801C3788, "minigames of sections 23 and 24")        \
    X(velm_s24_load_right_icon, 0x801C37EC, "minigames of sections 23 and 24")       \
    X(velm_s24_draw_right_icon, 0x801C3864, "minigames of sections 23 and 24")       \
    X(velm_s24_load_voice_icons, 0x801C38C8, "minigames of sections 23 and 24")      \
    X(velm_s24_draw_voice_icon, 0x801C3948, "minigames of sections 23 and 24")       \
    X(velm_s24_load_banners, 0x801C3A30, "minigames of sections 23 and 24")          \
    X(velm_s24_draw_banner, 0x801C3AB0, "minigames of sections 23 and 24")           \
    X(velm_s24_split_count, 0x801C3BEC, "minigames of sections 23 and 24")           \
    X(velm_s24_count_display_step, 0x801C3C34, "minigames of sections 23 and 24")    \
    X(velm_s24_draw_count, 0x801C3C9C, "minigames of sections 23 and 24")            \
    X(velm_s24_burst_step, 0x801C42C0, "minigames of sections 23 and 24")            \
    X(velm_s24_draw_impact_effect, 0x801C4730, "minigames of sections 23 and 24")    \
    X(velm_s24_shot_mark_draw_step, 0x801C4B4C, "minigames of sections 23 and 24")   \
    X(velm_s24_fire_shot, 0x801C4BE8, "minigames of sections 23 and 24")             \
    X(velm_s24_shot_step, 0x801C5330, "minigames of sections 23 and 24")             \
    X(velm_s24_draw_hit_effect, 0x801C5820, "minigames of sections 23 and 24")       \
    X(velm_s24_create_target_mark, 0x801C5934, "minigames of sections 23 and 24")    \
    X(velm_s24_target_mark_draw_step, 0x801C5BB8, "minigames of sections 23 and 24") \
    X(velm_s24_target29_step, 0x801C6230, "minigames of sections 23 and 24")         \
    X(velm_s24_target_step, 0x801C64BC, "minigames of sections 23 and 24")

VELM_PENDING_FUNCTIONS(section24, VELM_SECTION24_PENDING)
// The first share's routines as the actor's side of the game names them: the fire routine places
// a new item ahead of the actor on the fetch commands, the target step is the item's update, and
// the object steps go by their slot ranges.
VELM_PENDING_NAME_ALIAS(section24, velm_s24_place_item_ahead, velm_s24_fire_shot)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_icon1_load, velm_s24_load_left_icon)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_icon2_load, velm_s24_load_right_icon)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_load_item_pair_a, velm_s24_load_voice_icons)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_load_item_pair_b, velm_s24_load_banners)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_item_shadow_create, velm_s24_create_target_mark)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_item_update, velm_s24_target_step)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_update_objects_50, velm_s24_shot_step)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_update_objects_90, velm_s24_burst_step)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_count_digits_update, velm_s24_count_display_step)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_draw_two_digits, velm_s24_draw_count)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_draw_hud_left_image, velm_s24_draw_left_icon)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_draw_hud_right_image, velm_s24_draw_right_icon)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_draw_listen_indicator, velm_s24_draw_voice_icon)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_draw_stuck_banner, velm_s24_draw_banner)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_draw_object_flagged_a, velm_s24_draw_impact_effect)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_draw_object_pair, velm_s24_shot_mark_draw_step)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_draw_object_flagged_b, velm_s24_draw_hit_effect)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_draw_item_pair, velm_s24_target_mark_draw_step)

#pragma once
// Section 34's shared routines: the routines it shares with section 38 and the other creature overlays (game/stage_overlays/twin_creature.h), the object library's end routine and section 0's empty routine, at this overlay's addresses: the spawn and message positions of its subordinate kinds, the creature's state 1.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_update.h"
#include "game/stage_overlays/twin_cast.h"
#include "game/stage_overlays/twin_creature.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION34_SHARED_ROUTINES(F, ALIAS)                      \
    ALIAS(velm_s34_lose_hit_point, 0x8021D6D0, 0x34)                  \
    ALIAS(velm_do_nothing, 0x8021D704, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8021D70C, 0x8)                           \
    ALIAS(velm_s34_companion_follow_parent, 0x8021E794, 0x80)         \
    ALIAS(velm_do_nothing, 0x8021E8C0, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8021E8C8, 0x8)                           \
    ALIAS(velm_s34_companion_follow_parent, 0x8021FD8C, 0x80)         \
    ALIAS(velm_do_nothing, 0x8021FEB8, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8021FEC0, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8021FF34, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8021FF3C, 0x8)                           \
    ALIAS(velm_current_object_destroy_on_marker, 0x802204C4, 0x38)    \
    ALIAS(velm_do_nothing, 0x80220550, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80220558, 0x8)                           \
    ALIAS(velm_s34_k415_play, 0x80220560, 0x11C)                      \
    ALIAS(velm_current_object_destroy_on_marker, 0x8022067C, 0x38)    \
    ALIAS(velm_do_nothing, 0x80220708, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80220710, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80220804, 0x8)                           \
    ALIAS(velm_current_object_contact_defeat, 0x8022080C, 0x58)       \
    ALIAS(velm_current_object_destroy_with_effect, 0x80220948, 0x40)  \
    ALIAS(velm_do_nothing, 0x802209DC, 0x8)                           \
    ALIAS(velm_current_object_contact_defeat, 0x802209E4, 0x58)       \
    ALIAS(velm_s34_k419_run, 0x80220A3C, 0xC8)                        \
    ALIAS(velm_current_object_destroy_with_drop, 0x80220B04, 0x24)    \
    ALIAS(velm_do_nothing, 0x80220B7C, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80220B84, 0x8)                           \
    ALIAS(velm_s34_k420_close, 0x80220C98, 0x78)                      \
    ALIAS(velm_current_object_destroy_on_marker, 0x80220D10, 0x38)    \
    ALIAS(velm_do_nothing, 0x80220F28, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80220F30, 0x8)                           \
    ALIAS(velm_s34_k421_settle, 0x80220F38, 0x38)                     \
    ALIAS(velm_current_object_destroy_on_marker, 0x80220F70, 0x38)    \
    ALIAS(velm_do_nothing, 0x8022110C, 0x8)                           \
    ALIAS(velm_current_object_contact_defeat, 0x80221114, 0x58)       \
    ALIAS(velm_s34_k422_burst, 0x8022129C, 0x44)                      \
    ALIAS(velm_do_nothing, 0x80221334, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8022133C, 0x8)                           \
    ALIAS(velm_current_object_destroy_with_drop, 0x80221FC0, 0x24)    \
    ALIAS(velm_do_nothing, 0x802220E0, 0x8)                           \
    ALIAS(velm_current_object_contact_defeat_reset, 0x802220E8, 0x64) \
    ALIAS(velm_s34_k424_flight, 0x8022214C, 0xCC)                     \
    ALIAS(velm_current_object_destroy_with_drop, 0x80222218, 0x24)    \
    ALIAS(velm_do_nothing, 0x80222290, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80222298, 0x8)                           \
    ALIAS(velm_current_object_destroy_on_marker, 0x80222424, 0x38)    \
    ALIAS(velm_do_nothing, 0x802225AC, 0x8)                           \
    ALIAS(velm_do_nothing, 0x802225B4, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80222664, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8022266C, 0x8)                           \
    ALIAS(velm_s34_k410_message, 0x802229F0, 0x598)                   \
    ALIAS(velm_do_nothing, 0x80222F88, 0x8)

VELM_SECTION_FUNCTIONS(section34, VELM_SECTION34_SHARED_ROUTINES)

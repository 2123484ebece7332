#pragma once
// Section 38's shared routines: the routines it shares with section 34 and the other creature overlays (game/stage_overlays/twin_creature.h), the object library's end routine and section 0's empty routine, at this overlay's addresses: the spawn and message positions of its subordinate kinds.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_update.h"
#include "game/stage_overlays/twin_cast.h"
#include "game/stage_overlays/twin_creature.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION38_SHARED_ROUTINES(F, ALIAS)                      \
    ALIAS(velm_s34_lose_hit_point, 0x8021D6D0, 0x34)                  \
    ALIAS(velm_do_nothing, 0x8021D704, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8021D70C, 0x8)                           \
    ALIAS(velm_s34_companion_follow_parent, 0x8021E6B8, 0x80)         \
    ALIAS(velm_do_nothing, 0x8021E7E4, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8021E7EC, 0x8)                           \
    ALIAS(velm_s34_companion_follow_parent, 0x8021F894, 0x80)         \
    ALIAS(velm_do_nothing, 0x8021F9C0, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8021F9C8, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8021FA3C, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8021FA44, 0x8)                           \
    ALIAS(velm_current_object_destroy_on_marker, 0x8021FFCC, 0x38)    \
    ALIAS(velm_do_nothing, 0x80220058, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80220060, 0x8)                           \
    ALIAS(velm_s34_k415_play, 0x80220068, 0x11C)                      \
    ALIAS(velm_current_object_destroy_on_marker, 0x80220184, 0x38)    \
    ALIAS(velm_do_nothing, 0x80220210, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80220218, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8022030C, 0x8)                           \
    ALIAS(velm_current_object_contact_defeat, 0x80220314, 0x58)       \
    ALIAS(velm_current_object_destroy_with_effect, 0x80220450, 0x40)  \
    ALIAS(velm_do_nothing, 0x802204E4, 0x8)                           \
    ALIAS(velm_current_object_contact_defeat, 0x802204EC, 0x58)       \
    ALIAS(velm_s34_k419_run, 0x80220544, 0xC8)                        \
    ALIAS(velm_current_object_destroy_with_drop, 0x8022060C, 0x24)    \
    ALIAS(velm_do_nothing, 0x80220684, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8022068C, 0x8)                           \
    ALIAS(velm_s34_k420_close, 0x802207A0, 0x78)                      \
    ALIAS(velm_current_object_destroy_on_marker, 0x80220818, 0x38)    \
    ALIAS(velm_do_nothing, 0x80220A30, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80220A38, 0x8)                           \
    ALIAS(velm_s34_k421_settle, 0x80220A40, 0x38)                     \
    ALIAS(velm_current_object_destroy_on_marker, 0x80220A78, 0x38)    \
    ALIAS(velm_do_nothing, 0x80220C14, 0x8)                           \
    ALIAS(velm_current_object_contact_defeat, 0x80220C1C, 0x58)       \
    ALIAS(velm_s34_k422_burst, 0x80220DA4, 0x44)                      \
    ALIAS(velm_do_nothing, 0x80220E3C, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80220E44, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80221AF8, 0x8)                           \
    ALIAS(velm_current_object_contact_defeat_reset, 0x80221B00, 0x64) \
    ALIAS(velm_s34_k424_flight, 0x80221B64, 0xCC)                     \
    ALIAS(velm_current_object_destroy_with_drop, 0x80221C30, 0x24)    \
    ALIAS(velm_do_nothing, 0x80221CA8, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80221CB0, 0x8)                           \
    ALIAS(velm_current_object_destroy_on_marker, 0x80221E3C, 0x38)    \
    ALIAS(velm_do_nothing, 0x80221FC4, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80221FCC, 0x8)                           \
    ALIAS(velm_do_nothing, 0x8022207C, 0x8)                           \
    ALIAS(velm_do_nothing, 0x80222084, 0x8)                           \
    ALIAS(velm_s34_k410_message, 0x80222420, 0x598)

VELM_SECTION_FUNCTIONS(section38, VELM_SECTION38_SHARED_ROUTINES)

#pragma once
// The routines section 36's kinds share with the other stage overlays, at this overlay's
// addresses: section 0's empty routine at every spawn and message word that does nothing and at
// the flourish's idle state, the end of a child its parent has let go (the gate), the object
// library's end routine (the follower part), and the shot's contact routine and its end.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_update.h"
#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/twin_creature.h"

// The shot's contact routine: a defeat or the player's touch ends it, a hit does nothing.
inline constexpr guest_func velm_current_object_end_on_contact = velm_current_object_contact_defeat_reset;

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION36_SHARED_ROUTINES(F, ALIAS)                   \
    ALIAS(velm_do_nothing, 0x8021D6D0, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021D6D8, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021DBA4, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021DBAC, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021E2DC, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021E2E4, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021E914, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021E91C, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021EA34, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021EA3C, 0x8)                        \
    ALIAS(velm_current_object_destroy_on_marker, 0x8021EDB8, 0x38) \
    ALIAS(velm_do_nothing, 0x8021EE44, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021EE4C, 0x8)                        \
    ALIAS(velm_current_object_destroy_with_drop, 0x8021EF48, 0x24) \
    ALIAS(velm_do_nothing, 0x8021EFC0, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021EFC8, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021F33C, 0x8)                        \
    ALIAS(velm_current_object_end_on_contact, 0x8021F344, 0x64)    \
    ALIAS(velm_current_object_puff_and_destroy, 0x8021F49C, 0x40)  \
    ALIAS(velm_do_nothing, 0x8021F530, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021F538, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021F624, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021F62C, 0x8)

VELM_SECTION_FUNCTIONS(section36, VELM_SECTION36_SHARED_ROUTINES)

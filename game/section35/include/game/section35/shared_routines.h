#pragma once
// The routines section 35's kinds share with the other stage overlays, at this overlay's
// addresses: section 0's empty routine at the spawn and message words that do nothing and at the
// risers' and markers' resting state, the object library's end routine as each short-lived kind's
// state 10, and the contact routines of the particle and the shot.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_update.h"
#include "game/stage_overlays/routine_names.h"

#include <cstdint>

// The spray particle's contact routine: a hit flashes it, a defeat or the player's touch ends it.
inline constexpr guest_func velm_s35_spray_message = velm_enemy_contact_dies_on_touch;

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION35_SHARED_ROUTINES(F, ALIAS)                   \
    ALIAS(velm_do_nothing, 0x8021D6D0, 0x8)                        \
    ALIAS(velm_s35_spray_message, 0x8021D6D8, 0x78)                \
    ALIAS(velm_current_object_destroy_with_drop, 0x8021DAB0, 0x24) \
    ALIAS(velm_do_nothing, 0x8021DB28, 0x8)                        \
    ALIAS(velm_current_object_flash_or_end, 0x8021DB30, 0x68)      \
    ALIAS(velm_current_object_destroy_with_drop, 0x8021DDA4, 0x24) \
    ALIAS(velm_do_nothing, 0x8021DE1C, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021DE24, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021DE2C, 0x8)                        \
    ALIAS(velm_current_object_destroy_with_drop, 0x8021E054, 0x24) \
    ALIAS(velm_do_nothing, 0x8021E110, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021E118, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021E240, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021E248, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021E524, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021E52C, 0x8)

VELM_SECTION_FUNCTIONS(section35, VELM_SECTION35_SHARED_ROUTINES)

namespace game::section35 {

// The state-1 routines of the risers and markers: they rest where their last state left them.
constexpr std::uint32_t kRiserRest = 0x8021DE2C;
constexpr std::uint32_t kMarkerRest = 0x8021E248;

}  // namespace game::section35

#pragma once
// The object kinds whose routines the world section holds (game/object_kinds.h): the stage objects
// any stage can place, besides the pickups. The kind descriptors of the game's data name the same
// routines. The pickups' three effect kinds (129-131) ignore contacts: each names its own 8-byte
// empty routine, as its descriptor does. A 0 is a descriptor word whose guest address is not known
// here: the section's empty routine, which the other kinds without a spawn or contact routine of
// their own name, or the object library's shared spawn and contact routines for kind 135. The
// native enemy layer takes a 0 for any word.

#include "game/object_kinds.h"
#include "game/section03/functions.h"
#include "game/section03/pending.h"

// kind, spawn routine, per-frame routine, contact routine; 0x801EAAA8 is the second address of
// velm_exit_contact, which kind 483's descriptor names. A pickup kind's descriptor names the
// copies of the shared per-frame and contact routines that follow its spawn routine, by address.
#define VELM_SECTION03_KIND_TABLE(X)                                                             \
    X(71, fn::velm_area_marker_spawn, fn::velm_area_marker_update, fn::velm_area_marker_contact) \
    X(72, fn::velm_area_marker_spawn, fn::velm_area_marker_update, fn::velm_area_marker_contact) \
    X(73, fn::velm_area_marker_spawn, fn::velm_area_marker_update, fn::velm_area_marker_contact) \
    X(74, fn::velm_area_marker_spawn, fn::velm_area_marker_update, fn::velm_area_marker_contact) \
    X(109, fn::velm_kind109_spawn, fn::velm_kind109_update, fn::velm_exit_contact)               \
    X(110, 0, fn::velm_kind110_update, 0)                                                        \
    X(111, fn::velm_pickup_spawn_111, 0x801EC938, 0x801EC91C)                                    \
    X(112, fn::velm_pickup_spawn_112, 0x801EC994, 0x801EC978)                                    \
    X(113, fn::velm_pickup_spawn_113, 0x801EC9F0, 0x801EC9D4)                                    \
    X(114, fn::velm_pickup_spawn_114, 0x801ECAA8, 0x801ECA8C)                                    \
    X(115, fn::velm_pickup_spawn_115, 0x801EC8DC, 0x801EC8C0)                                    \
    X(116, fn::velm_pickup_spawn_116, 0x801ECA4C, 0x801ECA30)                                    \
    X(117, fn::velm_pickup_spawn_117, 0x801ECB6C, 0x801ECB1C)                                    \
    X(118, fn::velm_pickup_spawn_118, 0x801ECC6C, 0x801ECBE4)                                    \
    X(119, fn::velm_pickup_spawn_119, 0x801ECD3C, 0x801ECCEC)                                    \
    X(120, fn::velm_pickup_spawn_120, 0x801ECDD4, 0x801ECD8C)                                    \
    X(121, fn::velm_pickup_spawn_121, 0x801ECE6C, 0x801ECE24)                                    \
    X(122, fn::velm_pickup_spawn_122, 0x801ECF3C, 0x801ECEEC)                                    \
    X(123, fn::velm_pickup_spawn_123, 0x801ED020, 0x801ECFB4)                                    \
    X(124, fn::velm_pickup_spawn_124, 0x801ED07C, 0x801ED060)                                    \
    X(125, fn::velm_pickup_spawn_125, 0x801ED104, 0x801ED0BC)                                    \
    X(126, fn::velm_pickup_spawn_126, 0x801ED1E8, 0x801ED17C)                                    \
    X(127, fn::velm_pickup_spawn_127, 0x801ED244, 0x801ED228)                                    \
    X(128, fn::velm_pickup_spawn_128, 0x801ED2A0, 0x801ED284)                                    \
    X(129, 0, fn::velm_pickup_twinkle_update, ::game::section03::empty_contact::kKind129)        \
    X(130, 0, fn::velm_burst_piece_update, ::game::section03::empty_contact::kKind130)           \
    X(131, 0, fn::velm_sparkle_fall_update, ::game::section03::empty_contact::kKind131)          \
    X(132, fn::velm_kind132_spawn, fn::velm_kind132_update, fn::velm_kind132_contact)            \
    X(133, 0, fn::velm_kind133_update, fn::velm_kind133_contact)                                 \
    X(134, 0, fn::velm_kind134_update, fn::velm_kind134_contact)                                 \
    X(135, 0, fn::velm_kind135_update, 0)                                                        \
    X(263, fn::velm_kind263_spawn, fn::velm_kind263_update, 0)                                   \
    X(481, fn::velm_kind481_spawn, fn::velm_kind481_update, 0)                                   \
    X(482, fn::velm_kind482_spawn, fn::velm_kind481_update, 0)                                   \
    X(483, fn::velm_kind483_spawn, fn::velm_kind483_update, 0x801EAAA8)                          \
    X(484, fn::velm_kind484_spawn, fn::velm_kind484_update, 0)                                   \
    X(485, fn::velm_kind485_spawn, fn::velm_kind485_update, 0)                                   \
    X(486, fn::velm_kind485_spawn, fn::velm_kind485_update, 0)                                   \
    X(487, fn::velm_kind485_spawn, fn::velm_kind485_update, 0)                                   \
    X(518, fn::velm_kind518_spawn, fn::velm_kind518_update, fn::velm_kind518_contact)            \
    X(535, 0, fn::velm_kind535_update, 0)                                                        \
    X(536, 0, fn::velm_kind536_update, 0)                                                        \
    X(544, fn::velm_kind544_spawn, fn::velm_kind544_update, 0)                                   \
    X(547, fn::velm_kind547_spawn, fn::velm_kind547_update, 0)

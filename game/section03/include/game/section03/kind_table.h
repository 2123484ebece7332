#pragma once
// The object kinds whose routines the world section holds (game/object_kinds.h): the stage objects
// any stage can place, besides the pickups. The kind descriptors of the game's data name the same
// routines; a 0 is a descriptor word that names no routine of the kind's own (the section's empty
// routine, or the object library's shared spawn and contact routines for kind 135).

#include "game/object_kinds.h"
#include "game/section03/functions.h"
#include "game/section03/pending.h"

// kind, spawn routine, per-frame routine, contact routine; velm_s3_801EAAA8 is the second address
// of velm_exit_contact, which kind 483's descriptor names.
#define VELM_SECTION03_KIND_TABLE(X)                                                  \
    X(109, fn::velm_kind109_spawn, fn::velm_kind109_update, fn::velm_exit_contact)    \
    X(110, 0, fn::velm_kind110_update, 0)                                             \
    X(132, fn::velm_kind132_spawn, fn::velm_kind132_update, fn::velm_kind132_contact) \
    X(133, 0, fn::velm_kind133_update, fn::velm_kind133_contact)                      \
    X(134, 0, fn::velm_kind134_update, fn::velm_kind134_contact)                      \
    X(135, 0, fn::velm_kind135_update, 0)                                             \
    X(263, fn::velm_kind263_spawn, fn::velm_kind263_update, 0)                        \
    X(481, fn::velm_kind481_spawn, fn::velm_kind481_update, 0)                        \
    X(482, fn::velm_kind482_spawn, fn::velm_kind481_update, 0)                        \
    X(483, fn::velm_kind483_spawn, fn::velm_kind483_update, fn::velm_s3_801EAAA8)     \
    X(484, fn::velm_kind484_spawn, fn::velm_kind484_update, 0)                        \
    X(485, fn::velm_kind485_spawn, fn::velm_kind485_update, 0)                        \
    X(486, fn::velm_kind485_spawn, fn::velm_kind485_update, 0)                        \
    X(487, fn::velm_kind485_spawn, fn::velm_kind485_update, 0)                        \
    X(518, fn::velm_kind518_spawn, fn::velm_kind518_update, fn::velm_kind518_contact) \
    X(535, 0, fn::velm_kind535_update, 0)                                             \
    X(536, 0, fn::velm_kind536_update, 0)                                             \
    X(544, fn::velm_kind544_spawn, fn::velm_kind544_update, 0)                        \
    X(547, fn::velm_kind547_spawn, fn::velm_kind547_update, 0)

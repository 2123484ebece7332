#pragma once
// What the player can examine in each area: whether variant v of an area's examinable objects has
// an action (its marker exists only then), and the action itself, the area's message for v and the
// event flags that mark the examination. Both dispatch by the area number, areas 150 to 301.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). The
// predicates take a0 v (s16) and answer v0 1 or 0; a predicate listed with further addresses is
// one routine present once for each of its areas.
#define VELM_SECTION03_AREA_ACTIONS(F, ALIAS)                           \
    F(velm_area_action_available_150, 0x801EDA10, 0x68)                 \
    F(velm_area_action_available_169, 0x801EDA78, 0x8)                  \
    F(velm_area_action_available_159, 0x801EDA80, 0x40)                 \
    ALIAS(velm_area_action_available_159, 0x801EDAC0, 0x40)             \
    F(velm_area_action_available_162, 0x801EDB00, 0x50)                 \
    F(velm_area_action_available_165, 0x801EDB50, 0x40)                 \
    F(velm_area_action_available_173, 0x801EDB90, 0x40)                 \
    F(velm_area_action_available_185, 0x801EDBD0, 0x40)                 \
    ALIAS(velm_area_action_available_185, 0x801EDC10, 0x40)             \
    F(velm_area_action_available_200, 0x801EDC50, 0x44)                 \
    F(velm_area_action_available_189, 0x801EDC94, 0x20)                 \
    F(velm_area_action_available_205, 0x801EDCB4, 0x50)                 \
    F(velm_area_action_available_206, 0x801EDD04, 0x40)                 \
    F(velm_area_action_available_209, 0x801EDD44, 0x50)                 \
    F(velm_area_action_available_210, 0x801EDD94, 0x40)                 \
    ALIAS(velm_area_action_available_173, 0x801EDDD4, 0x40)             \
    F(velm_area_action_available_232, 0x801EDE14, 0x40)                 \
    ALIAS(velm_area_action_available_232, 0x801EDE54, 0x40)             \
    ALIAS(velm_area_action_available_232, 0x801EDE94, 0x40)             \
    ALIAS(velm_area_action_available_173, 0x801EDED4, 0x40)             \
    F(velm_area_action_available_250, 0x801EDF14, 0x54)                 \
    F(velm_area_action_available_251, 0x801EDF68, 0x6C)                 \
    F(velm_area_action_available_254, 0x801EDFD4, 0x4C)                 \
    F(velm_area_action_available_256, 0x801EE020, 0x5C)                 \
    F(velm_area_action_available_268, 0x801EE07C, 0x40)                 \
    F(velm_area_action_available_276, 0x801EE0BC, 0x40)                 \
    F(velm_area_action_available_277, 0x801EE0FC, 0x40)                 \
    F(velm_area_action_available_281, 0x801EE13C, 0x48)                 \
    ALIAS(velm_area_action_available_173, 0x801EE184, 0x40)             \
    F(velm_area_action_available_295, 0x801EE1C4, 0x48)                 \
    F(velm_area_action_available_301, 0x801EE20C, 0x14)                 \
    /* a0 v (s16) -> v0 1 when the current area has an action for v. */ \
    F(velm_s3_core_801EE220, 0x801EE220, 0x2BC)                         \
    /* a0 v (s16): the action, at most one message opened. */           \
    F(velm_s3_core_801EE4DC, 0x801EE4DC, 0x658)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_AREA_ACTIONS)

namespace game::section03 {

// The areas the dispatchers' jump tables cover.
constexpr std::int16_t kFirstActionArea = 150;
constexpr std::int16_t kLastActionArea = 301;

}  // namespace game::section03

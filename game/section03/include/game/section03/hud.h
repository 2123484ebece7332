#pragma once
// The HUD over the world's picture: the current character's portrait, a row of health cells, the
// current item's icon, a charge gauge for the items that charge and a countdown for areas whose
// hazard hurts at fixed intervals. The update runs once per tick, also during cutscenes; the draw
// once per frame while no cutscene runs, each element in a widescreen layer anchored to the left
// or right screen edge. A small clock, entered only through routine addresses in data, shares the
// digit images.

#include "game/function_table.h"
#include "game/section03/hud_images.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_HUD(F, ALIAS)                  \
    /* a0 alpha. */                                   \
    F(velm_dl_set_prim_white_alpha, 0x801BBBDC, 0x2C) \
    F(velm_hud_gauge_update, 0x801C9E50, 0x6C)        \
    F(velm_hud_gauge_draw, 0x801C9EBC, 0x1F0)         \
    F(velm_hud_hazard_update, 0x801CA1B8, 0xAC)       \
    F(velm_hud_hazard_draw, 0x801CA264, 0x220)        \
    F(velm_hud_health_update, 0x801CA51C, 0xA8)       \
    F(velm_hud_health_draw, 0x801CA5C4, 0x14C)        \
    /* The portrait. */                               \
    F(velm_s3_801CA828, 0x801CA828, 0x11C)            \
    F(velm_hud_item_draw, 0x801CA9FC, 0xB0)           \
    F(velm_hud_clock_update, 0x801CAADC, 0xC4)        \
    F(velm_hud_clock_draw, 0x801CABA0, 0x110)         \
    F(velm_hud_update, 0x801CAD48, 0x34)              \
    F(velm_hud_draw, 0x801CAD7C, 0x3C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_HUD)

namespace game::section03 {

// The charge gauge's fill starts at this x and is this many pixels long at a full charge.
constexpr std::int32_t kChargeBarLeft = 187;
constexpr double kChargeBarLongest = 66.0;

// The widescreen layers of the HUD's elements.
constexpr std::uint32_t kHudLeftEdgeLayer = 2;
constexpr std::uint32_t kHudRightEdgeLayer = 3;

// Started every 20 ticks of a hazard countdown below 200.
constexpr std::uint32_t kHazardTickSound = 230;

}  // namespace game::section03

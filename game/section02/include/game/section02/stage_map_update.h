#pragma once
// The stage map's tick: the step of its state (walking, the three save prompts, the quit prompt,
// a point's message scene, a closed gate's info panel), then the walker, the view's scroll, the
// message window, the arrow's pulse and the camera.

#include "game/function_table.h"
#include "game/section00/resource_manager.h"
#include "game/section02/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_STAGE_MAP_UPDATE(F, ALIAS) F(velm_s2_menu_801BB52C, 0x801BB52C, 0x11C)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_STAGE_MAP_UPDATE)

namespace game::section02 {

// The walker's place and the view on the map, and the arrow's pulse.
constexpr std::uint32_t kMapWalkerX = 0x801C6364;
constexpr std::uint32_t kMapWalkerY = 0x801C6368;
constexpr std::uint32_t kMapViewX = 0x801C6370;
constexpr std::uint32_t kMapViewY = 0x801C6380;
constexpr std::uint32_t kMapArrowDirection = 0x801C6398;
constexpr std::uint32_t kMapArrowPulse = 0x801C63A8;

// The tables of the section's data: each view's top-left map pixel, and the fractions of a move's
// ticks (entry k for the move counter's k).
constexpr std::uint32_t kMapViews = 0x801C3B24;
constexpr std::int32_t kMapViewCount = 3;
constexpr std::uint32_t kMapScrollFractions = 0x801C3B30;
constexpr std::uint32_t kMapWalkerFractionsInView = 0x801C3B54;
constexpr std::uint32_t kMapWalkerFractionsAcross = 0x801C3B64;

// The message scene's animated model, object slot 1.
constexpr std::uint32_t kMapSceneObject = game::section00::objects::record(1);

}  // namespace game::section02

#pragma once
// Section 18's kinds that do not talk: the standing figures of kinds 33, 34, 42 and 43, each with a
// companion made at its first frame (kinds 33 and 34 shrink it to 0.7), and the flyers of kinds 44
// and 45, which circle their spawn point at radius 800, one degree a frame, bobbing 30 up and down.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION18_FIGURES_AND_FLYERS(F, ALIAS) \
    F(velm_s18_8022E880, 0x8022E880, 144)           \
    F(velm_s18_8022E910, 0x8022E910, 144)           \
    F(velm_s18_8022E9A8, 0x8022E9A8, 192)           \
    F(velm_s18_80230C14, 0x80230C14, 160)           \
    F(velm_s18_80230CB4, 0x80230CB4, 160)           \
    F(velm_s18_80230D5C, 0x80230D5C, 164)           \
    F(velm_s18_80230E00, 0x80230E00, 160)           \
    F(velm_s18_80230EA0, 0x80230EA0, 160)           \
    F(velm_s18_80230F48, 0x80230F48, 572)

VELM_SECTION_FUNCTIONS(section18, VELM_SECTION18_FIGURES_AND_FLYERS)

namespace game::section18 {

// Overlay data: the double that turns the flyers' whole degrees into radians.
constexpr std::uint32_t kFlyerRadians = 0x802347C8;

// The figures' lists and sprite scripts (kinds 33 and 34 the small one).
constexpr std::uint32_t kKind33List = 0x80232E60;
constexpr std::uint32_t kKind34List = 0x80232E80;
constexpr std::uint32_t kKind42List = 0x80233344;
constexpr std::uint32_t kKind43List = 0x80233364;
constexpr std::uint32_t kSmallFigureSprite = 0x80232E54;
constexpr std::uint32_t kFigureSprite = 0x80233338;

// The flyers' lists and sprite script.
constexpr std::uint32_t kKind44List = 0x80233398;
constexpr std::uint32_t kKind45List = 0x802333B4;
constexpr std::uint32_t kFlyerSprite = 0x8023338C;
}  // namespace game::section18

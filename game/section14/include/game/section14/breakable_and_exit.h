#pragma once
// Section 14's breakable object, kind 577, made while the flag its spawn point names is clear and
// setting it when broken; its exit, kind 585, which fades the screen out and leaves for area 360
// once the player comes near; and two spare spawn routines that only the cartridge's kind
// descriptors can name.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION14_BREAKABLE_AND_EXIT(F, ALIAS) \
    F(velm_s14_8023E08C, 0x8023E08C, 0xC0)          \
    F(velm_s14_8023E1B8, 0x8023E1B8, 0x30)          \
    F(velm_s14_8023E1E8, 0x8023E1E8, 0x54)          \
    F(velm_s14_8023E23C, 0x8023E23C, 0x90)          \
    F(velm_s14_8023E2D4, 0x8023E2D4, 0xD8)          \
    F(velm_s14_8023E3AC, 0x8023E3AC, 0xD4)          \
    F(velm_s14_8023E480, 0x8023E480, 0x80)

VELM_SECTION_FUNCTIONS(section14, VELM_SECTION14_BREAKABLE_AND_EXIT)

namespace game::section14 {

constexpr std::int16_t kExitArea = 360;
constexpr std::uint32_t kExitTransition = 2;
// The exit's started byte counts the frames of its fade up to this one, which asks for the area.
constexpr std::uint8_t kExitFadeFrames = 16;

// Overlay data: the description lists of kinds 577 and 585, the first spare spawn's sprite script
// and list, and the second spare spawn's list.
constexpr std::uint32_t kBreakableList = 0x8023E554;
constexpr std::uint32_t kExitList = 0x8023E570;
constexpr std::uint32_t kSpareScript = 0x8023E58C;
constexpr std::uint32_t kSpareList = 0x8023E598;
constexpr std::uint32_t kSecondSpareList = 0x8023E5B4;

}  // namespace game::section14

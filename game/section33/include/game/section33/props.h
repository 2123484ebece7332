#pragma once
// Kinds 400, 408 and 409, which take no part in the fight: the companion at its own spawn point,
// ended with the creature; the ending object, which plays the encounter's end and leads on to area
// 369; and the decoration at its own spawn point.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION33_PROPS(F, ALIAS)             \
    F(velm_s33_companion_spawn, 0x8021EC8C, 0x90)  \
    F(velm_s33_companion_idle, 0x8021ED24, 0x54)   \
    F(velm_s33_companion_finish, 0x8021ED78, 0x78) \
    F(velm_s33_companion_update, 0x8021EDF0, 0x54) \
    F(velm_s33_ending_play, 0x8022093C, 0xD8)      \
    F(velm_s33_ending_update, 0x80220A14, 0x34)    \
    F(velm_s33_decoration_spawn, 0x80220A48, 0x80) \
    F(velm_s33_decoration_idle, 0x80220AD0, 0x58)  \
    F(velm_s33_decoration_update, 0x80220B28, 0xC0)

VELM_SECTION_FUNCTIONS(section33, VELM_SECTION33_PROPS)

namespace game::section33 {

// Overlay data: the companion's and the decoration's description lists, the decoration's sprite.
constexpr std::uint32_t kCompanionList = 0x80220CE4;
constexpr std::uint32_t kDecorationList = 0x80220DEC;
constexpr std::uint32_t kDecorationScript = 0x80220DE0;

}  // namespace game::section33

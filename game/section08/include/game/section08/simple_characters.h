#pragma once
// Section 8's simple characters: kind 7, who stands, talks when examined and carries a companion
// object, and kind 9, who, examined, fades the screen to white and takes the player to area 351
// sixteen game ticks later.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION08_SIMPLE_CHARACTERS(F, ALIAS)           \
    /* Kind 7: spawn, contact, states 1 and 2, behaviour. */ \
    F(velm_s8_8022D6D0, 0x8022D6D0, 268)                     \
    F(velm_s8_8022D7DC, 0x8022D7DC, 128)                     \
    F(velm_s8_8022D85C, 0x8022D85C, 84)                      \
    F(velm_s8_8022D8B0, 0x8022D8B0, 136)                     \
    F(velm_s8_8022D938, 0x8022D938, 84)                      \
    /* Kind 9: spawn, contact, states 1 and 2, behaviour. */ \
    F(velm_s8_8022D98C, 0x8022D98C, 220)                     \
    F(velm_s8_8022DA68, 0x8022DA68, 144)                     \
    F(velm_s8_8022DAF8, 0x8022DAF8, 60)                      \
    F(velm_s8_8022DB34, 0x8022DB34, 124)                     \
    F(velm_s8_8022DBB0, 0x8022DBB0, 84)

VELM_SECTION_FUNCTIONS(section08, VELM_SECTION08_SIMPLE_CHARACTERS)

namespace game::section08 {

// Overlay data: kind 7's message, its resting and talking faces, its group and its companion's list;
// kind 9's face and group.
constexpr std::uint32_t kKind7Message = 0x80232CC0;
constexpr std::uint32_t kKind7RestingFace = 0x80232CD4;
constexpr std::uint32_t kKind7TalkingFace = 0x80232CE0;
constexpr std::uint32_t kKind7List = 0x80232CEC;
constexpr std::uint32_t kKind7CompanionList = 0x80233330;
constexpr std::uint32_t kKind9Face = 0x80232D18;
constexpr std::uint32_t kKind9List = 0x80232D24;

// Kind 9's area and the game ticks it waits after its examination.
constexpr std::int16_t kGuideArea = 351;
constexpr std::int16_t kGuideTicks = 16;

}  // namespace game::section08

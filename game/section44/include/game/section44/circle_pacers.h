#pragma once
// Section 44's circle pacers of kinds 56-64: each walks back and forth through its home along its
// spawn heading, out to the radius of its spawn value, rests at each end and talks in area 245.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION44_CIRCLE_PACERS(F, ALIAS)                                       \
    /* The spawns of kinds 56 to 64, in kind order. */                               \
    F(velm_s44_8023124C, 0x8023124C, 216)                                            \
    F(velm_s44_80231324, 0x80231324, 216)                                            \
    F(velm_s44_802313FC, 0x802313FC, 216)                                            \
    F(velm_s44_802314D4, 0x802314D4, 216)                                            \
    F(velm_s44_802315AC, 0x802315AC, 268)                                            \
    F(velm_s44_802316B8, 0x802316B8, 268)                                            \
    F(velm_s44_802317C4, 0x802317C4, 268)                                            \
    F(velm_s44_802318D0, 0x802318D0, 308)                                            \
    F(velm_s44_80231A04, 0x80231A04, 308)                                            \
    /* The contact, the pace (the rest is section 18's), the talk, the behaviour. */ \
    F(velm_s44_80231B38, 0x80231B38, 220)                                            \
    F(velm_s44_80231C14, 0x80231C14, 336)                                            \
    F(velm_s44_80231E44, 0x80231E44, 660)                                            \
    F(velm_s44_802320D8, 0x802320D8, 204)

VELM_SECTION_FUNCTIONS(section44, VELM_SECTION44_CIRCLE_PACERS)

namespace game::section44 {

// What the pacers' spawns and paces read: the description lists of kinds 56 to 64 in kind order,
// the face sprite script every pacer starts with, and the degrees-to-radians double the pace turns
// the heading into a direction with.
constexpr std::uint32_t kPacerLists[] = {0x80233194, 0x802331C0, 0x802331EC, 0x80233218, 0x80233244,
                                         0x80233274, 0x802332A4, 0x802332D4, 0x80233304};
constexpr std::uint32_t kPacerIdleFace = 0x8023317C;
constexpr std::uint32_t kPacerRadians = 0x80236350;

}  // namespace game::section44

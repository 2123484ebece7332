#pragma once
// Kind 388, the second creature of the chain: it circles its home point, spins between circles and
// faces the player while a message is open; in area 170 a talk or a reaction leaves it standing.
// At the sixth reaction it transforms into kind 389 and sets the stage progress to 2.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION07_CIRCLING_CREATURE(F, ALIAS) \
    F(velm_s7_kind388_spawn, 0x80220E90, 0x108)    \
    F(velm_s7_kind388_contact, 0x80220F98, 0x90)   \
    F(velm_s7_kind388_idle, 0x80221028, 0x58)      \
    F(velm_s7_kind388_circle, 0x80221080, 0x1AC)   \
    F(velm_s7_kind388_spin, 0x8022122C, 0xA4)      \
    F(velm_s7_kind388_talk, 0x802212D0, 0x1E4)     \
    F(velm_s7_kind388_reaction, 0x802214B4, 0x2E0) \
    F(velm_s7_kind388_wobble, 0x80221794, 0x114)   \
    F(velm_s7_kind388_behaviour, 0x802218A8, 0x140)

VELM_SECTION_FUNCTIONS(section07, VELM_SECTION07_CIRCLING_CREATURE)

namespace game::section07 {

enum CirclerState : std::int32_t {
    kCirclerIdle = 1,
    kCirclerCircle = 2,
    kCirclerSpin = 3,
    kCirclerTalk = 4,
    kCirclerReaction = 100,
    kCirclerWobble = 101,
};

// Overlay data: kind 389's list, the talk's message, the part-2 scripts (base, alternate, blink),
// kind 389's first script, and the doubles of the circle's and the wobble's sine factors.
constexpr std::uint32_t kKind389List = 0x80224528;
constexpr std::uint32_t kKind388Message = 0x80224478;
constexpr std::uint32_t kKind388AlternateScript = 0x802244A4;
constexpr std::uint32_t kKind388BlinkScript = 0x802244B0;
constexpr std::uint32_t kKind389Script = 0x80224504;
constexpr std::uint32_t kKind388CircleFactor = 0x80224708;
constexpr std::uint32_t kKind388WobbleFactor = 0x80224710;
// The area where the creature only stands.
constexpr std::int16_t kStandingArea = 170;

}  // namespace game::section07

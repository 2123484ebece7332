#pragma once
// Kind 337, which swims back and forth until the player comes within 500 (measured flat), then
// swims 250 to 350 above the player's height toward the player and, within 200, stops and releases
// a shrinking child (kind 338) at frame 27 of its attack; and kind 338, that child, which stays on
// its parent and shrinks after 30 ticks until the parent ends it.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Kind 337's
// spawn routine is a group spawn (shared_routines.h).
#define VELM_SECTION15_HOVERING_DROPPER(F, ALIAS)            \
    F(velm_s15_kind337_contact, 0x80221C6C, 0xA0)            \
    F(velm_s15_kind337_patrol, 0x80221D0C, 0x2A8)            \
    F(velm_s15_kind337_hover, 0x80221FB4, 0x56C)             \
    F(velm_s15_kind337_release, 0x80222520, 0x3D0)           \
    F(velm_s15_kind337_flip_fall, 0x802228F0, 0x1B0)         \
    F(velm_s15_kind337_behaviour, 0x80222AA0, 0x98)          \
    F(velm_s15_kind338_follow_and_shrink, 0x80222B48, 0x108) \
    F(velm_s15_kind338_behaviour, 0x80222C74, 0x54)

VELM_SECTION_FUNCTIONS(section15, VELM_SECTION15_HOVERING_DROPPER)

namespace game::section15 {

enum DropperState : std::int32_t { kDropperPatrol = 1, kDropperHover = 2, kDropperRelease = 3 };

// Overlay data: the child's sprite script and description list, and the doubles of kind 337's
// share of the turn back a tick, the child scale at which it ends the child, and the child's
// shrink a tick.
constexpr std::uint32_t kKind338Script = 0x80223B60;
constexpr std::uint32_t kKind337ChildList = 0x80223B6C;
constexpr std::uint32_t kKind337TurnShare = 0x80223CB8;
constexpr std::uint32_t kKind337ChildEndScale = 0x80223CC0;
constexpr std::uint32_t kKind338Shrink = 0x80223CC8;

}  // namespace game::section15

#pragma once
// Section 8's linked pair: kind 18, who stands and talks, and its companion of kind 19, made as its
// child 0, who starts every animation kind 18 asks for through the request word in the same object
// pass (a child updates after its parent). Kind 18's resting variant has a kind-6 companion instead.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION08_LINKED_PAIR(F, ALIAS)                                            \
    /* Kind 19: state 1 (follow the parent's request), behaviour. */                    \
    F(velm_s8_80230914, 0x80230914, 120)                                                \
    F(velm_s8_8023098C, 0x8023098C, 52)                                                 \
    /* Kind 18: spawn, contact, states 1 and 100, state 2 (conversation), behaviour. */ \
    F(velm_s8_802309C0, 0x802309C0, 496)                                                \
    F(velm_s8_80230BB0, 0x80230BB0, 156)                                                \
    F(velm_s8_80230C4C, 0x80230C4C, 48)                                                 \
    F(velm_s8_80230C7C, 0x80230C7C, 756)                                                \
    F(velm_s8_80230F70, 0x80230F70, 204)

VELM_SECTION_FUNCTIONS(section08, VELM_SECTION08_LINKED_PAIR)

namespace game::section08 {

// Overlay data: kind 18's group, its companion's list, its two messages and its faces (the
// standing and turning-back set and the talking set, 12 bytes apart by face set; variant 2's and
// the resting variant's at spawn).
constexpr std::uint32_t kKind18List = 0x8023310C;
constexpr std::uint32_t kKind18CompanionList = 0x80233080;
constexpr std::uint32_t kKind18Message = 0x8023309C;
constexpr std::uint32_t kKind18LaterMessage = 0x802330A8;
constexpr std::uint32_t kKind18StandingFaces = 0x802330D0;
constexpr std::uint32_t kKind18TalkingFaces = 0x802330DC;
constexpr std::uint32_t kKind18LaterFace = 0x802330E8;
constexpr std::uint32_t kKind18RestingFace = 0x80233100;

// The animation request word that names no animation.
constexpr std::int16_t kNoAnimationRequest = -1;

}  // namespace game::section08

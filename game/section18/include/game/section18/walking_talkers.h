#pragma once
// Section 18's walking talkers: kinds 31 and 32 and kinds 37 and 38 walk a line through their home,
// pause and turn about at each end; kind 41 turns by an animation. Examined, they talk: kinds 31
// and 32 hand over item 8 once a story flag is set, kinds 37 and 38 read the standing talkers'
// message tables.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION18_WALKING_TALKERS(F, ALIAS)                                  \
    /* Kinds 31 and 32: spawns, contact, walk, pause, conversation, behaviour. */ \
    F(velm_s18_8022DE7C, 0x8022DE7C, 416)                                         \
    F(velm_s18_8022E01C, 0x8022E01C, 220)                                         \
    F(velm_s18_8022E0F8, 0x8022E0F8, 316)                                         \
    F(velm_s18_8022E234, 0x8022E234, 296)                                         \
    F(velm_s18_8022E35C, 0x8022E35C, 280)                                         \
    F(velm_s18_8022E474, 0x8022E474, 832)                                         \
    F(velm_s18_8022E7B4, 0x8022E7B4, 204)                                         \
    /* Kinds 37 and 38. */                                                        \
    F(velm_s18_8022F388, 0x8022F388, 328)                                         \
    F(velm_s18_8022F4D0, 0x8022F4D0, 328)                                         \
    F(velm_s18_8022F618, 0x8022F618, 360)                                         \
    F(velm_s18_8022F780, 0x8022F780, 296)                                         \
    F(velm_s18_8022F8A8, 0x8022F8A8, 280)                                         \
    F(velm_s18_8022F9C0, 0x8022F9C0, 720)                                         \
    F(velm_s18_8022FC90, 0x8022FC90, 204)                                         \
    /* Kind 41; its pause also serves an entry of section 44. */                  \
    F(velm_s18_802304E8, 0x802304E8, 212)                                         \
    F(velm_s18_802305BC, 0x802305BC, 200)                                         \
    F(velm_s18_80230684, 0x80230684, 336)                                         \
    F(velm_s18_802307D4, 0x802307D4, 224)                                         \
    F(velm_s18_802308B4, 0x802308B4, 660)                                         \
    F(velm_s18_80230B48, 0x80230B48, 204)

VELM_SECTION_FUNCTIONS(section18, VELM_SECTION18_WALKING_TALKERS)

namespace game::section18 {

// What the walkers' spawns and walks read: each kind's description list, its first face sprite
// script, and the degrees-to-radians double its walk turns the heading into a direction with.
constexpr std::uint32_t kKind31List = 0x80232DEC;
constexpr std::uint32_t kKind32List = 0x80232E1C;
constexpr std::uint32_t kGiverIdleSprites = 0x80232DBC;
constexpr std::uint32_t kGiverRadians = 0x80233B88;
constexpr std::uint32_t kKind37List = 0x80233170;
constexpr std::uint32_t kKind38List = 0x802331A0;
constexpr std::uint32_t kTableWalkerIdleSprites = 0x80233140;
constexpr std::uint32_t kTableWalkerRadians = 0x80234560;
constexpr std::uint32_t kKind41List = 0x80233304;
constexpr std::uint32_t kKind41Sprite = 0x802332EC;
constexpr std::uint32_t kKind41Radians = 0x802347C0;

}  // namespace game::section18

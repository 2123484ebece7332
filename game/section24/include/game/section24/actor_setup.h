#pragma once
// The actor as the entry makes it: its object with the chosen character's model, images and
// animations, its record cleared, at the course's start; and its drop shadow (object slot 2).

#include "game/function_table.h"
#include "game/section24/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_ACTOR_SETUP(F, ALIAS)                                          \
    F(velm_s24_shadow_create, 0x801C678C, 0x80)                                       \
    /* a0 the minigame player whose computer flag becomes the pause-disabled flag. */ \
    F(velm_s24_actor_init, 0x801C6AB4, 0xF8)                                          \
    /* a0 object slot, a1 character. */                                               \
    F(velm_s24_actor_create, 0x801C6BAC, 0x314)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_ACTOR_SETUP)

namespace game::section24 {

constexpr std::uint32_t kActorRecordEnd = 0x801CA464;  // the record's words up to the goal count

// The character tables of the section's data: per character the first of its seven face images
// and its base item (its body model), and the offsets from that base of its six images and its 17
// animations.
constexpr std::uint32_t kFaceItems = 0x801C9DCC;
constexpr std::uint32_t kBodyItems = 0x801C9DE4;
constexpr std::uint32_t kImageOffsets = 0x801C9DFC;
constexpr std::uint32_t kAnimationOffsets = 0x801C9E08;
constexpr std::int32_t kCharacterCount = 6;
constexpr std::uint32_t kImageCount = 6;
constexpr std::uint32_t kAnimationCount = 17;
constexpr std::uint32_t kFaceImageCount = 7;

}  // namespace game::section24

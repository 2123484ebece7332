#pragma once
// Kind 387, the first creature of the stage's chain: it idles, talks when the player presses the
// action button at it, reacts when the area trigger sets its state 100, and at its fourth reaction
// transforms into the next creature (kind 388), setting the stage progress to 1. It exists only
// while the stage progress is 0.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION07_FIRST_CREATURE(F, ALIAS)    \
    F(velm_s7_kind387_spawn, 0x8022081C, 0xE4)     \
    F(velm_s7_kind387_contact, 0x80220900, 0x90)   \
    F(velm_s7_kind387_idle, 0x80220990, 0x14C)     \
    F(velm_s7_kind387_talk, 0x80220ADC, 0x164)     \
    F(velm_s7_kind387_reaction, 0x80220C40, 0x1D0) \
    F(velm_s7_kind387_behaviour, 0x80220E10, 0x80)

VELM_SECTION_FUNCTIONS(section07, VELM_SECTION07_FIRST_CREATURE)

namespace game::section07 {

enum CreatureState : std::int32_t { kCreatureIdle = 1, kCreatureTalk = 2, kCreatureReaction = 100 };

// Overlay data: the spawn list, the talk's world message, the part-2 scripts of idling, of the idle
// variant and of the transformation, the effect group's list, the next creature's list and the
// script its part 2 gets.
constexpr std::uint32_t kKind387List = 0x80224450;
constexpr std::uint32_t kKind387Message = 0x8022440C;
constexpr std::uint32_t kKind387IdleScript = 0x8022442C;
constexpr std::uint32_t kKind387VariantScript = 0x80224444;
constexpr std::uint32_t kKind387TransformScript = 0x80224438;
constexpr std::uint32_t kTransformEffectList = 0x802245CC;
constexpr std::uint32_t kKind388List = 0x802244BC;
constexpr std::uint32_t kKind388Script = 0x80224498;

// The game-state halfwords through which the chain of creatures orders itself, and the area the
// game is in.
GuestField<std::uint16_t> velm_stage_progress(GuestMemory mem);
GuestField<std::uint16_t> velm_reaction_count(GuestMemory mem);
GuestField<std::int16_t> velm_area_number(GuestMemory mem);

}  // namespace game::section07

#pragma once
// Kind 399, the section's main creature: its spawn, message routine and frame, its entrance,
// watch and finish (creature.cpp) and its five attacks (creature_attacks.cpp); and, at the
// addresses of the section's other kinds, its copies of the empty routine, of the object library's
// end of the current object and of the creature's finish.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_update.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION33_CREATURE(F, ALIAS)                          \
    F(velm_s33_creature_spawn, 0x8021D6D0, 0x11C)                  \
    F(velm_s33_creature_message, 0x8021D7EC, 0x238)                \
    F(velm_s33_creature_entrance, 0x8021DA24, 0x1F0)               \
    F(velm_s33_creature_watch, 0x8021DC14, 0x4FC)                  \
    F(velm_s33_creature_shot_attack, 0x8021E110, 0x220)            \
    F(velm_s33_creature_side_attack, 0x8021E330, 0x1F4)            \
    F(velm_s33_creature_spinner_attack, 0x8021E524, 0x208)         \
    F(velm_s33_creature_faller_attack, 0x8021E72C, 0x288)          \
    F(velm_s33_creature_fan_attack, 0x8021E9B4, 0x160)             \
    F(velm_s33_finish_after_animation, 0x8021EB14, 0x38)           \
    F(velm_s33_remaining_8021EB4C, 0x8021EB4C, 0x140)              \
    ALIAS(velm_do_nothing, 0x8021ED1C, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021EE44, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021EE4C, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021EF88, 0x8)                        \
    ALIAS(velm_current_object_destroy_with_drop, 0x8021F11C, 0x24) \
    ALIAS(velm_do_nothing, 0x8021F2C0, 0x8)                        \
    ALIAS(velm_current_object_destroy_with_drop, 0x8021F440, 0x24) \
    ALIAS(velm_do_nothing, 0x8021F4B8, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021F4C0, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021FE20, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021FE28, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021FEC8, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021FED0, 0x8)                        \
    ALIAS(velm_current_object_destroy_with_drop, 0x80220398, 0x24) \
    ALIAS(velm_do_nothing, 0x80220458, 0x8)                        \
    ALIAS(velm_do_nothing, 0x80220460, 0x8)                        \
    ALIAS(velm_current_object_destroy_with_drop, 0x80220630, 0x24) \
    ALIAS(velm_do_nothing, 0x802206A8, 0x8)                        \
    ALIAS(velm_do_nothing, 0x802206B0, 0x8)                        \
    ALIAS(velm_s33_finish_after_animation, 0x802208A0, 0x38)       \
    ALIAS(velm_do_nothing, 0x8022092C, 0x8)                        \
    ALIAS(velm_do_nothing, 0x80220934, 0x8)                        \
    ALIAS(velm_do_nothing, 0x80220AC8, 0x8)

VELM_SECTION_FUNCTIONS(section33, VELM_SECTION33_CREATURE)

namespace game::section33 {

// The creature's states with a routine.
namespace creature_state {
constexpr std::int32_t kEntrance = 1;
constexpr std::int32_t kWatch = 2;
constexpr std::int32_t kShotAttack = 3;
constexpr std::int32_t kSideAttack = 4;
constexpr std::int32_t kSpinnerAttack = 5;
constexpr std::int32_t kFallerAttack = 6;
constexpr std::int32_t kFanAttack = 7;
constexpr std::int32_t kFinish = 10;
}  // namespace creature_state

// The creature's work words (counter n lies at work +0x34 + 2n): the state's step counter, state
// 6's wait flag, the attack-choice counter and the counter-attack request.
namespace creature_word {
constexpr std::uint32_t kStep = 0;
constexpr std::uint32_t kWait = 1;
constexpr std::uint32_t kChoice = 7;
constexpr std::uint32_t kCounterAttack = 8;
}  // namespace creature_word

// The event flag that ends the encounter for good; the companion's kind, which the finish ends.
constexpr std::uint32_t kEncounterFlag = 122;
constexpr std::int16_t kCompanionKind = 400;
// The state dispatch: its jump and its ten-entry table.
constexpr std::uint32_t kStateJump = 0x8021EB98;
constexpr std::uint32_t kStateTable = 0x80220E48;
// Sprite scripts (overlay data): slot 2 normal and during states 5 and 7; slot 3 by hit points
// (above 14, 8-14, 7 or fewer) and shown on a hit; slot 4 at the spawn and played once at each
// change of state; slot 5 at the spawn and the aimed shot, and on a hit of contact type 8.
constexpr std::uint32_t kBodyScript = 0x80220BE8;
constexpr std::uint32_t kAttackBodyScript = 0x80220BF4;
constexpr std::uint32_t kHealthScriptHigh = 0x80220C00;
constexpr std::uint32_t kHealthScriptMiddle = 0x80220C0C;
constexpr std::uint32_t kHealthScriptLow = 0x80220C18;
constexpr std::uint32_t kHitScriptHigh = 0x80220C24;
constexpr std::uint32_t kHitScriptMiddle = 0x80220C30;
constexpr std::uint32_t kHitScriptLow = 0x80220C3C;
constexpr std::uint32_t kCrownScript = 0x80220C48;
constexpr std::uint32_t kChangeScript = 0x80220C54;
constexpr std::uint32_t kMouthScript = 0x80220C60;
constexpr std::uint32_t kCounterScript = 0x80220C6C;
// Description lists: the encounter's group, the guard, the aimed shot, the faller, the spinner,
// the fan shot, the ending object.
constexpr std::uint32_t kCreatureList = 0x80220C78;
constexpr std::uint32_t kGuardList = 0x80220CFC;
constexpr std::uint32_t kAimedShotList = 0x80220D10;
constexpr std::uint32_t kFallerList = 0x80220D2C;
constexpr std::uint32_t kSpinnerList = 0x80220D64;
constexpr std::uint32_t kFanShotList = 0x80220D88;
constexpr std::uint32_t kEndingList = 0x80220DA4;
// Doubles: the hit sprites' hit-point limits, the fan's index limit.
constexpr std::uint32_t kHitScriptHighAbove = 0x80220E30;
constexpr std::uint32_t kHitScriptMiddleAbove = 0x80220E38;
constexpr std::uint32_t kFanIndexLimit = 0x80220E40;

}  // namespace game::section33

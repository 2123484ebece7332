#pragma once
// Object kinds 511, 538, 539, 580 and 581, the stage objects: 511 shuttles in the plane of x and
// height between its home and a second point its spawn point gives; 539 carries kind 538 400 above
// it, and a type-6 hit starts its struck state and pops the child up 150; 580 and 581 exist while
// their event flags 56 and 55 are clear, and in state 100 slide away or scale away, set their flag,
// report the trigger done and are removed.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION41_STAGE_OBJECTS(F, ALIAS)       \
    F(velm_s41_kind511_behaviour, 0x8022F7F0, 0x1A8) \
    F(velm_s41_kind538_state2, 0x8022F9B0, 0xD4)     \
    F(velm_s41_kind538_behaviour, 0x8022FA84, 0x54)  \
    F(velm_s41_kind539_contact, 0x8022FBBC, 0x74)    \
    F(velm_s41_kind539_state2, 0x8022FC38, 0xB0)     \
    F(velm_s41_kind539_behaviour, 0x8022FCE8, 0x54)  \
    F(velm_s41_kind580_state100, 0x80231094, 0xE4)   \
    F(velm_s41_kind580_behaviour, 0x80231178, 0x54)  \
    F(velm_s41_kind581_state100, 0x8023126C, 0xB4)   \
    F(velm_s41_kind581_behaviour, 0x80231320, 0x60)

VELM_SECTION_FUNCTIONS(section41, VELM_SECTION41_STAGE_OBJECTS)

namespace game::section41 {

// The state of the pop-up child and the struck carrier once struck, and the state other code
// writes to start kinds 580 and 581.
constexpr std::int32_t kStruckState = 2;
constexpr std::int32_t kStartedFromOutside = 100;
// The event flags that mark kinds 580 and 581 gone for good.
constexpr std::uint32_t kSlideAwayFlag = 56;
constexpr std::uint32_t kScaleAwayFlag = 55;
// The contact type of the projectile that strikes kind 539.
constexpr std::int16_t kStrikingContactType = 6;

}  // namespace game::section41

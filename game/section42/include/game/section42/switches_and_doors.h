#pragma once
// Object kinds 529 to 533: the switches 532 and 533, which a projectile hit that leaves hit points
// turns on for good (flags 72 and 73); the doors 530 and 531, which once their flag is set open
// within 800 of the player and close beyond 1000; and the mechanism 529, 125 above the ground,
// whose animation plays to frame 60 once flag 69 is set and on to its end once flag 71 is.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION42_SWITCHES_AND_DOORS(F, ALIAS)  \
    F(velm_s42_kind529_state1, 0x8022EE6C, 0xA0)     \
    F(velm_s42_kind529_state2, 0x8022EF0C, 0xA4)     \
    F(velm_s42_kind529_state3, 0x8022EFB0, 0x90)     \
    F(velm_s42_kind529_state4, 0x8022F040, 0xB4)     \
    F(velm_s42_kind529_state5, 0x8022F0F4, 0x68)     \
    /* The behaviour routine of object 529. */       \
    F(velm_s42_remaining_8022F15C, 0x8022F15C, 0xF0) \
    F(velm_s42_kind530_spawn, 0x8022F24C, 0xE4)      \
    F(velm_s42_kind531_spawn, 0x8022F330, 0xE4)      \
    F(velm_s42_kind530_state1, 0x8022F41C, 0x170)    \
    F(velm_s42_kind530_state2, 0x8022F58C, 0x88)     \
    F(velm_s42_kind530_state3, 0x8022F614, 0x6C)     \
    F(velm_s42_kind530_behaviour, 0x8022F680, 0x80)  \
    F(velm_s42_kind532_spawn, 0x8022F700, 0xDC)      \
    F(velm_s42_kind533_spawn, 0x8022F7DC, 0xC8)      \
    F(velm_s42_kind532_contact, 0x8022F8A4, 0xA0)    \
    F(velm_s42_kind532_behaviour, 0x8022F944, 0x8)

VELM_SECTION_FUNCTIONS(section42, VELM_SECTION42_SWITCHES_AND_DOORS)

namespace game::section42 {

// The mechanism's states.
enum MechanismState : std::int32_t {
    kMechanismClosed = 1,
    kFirstStageOpening = 2,
    kFirstStageHeld = 3,
    kSecondStageOpening = 4,
    kMechanismOpen = 5,
};
// The doors' states.
enum DoorState : std::int32_t { kDoorIdle = 1, kDoorOpening = 2, kDoorClosing = 3 };
// The frames of the mechanism's animation: the first stage's end and the whole.
constexpr float kFirstStageFrame = 60.0f;
constexpr float kLastFrame = 120.0f;
// The pcs of the two exact frame tests.
constexpr std::uint32_t kFirstStageFrameTest = 0x8022EF5C;
constexpr std::uint32_t kDoorClosedFrameTest = 0x8022F634;

}  // namespace game::section42

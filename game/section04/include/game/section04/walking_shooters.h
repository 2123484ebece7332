#pragma once
// Kinds 346 and 347, the walking shooters. Kind 346 paces 30 ticks each way along one line, stops
// now and then to look around, and shoots each time it has faced the player for 15 ticks while
// the player is within 500. Kind 347 walks 500 units at a time, turning about on every bump, then
// sweeps its gaze until it faces the player and shoots at most once in 28 ticks within 600; a hit
// it survives sets it spinning.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION04_WALKING_SHOOTERS(F, ALIAS)     \
    F(velm_s4_kind346_contact, 0x80222B60, 0x6C)      \
    F(velm_s4_kind346_walk, 0x80222BCC, 0x388)        \
    F(velm_s4_kind346_turn_back, 0x80222F54, 0x198)   \
    F(velm_s4_kind346_shoot, 0x802230EC, 0x380)       \
    F(velm_s4_kind346_look_around, 0x8022346C, 0x1FC) \
    F(velm_s4_demo_80223748, 0x80223748, 0x8C)        \
    F(velm_s4_kind347_contact, 0x80223854, 0x7C)      \
    F(velm_s4_kind347_walk, 0x802238D0, 0x240)        \
    F(velm_s4_kind347_u_turn, 0x80223B10, 0x188)      \
    F(velm_s4_kind347_scan, 0x80223C98, 0x1A4)        \
    F(velm_s4_kind347_shoot, 0x80223E3C, 0x394)       \
    F(velm_s4_kind347_hit_spin, 0x802241D0, 0xDC)     \
    F(velm_s4_demo_8022438C, 0x8022438C, 0xA4)

VELM_SECTION_FUNCTIONS(section04, VELM_SECTION04_WALKING_SHOOTERS)

namespace game::section04 {

enum PacerState : std::int32_t { kPacerWalk = 1, kPacerTurnBack = 2, kPacerShoot = 3, kPacerLookAround = 4 };
enum WandererState : std::int32_t {
    kWandererWalk = 1,
    kWandererUTurn = 2,
    kWandererScan = 3,
    kWandererShoot = 4,
    kWandererHitSpin = 5,
};

// Overlay data: kind 346's shot list (kind 347 throws kind 342's projectile list) and the jump
// tables of the two behaviour routines, one entry per state 1 to 10.
constexpr std::uint32_t kPacerShotList = 0x80224488;
constexpr std::uint32_t kPacerStateJumps = 0x80224728;
constexpr std::uint32_t kWandererStateJumps = 0x80224750;

}  // namespace game::section04

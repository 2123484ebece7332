#pragma once
// The creature's parts: the flourish (439), hidden at its own spawn point until the stage change
// plays it; the gate (440), its child 1, which opens at the leap's target, closes behind the dive
// and opens again at double size to let it out; and the follower part (441), its child 0, which
// keeps to the creature's place and angles.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION36_PARTS(F, ALIAS)                \
    F(velm_s36_spawn_hidden, 0x8021E85C, 0xB8)        \
    F(velm_s36_flourish_play, 0x8021E924, 0xBC)       \
    F(velm_s36_flourish_behaviour, 0x8021E9E0, 0x54)  \
    F(velm_s36_remaining_8021EA44, 0x8021EA44, 0x374) \
    F(velm_s36_gate_behaviour, 0x8021EDF0, 0x54)      \
    F(velm_s36_follower_step, 0x8021EE54, 0xF4)       \
    F(velm_s36_follower_behaviour, 0x8021EF6C, 0x54)

VELM_SECTION_FUNCTIONS(section36, VELM_SECTION36_PARTS)

namespace game::section36 {

// The flourish's list, and the jump table of the gate's five phases (overlay data).
constexpr std::uint32_t kFlourishList = 0x80222664;
constexpr std::uint32_t kGatePhaseTable = 0x802228D8;
constexpr std::uint32_t kGatePhases = 5;
// The doubles that turn the gate's opening angle into the sine's argument, for its first and its
// second opening.
constexpr std::uint32_t kFirstOpening = 0x802228F0;
constexpr std::uint32_t kSecondOpening = 0x802228F8;
// The flourish's state while it plays.
constexpr std::int32_t kFlourishPlaying = 2;
// The gate's work halfwords (counter n at work +0x34 + 2n): its phase, its opening angle (the
// frame count of the closed phase), the hold count of its wide-open phase.
enum GateCounter : std::uint32_t { kGatePhase = 0, kGateAngle = 1, kGateHold = 2 };

}  // namespace game::section36

#pragma once
// Kinds 272 and 273, the hanging chain. The head (272) waits at its home point with its n
// segments (273); with the player within 400 it drops on the chain, bounces twice and swings as a
// pendulum of length 40 n with a growing amplitude; with the player beyond 600 it eases back home
// and waits again. The segments place themselves between the home point and the head every tick.
// The head's last hit sends it and every segment down: the segments fly apart, the head jumps,
// spins and vanishes.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION05_HANGING_CHAIN(F, ALIAS)     \
    F(velm_s5_kind272_contact, 0x8022E68C, 0x108)  \
    F(velm_s5_kind272_state1, 0x8022E794, 0x11C)   \
    F(velm_s5_kind272_state2, 0x8022E8B0, 0x700)   \
    F(velm_s5_kind272_state10, 0x8022EFB0, 0x13C)  \
    F(velm_s5_kind272_behaviour, 0x8022F0EC, 0x80) \
    F(velm_s5_kind273_state1, 0x8022F17C, 0x220)   \
    F(velm_s5_kind273_state10, 0x8022F39C, 0x1D0)  \
    F(velm_s5_kind273_behaviour, 0x8022F56C, 0x54)

VELM_SECTION_FUNCTIONS(section05, VELM_SECTION05_HANGING_CHAIN)

namespace game::section05 {

constexpr std::int32_t kChainWait = 1;
constexpr std::int32_t kChainSwing = 2;
// The description list of one segment (overlay data).
constexpr std::uint32_t kChainSegmentList = 0x80230770;
// Overlay doubles: the angle scales of the three arcs of the drop, the swing's phase scale, the
// roll scale, the angle scale of the position, the return factor's growth, and the segments'
// spacing terms.
constexpr std::uint32_t kChainDropScale = 0x80230858;
constexpr std::uint32_t kChainBounceScale = 0x80230860;
constexpr std::uint32_t kChainSettleScale = 0x80230868;
constexpr std::uint32_t kChainSwingScale = 0x80230870;
constexpr std::uint32_t kChainRollScale = 0x80230878;
constexpr std::uint32_t kChainAngleScale = 0x80230880;
constexpr std::uint32_t kChainReturnGrowth = 0x80230888;
constexpr std::uint32_t kChainSpacingK1 = 0x80230890;
constexpr std::uint32_t kChainSpacingK2 = 0x80230898;

}  // namespace game::section05

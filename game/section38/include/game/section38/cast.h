#pragma once
// Kinds 459 to 471 beside the satellite: the side pieces, the tethered effect and the glow, the
// shots, the puffs and debris, the bursts and the sized one-shots. Their state routines that are
// one routine with section 34's stand in shared_routines.h.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION38_CAST(F, ALIAS)           \
    F(velm_s38_k459_update, 0x802201BC, 0x54)   \
    F(velm_s38_k460_update, 0x80220220, 0xEC)   \
    F(velm_s38_k462_fall, 0x8022036C, 0xE4)     \
    F(velm_s38_k462_update, 0x80220490, 0x54)   \
    F(velm_s38_k463_update, 0x80220630, 0x54)   \
    F(velm_s38_k464_show, 0x80220694, 0x10C)    \
    F(velm_s38_k464_update, 0x80220850, 0x1E0)  \
    F(velm_s38_k465_update, 0x80220AB0, 0x164)  \
    F(velm_s38_k466_flight, 0x80220C74, 0x130)  \
    F(velm_s38_k466_update, 0x80220DE8, 0x54)   \
    F(velm_s38_k468_update, 0x80221C54, 0x54)   \
    F(velm_s38_k469_fade_in, 0x80221CB8, 0xFC)  \
    F(velm_s38_k469_fade_out, 0x80221DB4, 0x88) \
    F(velm_s38_k469_update, 0x80221E74, 0x150)  \
    F(velm_s38_k470_update, 0x80221FD4, 0xA8)   \
    F(velm_s38_k471_update, 0x8022208C, 0x198)

VELM_SECTION_FUNCTIONS(section38, VELM_SECTION38_CAST)

namespace game::section38 {

// The side piece's frame test of its opened frame; the glow's, the seeker's and the burst's part-2
// scripts; the glow's growth and shrink, the puff's shrink and growth, the burst's shrink and the
// sized one-shot's factor (doubles; overlay data).
constexpr std::uint32_t kShowFrameTest = 0x80220724;
constexpr std::uint32_t kGlowScript = 0x80228804;
constexpr std::uint32_t kSeekerScript = 0x80228788;
constexpr std::uint32_t kBurstScript = 0x8022886C;
constexpr std::uint32_t kGlowGrowth = 0x80228AD8;
constexpr std::uint32_t kGlowShrink = 0x80228AE0;
constexpr std::uint32_t kPuffShrink = 0x80228A88;
constexpr std::uint32_t kPuffGrowth = 0x80228A90;
constexpr std::uint32_t kBurstShrink = 0x80228AF0;
constexpr std::uint32_t kSizedFactor = 0x80228AE8;

}  // namespace game::section38

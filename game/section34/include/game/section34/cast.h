#pragma once
// Kinds 415 to 427 beside the satellite: the side pieces, the tethered effect and the glow, the
// shots, the puffs and debris, the bursts and the sized one-shots. Their state routines that are
// one routine with section 38's stand in shared_routines.h.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION34_CAST(F, ALIAS)           \
    F(velm_s34_k415_update, 0x802206B4, 0x54)   \
    F(velm_s34_k416_update, 0x80220718, 0xEC)   \
    F(velm_s34_k418_fall, 0x80220864, 0xE4)     \
    F(velm_s34_k418_update, 0x80220988, 0x54)   \
    F(velm_s34_k419_update, 0x80220B28, 0x54)   \
    F(velm_s34_k420_show, 0x80220B8C, 0x10C)    \
    F(velm_s34_k420_update, 0x80220D48, 0x1E0)  \
    F(velm_s34_k421_update, 0x80220FA8, 0x164)  \
    F(velm_s34_k422_flight, 0x8022116C, 0x130)  \
    F(velm_s34_k422_update, 0x802212E0, 0x54)   \
    F(velm_s34_k424_update, 0x8022223C, 0x54)   \
    F(velm_s34_k425_fade_in, 0x802222A0, 0xFC)  \
    F(velm_s34_k425_fade_out, 0x8022239C, 0x88) \
    F(velm_s34_k425_update, 0x8022245C, 0x150)  \
    F(velm_s34_k426_update, 0x802225BC, 0xA8)   \
    F(velm_s34_k427_update, 0x80222674, 0x184)

VELM_SECTION_FUNCTIONS(section34, VELM_SECTION34_CAST)

namespace game::section34 {

// The side piece's frame test of its opened frame; the glow's, the seeker's and the burst's part-2
// scripts; the glow's growth and shrink, the puff's shrink and growth, the burst's shrink and the
// sized one-shot's factor (doubles; overlay data).
constexpr std::uint32_t kShowFrameTest = 0x80220C1C;
constexpr std::uint32_t kGlowScript = 0x80229104;
constexpr std::uint32_t kSeekerScript = 0x80229088;
constexpr std::uint32_t kBurstScript = 0x8022916C;
constexpr std::uint32_t kGlowGrowth = 0x80229428;
constexpr std::uint32_t kGlowShrink = 0x80229430;
constexpr std::uint32_t kPuffShrink = 0x802293D8;
constexpr std::uint32_t kPuffGrowth = 0x802293E0;
constexpr std::uint32_t kBurstShrink = 0x80229440;
constexpr std::uint32_t kSizedFactor = 0x80229438;

}  // namespace game::section34

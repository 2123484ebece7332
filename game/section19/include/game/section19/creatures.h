#pragma once
// Section 19's creatures, made only while event flag 98 is clear and flag 123 is set: kind 66
// guards a place, charges a player within 600 units, brakes and walks home; kind 67 stands, faces
// the player and plays a one-shot animation when the player comes within 300. Shot down, both rise
// while they stretch and their part shrinks, and are removed.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION19_CREATURES(F, ALIAS)         \
    F(velm_s19_8023DF8C, 0x8023DF8C, 0xFC)         \
    F(velm_s19_8023E0F0, 0x8023E0F0, 0xF4)         \
    F(velm_s19_8023E1E4, 0x8023E1E4, 0x1B0)        \
    F(velm_s19_8023E394, 0x8023E394, 0x134)        \
    F(velm_s19_8023E4C8, 0x8023E4C8, 0x1C4)        \
    F(velm_s19_8023E68C, 0x8023E68C, 0x144)        \
    F(velm_s19_penguin_8023E7D0, 0x8023E7D0, 0xE0) \
    F(velm_s19_8023E8B0, 0x8023E8B0, 0xE0)         \
    F(velm_s19_8023E9F8, 0x8023E9F8, 0xE4)         \
    F(velm_s19_8023EADC, 0x8023EADC, 0x138)        \
    F(velm_s19_8023EC14, 0x8023EC14, 0xAC)

VELM_SECTION_FUNCTIONS(section19, VELM_SECTION19_CREATURES)

namespace game::section19 {

// Kind 66's states beyond the first and the defeat.
constexpr std::int32_t kGuarding = 1;
constexpr std::int32_t kCharging = 2;
constexpr std::int32_t kBraking = 3;
constexpr std::int32_t kWalkingHome = 4;

// The creatures are made only while this flag is clear and the next one set; with the first set
// when the defeat begins, the creature is removed at once.
constexpr std::uint32_t kCreaturesGoneFlag = 98;
constexpr std::uint32_t kCreaturesFlag = 123;

// Overlay data: the description lists, the sprite scripts of part slots 2 and 3, each kind's two
// doubles of its defeat (K1 the part's shrink step, K2 the stretch's), and kind 66's state table.
constexpr std::uint32_t kGuardList = 0x8023ED60;
constexpr std::uint32_t kWatcherList = 0x8023EDAC;
constexpr std::uint32_t kGuardScripts[] = {0x8023ED48, 0x8023ED54};
constexpr std::uint32_t kWatcherScripts[] = {0x8023ED94, 0x8023EDA0};
constexpr std::uint32_t kGuardShrinkStep = 0x8023EDD8;
constexpr std::uint32_t kGuardStretchStep = 0x8023EDE0;
constexpr std::uint32_t kWatcherShrinkStep = 0x8023EE10;
constexpr std::uint32_t kWatcherStretchStep = 0x8023EE18;
constexpr std::uint32_t kGuardStateTable = 0x8023EDE8;
constexpr std::uint32_t kGuardStateEntries = 10;

}  // namespace game::section19

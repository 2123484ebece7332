#pragma once
// Section 17's item giver, object 78: it floats bobbing at its home and answers the player who
// examines it with a world message that depends on event flag 50 and the area; in the scene an
// area trigger hands it, it gives the player one of item 6 and sets flag 50. In area 200 it waits
// still for its gift (only while flag 50 is clear); in area 192 it appears only once flag 50 is set.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION17_ITEM_GIVER(F, ALIAS) \
    F(velm_s17_8023FB84, 0x8023FB84, 0x11C) \
    F(velm_s17_8023FCA0, 0x8023FCA0, 0xA0)  \
    F(velm_s17_8023FD80, 0x8023FD80, 0x40)  \
    F(velm_s17_8023FDC0, 0x8023FDC0, 0x184) \
    F(velm_s17_8023FF44, 0x8023FF44, 0x25C) \
    F(velm_s17_802401A0, 0x802401A0, 0x148)

VELM_SECTION_FUNCTIONS(section17, VELM_SECTION17_ITEM_GIVER)

namespace game::section17 {

constexpr std::int32_t kGiverWaiting = 2;
constexpr std::int32_t kGiverTalking = 3;
constexpr std::int32_t kGiverGiving = 100;
constexpr std::uint32_t kGiftFlag = 50;
constexpr std::uint32_t kGiftItem = 6;
// The areas where flag 50 decides whether the giver is there at all.
constexpr std::int16_t kAreaAfterGift = 192;
constexpr std::int16_t kAreaOfGift = 200;

// Overlay data: the giver's description list, its world messages (before the gift, the gift
// itself, after it in area 200 and elsewhere) and the double that turns its bobbing phase into the
// sine's argument.
constexpr std::uint32_t kGiverList = 0x80240798;
constexpr std::uint32_t kBeforeGiftMessage = 0x8024072C;
constexpr std::uint32_t kGiftMessage = 0x80240730;
constexpr std::uint32_t kAfterGiftHereMessage = 0x80240784;
constexpr std::uint32_t kAfterGiftMessage = 0x8024078C;
constexpr std::uint32_t kBobAngleFactor = 0x80240C60;

}  // namespace game::section17

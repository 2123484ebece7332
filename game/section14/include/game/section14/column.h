#pragma once
// Section 14's column that a trigger builds: kind 524, handed the scene, makes a first piece and
// four more on a column of points turned 60 degrees apart, each told how many frames to wait. Kind
// 522 rises 770 units along a quarter sine and ends the trigger's wait; kind 523 waits its frames,
// then turns upright and grows to full size.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION14_COLUMN(F, ALIAS)     \
    F(velm_s14_8023D6E0, 0x8023D6E0, 0xE0)  \
    F(velm_s14_8023D7D0, 0x8023D7D0, 0x118) \
    F(velm_s14_8023D8E8, 0x8023D8E8, 0x80)  \
    F(velm_s14_8023D978, 0x8023D978, 0x1CC) \
    F(velm_s14_8023DB44, 0x8023DB44, 0x68)

VELM_SECTION_FUNCTIONS(section14, VELM_SECTION14_COLUMN)

namespace game::section14 {

constexpr std::int32_t kColumnBuilding = 100;
constexpr std::int32_t kColumnBuilt = 101;

// Overlay data: the description lists of the column's first piece, of its four further pieces and
// of kind 524 itself; the double that turns the riser's angle into radians and the grower's step.
constexpr std::uint32_t kColumnFirstList = 0x8023E500;
constexpr std::uint32_t kColumnPieceList = 0x8023E514;
constexpr std::uint32_t kColumnList = 0x8023E528;
constexpr std::uint32_t kRiseAngleFactor = 0x8023E5D0;
constexpr std::uint32_t kGrowStep = 0x8023E5D8;

}  // namespace game::section14

#pragma once
// Section 12's floating object, kind 559: made once its switch is pressed (spawn parameter 1 for
// flag 106, 2 for flag 107), it bobs about its creation height, 3 degrees of a sine a tick; event
// flag 105 gives it a second model.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION12_FLOATING_OBJECT(F, ALIAS) \
    F(velm_s12_8023EB7C, 0x8023EB7C, 0xDC)       \
    F(velm_s12_8023EC68, 0x8023EC68, 0x13C)      \
    F(velm_s12_8023EDA4, 0x8023EDA4, 0xB4)

VELM_SECTION_FUNCTIONS(section12, VELM_SECTION12_FLOATING_OBJECT)

namespace game::section12 {

constexpr std::int32_t kBobbing = 2;
constexpr std::uint32_t kFloatingModelFlag = 105;

// Overlay data: the floating object's description list, and the doubles of its height: the scale
// and the offset of the creation height, and the factor that turns its angle into the sine's
// argument.
constexpr std::uint32_t kFloatingList = 0x8023FB28;
constexpr std::uint32_t kBobScale = 0x8023FBA0;
constexpr std::uint32_t kBobOffset = 0x8023FBA8;
constexpr std::uint32_t kBobAngleFactor = 0x8023FBB0;

}  // namespace game::section12

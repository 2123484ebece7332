#pragma once
// Section 47's timed mechanisms, each on its own clock from its spawn parameters: the swinging
// object, kind 537, which slams the camera when the player stands high near it; the pulsing object,
// kind 540; the shuttle or spinner, kind 542; and the sliding object, kind 479.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION47_TIMED_MECHANISMS(F, ALIAS) \
    F(velm_s47_8023E648, 0x8023E648, 0xB0)        \
    F(velm_s47_8023E700, 0x8023E700, 0x1CC)       \
    F(velm_s47_8023E8CC, 0x8023E8CC, 0x98)        \
    F(velm_s47_8023E96C, 0x8023E96C, 0x15C)       \
    F(velm_s47_8023EAC8, 0x8023EAC8, 0x108)       \
    F(velm_s47_8023EBD8, 0x8023EBD8, 0x1E8)       \
    F(velm_s47_8023EDC0, 0x8023EDC0, 0x154)       \
    F(velm_s47_8023EF1C, 0x8023EF1C, 0x2C4)

VELM_SECTION_FUNCTIONS(section47, VELM_SECTION47_TIMED_MECHANISMS)

namespace game::section47 {

// Overlay data: the description lists of kinds 537, 540, 542 and 479 and of the group kind 540
// makes above itself; kind 479's sprite scripts at rest and moving; kind 537's factor from its
// swing counter to the cosine's argument and kind 540's amplitude step.
constexpr std::uint32_t kSwingerList = 0x8023FDBC;
constexpr std::uint32_t kPulserList = 0x8023FDD0;
constexpr std::uint32_t kShuttleList = 0x8023FDE0;
constexpr std::uint32_t kSliderList = 0x8023FE18;
constexpr std::uint32_t kPulseGroupList = 0x8023FE74;
constexpr std::uint32_t kSliderRestScript = 0x8023FE00;
constexpr std::uint32_t kSliderMovingScript = 0x8023FE0C;
constexpr std::uint32_t kSwingFactor = 0x8023FF58;
constexpr std::uint32_t kPulseStep = 0x8023FF60;

}  // namespace game::section47

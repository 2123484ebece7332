#pragma once
// The two kinds the creature commands by their state words: the risers (431), its children 0 and
// 1 under the floor, and the markers (433), placed by the area's spawn points, whose yaw names the
// creature's jump target.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION35_RISERS_AND_MARKERS(F, ALIAS) \
    F(velm_s35_riser_rise, 0x8021DE34, 0x128)       \
    F(velm_s35_riser_sink, 0x8021DF5C, 0xF8)        \
    F(velm_s35_riser_update, 0x8021E078, 0x98)      \
    F(velm_s35_marker_spawn, 0x8021E1C0, 0x80)      \
    F(velm_s35_marker_bob, 0x8021E250, 0x164)       \
    F(velm_s35_marker_leap, 0x8021E3B4, 0xF0)       \
    F(velm_s35_marker_update, 0x8021E4A4, 0x80)

VELM_SECTION_FUNCTIONS(section35, VELM_SECTION35_RISERS_AND_MARKERS)

namespace game::section35 {

// The doubles that turn the riser's swing angle into the sine's argument as it rises and as it
// sinks (overlay data).
constexpr std::uint32_t kRiseAngleScale = 0x80221268;
constexpr std::uint32_t kSinkAngleScale = 0x80221270;

// The double that turns the bouncing riser's counter into its bob angle.
namespace riser_doubles {
inline constexpr std::uint32_t kBobAngleScale = 0x80221278;
}  // namespace riser_doubles

}  // namespace game::section35

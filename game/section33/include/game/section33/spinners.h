#pragma once
// Kinds 405 and 406, the spinners and their trails: children 1 and 2 of the creature's spinner
// attack, held beside it and stretching, then roaming with a tail of three trail segments that
// follow each spinner's path three frames behind.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION33_SPINNERS(F, ALIAS)           \
    F(velm_s33_spinner_attached, 0x8021FED8, 0x228) \
    F(velm_s33_spinner_roam, 0x80220100, 0x298)     \
    F(velm_s33_spinner_update, 0x802203BC, 0x9C)    \
    F(velm_s33_trail_follow, 0x80220468, 0x1C8)     \
    F(velm_s33_trail_update, 0x80220654, 0x54)

VELM_SECTION_FUNCTIONS(section33, VELM_SECTION33_SPINNERS)

namespace game::section33 {

// The spinner's and the segment's states.
namespace spinner_state {
constexpr std::int32_t kHeld = 1;
constexpr std::int32_t kRoaming = 2;
}  // namespace spinner_state
namespace trail_state {
constexpr std::int32_t kFollowing = 1;
}  // namespace trail_state

// A held spinner's scale y stretches toward 6 until its stretch count (work +0x36) reaches 8, then
// shrinks toward 0 until it reaches 15.
constexpr double kStretchTarget = 6.0;
constexpr std::int16_t kStretchEnds = 8;
constexpr std::int16_t kStretchShrinkEnds = 15;
constexpr std::uint32_t kStretchCount = 0x36;  // work, 16-bit

// Doubles (overlay data): the stretch factor and its shrink factor, the shrink step while roaming,
// the end threshold of the scale value, the scale factor from leader to segment; the segment's
// description list.
constexpr std::uint32_t kStretchFactor = 0x80220EC0;
constexpr std::uint32_t kStretchShrinkFactor = 0x80220EC8;
constexpr std::uint32_t kRoamShrinkStep = 0x80220ED0;
constexpr std::uint32_t kRoamEndScale = 0x80220ED8;
constexpr std::uint32_t kTrailScaleFactor = 0x80220EE0;
constexpr std::uint32_t kTrailList = 0x80220D78;

}  // namespace game::section33

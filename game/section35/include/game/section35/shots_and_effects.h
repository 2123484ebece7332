#pragma once
// The kinds the creature makes that then live on their own: the spray particle (429), the
// weaving shot (430), the burst beside a riser (432) and the remains that end the encounter (434).

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION35_SHOTS_AND_EFFECTS(F, ALIAS) \
    F(velm_s35_spray_fly, 0x8021D750, 0x360)       \
    F(velm_s35_spray_update, 0x8021DAD4, 0x54)     \
    F(velm_s35_shot_fly, 0x8021DB98, 0x20C)        \
    F(velm_s35_shot_update, 0x8021DDC8, 0x54)      \
    F(velm_s35_burst_update, 0x8021E120, 0xA0)     \
    F(velm_s35_remains_update, 0x8021E534, 0x1A4)

VELM_SECTION_FUNCTIONS(section35, VELM_SECTION35_SHOTS_AND_EFFECTS)

namespace game::section35 {

// The work counter that holds a shot's side (0 or 1), written by the creature's state 4.
constexpr std::uint32_t kShotSideCounter = 8;
// The area the remains lead to once they have shrunk away, and how the change starts.
constexpr std::uint32_t kNextArea = 371;
constexpr std::uint32_t kAreaTransition = 1;

// The double that turns the weaving shot's counter into its weave angle.
namespace shot_doubles {
inline constexpr std::uint32_t kWeaveScale = 0x80221258;
}  // namespace shot_doubles

}  // namespace game::section35

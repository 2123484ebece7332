#pragma once
// Kind 288, the stationary child spawner: it settles on the probed height, wakes when the player
// comes within 900 and then, every 31 frames, plays its release animation and creates a child 180
// in front of it and 100 below it into the first free of its five child slots. Hits on its
// children reach its own contact routine; defeated, it lets them all go.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION32_CHILD_SPAWNER(F, ALIAS)  \
    F(velm_s32_k288_message, 0x8021E9E8, 0x140) \
    F(velm_s32_k288_settle, 0x8021EB28, 0x1A0)  \
    F(velm_s32_k288_release, 0x8021ECC8, 0x2BC) \
    F(velm_s32_k288_defeat, 0x8021EF84, 0xEC)   \
    F(velm_s32_k288_update, 0x8021F070, 0x80)

VELM_SECTION_FUNCTIONS(section32, VELM_SECTION32_CHILD_SPAWNER)

namespace game::section32 {

// The released child's description list (overlay data) and the pc of the release animation's
// frame test.
constexpr std::uint32_t kReleasedChildList = 0x80222CFC;
constexpr std::uint32_t kReleaseFrameTest = 0x8021EE34;

}  // namespace game::section32

#pragma once
// Kinds 285 and 286, the attached followers: each frame they take their parent's yaw as their own
// yaw and heading, and they destroy themselves once the parent is gone. Kind 285 also counts the
// ends of its looping animation, creates a child of its own at the fourth and lets it go at the
// seventh. While the native enemy layer replays them they change nothing of the world.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION32_FOLLOWERS(F, ALIAS)     \
    F(velm_s32_k285_follow, 0x802214B8, 0x250) \
    F(velm_s32_k285_update, 0x80221740, 0x54)  \
    F(velm_s32_k286_follow, 0x802217E8, 0x9C)  \
    F(velm_s32_k286_update, 0x802218BC, 0x54)

VELM_SECTION_FUNCTIONS(section32, VELM_SECTION32_FOLLOWERS)

namespace game::section32 {

// Kind 285's sprite script on part slot 2 and its child's description list (overlay data).
constexpr std::uint32_t kFollowerScript = 0x80222D94;
constexpr std::uint32_t kFollowerChildList = 0x80222DC0;

}  // namespace game::section32

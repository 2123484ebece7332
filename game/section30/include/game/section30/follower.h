#pragma once
// Kind 353, the follower: it stands where its leader stands, tilted to the ground, and shows the
// yaw its leader had six of its frames before.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION30_FOLLOWER(F, ALIAS)      \
    F(velm_s30_k353_follow, 0x802205A8, 0x194) \
    F(velm_s30_k353_dying, 0x8022073C, 0x7C)   \
    F(velm_s30_k353_update, 0x802207B8, 0x54)

VELM_SECTION_FUNCTIONS(section30, VELM_SECTION30_FOLLOWER)

namespace game::section30 {

// The yaw delay line: the leader's yaws of the last six frames, the oldest first.
constexpr std::uint32_t kYawDelayFrames = 6;

}  // namespace game::section30

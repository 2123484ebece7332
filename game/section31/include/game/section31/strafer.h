#pragma once
// Kind 278, the flying strafer: it drifts with a slowly changing pitch, and near the player slides
// along a line toward the player's side while it attacks; once hurt it keeps attacking.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION31_STRAFER(F, ALIAS)            \
    F(velm_s31_k278_drift, 0x8021E44C, 0x374)       \
    F(velm_s31_k278_strafe, 0x8021E7C0, 0x5F8)      \
    F(velm_s31_k278_pursue, 0x8021EDB8, 0x5E0)      \
    F(velm_s31_k278_shrink_death, 0x8021F398, 0xAC) \
    F(velm_s31_k278_update, 0x8021F444, 0x98)

VELM_SECTION_FUNCTIONS(section31, VELM_SECTION31_STRAFER)

namespace game::section31 {

enum StraferState : std::int32_t { kStraferDrift = 1, kStraferStrafe = 2, kStraferPursue = 3 };

// Overlay data: the drift's pitch factor, the defeat's last scale and shrink share.
constexpr std::uint32_t kStraferPitchFactor = 0x802238F8;
constexpr std::uint32_t kStraferLastScale = 0x80223900;
constexpr std::uint32_t kStraferShrinkShare = 0x80223908;

}  // namespace game::section31

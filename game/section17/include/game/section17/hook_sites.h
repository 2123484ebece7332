#pragma once
// Section 17's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section17/functions.h"

// name, site key, hook, routine
#define VELM_SECTION17_HOOK_SITES(X)                                                                  \
    /* Kind 300, f0: its pitch turned over by 7 or 15 degrees, and the pitch its record takes. */     \
    X(kLeapPitchStepSite, 0x8023DF18, velm_native_enemy_equation_hook, velm_s17_8023DAF0)             \
    X(kLeaperPitchSite, 0x8023E150, velm_native_enemy_equation_hook, velm_s17_8023DAF0)               \
    /* Kind 300, f0: its trail's newest entry, x, y, z, yaw and pitch. */                             \
    X(kLeaperTrailXSite, 0x8023E2EC, velm_native_enemy_equation_hook, velm_s17_8023E220)              \
    X(kLeaperTrailYSite, 0x8023E2F4, velm_native_enemy_equation_hook, velm_s17_8023E220)              \
    X(kLeaperTrailZSite, 0x8023E2FC, velm_native_enemy_equation_hook, velm_s17_8023E220)              \
    X(kLeaperTrailYawSite, 0x8023E304, velm_native_enemy_equation_hook, velm_s17_8023E220)            \
    X(kLeaperTrailPitchSite, 0x8023E30C, velm_native_enemy_equation_hook, velm_s17_8023E220)          \
    /* Kind 305: f0 its wiggle and heading on a straight run, f2 its heading turned 7 degrees, */     \
    /* f0 its pitch's wave and its wrap, its heading and pitch with 360 as 0, its record's yaw */     \
    /* and pitch, and its trail's newest entry. */                                                    \
    X(kWiggleSite, 0x8023E9A8, velm_native_enemy_equation_hook, velm_s17_8023E890)                    \
    X(kWiggleHeadingSite, 0x8023E9D0, velm_native_enemy_equation_hook, velm_s17_8023E890)             \
    X(kCirclerTurnSite, 0x8023E9FC, velm_native_enemy_equation_hook, velm_s17_8023E890)               \
    X(kRockSite, 0x8023EAF0, velm_native_enemy_equation_hook, velm_s17_8023E890)                      \
    X(kRockWrapSite, 0x8023EB08, velm_native_enemy_equation_hook, velm_s17_8023E890)                  \
    X(kCirclerHeadingSite, 0x8023EB44, velm_native_enemy_equation_hook, velm_s17_8023E890)            \
    X(kCirclerPitchSite, 0x8023EB6C, velm_native_enemy_equation_hook, velm_s17_8023E890)              \
    X(kCirclerYawSite, 0x8023EB84, velm_native_enemy_equation_hook, velm_s17_8023E890)                \
    X(kCirclerRecordPitchSite, 0x8023EB8C, velm_native_enemy_equation_hook, velm_s17_8023E890)        \
    X(kCirclerTrailXSite, 0x8023EBD0, velm_native_enemy_equation_hook, velm_s17_8023E890)             \
    X(kCirclerTrailYSite, 0x8023EBD8, velm_native_enemy_equation_hook, velm_s17_8023E890)             \
    X(kCirclerTrailZSite, 0x8023EBE0, velm_native_enemy_equation_hook, velm_s17_8023E890)             \
    X(kCirclerTrailYawSite, 0x8023EBE8, velm_native_enemy_equation_hook, velm_s17_8023E890)           \
    X(kCirclerTrailPitchSite, 0x8023EBF0, velm_native_enemy_equation_hook, velm_s17_8023E890)         \
    /* Kinds 301, 302, 306 and 307, f0 with a0 the trail entry: its x, y, z, yaw and pitch. */        \
    X(kSegmentXSite, 0x8023EE08, velm_native_enemy_equation_hook, velm_s17_8023ED5C)                  \
    X(kSegmentYSite, 0x8023EE10, velm_native_enemy_equation_hook, velm_s17_8023ED5C)                  \
    X(kSegmentZSite, 0x8023EE18, velm_native_enemy_equation_hook, velm_s17_8023ED5C)                  \
    X(kSegmentYawSite, 0x8023EE20, velm_native_enemy_equation_hook, velm_s17_8023ED5C)                \
    X(kSegmentPitchSite, 0x8023EE28, velm_native_enemy_equation_hook, velm_s17_8023ED5C)              \
    /* Kinds 377 and 378, f0: the patrol's turn of 18 degrees or of its +0x36, its yaw; the dart's */ \
    /* speed slowing, its turn of 10 degrees, its steered heading or the heading home, its yaw. */    \
    X(kSquareTurnSite, 0x8023F27C, velm_native_enemy_equation_hook, velm_s17_8023F1D4)                \
    X(kEightTurnSite, 0x8023F2AC, velm_native_enemy_equation_hook, velm_s17_8023F1D4)                 \
    X(kPatrolYawSite, 0x8023F310, velm_native_enemy_equation_hook, velm_s17_8023F1D4)                 \
    X(kSlowDownSite, 0x8023F530, velm_native_enemy_equation_hook, velm_s17_8023F340)                  \
    X(kTurnAboutSite, 0x8023F584, velm_native_enemy_equation_hook, velm_s17_8023F340)                 \
    X(kDartHeadingSite, 0x8023F5B4, velm_native_enemy_equation_hook, velm_s17_8023F340)               \
    X(kDartYawSite, 0x8023F60C, velm_native_enemy_equation_hook, velm_s17_8023F340)                   \
    /* Object 78: f0 its yaw turned back after a conversation and after its scene; f2 its height */   \
    /* bobbing about its home. */                                                                     \
    X(kTalkTurnBackSite, 0x8023FEEC, velm_native_enemy_equation_hook, velm_s17_8023FDC0)              \
    X(kGiveTurnBackSite, 0x80240144, velm_native_enemy_equation_hook, velm_s17_8023FF44)              \
    X(kBobHeightSite, 0x802402D0, velm_native_enemy_equation_hook, velm_s17_802401A0)

namespace game::section17::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION17_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section17::site

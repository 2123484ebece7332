#pragma once
// Section 34's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section34/functions.h"

// name, site key, hook, routine
#define VELM_SECTION34_HOOK_SITES(X)                                                                          \
    /* The companions' attack runs: the orbits' radius, angle, x and z, the charge's heading, */              \
    /* yaw and speed, section 38's aim heading and yaw (f0). */                                               \
    X(kCompanion0OrbitRadiusSite, 0x8021DB8C, velm_native_enemy_equation_hook, velm_s34_k411_sortie)          \
    X(kCompanion0OrbitAngleSite, 0x8021DBE8, velm_native_enemy_equation_hook, velm_s34_k411_sortie)           \
    X(kCompanion0OrbitXSite, 0x8021DC04, velm_native_enemy_equation_hook, velm_s34_k411_sortie)               \
    X(kCompanion0OrbitZSite, 0x8021DC34, velm_native_enemy_equation_hook, velm_s34_k411_sortie)               \
    X(kCompanion1OrbitRadiusSite, 0x8021ED04, velm_native_enemy_equation_hook, velm_s34_remaining_8021EB1C)   \
    X(kCompanion1OrbitAngleSite, 0x8021ED60, velm_native_enemy_equation_hook, velm_s34_remaining_8021EB1C)    \
    X(kCompanion1OrbitXSite, 0x8021ED7C, velm_native_enemy_equation_hook, velm_s34_remaining_8021EB1C)        \
    X(kCompanion1OrbitZSite, 0x8021EDAC, velm_native_enemy_equation_hook, velm_s34_remaining_8021EB1C)        \
    X(kCompanion1WobbleSite, 0x8021EF78, velm_native_enemy_equation_hook, velm_s34_remaining_8021EB1C)        \
    X(kCompanion1TurnBackYawSite, 0x8021F0D4, velm_native_enemy_equation_hook, velm_s34_remaining_8021EB1C)   \
    X(kCompanion1TurnBackSpeedSite, 0x8021F108, velm_native_enemy_equation_hook, velm_s34_remaining_8021EB1C) \
    X(kCompanion1ChargeYawSite, 0x8021F178, velm_native_enemy_equation_hook, velm_s34_remaining_8021EB1C)     \
    /* The roam: the stride's speed on both paths and the corner run's speed-up (f0). */                      \
    X(kStrideSpeedSite, 0x8022309C, velm_native_enemy_equation_hook, velm_s34_remaining_80222F90)             \
    X(kCornerSpeedSite, 0x802237B4, velm_native_enemy_equation_hook, velm_s34_remaining_80222F90)             \
    /* The charge, the launch and the rise: speeds, heights, headings and yaws as they are stored */          \
    /* (f0). */                                                                                               \
    X(kChargeSpeedSite, 0x80223CA0, velm_native_enemy_equation_hook, velm_s34_k410_charge)                    \
    X(kSlowingSpeedSite, 0x80223E48, velm_native_enemy_equation_hook, velm_s34_k410_charge)                   \
    X(kRiseClimbSite, 0x802252EC, velm_native_enemy_equation_hook, velm_s34_remaining_8022512C)               \
    X(kRiseSinkSite, 0x80225428, velm_native_enemy_equation_hook, velm_s34_remaining_8022512C)                \
    X(kRiseShakeSite, 0x802255DC, velm_native_enemy_equation_hook, velm_s34_remaining_8022512C)               \
    /* The arena flight: the descent's height, the circle's radius, angle, x and z, the */                    \
    /* swing's turn, yaws, arc angles, heights, rotations, x and z (f0). */                                   \
    X(kFlightHeightSite, 0x80224540, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)            \
    X(kOrbitRadiusSite, 0x80224734, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)             \
    X(kOrbitAngleSite, 0x80224790, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)              \
    X(kOrbitXSite, 0x802247AC, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)                  \
    X(kOrbitZSite, 0x802247DC, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)                  \
    X(kSwingTurnYawSite, 0x80224D78, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)            \
    X(kSwingYawSite, 0x80224E4C, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)                \
    X(kSwingAngleFromPositiveSite, 0x80224E84, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)  \
    X(kSwingHeightFromPositiveSite, 0x80224EBC, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4) \
    X(kSwingYawTurnedPositiveSite, 0x80224EE4, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)  \
    X(kSwingAngleFromNegativeSite, 0x80224F1C, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)  \
    X(kSwingHeightFromNegativeSite, 0x80224F60, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4) \
    X(kSwingRotationXSite, 0x80224F74, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)          \
    X(kSwingXSite, 0x80224FB4, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)                  \
    X(kSwingZSite, 0x80224FE4, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)                  \
    X(kSwingZAheadSite, 0x8022501C, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)             \
    X(kSwingYawTurnedAheadSite, 0x80225048, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)     \
    X(kSwingZBehindSite, 0x8022507C, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)            \
    X(kSwingRotationZSite, 0x80225090, velm_native_enemy_equation_hook, velm_s34_remaining_802243B4)          \
    /* The body segment: its place and rotation from the saved ones, then the saved ones from */              \
    /* its leader's (f0). */                                                                                  \
    X(kSegmentXSite, 0x80228908, velm_native_enemy_equation_hook, velm_s34_k410_segment)                      \
    X(kSegmentYSite, 0x80228910, velm_native_enemy_equation_hook, velm_s34_k410_segment)                      \
    X(kSegmentZSite, 0x80228918, velm_native_enemy_equation_hook, velm_s34_k410_segment)                      \
    X(kSegmentRotationXSite, 0x80228920, velm_native_enemy_equation_hook, velm_s34_k410_segment)              \
    X(kSegmentRotationYSite, 0x80228928, velm_native_enemy_equation_hook, velm_s34_k410_segment)              \
    X(kSegmentRotationZSite, 0x80228930, velm_native_enemy_equation_hook, velm_s34_k410_segment)              \
    X(kSegmentSavedXSite, 0x80228938, velm_native_enemy_equation_hook, velm_s34_k410_segment)                 \
    X(kSegmentSavedYSite, 0x80228940, velm_native_enemy_equation_hook, velm_s34_k410_segment)                 \
    X(kSegmentSavedZSite, 0x80228948, velm_native_enemy_equation_hook, velm_s34_k410_segment)                 \
    X(kSegmentSavedRotationXSite, 0x80228950, velm_native_enemy_equation_hook, velm_s34_k410_segment)         \
    X(kSegmentSavedRotationYSite, 0x80228958, velm_native_enemy_equation_hook, velm_s34_k410_segment)         \
    X(kSegmentSavedRotationZSite, 0x80228964, velm_native_enemy_equation_hook, velm_s34_k410_segment)         \
    /* The diver: the arc's pitch, the shrink (the value computed before the call is stored), */              \
    /* the growth and the pitch before every velocity step (f0). */                                           \
    X(kDiverPitchSite, 0x80220100, velm_native_enemy_equation_hook, velm_s34_k414_arc)                        \
    X(kDiverShrinkSite, 0x80220264, velm_native_enemy_equation_hook, velm_s34_k414_arc)                       \
    X(kDiverGrowthSite, 0x802203A8, velm_native_enemy_equation_hook, velm_s34_k414_arc)                       \
    X(kDiverLastPitchSite, 0x80220498, velm_native_enemy_equation_hook, velm_s34_k414_arc)                    \
    /* The cast: the seeker's heading and yaw, the puff's part scale (the value computed before */            \
    /* the call is its model's) and object scale x, z, y, the debris' tip, the glow's growth and */           \
    /* shrink, the burst's part scale (the value computed before the call is stored); f0. */                  \
    X(kSeekerHeadingSite, 0x8022122C, velm_native_enemy_equation_hook, velm_s34_k422_flight)                  \
    X(kSeekerYawSite, 0x80221230, velm_native_enemy_equation_hook, velm_s34_k422_flight)                      \
    X(kPuffPartScaleSite, 0x80220788, velm_native_enemy_equation_hook, velm_s34_k416_update)                  \
    X(kPuffScaleXSite, 0x802207AC, velm_native_enemy_equation_hook, velm_s34_k416_update)                     \
    X(kPuffScaleZSite, 0x802207B0, velm_native_enemy_equation_hook, velm_s34_k416_update)                     \
    X(kPuffScaleYSite, 0x802207B8, velm_native_enemy_equation_hook, velm_s34_k416_update)                     \
    X(kDebrisTipSite, 0x802208EC, velm_native_enemy_equation_hook, velm_s34_k418_fall)                        \
    X(kGlowGrowthSite, 0x80222370, velm_native_enemy_equation_hook, velm_s34_k425_fade_in)                    \
    X(kGlowShrinkSite, 0x802223DC, velm_native_enemy_equation_hook, velm_s34_k425_fade_out)                   \
    X(kBurstScaleSite, 0x80222798, velm_native_enemy_equation_hook, velm_s34_k427_update)                     \
    /* The ends: the companions' sinking height and the height shaken about it, the tremble's */              \
    /* heights (section 38), the defeat's shaken height, sinking base and tilt (f0). */                       \
    X(kCompanion0SinkSite, 0x8021E48C, velm_native_enemy_equation_hook, velm_s34_k411_shot_down)              \
    X(kCompanion0SinkShakeSite, 0x8021E4AC, velm_native_enemy_equation_hook, velm_s34_k411_shot_down)         \
    X(kCompanion1SinkSite, 0x8021FA84, velm_native_enemy_equation_hook, velm_s34_k412_shot_down)              \
    X(kCompanion1SinkShakeSite, 0x8021FAA4, velm_native_enemy_equation_hook, velm_s34_k412_shot_down)         \
    X(kDefeatHeightSite, 0x8022843C, velm_native_enemy_equation_hook, velm_s34_k410_defeat)                   \
    X(kDefeatBaseSite, 0x80228488, velm_native_enemy_equation_hook, velm_s34_k410_defeat)                     \
    X(kDefeatTiltSite, 0x80228584, velm_native_enemy_equation_hook, velm_s34_k410_defeat)                     \
    /* The satellites: the shot frame's yaw and pitch, the bob and the bob on its height (f0). */             \
    X(kSatelliteStrikeYawSite, 0x80221994, velm_native_enemy_equation_hook, velm_s34_k423_strike)             \
    X(kSatelliteStrikePitchSite, 0x802219A8, velm_native_enemy_equation_hook, velm_s34_k423_strike)           \
    X(kSatelliteBobSite, 0x80221F04, velm_native_enemy_equation_hook, velm_s34_k423_circle)                   \
    X(kSatelliteBobHeightSite, 0x80221F14, velm_native_enemy_equation_hook, velm_s34_k423_circle)             \
    /* The companions' return: the climb speed and the descent's height (f0). */                              \
    X(kCompanion0ClimbSite, 0x8021DEAC, velm_native_enemy_equation_hook, velm_s34_remaining_8021DDC8)         \
    X(kCompanion0DescentSite, 0x8021DF6C, velm_native_enemy_equation_hook, velm_s34_remaining_8021DDC8)       \
    X(kCompanion1ClimbSite, 0x8021F354, velm_native_enemy_equation_hook, velm_s34_k412_return)                \
    X(kCompanion1DescentSite, 0x8021F40C, velm_native_enemy_equation_hook, velm_s34_k412_return)              \
    /* The final cycle: the climb speed, the tilt toward the player, the dive's height and */                 \
    /* speed, the yaw when stopped, spinning back and swaying (f0). */                                        \
    X(kFinalClimbSite, 0x802271FC, velm_native_enemy_equation_hook, velm_s34_remaining_802270A4)              \
    X(kFinalTiltSite, 0x80227558, velm_native_enemy_equation_hook, velm_s34_remaining_802270A4)               \
    X(kFinalDiveHeightSite, 0x802276C4, velm_native_enemy_equation_hook, velm_s34_remaining_802270A4)         \
    X(kFinalDiveSpeedSite, 0x80227700, velm_native_enemy_equation_hook, velm_s34_remaining_802270A4)          \
    X(kFinalStoppedYawSite, 0x8022779C, velm_native_enemy_equation_hook, velm_s34_remaining_802270A4)         \
    X(kFinalSpinYawSite, 0x8022786C, velm_native_enemy_equation_hook, velm_s34_remaining_802270A4)            \
    X(kFinalSwayYawSite, 0x80227A90, velm_native_enemy_equation_hook, velm_s34_remaining_802270A4)            \
    /* The track pursuit: the height taken from companion 0, the shake (f0). */                               \
    X(kPursuitHeightSite, 0x80225A48, velm_native_enemy_equation_hook, velm_s34_remaining_802257E0)           \
    X(kPursuitShakeSite, 0x80225B78, velm_native_enemy_equation_hook, velm_s34_remaining_802257E0)            \
    /* The weaving run: the shake, the speed-up, the yaw and heading with 360 made 0, the slowing, */         \
    /* the spin rate, the spin's yaw (f0). */                                                                 \
    X(kWeaveShakeSite, 0x802266CC, velm_native_enemy_equation_hook, velm_s34_remaining_80226254)              \
    X(kWeaveSpeedSite, 0x80226854, velm_native_enemy_equation_hook, velm_s34_remaining_80226254)              \
    X(kWeaveYaw360Site, 0x8022690C, velm_native_enemy_equation_hook, velm_s34_remaining_80226254)             \
    X(kWeaveHeading360Site, 0x8022692C, velm_native_enemy_equation_hook, velm_s34_remaining_80226254)         \
    X(kWeaveSlowSite, 0x80226ADC, velm_native_enemy_equation_hook, velm_s34_remaining_80226254)               \
    X(kSpinRateSite, 0x80226D98, velm_native_enemy_equation_hook, velm_s34_remaining_80226254)                \
    X(kSpinYawSite, 0x80226F0C, velm_native_enemy_equation_hook, velm_s34_remaining_80226254)

namespace game::section34::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION34_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section34::site

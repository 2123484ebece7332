#pragma once
// Section 38's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section38/functions.h"

// name, site key, hook, routine
#define VELM_SECTION38_HOOK_SITES(X)                                                                                                                                         \
    /* The companions' attack runs: the orbits' radius, angle, x and z, the charge's heading, */                                                                             \
    /* yaw and speed, section 38's aim heading and yaw (f0). */                                                                                                              \
    X(kCompanion0AimHeadingSite, 0x8021DB50, velm_native_enemy_equation_hook, velm_s38_k455_sortie)                                                                          \
    X(kCompanion0AimYawSite, 0x8021DB54, velm_native_enemy_equation_hook, velm_s38_k455_sortie)                                                                              \
    X(kCompanion1AimHeadingSite, 0x8021EBFC, velm_native_enemy_equation_hook, velm_s38_k456_sortie)                                                                          \
    X(kCompanion1AimYawSite, 0x8021EC00, velm_native_enemy_equation_hook, velm_s38_k456_sortie)                                                                              \
    /* The roam: the stride's speed on both paths and the corner run's speed-up (f0). */                                                                                     \
    X(kStrideSpeedSite, 0x80222C44, velm_native_enemy_equation_hook, velm_s38_remaining_80222B38)                                                                            \
    X(kCornerSpeedSite, 0x8022335C, velm_native_enemy_equation_hook, velm_s38_remaining_80222B38)                                                                            \
    /* The charge, the launch and the rise: speeds, heights, headings and yaws as they are stored */                                                                         \
    /* (f0). */                                                                                                                                                              \
    X(kChargeSpeedSite, 0x80223848, velm_native_enemy_equation_hook, velm_s38_k454_charge)                                                                                   \
    X(kSlowingSpeedSite, 0x802239F0, velm_native_enemy_equation_hook, velm_s38_k454_charge)                                                                                  \
    X(kTurnLowHeightSite, 0x80223774, velm_native_enemy_equation_hook, velm_s38_k454_charge)                                                                                 \
    X(kTurnHighHeightSite, 0x80223788, velm_native_enemy_equation_hook, velm_s38_k454_charge)                                                                                \
    X(kTurnHeadingSite, 0x802237BC, velm_native_enemy_equation_hook, velm_s38_k454_charge)                                                                                   \
    X(kChargeYawSite, 0x80223C00, velm_native_enemy_equation_hook, velm_s38_k454_charge)                                                                                     \
    X(kLaunchHeadingSite, 0x80223DC0, velm_native_enemy_equation_hook, velm_s38_k454_launch)                                                                                 \
    X(kLaunchYawSite, 0x80223DC8, velm_native_enemy_equation_hook, velm_s38_k454_launch)                                                                                     \
    X(kRiseTipSite, 0x802247AC, velm_native_enemy_equation_hook, velm_s38_remaining_80224694)                                                                                \
    X(kRiseClimbSite, 0x80224838, velm_native_enemy_equation_hook, velm_s38_remaining_80224694)                                                                              \
    X(kRiseSinkSite, 0x80224974, velm_native_enemy_equation_hook, velm_s38_remaining_80224694)                                                                               \
    X(kRiseShakeSite, 0x80224B28, velm_native_enemy_equation_hook, velm_s38_remaining_80224694)                                                                              \
    /* The arena flight: the descent's height, the circle's radius, angle, x and z, the */                                                                                   \
    /* swing's turn, yaws, arc angles, heights, rotations, x and z (f0). */                                                                                                  \
    X(kFlightHeightSite, 0x802241D8, velm_native_enemy_equation_hook, velm_s38_remaining_80223FCC)                                                                           \
    X(kCircleShrinkSite, 0x802244CC, velm_native_enemy_equation_hook, velm_s38_remaining_80223FCC)                                                                           \
    X(kCircleGrowSite, 0x8022450C, velm_native_enemy_equation_hook, velm_s38_remaining_80223FCC)                                                                             \
    X(kCircleAngleSite, 0x80224548, velm_native_enemy_equation_hook, velm_s38_remaining_80223FCC)                                                                            \
    X(kCircleXSite, 0x80224564, velm_native_enemy_equation_hook, velm_s38_remaining_80223FCC)                                                                                \
    X(kCircleZSite, 0x8022459C, velm_native_enemy_equation_hook, velm_s38_remaining_80223FCC)                                                                                \
    X(kCircleYawSite, 0x802245B8, velm_native_enemy_equation_hook, velm_s38_remaining_80223FCC)                                                                              \
    /* The body segment: its place and rotation from the saved ones, then the saved ones from */                                                                             \
    /* its leader's (f0). */                                                                                                                                                 \
    X(kSegmentXSite, 0x8022800C, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                                     \
    X(kSegmentYSite, 0x80228014, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                                     \
    X(kSegmentZSite, 0x8022801C, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                                     \
    X(kSegmentRotationXSite, 0x80228024, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                             \
    X(kSegmentRotationYSite, 0x8022802C, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                             \
    X(kSegmentRotationZSite, 0x80228034, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                             \
    X(kSegmentSavedXSite, 0x8022803C, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                                \
    X(kSegmentSavedYSite, 0x80228044, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                                \
    X(kSegmentSavedZSite, 0x8022804C, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                                \
    X(kSegmentSavedRotationXSite, 0x80228054, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                        \
    X(kSegmentSavedRotationYSite, 0x8022805C, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                        \
    X(kSegmentSavedRotationZSite, 0x80228068, velm_native_enemy_equation_hook, velm_s38_k454_segment)                                                                        \
    /* The diver: the arc's pitch, the shrink (the value computed before the call is stored), */                                                                             \
    /* the growth and the pitch before every velocity step (f0). */                                                                                                          \
    X(kDiverPitchSite, 0x8021FC08, velm_native_enemy_equation_hook, velm_s38_k458_arc)                                                                                       \
    X(kDiverShrinkSite, 0x8021FD6C, velm_native_enemy_equation_hook, velm_s38_k458_arc)                                                                                      \
    X(kDiverGrowthSite, 0x8021FEB0, velm_native_enemy_equation_hook, velm_s38_k458_arc)                                                                                      \
    X(kDiverLastPitchSite, 0x8021FFA0, velm_native_enemy_equation_hook, velm_s38_k458_arc)                                                                                   \
    /* The cast: the seeker's heading (its yaw takes the same f0 without a site), the puff's part */                                                                         \
    /* scale (the value computed before the call is its model's) and object scale x, z, y, the */                                                                            \
    /* debris' tip, the glow's growth and shrink, the burst's part scale (stored as computed); f0. */                                                                        \
    X(kSeekerHeadingSite, 0x80220D34, velm_native_enemy_equation_hook, velm_s38_k466_flight)                                                                                 \
    X(kPuffPartScaleSite, 0x80220290, velm_native_enemy_equation_hook, velm_s38_k460_update)                                                                                 \
    X(kPuffScaleXSite, 0x802202B4, velm_native_enemy_equation_hook, velm_s38_k460_update)                                                                                    \
    X(kPuffScaleZSite, 0x802202B8, velm_native_enemy_equation_hook, velm_s38_k460_update)                                                                                    \
    X(kPuffScaleYSite, 0x802202C0, velm_native_enemy_equation_hook, velm_s38_k460_update)                                                                                    \
    X(kDebrisTipSite, 0x802203F4, velm_native_enemy_equation_hook, velm_s38_k462_fall)                                                                                       \
    X(kGlowGrowthSite, 0x80221D88, velm_native_enemy_equation_hook, velm_s38_k469_fade_in)                                                                                   \
    X(kGlowShrinkSite, 0x80221DF4, velm_native_enemy_equation_hook, velm_s38_k469_fade_out)                                                                                  \
    X(kBurstScaleSite, 0x802221B0, velm_native_enemy_equation_hook, velm_s38_k471_update)                                                                                    \
    /* The ends: the companions' sinking height and the height shaken about it, the tremble's */                                                                             \
    /* heights (up, down), the defeat's shaken height, sinking base and tilt (f0). */                                                                                        \
    X(kCompanion0SinkSite, 0x8021E3B0, velm_native_enemy_equation_hook, velm_s38_k455_shot_down)                                                                             \
    X(kCompanion0SinkShakeSite, 0x8021E3D0, velm_native_enemy_equation_hook, velm_s38_k455_shot_down)                                                                        \
    X(kCompanion1SinkSite, 0x8021F58C, velm_native_enemy_equation_hook, velm_s38_k456_shot_down)                                                                             \
    X(kCompanion1SinkShakeSite, 0x8021F5AC, velm_native_enemy_equation_hook, velm_s38_k456_shot_down)                                                                        \
    X(kTrembleUpSite, 0x802275F4, velm_native_enemy_equation_hook, velm_s38_k454_tremble)                                                                                    \
    X(kTrembleDownSite, 0x802275A0, velm_native_enemy_equation_hook, velm_s38_k454_tremble)                                                                                  \
    X(kDefeatHeightSite, 0x80227B40, velm_native_enemy_equation_hook, velm_s38_k454_defeat)                                                                                  \
    X(kDefeatBaseSite, 0x80227B8C, velm_native_enemy_equation_hook, velm_s38_k454_defeat)                                                                                    \
    X(kDefeatTiltSite, 0x80227C88, velm_native_enemy_equation_hook, velm_s38_k454_defeat)                                                                                    \
    /* The satellites: the facing's yaw and pitch, the shot frame's yaw and pitch, the bob and the bob on its height (f0). */                                                \
    X(kSatelliteFaceYawSite, 0x80221A50, velm_native_enemy_equation_hook, velm_s38_remaining_80221A1C)                                                                       \
    X(kSatelliteFacePitchSite, 0x80221A5C, velm_native_enemy_equation_hook, velm_s38_remaining_80221A1C)                                                                     \
    X(kSatelliteStrikeYawSite, 0x80221618, velm_native_enemy_equation_hook, velm_s38_k467_strike)                                                                            \
    X(kSatelliteStrikePitchSite, 0x80221628, velm_native_enemy_equation_hook, velm_s38_k467_strike)                                                                          \
    X(kSatelliteBobSite, 0x802218D8, velm_native_enemy_equation_hook, velm_s38_k467_circle)                                                                                  \
    X(kSatelliteBobHeightSite, 0x802218F8, velm_native_enemy_equation_hook, velm_s38_k467_circle)                                                                            \
    /* The companions' return: the climb speed and the descent's height (f0). */                                                                                             \
    X(kCompanion0ClimbSite, 0x8021DDD0, velm_native_enemy_equation_hook, velm_s38_remaining_8021DCE8)                                                                        \
    X(kCompanion0DescentSite, 0x8021DE90, velm_native_enemy_equation_hook, velm_s38_remaining_8021DCE8)                                                                      \
    X(kCompanion1ClimbSite, 0x8021EE5C, velm_native_enemy_equation_hook, velm_s38_k456_return)                                                                               \
    X(kCompanion1DescentSite, 0x8021EF14, velm_native_enemy_equation_hook, velm_s38_k456_return)                                                                             \
    /* The final cycle: the climb speed, the heading, yaw and tilt facing the player, the */                                                                                 \
    /* dive's height, speed and tilt, the yaw when stopped, spinning back and swaying (f0). */                                                                               \
    X(kFinalClimbSite, 0x80226904, velm_native_enemy_equation_hook, velm_s38_remaining_802267AC)                                                                             \
    X(kFinalHeadingSite, 0x80226C2C, velm_native_enemy_equation_hook, velm_s38_remaining_802267AC)                                                                           \
    X(kFinalYawSite, 0x80226C44, velm_native_enemy_equation_hook, velm_s38_remaining_802267AC)                                                                               \
    X(kFinalTiltSite, 0x80226C60, velm_native_enemy_equation_hook, velm_s38_remaining_802267AC)                                                                              \
    X(kFinalDiveHeightSite, 0x80226DCC, velm_native_enemy_equation_hook, velm_s38_remaining_802267AC)                                                                        \
    X(kFinalDiveSpeedSite, 0x80226E08, velm_native_enemy_equation_hook, velm_s38_remaining_802267AC)                                                                         \
    X(kFinalDiveTiltSite, 0x80226E78, velm_native_enemy_equation_hook, velm_s38_remaining_802267AC)                                                                          \
    X(kFinalStoppedYawSite, 0x80226EA4, velm_native_enemy_equation_hook, velm_s38_remaining_802267AC)                                                                        \
    X(kFinalSpinYawSite, 0x80226F74, velm_native_enemy_equation_hook, velm_s38_remaining_802267AC)                                                                           \
    X(kFinalSwayYawSite, 0x80227198, velm_native_enemy_equation_hook, velm_s38_remaining_802267AC)                                                                           \
    /* The track pursuit: the height taken from companion 0, the shake and the turn to 0 (f0). */                                                                            \
    X(kPursuitHeightSite, 0x80225000, velm_native_enemy_equation_hook, velm_s38_remaining_80224D98)                                                                          \
    X(kPursuitShakeSite, 0x80225130, velm_native_enemy_equation_hook, velm_s38_remaining_80224D98)                                                                           \
    X(kPursuitTurnSite, 0x802254E0, velm_native_enemy_equation_hook, velm_s38_remaining_80224D98)                                                                            \
    /* The weaving run: the shake, the speed-up, the weave heading and yaw, the yaw and heading with 360 made 0, the turns toward the player and the middle, the slowing, */ \
    /* the spin rate, its damping, the spin's yaw, the heading and yaw facing the player again (f0). */                                                                      \
    X(kWeaveShakeSite, 0x80225D78, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                             \
    X(kWeaveSpeedSite, 0x80225F00, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                             \
    X(kWeaveHeadingSite, 0x80225FA4, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                           \
    X(kWeaveYawSite, 0x80225FB0, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                               \
    X(kWeaveYaw360Site, 0x80225FB8, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                            \
    X(kWeaveHeading360Site, 0x80225FD8, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                        \
    X(kWeavePlayerHeadingSite, 0x80226010, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                     \
    X(kWeavePlayerYawSite, 0x80226014, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                         \
    X(kWeaveMiddleYawSite, 0x80226154, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                         \
    X(kWeaveSlowSite, 0x80226188, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                              \
    X(kSpinRateSite, 0x80226444, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                               \
    X(kSpinDampSite, 0x802265E8, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                               \
    X(kSpinYawSite, 0x80226614, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                                \
    X(kFaceHeadingSite, 0x80226644, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)                                                                            \
    X(kFaceYawSite, 0x8022664C, velm_native_enemy_equation_hook, velm_s38_remaining_80225900)

namespace game::section38::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION38_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section38::site

#pragma once
// Section 7's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there, or the pc of an animation-frame test. One line
// per site: the key's name, the key, the hook, and the routine the site lies in.

#include "game/section07/functions.h"

// name, site key, hook, routine
#define VELM_SECTION07_HOOK_SITES(X)                                                                                 \
    /* Kind 359, f0 the speed, the vertical speed or the angle to be stored; its turn's frame test. */               \
    X(kRunnerRiseSite, 0x8021DB0C, velm_native_enemy_equation_hook, velm_s7_kind359_rise)                            \
    X(kRunnerSpeedUpSite, 0x8021DC28, velm_native_enemy_equation_hook, velm_s7_kind359_follow_path)                  \
    X(kRunnerTurnSlowingSite, 0x8021DFA0, velm_native_enemy_equation_hook, velm_s7_kind359_follow_path)              \
    X(kRunnerTurnYawSite, 0x8021DFE8, velm_native_enemy_equation_hook, velm_s7_kind359_follow_path)                  \
    X(kRunnerBankSite, 0x8021E030, velm_native_enemy_equation_hook, velm_s7_kind359_follow_path)                     \
    X(kRunnerLevelSite, 0x8021E07C, velm_native_enemy_equation_hook, velm_s7_kind359_follow_path)                    \
    X(kRunnerTurnFrameSite, 0x8021E09C, velm_native_animation_frame_reached, velm_s7_kind359_follow_path)            \
    X(kRunnerDiveSlowingSite, 0x8021E300, velm_native_enemy_equation_hook, velm_s7_kind359_dive)                     \
    X(kRunnerRiseAgainSite, 0x8021E59C, velm_native_enemy_equation_hook, velm_s7_kind359_dive)                       \
    /* Kind 360, f0 the speed, the vertical speed or the angle to be stored; its turn's frame test. */               \
    X(kChaserRiseSite, 0x8021EAF0, velm_native_enemy_equation_hook, velm_s7_kind360_chase)                           \
    X(kChaserSpeedUpSite, 0x8021EB5C, velm_native_enemy_equation_hook, velm_s7_kind360_chase)                        \
    X(kChaserTurnFrameSite, 0x8021ED78, velm_native_animation_frame_reached, velm_s7_kind360_chase)                  \
    X(kChaserTurnYawSite, 0x8021EDE0, velm_native_enemy_equation_hook, velm_s7_kind360_chase)                        \
    X(kChaserBankSite, 0x8021EE6C, velm_native_enemy_equation_hook, velm_s7_kind360_chase)                           \
    X(kChaserTurnSlowingSite, 0x8021EE9C, velm_native_enemy_equation_hook, velm_s7_kind360_chase)                    \
    X(kChaserSinkSlowingSite, 0x8021EF40, velm_native_enemy_equation_hook, velm_s7_kind360_chase)                    \
    X(kChaserPushSlowingSite, 0x8021F0B0, velm_native_enemy_equation_hook, velm_s7_kind360_chase)                    \
    X(kChaserPushYawSite, 0x8021F0D4, velm_native_enemy_equation_hook, velm_s7_kind360_chase)                        \
    X(kChaserDefeatSlowingSite, 0x8021F228, velm_native_enemy_equation_hook, velm_s7_kind360_defeat)                 \
    /* Kinds 361 and 311, f0 the scale to be stored. */                                                              \
    X(kChildShrinkSite, 0x8021F5FC, velm_native_enemy_equation_hook, velm_s7_kind361_shrink)                         \
    X(kPuffShrinkSite, 0x8021F7B8, velm_native_enemy_equation_hook, velm_s7_kind311_behaviour)                       \
    /* Kinds 362 and 387, f0 the speed or the heading to be stored. */                                               \
    X(kFlyerChasePushSite, 0x8021FBD0, velm_native_enemy_equation_hook, velm_s7_kind362_chase)                       \
    X(kFlyerSpinSite, 0x8021FF48, velm_native_enemy_equation_hook, velm_s7_kind362_wander)                           \
    X(kFlyerWanderPushSite, 0x8021FF78, velm_native_enemy_equation_hook, velm_s7_kind362_wander)                     \
    X(kFlyerShootSlowingSite, 0x8022010C, velm_native_enemy_equation_hook, velm_s7_kind362_shoot)                    \
    X(kFlyerShootPushSite, 0x802203A4, velm_native_enemy_equation_hook, velm_s7_kind362_shoot)                       \
    X(kCreatureTurnBackSite, 0x80220BF4, velm_native_enemy_equation_hook, velm_s7_kind387_talk)                      \
    X(kCreatureYawSite, 0x80220C24, velm_native_enemy_equation_hook, velm_s7_kind387_talk)                           \
    /* Kind 388, f0 the place, the heading or the yaw to be stored. */                                               \
    X(kCirclerXSite, 0x8022118C, velm_native_enemy_equation_hook, velm_s7_kind388_circle)                            \
    X(kCirclerZSite, 0x802211CC, velm_native_enemy_equation_hook, velm_s7_kind388_circle)                            \
    X(kCirclerYawSite, 0x802211FC, velm_native_enemy_equation_hook, velm_s7_kind388_circle)                          \
    X(kCirclerSpinSite, 0x8022129C, velm_native_enemy_equation_hook, velm_s7_kind388_spin)                           \
    X(kCirclerTalkHeadingSite, 0x80221444, velm_native_enemy_equation_hook, velm_s7_kind388_talk)                    \
    X(kCirclerTalkYawSite, 0x80221498, velm_native_enemy_equation_hook, velm_s7_kind388_talk)                        \
    X(kCirclerReactionHeadingSite, 0x80221674, velm_native_enemy_equation_hook, velm_s7_kind388_reaction)            \
    X(kCirclerReactionYawSite, 0x8022177C, velm_native_enemy_equation_hook, velm_s7_kind388_reaction)                \
    X(kCirclerWobbleSite, 0x80221878, velm_native_enemy_equation_hook, velm_s7_kind388_wobble)                       \
    /* Kind 389, f0 the angle, the speed, the scale, the place or the height to be stored; its loop's frame test. */ \
    X(kFlierSpinSite, 0x80221CC4, velm_native_enemy_equation_hook, velm_s7_kind389_fly_away)                         \
    X(kFlierRiseSpeedSite, 0x80221CE4, velm_native_enemy_equation_hook, velm_s7_kind389_fly_away)                    \
    X(kFlierShrinkSite, 0x80221D34, velm_native_enemy_equation_hook, velm_s7_kind389_fly_away)                       \
    X(kFlierLoopFrameSite, 0x80221EB8, velm_native_animation_frame_reached, velm_s7_kind389_flight_loop)             \
    X(kFlierRiseSite, 0x80221F68, velm_native_enemy_equation_hook, velm_s7_kind389_flight_loop)                      \
    X(kFlierCircleXSite, 0x80222028, velm_native_enemy_equation_hook, velm_s7_kind389_flight_loop)                   \
    X(kFlierCircleZSite, 0x80222068, velm_native_enemy_equation_hook, velm_s7_kind389_flight_loop)                   \
    X(kFlierCircleHeightSite, 0x802220D8, velm_native_enemy_equation_hook, velm_s7_kind389_flight_loop)              \
    X(kFlierCircleYawSite, 0x80222108, velm_native_enemy_equation_hook, velm_s7_kind389_flight_loop)                 \
    X(kFlierTalkHeadingSite, 0x80222318, velm_native_enemy_equation_hook, velm_s7_kind389_talk)                      \
    X(kFlierTalkYawSite, 0x8022234C, velm_native_enemy_equation_hook, velm_s7_kind389_talk)                          \
    X(kFlierReactionHeadingSite, 0x80222508, velm_native_enemy_equation_hook, velm_s7_kind389_reaction)              \
    X(kFlierReactionYawSite, 0x802225F0, velm_native_enemy_equation_hook, velm_s7_kind389_reaction)                  \
    /* Kind 390, f0 the angle, the speed, the scale or the heading to be stored; its play-backs' frame tests. */     \
    X(kLastArrivalFrameSite, 0x80222B64, velm_native_animation_frame_reached, velm_s7_level1_80222900)               \
    X(kLastArrivalSpinSite, 0x80222C88, velm_native_enemy_equation_hook, velm_s7_level1_80222900)                    \
    X(kLastArrivalRiseSite, 0x80222CA8, velm_native_enemy_equation_hook, velm_s7_level1_80222900)                    \
    X(kLastArrivalShrinkSite, 0x80222CF8, velm_native_enemy_equation_hook, velm_s7_level1_80222900)                  \
    X(kLastTripSpinSite, 0x80222ED4, velm_native_enemy_equation_hook, velm_s7_kind390_excursion)                     \
    X(kLastTripRiseSite, 0x80222EF4, velm_native_enemy_equation_hook, velm_s7_kind390_excursion)                     \
    X(kLastTripShrinkSite, 0x80222F48, velm_native_enemy_equation_hook, velm_s7_kind390_excursion)                   \
    X(kLastTripRegrowSite, 0x80222FCC, velm_native_enemy_equation_hook, velm_s7_kind390_excursion)                   \
    X(kLastTripSlowingSite, 0x80223004, velm_native_enemy_equation_hook, velm_s7_kind390_excursion)                  \
    X(kLastTalkHeadingSite, 0x802231DC, velm_native_enemy_equation_hook, velm_s7_kind390_talk)                       \
    X(kLastTalkYawSite, 0x80223210, velm_native_enemy_equation_hook, velm_s7_kind390_talk)                           \
    X(kLastGiveFrameSite, 0x80223474, velm_native_animation_frame_reached, velm_s7_kind390_give)                     \
    X(kLastGiveHeadingSite, 0x80223564, velm_native_enemy_equation_hook, velm_s7_kind390_give)                       \
    X(kLastGiveYawSite, 0x802235A0, velm_native_enemy_equation_hook, velm_s7_kind390_give)                           \
    X(kLastReactionHeadingSite, 0x802236F0, velm_native_enemy_equation_hook, velm_s7_kind390_reaction)               \
    X(kLastReactionYawSite, 0x8022372C, velm_native_enemy_equation_hook, velm_s7_kind390_reaction)                   \
    /* Kind 391, f0 the yaw or the scale to be stored. */                                                            \
    X(kSproutSpinSite, 0x802239B8, velm_native_enemy_equation_hook, velm_s7_kind391_behaviour)                       \
    X(kSproutWidenXSite, 0x80223A04, velm_native_enemy_equation_hook, velm_s7_kind391_behaviour)                     \
    X(kSproutWidenZSite, 0x80223A0C, velm_native_enemy_equation_hook, velm_s7_kind391_behaviour)                     \
    X(kSproutGrowSite, 0x80223AB4, velm_native_enemy_equation_hook, velm_s7_kind391_behaviour)                       \
    X(kSproutModelScaleSite, 0x80223B48, velm_native_enemy_equation_hook, velm_s7_kind391_behaviour)                 \
    X(kSproutShrinkXSite, 0x80223BA8, velm_native_enemy_equation_hook, velm_s7_kind391_behaviour)                    \
    X(kSproutShrinkZSite, 0x80223BB0, velm_native_enemy_equation_hook, velm_s7_kind391_behaviour)                    \
    /* The traders: the gameplay preview's sites, each a step it may take over. */                                   \
    X(kTraderFaceSite, 0x80223E5C, velm_native_preview_hook, velm_s7_kind75_trade)                                   \
    X(kTraderPendingSite, 0x80223E80, velm_native_preview_hook, velm_s7_kind75_trade)                                \
    X(kTraderTurnWaySite, 0x80223F44, velm_native_preview_hook, velm_s7_kind75_trade)                                \
    X(kTraderTurnSite, 0x80223F64, velm_native_preview_hook, velm_s7_kind75_trade)                                   \
    X(kTraderTurnStoreSite, 0x80223F84, velm_native_preview_hook, velm_s7_kind75_trade)                              \
    X(kTraderTradeEndSite, 0x80223FA8, velm_native_preview_hook, velm_s7_kind75_trade)                               \
    X(kTraderTickSite, 0x80223FBC, velm_native_preview_hook, velm_s7_kind75_behaviour)                               \
    X(kTraderBobSite, 0x8022402C, velm_native_preview_hook, velm_s7_kind75_behaviour)                                \
    X(kTraderBobPhaseSite, 0x80224074, velm_native_preview_hook, velm_s7_kind75_behaviour)

namespace game::section07::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION07_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section07::site

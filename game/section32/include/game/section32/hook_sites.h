#pragma once
// Section 32's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section32/functions.h"

// name, site key, hook, routine
#define VELM_SECTION32_HOOK_SITES(X)                                                                 \
    /* Kind 287: the hover height's steps (no value register), its height, its turns and spins */    \
    /* (f0), the defeat's shrink (f0; the floor in f2) and tumble. */                                \
    X(kFlyerWanderDecaySite, 0x8021DBF8, velm_native_enemy_equation_hook, velm_s32_k287_wander)      \
    X(kFlyerWanderClearSite, 0x8021DC68, velm_native_enemy_equation_hook, velm_s32_k287_wander)      \
    X(kFlyerWanderHeightSite, 0x8021DCA4, velm_native_enemy_equation_hook, velm_s32_k287_wander)     \
    X(kFlyerTurnYawSite, 0x8021DE28, velm_native_enemy_equation_hook, velm_s32_k287_turn)            \
    X(kFlyerTurnDecaySite, 0x8021DEB8, velm_native_enemy_equation_hook, velm_s32_k287_turn)          \
    X(kFlyerTurnClearSite, 0x8021DF28, velm_native_enemy_equation_hook, velm_s32_k287_turn)          \
    X(kFlyerTurnHeightSite, 0x8021DF64, velm_native_enemy_equation_hook, velm_s32_k287_turn)         \
    X(kFlyerFaceRiseSite, 0x8021E030, velm_native_enemy_equation_hook, velm_s32_k287_engage)         \
    X(kFlyerFaceYawSite, 0x8021E0C0, velm_native_enemy_equation_hook, velm_s32_k287_engage)          \
    X(kFlyerBackOffRiseSite, 0x8021E1B8, velm_native_enemy_equation_hook, velm_s32_k287_engage)      \
    X(kFlyerSideStepRiseSite, 0x8021E27C, velm_native_enemy_equation_hook, velm_s32_k287_engage)     \
    X(kFlyerDiveSinkSite, 0x8021E338, velm_native_enemy_equation_hook, velm_s32_k287_engage)         \
    X(kFlyerDiveRiseSite, 0x8021E358, velm_native_enemy_equation_hook, velm_s32_k287_engage)         \
    X(kFlyerEngageClearSite, 0x8021E4FC, velm_native_enemy_equation_hook, velm_s32_k287_engage)      \
    X(kFlyerEngageHeightSite, 0x8021E538, velm_native_enemy_equation_hook, velm_s32_k287_engage)     \
    X(kFlyerSpinHeadingSite, 0x8021E5C8, velm_native_enemy_equation_hook, velm_s32_k287_spin)        \
    X(kFlyerSpinYawSite, 0x8021E5CC, velm_native_enemy_equation_hook, velm_s32_k287_spin)            \
    X(kFlyerSpinDecaySite, 0x8021E6D4, velm_native_enemy_equation_hook, velm_s32_k287_spin)          \
    X(kFlyerSpinClearSite, 0x8021E744, velm_native_enemy_equation_hook, velm_s32_k287_spin)          \
    X(kFlyerSpinHeightSite, 0x8021E784, velm_native_enemy_equation_hook, velm_s32_k287_spin)         \
    X(kFlyerShrinkSite, 0x8021E80C, velm_native_enemy_equation_hook, velm_s32_k287_defeat)           \
    X(kFlyerShrinkFloorSite, 0x8021E810, velm_native_enemy_equation_hook, velm_s32_k287_defeat)      \
    X(kFlyerShrinkYSite, 0x8021E828, velm_native_enemy_equation_hook, velm_s32_k287_defeat)          \
    X(kFlyerShrinkZSite, 0x8021E82C, velm_native_enemy_equation_hook, velm_s32_k287_defeat)          \
    X(kFlyerTumbleSite, 0x8021E870, velm_native_enemy_equation_hook, velm_s32_k287_defeat)           \
    /* Kind 289: its descent (f0), then the sites of kind 287's states but the spin. */              \
    X(kSinkerDescendSite, 0x8021F2D4, velm_native_enemy_equation_hook, velm_s32_k289_descend)        \
    X(kSinkerWanderDecaySite, 0x8021F724, velm_native_enemy_equation_hook, velm_s32_k289_wander)     \
    X(kSinkerWanderClearSite, 0x8021F794, velm_native_enemy_equation_hook, velm_s32_k289_wander)     \
    X(kSinkerWanderHeightSite, 0x8021F7D4, velm_native_enemy_equation_hook, velm_s32_k289_wander)    \
    X(kSinkerTurnYawSite, 0x8021F950, velm_native_enemy_equation_hook, velm_s32_k289_turn)           \
    X(kSinkerTurnDecaySite, 0x8021F9E0, velm_native_enemy_equation_hook, velm_s32_k289_turn)         \
    X(kSinkerTurnClearSite, 0x8021FA50, velm_native_enemy_equation_hook, velm_s32_k289_turn)         \
    X(kSinkerTurnHeightSite, 0x8021FA8C, velm_native_enemy_equation_hook, velm_s32_k289_turn)        \
    X(kSinkerFaceRiseSite, 0x8021FB58, velm_native_enemy_equation_hook, velm_s32_k289_engage)        \
    X(kSinkerFaceYawSite, 0x8021FBE8, velm_native_enemy_equation_hook, velm_s32_k289_engage)         \
    X(kSinkerBackOffRiseSite, 0x8021FCC8, velm_native_enemy_equation_hook, velm_s32_k289_engage)     \
    X(kSinkerSideStepRiseSite, 0x8021FD8C, velm_native_enemy_equation_hook, velm_s32_k289_engage)    \
    X(kSinkerDiveSinkSite, 0x8021FE48, velm_native_enemy_equation_hook, velm_s32_k289_engage)        \
    X(kSinkerDiveRiseSite, 0x8021FE68, velm_native_enemy_equation_hook, velm_s32_k289_engage)        \
    X(kSinkerEngageClearSite, 0x8022000C, velm_native_enemy_equation_hook, velm_s32_k289_engage)     \
    X(kSinkerEngageHeightSite, 0x80220048, velm_native_enemy_equation_hook, velm_s32_k289_engage)    \
    X(kSinkerShrinkSite, 0x802200D8, velm_native_enemy_equation_hook, velm_s32_k289_defeat)          \
    X(kSinkerShrinkFloorSite, 0x802200DC, velm_native_enemy_equation_hook, velm_s32_k289_defeat)     \
    X(kSinkerShrinkYSite, 0x802200F4, velm_native_enemy_equation_hook, velm_s32_k289_defeat)         \
    X(kSinkerShrinkZSite, 0x802200F8, velm_native_enemy_equation_hook, velm_s32_k289_defeat)         \
    X(kSinkerTumbleSite, 0x8022013C, velm_native_enemy_equation_hook, velm_s32_k289_defeat)          \
    /* Kind 283: the turn's count, heading and yaw, the chase's and the attack's heading and yaw, */ \
    /* the defeat's shake and shrink (f0). */                                                        \
    X(kWalkerTurnedSite, 0x8022042C, velm_native_enemy_equation_hook, velm_s32_k283_turn)            \
    X(kWalkerTurnSite, 0x80220440, velm_native_enemy_equation_hook, velm_s32_k283_turn)              \
    X(kWalkerTurnYawSite, 0x80220444, velm_native_enemy_equation_hook, velm_s32_k283_turn)           \
    X(kWalkerChaseSite, 0x80220948, velm_native_enemy_equation_hook, velm_s32_k283_chase)            \
    X(kWalkerChaseYawSite, 0x80220950, velm_native_enemy_equation_hook, velm_s32_k283_chase)         \
    X(kWalkerAttackSite, 0x80220C30, velm_native_enemy_equation_hook, velm_s32_k283_attack)          \
    X(kWalkerAttackYawSite, 0x80220CAC, velm_native_enemy_equation_hook, velm_s32_k283_attack)       \
    X(kWalkerShakeSite, 0x80220D9C, velm_native_enemy_equation_hook, velm_s32_k283_defeat)           \
    X(kWalkerShrinkSite, 0x80220DA8, velm_native_enemy_equation_hook, velm_s32_k283_defeat)          \
    X(kWalkerShrinkYSite, 0x80220DAC, velm_native_enemy_equation_hook, velm_s32_k283_defeat)         \
    X(kWalkerShrinkXSite, 0x80220DB4, velm_native_enemy_equation_hook, velm_s32_k283_defeat)         \
    /* Kind 284: the watch's and the attack's heading and yaw, the defeat's spin and shrink (f0). */ \
    X(kSentryWatchSite, 0x8022102C, velm_native_enemy_equation_hook, velm_s32_k284_watch)            \
    X(kSentryWatchYawSite, 0x802210D8, velm_native_enemy_equation_hook, velm_s32_k284_watch)         \
    X(kSentryAttackSite, 0x80221258, velm_native_enemy_equation_hook, velm_s32_k284_attack)          \
    X(kSentryAttackYawSite, 0x802212B8, velm_native_enemy_equation_hook, velm_s32_k284_attack)       \
    X(kSentrySpinSite, 0x80221398, velm_native_enemy_equation_hook, velm_s32_k284_defeat)            \
    X(kSentryShrinkSite, 0x802213B0, velm_native_enemy_equation_hook, velm_s32_k284_defeat)          \
    X(kSentrySpinYawSite, 0x802213B8, velm_native_enemy_equation_hook, velm_s32_k284_defeat)         \
    X(kSentryShrinkZSite, 0x802213C0, velm_native_enemy_equation_hook, velm_s32_k284_defeat)         \
    X(kSentryShrinkXSite, 0x802213CC, velm_native_enemy_equation_hook, velm_s32_k284_defeat)         \
    /* Kinds 293 and 295: the turn's count, heading and yaw, the chase's heading and yaw, the */     \
    /* burst's swell (f0). */                                                                        \
    X(kSwellerTurnedSite, 0x80221B78, velm_native_enemy_equation_hook, velm_s32_k293_turn)           \
    X(kSwellerTurnSite, 0x80221B8C, velm_native_enemy_equation_hook, velm_s32_k293_turn)             \
    X(kSwellerTurnYawSite, 0x80221B90, velm_native_enemy_equation_hook, velm_s32_k293_turn)          \
    X(kSwellerChaseSite, 0x80221E3C, velm_native_enemy_equation_hook, velm_s32_k293_chase)           \
    X(kSwellerChaseYawSite, 0x80221E44, velm_native_enemy_equation_hook, velm_s32_k293_chase)        \
    X(kSwellerSwellSite, 0x80222020, velm_native_enemy_equation_hook, velm_s32_k293_burst)           \
    X(kSwellerSwellYSite, 0x80222024, velm_native_enemy_equation_hook, velm_s32_k293_burst)          \
    X(kSwellerSwellXSite, 0x8022202C, velm_native_enemy_equation_hook, velm_s32_k293_burst)          \
    X(kBursterTurnedSite, 0x80222440, velm_native_enemy_equation_hook, velm_s32_k295_turn)           \
    X(kBursterTurnSite, 0x80222454, velm_native_enemy_equation_hook, velm_s32_k295_turn)             \
    X(kBursterTurnYawSite, 0x80222458, velm_native_enemy_equation_hook, velm_s32_k295_turn)          \
    X(kBursterChaseSite, 0x80222734, velm_native_enemy_equation_hook, velm_s32_k295_chase)           \
    X(kBursterChaseYawSite, 0x8022273C, velm_native_enemy_equation_hook, velm_s32_k295_chase)        \
    X(kBursterSwellSite, 0x8022293C, velm_native_enemy_equation_hook, velm_s32_k295_burst)           \
    X(kBursterSwellYSite, 0x80222940, velm_native_enemy_equation_hook, velm_s32_k295_burst)          \
    X(kBursterSwellXSite, 0x80222948, velm_native_enemy_equation_hook, velm_s32_k295_burst)          \
    /* Kind 296: the swell of the record's scale, the fade of the part's, the spin (f0). */          \
    X(kEffectSwellXSite, 0x80222BE8, velm_native_enemy_equation_hook, velm_s32_k296_update)          \
    X(kEffectSwellYSite, 0x80222BEC, velm_native_enemy_equation_hook, velm_s32_k296_update)          \
    X(kEffectSwellZSite, 0x80222BF4, velm_native_enemy_equation_hook, velm_s32_k296_update)          \
    X(kEffectFadeSite, 0x80222C3C, velm_native_enemy_equation_hook, velm_s32_k296_update)            \
    X(kEffectSpinSite, 0x80222C68, velm_native_enemy_equation_hook, velm_s32_k296_update)

namespace game::section32::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION32_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section32::site

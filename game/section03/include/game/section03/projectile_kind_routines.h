#pragma once
// The per-frame routine each used row of the projectile kind table names (kinds 82 to 108): what
// the table holds when no mod has changed it.

#include "game/section03/projectile_homing_shot.h"
#include "game/section03/projectile_jabs_and_grab.h"
#include "game/section03/projectile_lobbed_shots.h"
#include "game/section03/projectile_straight_shots.h"

#include <cstdint>

namespace game::section03 {

inline constexpr std::int32_t kFirstProjectileKind = 82;
inline constexpr std::uint32_t kProjectileKindRoutines[] = {
    fn::velm_projectile_update_82,
    fn::velm_projectile_update_83,
    fn::velm_projectile_update_84,
    fn::velm_projectile_update_85,
    fn::velm_projectile_update_86,
    fn::velm_projectile_update_87,
    fn::velm_projectile_update_88,
    fn::velm_projectile_update_89,
    fn::velm_projectile_update_90,
    fn::velm_projectile_update_91,
    fn::velm_projectile_update_effect,
    fn::velm_projectile_update_93,
    effect_copy::kKind94,
    fn::velm_projectile_update_95,
    effect_copy::kKind96,
    fn::velm_projectile_update_97,
    effect_copy::kKind98,
    fn::velm_projectile_update_99,
    effect_copy::kKind100,
    fn::velm_projectile_update_101,
    effect_copy::kKind102,
    fn::velm_projectile_update_103,
    effect_copy::kKind104,
    fn::velm_s3_core_801D05A8,
    effect_copy::kKind106,
    fn::velm_projectile_update_107,
    effect_copy::kKind108,
};

}  // namespace game::section03

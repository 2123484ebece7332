#pragma once
// The straight shots, which fly without gravity until a wall, the range or an object stops them
// and then leave their hit effect (or the world's spark where the object is not harmed), the shot
// that fades away after a short flight, and the hit effects, which play their animation once.

#include "game/function_table.h"

#include <cstdint>

// The copies of the hit effects' routine that stand after kinds 93 to 107's own routines: the
// projectile kind table names kinds 94 to 108 by these addresses.
namespace game::section03::effect_copy {
inline constexpr std::uint32_t kKind94 = 0x801CE074;
inline constexpr std::uint32_t kKind96 = 0x801CE620;
inline constexpr std::uint32_t kKind98 = 0x801CEBA8;
inline constexpr std::uint32_t kKind100 = 0x801CF1F0;
inline constexpr std::uint32_t kKind102 = 0x801CF7AC;
inline constexpr std::uint32_t kKind104 = 0x801CFDB4;
inline constexpr std::uint32_t kKind106 = 0x801D0398;
inline constexpr std::uint32_t kKind108 = 0x801D0BC0;
}  // namespace game::section03::effect_copy

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Each is a
// projectile kind's per-frame routine: a0 record, a1 its work block. The hit effects of kinds 92
// to 108 share one routine, which the kind table names by nine addresses.
#define VELM_SECTION03_PROJECTILE_STRAIGHT_SHOTS(F, ALIAS)            \
    F(velm_projectile_update_90, 0x801CD86C, 0x128)                   \
    F(velm_projectile_update_effect, 0x801CDAE4, 0x38)                \
    ALIAS(velm_projectile_update_effect, effect_copy::kKind94, 0x38)  \
    ALIAS(velm_projectile_update_effect, effect_copy::kKind96, 0x38)  \
    ALIAS(velm_projectile_update_effect, effect_copy::kKind98, 0x38)  \
    ALIAS(velm_projectile_update_effect, effect_copy::kKind100, 0x38) \
    ALIAS(velm_projectile_update_effect, effect_copy::kKind102, 0x38) \
    ALIAS(velm_projectile_update_effect, effect_copy::kKind104, 0x38) \
    ALIAS(velm_projectile_update_effect, effect_copy::kKind106, 0x38) \
    ALIAS(velm_projectile_update_effect, effect_copy::kKind108, 0x38) \
    F(velm_projectile_update_91, 0x801CDCB8, 0xF0)                    \
    F(velm_projectile_update_93, 0x801CE338, 0x104)                   \
    F(velm_projectile_update_95, 0x801CE954, 0x104)                   \
    F(velm_projectile_update_97, 0x801CED88, 0xF8)                    \
    F(velm_projectile_update_99, 0x801CF52C, 0x10C)                   \
    F(velm_projectile_update_107, 0x801D0F48, 0x15C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PROJECTILE_STRAIGHT_SHOTS)

namespace game::section03 {

// Kind 90's doubles: the model scale it loses per tick while fading, and its growth coefficient.
namespace fading_shot_constants {
constexpr std::uint32_t kFadeStep = 0x80210868;
constexpr std::uint32_t kGrowth = 0x80210870;
}  // namespace fading_shot_constants

}  // namespace game::section03

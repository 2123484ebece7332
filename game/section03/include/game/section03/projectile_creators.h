#pragma once
// The creators of the player's projectiles: the fired ones, which the current item's routine calls
// when an item-use state reaches its attack frame and which leave from a point of the player's
// model, and the point ones, which the kinds' per-frame routines call for their blasts and hit
// effects. All take a free projectile slot, a fresh work block, the kind's resources and parts and
// their start values; each answers 1 when it created its projectile and 0 when it did not.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Fired
// creators take no arguments. Point creators take f12 x, f14 y, a2 z (float bits), then what
// their line says.
#define VELM_SECTION03_PROJECTILE_CREATORS(F, ALIAS)   \
    F(velm_projectile_create_83, 0x801CBA4C, 0x2C0)    \
    F(velm_projectile_create_82, 0x801CBE40, 0x19C)    \
    F(velm_projectile_create_85, 0x801CC180, 0x1BC)    \
    F(velm_projectile_create_84, 0x801CC420, 0x1B4)    \
    F(velm_projectile_create_87, 0x801CC6BC, 0x138)    \
    F(velm_projectile_create_86, 0x801CC8F4, 0x1B8)    \
    /* a3 generation, sp+16 chain flag. */             \
    F(velm_projectile_create_89, 0x801CCE4C, 0x47C)    \
    F(velm_projectile_create_88, 0x801CD394, 0x210)    \
    F(velm_projectile_create_90, 0x801CD6C4, 0x1A8)    \
    F(velm_projectile_create_92, 0x801CD994, 0x150)    \
    F(velm_projectile_create_91, 0x801CDB1C, 0x19C)    \
    /* a3 charged flag. */                             \
    F(velm_projectile_create_94, 0x801CDDA8, 0x2CC)    \
    F(velm_projectile_create_93, 0x801CE0AC, 0x28C)    \
    /* a3 charged flag. */                             \
    F(velm_projectile_create_96, 0x801CE43C, 0x1E4)    \
    F(velm_projectile_create_95, 0x801CE658, 0x2FC)    \
    F(velm_projectile_create_98, 0x801CEA58, 0x150)    \
    F(velm_projectile_create_97, 0x801CEBE0, 0x1A8)    \
    /* a3 charged flag. */                             \
    F(velm_projectile_create_100, 0x801CEE80, 0x370)   \
    F(velm_projectile_create_99, 0x801CF228, 0x304)    \
    /* a3 heading (float bits). */                     \
    F(velm_projectile_create_102, 0x801CF638, 0x174)   \
    F(velm_projectile_create_101, 0x801CF7E4, 0x2B0)   \
    /* a3 heading (float bits). */                     \
    F(velm_projectile_create_104, 0x801CFC54, 0x160)   \
    F(velm_projectile_create_103, 0x801CFDEC, 0x29C)   \
    F(velm_projectile_create_106, 0x801D0248, 0x150)   \
    F(velm_projectile_create_105, 0x801D03D0, 0x1D8)   \
    /* a3 heading (float bits), sp+16 charged flag. */ \
    F(velm_projectile_create_108, 0x801D0964, 0x25C)   \
    F(velm_projectile_create_107, 0x801D0BF8, 0x350)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PROJECTILE_CREATORS)

namespace game::section03 {

// The degree-to-radian double of the chained blast's placement.
constexpr std::uint32_t kChainPlacementRadians = 0x80210860;

}  // namespace game::section03

namespace game::section03::projectile_sprites {

// The sprite-animation scripts of the module's data that the creators start in part 1.
constexpr std::uint32_t kSprite89 = 0x801FAA3C;
constexpr std::uint32_t kSprite94 = 0x801FAA60;
constexpr std::uint32_t kSprite95 = 0x801FAA7C;
constexpr std::uint32_t kSprite100 = 0x801FAAB0;
constexpr std::uint32_t kSprite99 = 0x801FAACC;
constexpr std::uint32_t kSprite101 = 0x801FAAE8;
constexpr std::uint32_t kSprite103 = 0x801FAB04;
constexpr std::uint32_t kSprite108 = 0x801FAB20;
constexpr std::uint32_t kSprite107 = 0x801FAB3C;

}  // namespace game::section03::projectile_sprites

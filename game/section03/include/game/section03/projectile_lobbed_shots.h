#pragma once
// The lobbed shots, which arc under gravity and burst when they strike a wall, touch an object or
// fly too far, and their blasts: a four-stage blast, a growing burst and an explosion that can
// chain into four more around the first.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Each is a
// projectile kind's per-frame routine: a0 record, a1 its work block.
#define VELM_SECTION03_PROJECTILE_LOBBED_SHOTS(F, ALIAS) \
    F(velm_projectile_update_83, 0x801CBD0C, 0x134)      \
    F(velm_projectile_update_82, 0x801CBFDC, 0x1A4)      \
    F(velm_projectile_update_85, 0x801CC33C, 0xE4)       \
    F(velm_projectile_update_84, 0x801CC5D4, 0xE8)       \
    F(velm_projectile_update_89, 0x801CD2C8, 0xCC)       \
    F(velm_projectile_update_88, 0x801CD5A4, 0x120)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PROJECTILE_LOBBED_SHOTS)

namespace game::section03 {

// The module's doubles the blasts shrink and grow by: per-tick coefficients and the scales at
// which a shrinking blast stops flashing or ends.
namespace lobbed_shot_constants {
constexpr std::uint32_t kBlastShrink = 0x80210810;
constexpr std::uint32_t kBlastFlashOff = 0x80210818;
constexpr std::uint32_t kBurstGrowth = 0x80210820;
constexpr std::uint32_t kBurstFadeFrom = 0x80210828;
constexpr std::uint32_t kBurstShrink = 0x80210830;
constexpr std::uint32_t kBurstReleaseAt = 0x80210838;
}  // namespace lobbed_shot_constants

// Kind 82's stages (work +0x34).
enum LobbedShotStage : std::int16_t { kLobFlying = 0, kLobImpact = 1, kLobHopping = 2, kLobBurst = 3 };

// Kind 89's chain state (work +0x36).
enum ExplosionChain : std::int16_t { kExplosionSingle = 0, kExplosionWaiting = 1, kExplosionSpawned = 10 };
constexpr std::int16_t kLastExplosionGeneration = 4;

}  // namespace game::section03

#pragma once
// Creators of the one-off effects that play no sound: each makes its effect's small object group
// at heading 0 from the module's template, and the spawn wrappers make it free of any spawn point
// (so it never grows in), two of them only while no effect of the same kind exists.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). f12 x, f14 y,
// a2 z (float bits); a3 the scale where there is one.
#define VELM_SECTION03_EFFECT_CREATORS(F, ALIAS) \
    /* -> v0 the effect's record or 0. */        \
    F(velm_effect_create_c, 0x801E578C, 0x34)    \
    F(velm_effect_spawn_c, 0x801E5828, 0x6C)     \
    F(velm_effect_create_d, 0x801E5894, 0x4C)    \
    F(velm_effect_spawn_d, 0x801E59BC, 0x68)     \
    F(velm_effect_create_e, 0x801E5A24, 0x70)    \
    F(velm_effect_spawn_e, 0x801E5B20, 0x78)     \
    /* -> v0 the effect's record or 0. */        \
    F(velm_effect_create_f, 0x801E5BF8, 0x34)    \
    F(velm_effect_spawn_f, 0x801E5C98, 0x78)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_EFFECT_CREATORS)

namespace game::section03 {

// The effects' description lists and the sprite animations their part slot 2 plays.
namespace effect_template {
constexpr std::uint32_t kListC = 0x801FC36C;
constexpr std::uint32_t kListD = 0x801FC39C;
constexpr std::uint32_t kSpriteD = 0x801FC390;
constexpr std::uint32_t kListE = 0x801FC3E0;
constexpr std::uint32_t kSpriteE = 0x801FC3D4;
constexpr std::uint32_t kListF = 0x801FC400;
constexpr std::uint32_t kSpritePart = 2;
// The sound effect C's spawn wrapper plays, repeats allowed.
constexpr std::int32_t kSoundC = 243;
}  // namespace effect_template

}  // namespace game::section03

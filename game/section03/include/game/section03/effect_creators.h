#pragma once
// Creators of the one-off effects: the death effect of a destroyed object by its kind's type, and
// effects A to F. Each makes its effect's small object group at heading 0 from the module's
// template; the spawn wrappers make it free of any spawn point (so it never grows in), two of them
// only while no effect of the same kind exists.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). f12 x, f14 y,
// a2 z (float bits); a3 the scale where there is one.
#define VELM_SECTION03_EFFECT_CREATORS(F, ALIAS)                                     \
    /* The death effect: a0 type 1-8, a1 x, a2 y, a3 z, sp+16 scale (float bits). */ \
    F(velm_s3_801E50C0, 0x801E50C0, 0x214)                                           \
    /* sp+16 a sound effect id, 0 none. */                                           \
    F(velm_effect_create, 0x801E5328, 0xA8)                                          \
    F(velm_effect_spawn, 0x801E5468, 0x6C)                                           \
    F(velm_effect_create_b, 0x801E54D4, 0xC4)                                        \
    F(velm_effect_spawn_b, 0x801E5720, 0x6C)                                         \
    /* -> v0 the effect's record or 0. */                                            \
    F(velm_effect_create_c, 0x801E578C, 0x34)                                        \
    F(velm_effect_spawn_c, 0x801E5828, 0x6C)                                         \
    F(velm_effect_create_d, 0x801E5894, 0x4C)                                        \
    F(velm_effect_spawn_d, 0x801E59BC, 0x68)                                         \
    F(velm_effect_create_e, 0x801E5A24, 0x70)                                        \
    F(velm_effect_spawn_e, 0x801E5B20, 0x78)                                         \
    /* -> v0 the effect's record or 0. */                                            \
    F(velm_effect_create_f, 0x801E5BF8, 0x34)                                        \
    F(velm_effect_spawn_f, 0x801E5C98, 0x78)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_EFFECT_CREATORS)

namespace game::section03 {

// The effects' description lists and the sprite animations their part slot 2 plays.
namespace effect_template {
constexpr std::uint32_t kListA = 0x801FC2E0;
constexpr std::uint32_t kSpriteA = 0x801FC2D4;
constexpr std::uint32_t kListB = 0x801FC33C;
constexpr std::uint32_t kSpriteB = 0x801FC330;
constexpr std::uint32_t kListC = 0x801FC36C;
constexpr std::uint32_t kListD = 0x801FC39C;
constexpr std::uint32_t kSpriteD = 0x801FC390;
constexpr std::uint32_t kListE = 0x801FC3E0;
constexpr std::uint32_t kSpriteE = 0x801FC3D4;
constexpr std::uint32_t kListF = 0x801FC400;
constexpr std::uint32_t kSpritePart = 2;
// The sound effect C's spawn wrapper plays, repeats allowed.
constexpr std::int32_t kSoundC = 243;
// The double effect B's scale is multiplied by.
constexpr std::uint32_t kScaleFactorB = 0x802113A0;
}  // namespace effect_template

// The death effect of each type 1 to 8: its description list, the sprite animation of its part
// slot 2 (0 none) and its sound effect.
struct DeathEffect {
    std::uint32_t list;
    std::uint32_t sprite;
    std::int32_t sound;
};
namespace death_effect {
constexpr std::int32_t kTypes = 8;
constexpr DeathEffect kTable[kTypes] = {
    {0x801FC198, 0x801FC178, 233}, {0x801FC1D0, 0x801FC178, 210}, {0x801FC208, 0x801FC18C, 233},
    {0x801FC224, 0x801FC18C, 233}, {0x801FC240, 0, 234},          {0x801FC258, 0x801FC18C, 234},
    {0x801FC274, 0x801FC18C, 210}, {0x801FC290, 0x801FC18C, 234},
};
// Type 5 carries a second model whose node 0 nodes 2 to 21 of the first follow; node 22 is flagged.
constexpr std::int32_t kTwoModelType = 5;
constexpr std::uint32_t kFirstFollowingNode = 2;
constexpr std::uint32_t kLastFollowingNode = 21;
constexpr std::uint32_t kFlaggedNode = 22;
}  // namespace death_effect

}  // namespace game::section03

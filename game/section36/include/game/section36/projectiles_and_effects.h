#pragma once
// The kinds that fly or fade on their own: the seeker (442), which rises out of the floor and
// speeds at the player until a wall ends it; the shot (443), straight along its heading and pitch;
// the charger's trail puff (444); and the defeat's burst (445).

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION36_PROJECTILES_AND_EFFECTS(F, ALIAS) \
    F(velm_s36_seeker_behaviour, 0x8021EFD0, 0x36C)      \
    F(velm_s36_shot_fly, 0x8021F3A8, 0xF4)               \
    F(velm_s36_shot_behaviour, 0x8021F4DC, 0x54)         \
    F(velm_s36_puff_behaviour, 0x8021F540, 0xE4)         \
    F(velm_s36_burst_behaviour, 0x8021F634, 0xEC)

VELM_SECTION_FUNCTIONS(section36, VELM_SECTION36_PROJECTILES_AND_EFFECTS)

namespace game::section36 {

// The seeker's work halfwords (counter n at work +0x34 + 2n): its phase (0 delay, 1 rise, 2
// hover, 3 chase) and its count (the delay, then the rise angle, then the hover frames).
enum SeekerCounter : std::uint32_t { kSeekerPhase = 0, kSeekerCount = 1 };
// The double that turns the seeker's rise angle into the sine's argument.
constexpr std::uint32_t kRiseFactor = 0x80222908;
enum SeekerPhase : std::int16_t { kSeekerWaiting = 0, kSeekerRising = 1, kSeekerHovering = 2, kSeekerChasing = 3 };

}  // namespace game::section36

#pragma once
// The ending's 3D scene: the camera, and the showcase object that flies in from far away, hovers
// with the bob while the credits run and leaves at credit line 111. The backdrop, the six cast
// figures and the scene's drawing are not translated yet.

#include "game/function_table.h"
#include "game/section02/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_ENDING_SCENE(F, ALIAS)        \
    /* a0 camera record n. */                        \
    F(velm_ending_camera_reset, 0x801C10A0, 0x200)   \
    F(velm_ending_create_showcase, 0x801C1420, 0x98) \
    F(velm_menu_showcase_step, 0x801C14B8, 0x194)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_ENDING_SCENE)

namespace game::section02 {

// The showcase object, record 10 of the object table, its motion state (0 arriving, 1 hovering,
// 2 leaving) and vertical speed (float).
constexpr std::uint32_t kShowcaseObject = 0x804B24C8;
constexpr std::uint32_t kShowcaseState = 0x801C69E4;
constexpr std::uint32_t kShowcaseSpeed = 0x801C69C8;
// The doubles of its arrival: y = bob + speed x D1 - D2.
constexpr std::uint32_t kShowcaseArrivalScale = 0x801C6340;
constexpr std::uint32_t kShowcaseArrivalDrop = 0x801C6348;
// The six cast figures' reaction flags (words).
constexpr std::uint32_t kFigureReactions = 0x801C6A08;

enum ShowcaseState : std::int32_t { kShowcaseArriving = 0, kShowcaseHovering = 1, kShowcaseLeaving = 2 };

}  // namespace game::section02

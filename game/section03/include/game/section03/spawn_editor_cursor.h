#pragma once
// The spawn-point editor's placement cursor: it walks the room's ground by a walker's rules
// (slopes up to 60 degrees, steps under 30 units, pushed out of walls), is raised, lowered,
// turned and snapped to a 50-unit grid, and Start adds a spawn point at it.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_SPAWN_EDITOR_CURSOR(F, ALIAS)                                       \
    /* f12 x, f14 y, a2 z (float bits) -> v0 0 same ground, 1 reached below, 2 reached   \
       above, 3 not reached below, 4 not reached above. */ \
    F(velm_spawn_editor_step_test, 0x801F7D8C, 0x884)                                      \
    /* a0 probe table, a1 mode, a2 lift, a3 drop (float bits). */                          \
    F(velm_spawn_editor_move_cursor, 0x801F8610, 0x354)                                    \
    /* f12 dx, f14 dz. */                                                                  \
    F(velm_spawn_editor_settle_cursor, 0x801F8964, 0x148)                                  \
    F(velm_spawn_editor_rebuild_cursor, 0x801F8AAC, 0x4C)                                  \
    F(velm_spawn_editor_place_mode, 0x801F8BD4, 0x55C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_SPAWN_EDITOR_CURSOR)

namespace game::section03::spawn_editor {

// The cursor's ground state: the plane, height and attribute bytes of the ground under it, the
// point the ground was taken at, and the plane's tilt angles (the fourth its steepness).
constexpr std::uint32_t kGroundPlane[4] = {0x8021D430, 0x8021D46C, 0x8021D444, 0x8021D420};
constexpr std::uint32_t kGroundHeight = 0x8021D464;
constexpr std::uint32_t kGroundPoint[3] = {0x8021D43C, 0x8021D424, 0x8021D434};
constexpr std::uint32_t kGroundAttributes[3] = {0x8021D468, 0x8021D440, 0x8021D428};
constexpr std::uint32_t kGroundTilt[4] = {0x8021D44C, 0x8021D458, 0x8021D438, 0x8021D42C};

// The movement tables (section data): 12 probe offsets, the blocked side of each probe (by its
// index modulo 4) and a push direction per side mask.
constexpr std::uint32_t kProbeOffsets = 0x8020F8D0;
constexpr std::uint32_t kProbeCount = 12;
constexpr std::uint32_t kProbeSides = 0x8020F960;
constexpr std::uint32_t kPushDirections = 0x8020F964;

// The step test's results.
enum StepResult : std::int32_t {
    kSameGround = 0,
    kReachedBelow = 1,
    kReachedAbove = 2,
    kBlockedBelow = 3,
    kBlockedAbove = 4,
};

}  // namespace game::section03::spawn_editor

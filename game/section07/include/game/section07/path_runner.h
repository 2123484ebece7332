#pragma once
// Kind 359, the creature that runs a closed path of waypoints: it lies until the player comes
// within 1000, rises, runs the path at the top speed its spawn point gives, taking each corner as a
// 30-tick turn, and at the path's end or after a hit far from its target slows, sinks, waits and
// rises to run again.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION07_PATH_RUNNER(F, ALIAS)          \
    F(velm_s7_level1_8021D6D0, 0x8021D6D0, 0x250)     \
    F(velm_s7_kind359_contact, 0x8021D920, 0xAC)      \
    F(velm_s7_kind359_rise, 0x8021D9CC, 0x18C)        \
    F(velm_s7_kind359_follow_path, 0x8021DB58, 0x66C) \
    F(velm_s7_kind359_dive, 0x8021E1C4, 0x43C)        \
    F(velm_s7_kind359_behaviour, 0x8021E600, 0x114)

VELM_SECTION_FUNCTIONS(section07, VELM_SECTION07_PATH_RUNNER)

namespace game::section07 {

enum RunnerState : std::int32_t { kRunnerRise = 1, kRunnerPath = 2, kRunnerDive = 3 };

// Overlay data: the spawn list, the child a hit hangs on it, the base and turning scripts of part
// slots 2 to 4 and the first slot-5 script (one per path type, 12 bytes apart), the path-type jump
// table, and the doubles of the rise's slowing, the heading's sine factor, the turn's share and the
// second rise's slowing.
constexpr std::uint32_t kKind359List = 0x80224260;
constexpr std::uint32_t kHangingChildList = 0x80224344;
constexpr std::uint32_t kSlot2Script = 0x802241D0;
constexpr std::uint32_t kSlot3Script = 0x802241E8;
constexpr std::uint32_t kSlot4Script = 0x80224200;
constexpr std::uint32_t kSlot2TurnScript = 0x802241DC;
constexpr std::uint32_t kSlot3TurnScript = 0x802241F4;
constexpr std::uint32_t kSlot4TurnScript = 0x8022420C;
constexpr std::uint32_t kKind359Slot5Scripts = 0x80224218;
constexpr std::uint32_t kKind359PathJumps = 0x80224670;
constexpr std::uint32_t kKind359RiseSlowing = 0x80224688;
constexpr std::uint32_t kKind359SineFactor = 0x80224690;
constexpr std::uint32_t kKind359TurnShare = 0x80224698;
constexpr std::uint32_t kKind359RiseAgainSlowing = 0x802246A0;

// The five path tables of waypoints (x, z halfwords), by path type; types 4 and 5 share one.
struct PathTable {
    std::int16_t last;
    std::uint32_t address;
};
inline constexpr PathTable kPathTables[] = {
    {10, 0x802240C0}, {12, 0x802240EC}, {8, 0x80224120}, {8, 0x80224144}, {11, 0x80224168}, {11, 0x80224168},
};

// The length the runner covers over a turn's 30 ticks, slowing by 1 a tick from `top` to 10.
float turn_run_out(std::int16_t top);

}  // namespace game::section07

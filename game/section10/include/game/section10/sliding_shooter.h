#pragma once
// Kind 312, which wakes from almost nothing when the player comes within 650, grows, slides along
// its axis toward the player's side leashed to its home, turns its body toward the player at most
// 10 degrees a tick and fires two-shot volleys within 500; and kind 313, the child it carries.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION10_SLIDING_SHOOTER(F, ALIAS)     \
    F(velm_s10_kind312_spawn, 0x8021D6D0, 0x10C)     \
    F(velm_s10_kind312_contact, 0x8021D7DC, 0xCC)    \
    F(velm_s10_kind312_wait, 0x8021D8A8, 0x14C)      \
    F(velm_s10_kind312_move, 0x8021D9F4, 0x670)      \
    F(velm_s10_cave_8021E064, 0x8021E064, 0x504)     \
    F(velm_s10_kind312_spin_out, 0x8021E568, 0xB8)   \
    F(velm_s10_kind312_behaviour, 0x8021E620, 0x98)  \
    F(velm_s10_kind313_wait, 0x8021E6C8, 0x10)       \
    F(velm_s10_kind313_grow, 0x8021E6D8, 0xCC)       \
    F(velm_s10_kind313_shrink_out, 0x8021E7A4, 0xAC) \
    F(velm_s10_kind313_behaviour, 0x8021E850, 0x80)

VELM_SECTION_FUNCTIONS(section10, VELM_SECTION10_SLIDING_SHOOTER)

namespace game::section10 {

enum CaveState : std::int32_t { kCaveWait = 1, kCaveMove = 2, kCaveAttack = 3 };

// Overlay data: kind 312's spawn list, its child's list and its part-2 scripts while waiting and
// moving; the doubles of its grown scale, its growth of scale and size value a tick and its
// degrees-to-sine factor; its attack's jump table; kind 313's growth, shrink and last scale.
constexpr std::uint32_t kKind312List = 0x8021F860;
constexpr std::uint32_t kKind312ChildList = 0x8021F8B0;
constexpr std::uint32_t kKind312WaitScript = 0x8021F898;
constexpr std::uint32_t kKind312MoveScript = 0x8021F8A4;
constexpr std::uint32_t kKind312GrownScale = 0x8021F940;
constexpr std::uint32_t kKind312Growth = 0x8021F948;
constexpr std::uint32_t kKind312SizeGrowth = 0x8021F950;
constexpr std::uint32_t kKind312SineFactor = 0x8021F958;
constexpr std::uint32_t kKind312AttackJumps = 0x8021F960;
constexpr std::uint32_t kKind313Growth = 0x8021F978;
constexpr std::uint32_t kKind313Shrink = 0x8021F980;
constexpr std::uint32_t kKind313LastScale = 0x8021F988;

}  // namespace game::section10

#pragma once
// How a section's riding kinds follow their parents, kept in the section's native home
// (enemy_section_home.h): which parent a rider takes, in which states it follows it, how it moves
// with it, and what of the parent is written back while the rider's own code runs.

#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_period.h"

#include "runtime/guest_memory.h"

#include <cstdint>
#include <span>

namespace velm::native_enemy {

// Where a rider's parent comes from: the index its work names (the plain rule, taken as it stands),
// that index once the parent is known to be updated before it, the child at `entry` of that
// parent's child list, or no parent.
enum class EnemyParentOf { named, parent, child, none };

struct EnemyParentChoice {
    EnemyParentOf of = EnemyParentOf::named;
    std::uint32_t entry = 0;
};

using EnemyParentChooser = EnemyParentChoice (*)(std::uint8_t* rdram, const EnemyActorIdentity& id);

// A rule on a rider's kind, its object state and a halfword of its work (the sub-state at +0x34,
// or the parent's sub-state at +0x44, as the field says).
using EnemyRiderRule = bool (*)(std::uint32_t kind, std::int32_t state, std::int16_t sub_state);
// A rule on a rider's kind and what it was before its routine ran.
using EnemyRiderBeforeRule = bool (*)(std::uint32_t kind, const EnemyStateBefore& before);

// The twin main creature of a section and the kinds it carries: the two twins (lowered by their
// own heights while carried), the climber and the tilted rider. Zero kinds when the section has none.
struct EnemyTwinKinds {
    std::uint32_t parent = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint32_t climber = 0;
    std::uint32_t tilted = 0;
};

// How a following rider of the kind moves with its parent; kind -1 stands for every other kind.
enum class EnemyRiderMotion { position, pose, own_routine, orbit, carried };

struct EnemyRiderMotionRow {
    std::int32_t kind = -1;
    EnemyRiderMotion motion = EnemyRiderMotion::own_routine;
    // For an orbit: the double that turns the parent's yaw into radians, and whether the height
    // follows the rider's own equation.
    std::uint32_t orbit_radians = 0;
    bool orbit_height = false;
};

// A rider that takes its parent's companions along (their x and z written back with the parent's)
// while in state 1, and rides whether or not its snapshot says so.
struct EnemyCompanionRider {
    std::uint32_t rider = 0;
    std::uint32_t parent = 0;
    std::span<const std::uint32_t> companions{};
};

// A kind placed on its parent's part by a routine of the section, called with one argument.
struct EnemyPartFollower {
    std::uint32_t kind = 0;
    std::uint32_t routine = 0;
    std::uint32_t argument = 0;
};

// A kind that stands, each slice, at a point the section keeps (its x, y and z words).
struct EnemyPointPlacement {
    std::uint32_t kind = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t z = 0;
};

// A section's own change of a record just built, from the state before the tick.
using EnemyBuiltRecordRule = void (*)(const GuestMemory& mem, const EnemyActorIdentity& id,
                                      const EnemyStateBefore& before, std::int32_t state_now, Period& r);

struct EnemySectionRiders {
    EnemyTwinKinds twins{};
    EnemyParentChooser parent_choice = nullptr;
    // Kinds that follow their parent's state (the twins follow while carried without it).
    EnemyRiderRule follows_parent_state = nullptr;
    // Kinds whose parent is the index their work names, followed through its snapshot.
    EnemyRiderRule special_parent = nullptr;
    // Kinds that follow their parent on all three axes, given the parent's sub-state.
    EnemyRiderRule follows_all_axes = nullptr;
    // Kinds whose parent is dropped, by what they were before the tick.
    EnemyRiderBeforeRule drops_parent = nullptr;
    // Kinds whose parent's rotation x and z are written back while their code runs.
    EnemyRiderRule writes_parent_rotation = nullptr;
    // Kinds that take a snapshot of their parent besides the special ones.
    std::span<const std::uint32_t> snapshot_kinds{};
    std::span<const EnemyRiderMotionRow> motions{};
    EnemyCompanionRider companion_rider{};
    EnemyPartFollower part_follower{};
    // Kinds whose yaw is their own equation's after they follow the parent.
    std::span<const std::uint32_t> own_yaw_kinds{};
    EnemyBuiltRecordRule built_record = nullptr;
    EnemyPointPlacement placed_at_point{};
};

// The rule that holds for every kind of the section.
inline bool native_enemy_every_rider_kind(std::uint32_t, std::int32_t, std::int16_t) { return true; }

// The riders' rules of the enemy's section, or null when its home has none.
const EnemySectionRiders* native_enemy_section_riders(std::uint32_t section_rom);

// True when the rider, in its state, takes along the companions of its parent p.
bool native_enemy_takes_companions(const EnemySectionRiders& riders, const EnemyActorIdentity& rider,
                                   std::int32_t state, const EnemyActorIdentity& p);

// True when the kind is listed.
bool native_enemy_kind_listed(std::span<const std::uint32_t> kinds, std::uint32_t kind);

}  // namespace velm::native_enemy

#pragma once
// A pool enemy on synthetic guest RAM as the enemy layer finds it: an active object record with
// its work block and main model, the model registered with the native model registry, and its
// kind's descriptor in the world's kind table holding the routines a kind row compares. The enemy
// tests' fixture and the enemy pool benchmark plant through these, so both stand on one layout.

#include "native/enemies/enemy_kinds.h"
#include "native/model_simulation.h"

#include "game/section00/object_work.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <array>
#include <cstdint>

namespace enemy_test {

// Each pool object's work block and model get a place of their own, 0x100 apart: room for a work
// block (244 bytes) and for the few model words a case plants.
inline constexpr std::uint32_t kWorkBase = 0x80300000;
inline constexpr std::uint32_t kModelBase = 0x80340000;

inline constexpr std::uint32_t object_address(std::uint32_t index) { return game::section00::objects::record(index); }
inline constexpr std::uint32_t work_address(std::uint32_t index) { return kWorkBase + 0x100 * index; }
inline constexpr std::uint32_t model_address(std::uint32_t index) { return kModelBase + 0x100 * index; }

// Where an enemy stands and how it moves, by axis.
struct PoolEnemyMotion {
    std::array<float, 3> position;
    std::array<float, 3> velocity;
};

// Pool object `index`, active and of `kind`, moving as `motion` says, its model registered under
// `serial`. Returns the object record's address.
inline std::uint32_t plant_pool_enemy(GuestMemory mem, std::uint32_t index, std::int16_t kind,
                                      const PoolEnemyMotion& motion, std::uint32_t serial) {
    const game::section00::velm_object_record object{mem, object_address(index)};
    const game::section00::velm_object_work work{mem, work_address(index)};
    object.state = game::section00::velm_object_record::kActive;
    object.work = work.address();
    object.part_handle(0) = model_address(index);
    work.kind = kind;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        object.world_position(axis) = motion.position[axis];
        work.velocity(axis) = motion.velocity[axis];
    }
    velm::native_model::native_model_simulation().records[model_address(index)].registration_serial = serial;
    return object.address();
}

// Kind `kind`'s descriptor holding `routines` (a case may give a kind another kind's routines).
inline void plant_kind_descriptor(GuestMemory mem, std::int16_t kind,
                                  const velm::native_enemy::EnemyKindRoutines& routines) {
    const game::section03::velm_object_kind descriptor = game::section03::object_kind(mem, kind);
    descriptor.spawn_routine = routines.spawn;
    descriptor.per_frame_routine = routines.per_frame;
    descriptor.contact_routine = routines.contact;
}

}  // namespace enemy_test

#pragma once
// The steps the twin creature's routines share: its children by slot, their block bytes and
// detachment, part animations and sprite scripts, and the calls of a routine still pending.

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/twin_creature.h"
#include "runtime/guest_call.h"

#include <cstdint>

namespace game::stage_overlays::twin_steps {

// The work fields the creature's routines name (work +0x34 to +0x44 are its counters).
constexpr std::size_t kStep = 0;              // +0x34
constexpr std::size_t kSecond = 1;            // +0x36
constexpr std::size_t kThird = 2;             // +0x38
constexpr std::size_t kDirection = 3;         // +0x3A
constexpr std::size_t kTrail = 4;             // +0x3C
constexpr std::size_t kHitPartField = 5;      // +0x3E
constexpr std::size_t kPhaseRequest = 6;      // +0x40
constexpr std::size_t kCount = 7;             // +0x42
constexpr std::size_t kAnimationRequest = 8;  // +0x44

// Sprite scripts lie 12 bytes apart, one a part slot.
constexpr std::uint32_t kScriptStep = 12;
// The child slots of the satellites.
constexpr std::uint32_t kFirstSatellite = 6;
constexpr std::uint32_t kLastSatellite = 9;
constexpr std::int16_t kNoRequest = -1;
constexpr std::int16_t kNoHitPart = 100;
constexpr std::int16_t kCreatureHit = -1;

// The record of the pool index `index`, 0 for an empty slot or an index outside the pool.
inline std::uint32_t pool_record(std::int16_t index) {
    if (index < 0 || index >= game::section03::kPoolSlots) {
        return 0;
    }
    return game::section03::object_record_address(index);
}

// The record in child slot `slot` of the object whose work block is `work`, 0 when empty. A slot
// may still name a record the pool has since released (it has no work block then): that child is
// gone too.
inline std::uint32_t child_record(const velm_object_work& work, std::uint32_t slot) {
    if (slot >= static_cast<std::uint32_t>(velm_object_work::kLinks)) {
        return 0;
    }
    const std::uint32_t record = pool_record(work.child[slot]);
    if (record == 0 || velm_object_record{work.memory(), record}.work == 0) {
        return 0;
    }
    return record;
}

// The object's parent, 0 with none or one the pool has since released.
inline std::uint32_t live_parent(const EnemyKind& k) {
    const std::uint32_t parent = pool_record(k.work.parent);
    if (parent == 0 || velm_object_record{k.mem(), parent}.work == 0) {
        return 0;
    }
    return parent;
}

// The variant (or animation slot) its creator wrote into the object.
inline std::int16_t variant_of(const EnemyKind& k) { return k.work.counter[kAnimationRequest]; }

inline velm_object_work work_of(GuestMemory mem, std::uint32_t record) {
    return {mem, static_cast<std::uint32_t>(velm_object_record{mem, record}.work)};
}

inline void set_block_byte(const EnemyKind& k, std::uint32_t record, std::uint32_t value) {
    k.call().arg(record).arg(value).call_at(game::section03::fn::velm_object_work_set_byte_df);
}

inline void detach(const EnemyKind& k, std::uint32_t slot) {
    k.call().arg(k.object.address()).arg(slot).call_at(game::section03::fn::velm_object_detach_child);
}

inline void set_animation(const EnemyKind& k, std::uint32_t record, std::uint32_t slot) {
    k.call().arg(record).arg(0u).arg(slot).call_at(game::section00::fn::velm_object_part_set_animation);
}

inline void hold(const EnemyKind& k, std::uint32_t record) {
    k.call().arg(record).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_anim_hold);
}

inline void start_script(const EnemyKind& k, std::uint32_t record, std::uint32_t slot, std::uint32_t script) {
    k.call().arg(record).arg(slot).arg(script).call_at(game::section00::fn::velm_object_part_start_sprite_anim);
}

inline void play_sound(const EnemyKind& k, std::uint32_t effect, std::uint32_t parameter) {
    k.call()
        .arg(k.object.address())
        .arg(0u)
        .arg(effect)
        .arg(parameter)
        .call_at(game::section00::fn::velm_object_play_sound);
}

// Child `slot` of the object created from `list` at `at` facing `yaw`: the new record, 0 when the
// pool had none free.
inline std::uint32_t create_child(const EnemyKind& k, std::uint32_t slot, std::uint32_t list, FramePoint at,
                                  float yaw) {
    return k.call()
        .arg(k.object.address())
        .arg(slot)
        .arg(list)
        .arg_float_bits(at.x)
        .arg_float_bits(at.y)
        .arg_float_bits(at.z)
        .arg_float_bits(yaw)
        .call_at(game::section03::fn::velm_object_create_child)
        .v0();
}

// A value handed to the native layer at `site` before its store, where the section has a site there
// (0: none).
inline float stored_at(const EnemyKind& k, std::uint32_t site, float value) {
    return site == 0 ? value : k.equation(site, value);
}

// Every present child in `first` to `last` in `state`, its set-up to run again.
inline void restart_children(const EnemyKind& k, std::uint32_t first, std::uint32_t last, std::int32_t state) {
    for (std::uint32_t i = first; i <= last; ++i) {
        if (const std::uint32_t child = child_record(k.work, i); child != 0) {
            velm_object_record{k.mem(), child}.state = state;
            work_of(k.mem(), child).first_call = 0;
        }
    }
}

// A routine of the section: its host function where it is translated, else by its address.
inline void run(const EnemyKind& k, const TwinRoutine& routine) {
    if (routine.translated != nullptr) {
        k.call().call(routine.translated);
    } else {
        k.call().call_at(routine.address);
    }
}

}  // namespace game::stage_overlays::twin_steps

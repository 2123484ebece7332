// The parent write-back scopes of the riding enemies, and the end-of-tick scope of the enemies an
// update has passed.

#include "native/enemies/enemy_parent_scopes.h"

#include "enemy_section_home.h"

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_validity.h"
#include "native/enemies/enemy_work_fields.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_enemy {

namespace {

constexpr std::uint32_t kScopePosition = velm_object_record::kWorldPosition;
constexpr std::uint32_t kScopeRotationX = 0x0C;
constexpr std::uint32_t kScopeYaw = 0x10;
constexpr std::uint32_t kScopeRotationZ = 0x14;
constexpr std::uint32_t kScopeHeading = 0x04;
constexpr std::uint32_t kScopeVelocity = 0x10;
constexpr std::uint32_t kScopeWorkFloat78 = 0x78;

bool scope_lookup_equals(std::uint8_t* rdram, const EnemyActorIdentity& identity) {
    const EnemyActorLookup lookup = native_enemy_actor_lookup(rdram, identity.object);
    return lookup.found && lookup.identity == identity;
}

// Yaw and heading of the parent's snapshot at the fraction: the game's end at 1, else the start
// advanced by the turn.
float scope_turned_angle(float start, float change, float end, double fraction) {
    if (fraction == 1.0) {
        return end;
    }
    if (change == 0.0f) {
        return start;
    }
    return native_enemy_wrap360(
        static_cast<float>(static_cast<double>(change) * fraction + static_cast<double>(start)));
}

// The snapshot's own equation of the address, the last one recorded, overrides the pose value.
float scope_pose_value(const Period& snapshot, std::uint32_t address, float value, double fraction) {
    const auto last = std::find_if(snapshot.equations.rbegin(), snapshot.equations.rend(),
                                   [&](const Equation& e) { return static_cast<std::uint32_t>(e.address) == address; });
    return last == snapshot.equations.rend() ? value : last->evaluate(fraction);
}

bool scope_rotating_section(const EnemyActorIdentity& e, std::int32_t state, std::int16_t sub_state) {
    const EnemySectionRiders* riders = native_enemy_section_riders(e.section_rom);
    return riders != nullptr && riders->writes_parent_rotation != nullptr &&
           riders->writes_parent_rotation(e.kind, state, sub_state);
}

bool scope_riding_kind(std::int32_t k) {
    for (const std::int32_t kind :
         {268, 273, 285, 286, 292, 299, 324, 329, 333, 338, 349, 353, 361, 401, 403, 405, 406}) {
        if (k == kind) {
            return true;
        }
    }
    return false;
}

// The engaged record of an object, when it is the object's current identity and still valid.
Period* scope_valid_record(std::uint8_t* rdram, const EnemyActorLookup& lookup) {
    const std::optional<std::uint32_t> slot = native_enemy_slot_of(lookup.identity.object);
    if (!lookup.found || !slot) {
        return nullptr;
    }
    std::optional<Period>& entry = native_enemy_stores().periods[*slot];
    if (!entry || !(entry->identity == lookup.identity) || !native_enemy_period_matches_guest(rdram, *entry)) {
        return nullptr;
    }
    return &*entry;
}

}  // namespace

NativeEnemyParentPoseScope::NativeEnemyParentPoseScope(std::uint8_t* rdram, const Period& record, double fraction)
    : rdram_(rdram) {
    if (!record.has_parent || !record.parent_snapshot) {
        return;
    }
    const Period& snapshot = *record.parent_snapshot;
    const EnemyActorLookup parent = native_enemy_actor_lookup(rdram, record.parent_identity.object);
    if (!parent.found || !(parent.identity == record.parent_identity) || !(parent.identity == snapshot.identity)) {
        return;
    }
    parent_ = parent;
    const std::uint32_t object = parent.identity.object;
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        write(object + kScopePosition + 4 * static_cast<std::uint32_t>(axis),
              native_enemy_axis_value(snapshot, fraction, axis).position);
    }
    const float yaw = scope_turned_angle(snapshot.yaw_start, snapshot.yaw_change, snapshot.yaw_end, fraction);
    const float heading =
        scope_turned_angle(snapshot.heading_start, snapshot.heading_change, snapshot.heading_end, fraction);
    const std::pair<std::uint32_t, float> pose[] = {{object + kScopeRotationX, snapshot.end_rotation_x},
                                                    {object + kScopeYaw, yaw},
                                                    {object + kScopeRotationZ, snapshot.end_rotation_z},
                                                    {parent.identity.work + kScopeHeading, heading}};
    for (const auto& [address, value] : pose) {
        write(address, scope_pose_value(snapshot, address, value, fraction));
    }
    active_ = true;
}

void NativeEnemyParentPoseScope::write(std::uint32_t address, float value) {
    const GuestMemory mem{rdram_};
    writes_.push_back({address, mem.u32(address), std::bit_cast<std::uint32_t>(value)});
    mem.set_f32(address, value);
}

void NativeEnemyParentPoseScope::close() {
    if (active_ && scope_lookup_equals(rdram_, parent_.identity)) {
        const GuestMemory mem{rdram_};
        for (const Write& entry : writes_) {
            if (mem.u32(entry.address) == entry.new_word) {
                mem.set_u32(entry.address, entry.old_word);
            }
        }
    }
    active_ = false;
    writes_.clear();
}

NativeEnemyParentStateScope::NativeEnemyParentStateScope(std::uint8_t* rdram, const EnemyActorIdentity& identity)
    : rdram_(rdram), stood_(rdram) {
    open(identity);
}

void NativeEnemyParentStateScope::open(const EnemyActorIdentity& e) {
    const GuestMemory mem{rdram_};
    const std::int32_t k = mem.s16(velm_object_work{mem, e.work}.kind.address());
    const std::int32_t state = velm_object_record{rdram_, e.object}.state;
    const bool special = native_enemy_has_special_parent(rdram_, e);
    const bool rotating = scope_rotating_section(e, state, mem.s16(e.work + work_counter(0)));
    if (!special && !scope_riding_kind(k) && !rotating) {
        return;
    }
    const EnemyActorLookup parent = native_enemy_lookup_index(rdram_, native_enemy_parent_index(rdram_, e));
    if (!parent.found || parent.identity.object >= e.object) {
        return;
    }
    const Period* record = scope_valid_record(rdram_, parent);
    if (record == nullptr) {
        return;
    }
    parent_ = parent;
    const EnemyActorIdentity& p = parent.identity;
    const EnemySectionRiders* riders = native_enemy_section_riders(e.section_rom);
    if (riders != nullptr && native_enemy_takes_companions(*riders, e, state, p)) {
        companions_ = true;
        const std::int32_t count = 2 * mem.s16(p.work + work_counter(7));
        for (std::int32_t i = 0; i < count; ++i) {
            const EnemyActorLookup companion = native_enemy_lookup_index(
                rdram_, mem.s16(velm_object_work{mem, p.work}.child.address() + 2 * static_cast<std::uint32_t>(i)));
            const EnemyActorIdentity& c = companion.identity;
            if (!companion.found || c.object >= e.object || c.object == p.object || c.section_rom != e.section_rom ||
                !native_enemy_kind_listed(riders->companion_rider.companions, c.kind)) {
                companions_ = false;
                continue;
            }
            const Period* companion_record = scope_valid_record(rdram_, companion);
            if (companion_record == nullptr) {
                companions_ = false;
                continue;
            }
            stood_.write(c, c.object + kScopePosition, companion_record->end_position[0]);
            stood_.write(c, c.object + kScopePosition + 8, companion_record->end_position[2]);
        }
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        stood_.write(p, p.object + kScopePosition + 4 * axis, record->end_position[axis]);
    }
    if (k == 406) {
        for (const Equation& equation : record->equations) {
            if (static_cast<std::uint32_t>(equation.address) == p.work + kScopeWorkFloat78) {
                stood_.write(p, p.work + kScopeWorkFloat78, equation.end);
            }
        }
    } else if (k == 349) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            stood_.write(p, p.work + kScopeVelocity + 4 * axis, record->end_velocity[axis]);
        }
    }
    if (special || rotating) {
        stood_.write(p, p.object + kScopeRotationX, record->end_rotation_x);
        stood_.write(p, p.object + kScopeRotationZ, record->end_rotation_z);
    }
    stood_.write(p, p.object + kScopeYaw, record->end_yaw);
    stood_.write(p, p.work + kScopeHeading, record->end_heading);
}

void EnemyStoodWords::write(const EnemyActorIdentity& object, std::uint32_t address, float value) {
    const GuestMemory mem{rdram_};
    writes_.push_back({object, address, mem.u32(address), std::bit_cast<std::uint32_t>(value)});
    mem.set_f32(address, value);
}

void EnemyStoodWords::put_back(bool keep_changed) {
    const GuestMemory mem{rdram_};
    // An enemy's words stand one after another, and its look-up is the costly part: one look-up
    // serves the run of its words. Putting back a finite float leaves the look-up as it was (it
    // reads the stood floats only for being finite), so only another word asks again.
    const EnemyActorIdentity* looked_up = nullptr;
    bool holds = false;
    for (const Write& entry : writes_) {
        if (looked_up == nullptr || !(*looked_up == entry.object)) {
            looked_up = &entry.object;
            holds = scope_lookup_equals(rdram_, entry.object);
        }
        if (!holds) {
            continue;
        }
        const std::uint32_t word = mem.u32(entry.address);
        if (word == entry.new_word) {
            mem.set_u32(entry.address, entry.old_word);
            if (!std::isfinite(std::bit_cast<float>(entry.old_word))) {
                looked_up = nullptr;
            }
        } else if (keep_changed) {
            native_enemy_keep_written_word(entry.object, entry.address, word);
        }
    }
    writes_.clear();
}

// Where companions were stood too, a word the rider's own code wrote again stays in that enemy's
// record.
void NativeEnemyParentStateScope::close() {
    if (parent_.found && scope_lookup_equals(rdram_, parent_.identity)) {
        stood_.put_back(companions_);
    }
    parent_ = {};
    stood_.forget();
}

void native_enemy_keep_written_word(const EnemyActorIdentity& object, std::uint32_t address, std::uint32_t word) {
    const std::optional<std::uint32_t> slot = native_enemy_slot_of(object.object);
    if (!slot) {
        return;
    }
    std::optional<Period>& stored = native_enemy_stores().periods[*slot];
    if (!stored || !(stored->identity == object)) {
        return;
    }
    Period& r = *stored;
    const float value = std::bit_cast<float>(word);
    const auto drop_equations = [&] {
        std::erase_if(r.equations, [&](const Equation& e) { return static_cast<std::uint32_t>(e.address) == address; });
    };
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        if (address == object.object + kScopePosition + 4 * axis) {
            r.axis_overrides[axis] = {value, 1};
            r.output_position[axis] = value;
            r.refresh_position[axis] = value;
            r.end_position[axis] = value;
            drop_equations();
        }
    }
    if (address == object.object + kScopeYaw) {
        r.refresh_yaw_bits = word;
        r.yaw_end = value;
        r.yaw_start = value;
        r.end_yaw = value;
        r.yaw_change = 0.0f;
        drop_equations();
    }
    if (address == object.work + kScopeHeading) {
        r.refresh_heading_bits = word;
        r.heading_end = value;
        r.heading_start = value;
        r.end_heading = value;
        r.heading_change = 0.0f;
        drop_equations();
    }
}

NativeEnemyPassedEnemiesScope::NativeEnemyPassedEnemiesScope(std::uint8_t* rdram, const EnemyActorIdentity& identity,
                                                             const native_time::SimulationSlice& slice)
    : stood_(rdram) {
    // The update passes the pool in slot order, so the enemies it has passed lie in the slots
    // below the recorded one's record: the slots from it on need no look-up, which is the costly
    // part of a tick with many enemies.
    for (std::int32_t slot = game::section03::kFirstWorldObjectSlot;
         slot < game::section03::kPoolSlots && game::section03::object_record_address(slot) < identity.object; ++slot) {
        const std::uint32_t object = game::section03::object_record_address(slot);
        // A record of another tick is passed over before anything is looked up: holding a record
        // to the guest builds its signature, and this runs for every enemy below each recorded one.
        const std::optional<Period>& stored = native_enemy_stores().periods[*native_enemy_slot_of(object)];
        if (!stored || stored->tick_index != slice.tick_index) {
            continue;
        }
        const EnemyActorLookup passed = native_enemy_actor_lookup(rdram, object);
        if (!passed.found) {
            continue;
        }
        const Period* record = scope_valid_record(rdram, passed);
        if (record == nullptr) {
            continue;
        }
        const EnemyActorIdentity& p = passed.identity;
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            stood_.write(p, p.object + kScopePosition + 4 * axis, record->end_position[axis]);
        }
        stood_.write(p, p.object + kScopeYaw, record->end_yaw);
        stood_.write(p, p.work + kScopeHeading, record->end_heading);
    }
}

void NativeEnemyPassedEnemiesScope::close() { stood_.put_back(true); }

}  // namespace velm::native_enemy

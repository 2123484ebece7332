// The kind entry hook: the first call of an enemy's routine in a game tick records it, later calls
// of the tick confirm or re-base the record, and every call inside the native world update is
// answered here.

#include "native/enemies/enemy_entry_hook.h"

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_model_samples.h"
#include "native/enemies/enemy_parent_scopes.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_signature.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_validity.h"
#include "native/game_ram.h"
#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"
#include "native/simulation_scope.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "native/enemies/enemy_work_fields.h"
#include "runtime/guest_memory.h"

#include <array>

using game::section00::velm_object_record;

namespace velm::native_enemy {

namespace enemy_entry_hook {

constexpr std::uint32_t kRotationXOffset = game::section00::velm_object_record::rotation_offset(0);
constexpr std::uint32_t kYawOffset = game::section00::velm_object_record::rotation_offset(1);
constexpr std::uint32_t kRotationZOffset = game::section00::velm_object_record::rotation_offset(2);
constexpr std::uint32_t kPartSlotsOffset = velm_object_record::kPartHandles;
constexpr std::uint32_t kPartSlots = 8;
constexpr std::uint32_t kStateOffset = velm_object_record::kState;
constexpr std::uint32_t kPositionOffset = velm_object_record::kWorldPosition;
constexpr std::uint32_t kHeadingOffset = game::section03::velm_object_work::kHeading;
constexpr std::uint32_t kVelocityOffset = game::section03::velm_object_work::kVelocity;
constexpr std::uint32_t kWord1cOffset = game::section03::velm_object_work::kGravity;
constexpr std::uint32_t kEntryByteOffset = game::section03::velm_object_work::kFirstCall;
constexpr std::uint32_t kFadeHoldByteOffset = game::section03::velm_object_work::kPerFrameOff;
constexpr std::uint32_t kFadeFlagOffset = game::section03::velm_object_work::kScaled;
constexpr std::uint32_t kSubstateOffset = work_counter(0);
constexpr std::uint32_t kFirstCallOffset = game::section03::velm_object_work::kFirstCall;
constexpr std::uint32_t kParentSubstateOffset = work_counter(8);
constexpr std::uint32_t kFadeModeOffset = game::section03::velm_object_work::kGrowMode;
constexpr std::uint32_t kModelRecordSize = 0x84;
// The kind whose routine runs again on a copy of the register file in state 1 even when its
// record holds.
constexpr std::uint32_t kReplayedKind = 373;

bool fast_path_holds(std::uint8_t* rdram, const std::optional<Period>& entry, const EnemyActorIdentity& identity,
                     const native_time::SimulationSlice& slice) {
    return entry && entry->identity == identity && entry->tick_index == slice.tick_index &&
           entry->tick_length == slice.tick_length && entry->refresh_time == slice.offset &&
           !native_enemy_link_holds(rdram, identity) &&
           native_enemy_state_signature_is(rdram, identity, entry->signature);
}

void read_vec3(const GuestMemory& mem, std::uint32_t address, Vec3& out) {
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        out[axis] = mem.f32(address + 4 * axis);
    }
}

// The guest state has moved away from the record made in this slice: the record becomes a linear
// motion from where the enemy stands now.
void rebase(std::uint8_t* rdram, Period& r, const native_time::SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = r.identity.object;
    const std::uint32_t work = r.identity.work;
    r.origin = slice.offset;
    r.vertical_speed_latch_valid = false;
    r.velocity_record.reset();
    r.equations.clear();
    r.fade.reset();
    read_vec3(mem, object + kPositionOffset, r.output_position);
    r.refresh_position = r.output_position;
    read_vec3(mem, work + kVelocityOffset, r.end_velocity);
    r.refresh_velocity = r.end_velocity;
    r.yaw_start = r.yaw_end = mem.f32(object + kYawOffset);
    r.refresh_yaw_bits = mem.u32(object + kYawOffset);
    r.heading_start = r.heading_end = mem.f32(work + kHeadingOffset);
    r.refresh_heading_bits = mem.u32(work + kHeadingOffset);
    r.yaw_change = 0.0f;
    r.heading_change = 0.0f;
    r.work_word_1c = mem.u32(work + kWord1cOffset);
    r.followed_snapshot.reset();
    r.follow_axes = {};
    r.follows_parent = false;
    r.axis_overrides = {};
    r.tick_displacement = {};
    r.relative_position = r.output_position;
    const double remaining = 1.0 - static_cast<double>(slice.offset) / static_cast<double>(slice.tick_length);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        r.end_position[axis] = static_cast<float>(static_cast<double>(r.output_position[axis]) +
                                                  static_cast<double>(r.end_velocity[axis]) * remaining);
    }
    r.end_rotation_x = mem.f32(object + kRotationXOffset);
    r.end_yaw = mem.f32(object + kYawOffset);
    r.end_rotation_z = mem.f32(object + kRotationZOffset);
    r.end_heading = mem.f32(work + kHeadingOffset);
}

bool confirm(std::uint8_t* rdram, guest_context* ctx, Period& r, const native_time::SimulationSlice& slice,
             guest_func routine) {
    const GuestMemory mem{rdram};
    const std::uint32_t work = r.identity.work;
    if (mem.u8(work + kFadeModeOffset) == 0 && mem.u8(work + kFadeHoldByteOffset) == 0) {
        mem.set_u8(work + kFadeFlagOffset, static_cast<std::uint8_t>(r.work_byte_2a));
    }
    const bool still = native_enemy_period_matches_guest(rdram, r);
    if (r.identity.kind == kReplayedKind && mem.s32(r.identity.object + kStateOffset) == 1) {
        native_enemy_replay_routine(rdram, ctx, routine);
        if (still) {
            r.yaw_start = r.yaw_end = mem.f32(r.identity.object + kYawOffset);
            r.yaw_change = 0.0f;
        }
    }
    if (!still) {
        rebase(rdram, r, slice);
    }
    return true;
}

EnemyStateBefore state_before(const GuestMemory& mem, const EnemyActorIdentity& identity) {
    EnemyStateBefore before;
    before.object_state = mem.s32(identity.object + kStateOffset);
    before.work_34 = mem.s16(identity.work + kSubstateOffset);
    before.first_call = mem.u8(identity.work + kFirstCallOffset);
    read_vec3(mem, identity.object + kPositionOffset, before.position);
    before.yaw_bits = mem.u32(identity.object + kYawOffset);
    before.heading_bits = mem.u32(identity.work + kHeadingOffset);
    return before;
}

// The registration serials of the models of the objects the pass has already updated, so that an
// object the routine spawns among them can be told by its new registration.
std::vector<std::uint64_t> earlier_model_serials(const GuestMemory& mem, std::uint32_t slot) {
    std::vector<std::uint64_t> serials(slot, 0);
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    for (std::uint32_t s = 0; s < slot; ++s) {
        const std::uint32_t object = game::section03::object_record_address(game::section03::kFirstWorldObjectSlot +
                                                                            static_cast<std::int32_t>(s));
        const std::uint32_t model = mem.u32(object + kPartSlotsOffset);
        if (mem.s32(object + kStateOffset) != 0 && native_game_ram::inside(model, 4, kModelRecordSize)) {
            serials[s] = native_model::native_model_registration_serial(simulation, model);
        }
    }
    return serials;
}

void register_spawned_objects(std::uint8_t* rdram, const std::vector<std::uint64_t>& serials) {
    const EnemyPreviewServices& preview = native_enemy_preview_services();
    // Without a preview to tell there is nothing to look for: each look-up over the earlier slots
    // is paid on every recorded routine of every tick.
    if (preview.register_enemy_spawn == nullptr) {
        return;
    }
    for (std::uint32_t s = 0; s < serials.size(); ++s) {
        const std::uint32_t object = game::section03::object_record_address(game::section03::kFirstWorldObjectSlot +
                                                                            static_cast<std::int32_t>(s));
        const EnemyActorLookup lookup = native_enemy_actor_lookup(rdram, object);
        if (lookup.found && lookup.identity.model_serial != serials[s]) {
            preview.register_enemy_spawn(rdram, object);
        }
    }
}

// A store no recipe covers stopped the recording from describing the tick: the enemy keeps the
// tick as the game's own code left it, its end state held for every frame of the tick.
void hold_game_tick(std::uint8_t* rdram, const EnemyActorIdentity& identity, const EnemyStateBefore& before,
                    const native_time::SimulationSlice& slice, guest_func routine) {
    EnemyStores& stores = native_enemy_stores();
    if (const EnemyKindTable* table = native_enemy_kind_table()) {
        table->note_unreviewed_store(static_cast<std::int32_t>(identity.kind), identity.section_rom,
                                     stores.unreviewed_store);
    }
    stores.recording.clear();
    stores.recording_float_ramps.clear();
    stores.vertical_speed_latch.valid = false;
    stores.heading_turn_latch.valid = false;
    stores.velocity_record.reset();
    native_enemy_build_period(rdram, identity, before, slice, routine);
    Period& held = *stores.periods[*native_enemy_slot_of(identity.object)];
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        held.axis_overrides[axis] = {held.end_position[axis], 1};
    }
    held.tick_displacement = {};
    held.follow_axes = {};
    held.vertical_speed_latch_valid = false;
}

// Puts back the time words the model latch set, on every way out of the run.
class LatchedModelsRestore {
public:
    explicit LatchedModelsRestore(std::uint8_t* rdram) : rdram_(rdram) {}
    ~LatchedModelsRestore() { native_enemy_restore_latched_models(rdram_); }
    LatchedModelsRestore(const LatchedModelsRestore&) = delete;
    LatchedModelsRestore& operator=(const LatchedModelsRestore&) = delete;

private:
    std::uint8_t* rdram_;
};

void record(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& identity, std::uint32_t slot,
            native_time::SimulationSlice slice, guest_func routine) {
    const GuestMemory mem{rdram};
    EnemyStores& stores = native_enemy_stores();
    const std::uint32_t object = identity.object;
    if (slice.offset != 0) {
        if (const auto clock = native_enemy_preview_services().enemy_command_clock) {
            clock(rdram, object);
        }
        if (const native_time::SimulationSlice* reopened = native_time::native_time_current_slice()) {
            slice = *reopened;
        }
    }
    const EnemyStateBefore before = state_before(mem, identity);
    const std::uint64_t generation = stores.reset_generation;
    const std::vector<std::uint64_t> serials = earlier_model_serials(mem, slot);

    EnemyRecordingScope recording(object);
    stores.recording_first_call = mem.u8(identity.work + kEntryByteOffset) != 0;
    recording.open(slice);
    native_enemy_note_words_before(rdram, object, identity.work);
    {
        const LatchedModelsRestore latched_models(rdram);
        NativeEnemyPassedEnemiesScope passed_scope(rdram, identity, slice);
        NativeEnemyParentStateScope state_scope(rdram, identity);
        const EnemyActorLookup parent = native_enemy_linked_parent(rdram, identity);
        std::uint16_t parent_substate = 0;
        if (parent.found) {
            const std::uint32_t field = parent.identity.work + kParentSubstateOffset;
            parent_substate = mem.u16(field);
            std::uint16_t written = 0xFFFF;
            if (native_enemy_link_holds(rdram, identity)) {
                EnemyActorLink& link = stores.links[slot];
                written = static_cast<std::uint16_t>(link.parent_substate);
                link.valid = false;
            }
            mem.set_u16(field, written);
        }
        {
            const native_time::SubsystemSuspension suspension;
            routine(rdram, ctx);
        }
        if (parent.found) {
            const EnemyActorLookup again = native_enemy_linked_parent(rdram, identity);
            if (again.found && again.identity == parent.identity) {
                mem.set_u16(parent.identity.work + kParentSubstateOffset, parent_substate);
            }
        }
        state_scope.close();
        passed_scope.close();
    }
    if (stores.reset_generation != generation) {
        return;
    }
    register_spawned_objects(rdram, serials);
    const EnemyActorLookup after = native_enemy_actor_lookup(rdram, mem.u32(game::section03::kCurrentObject));
    if (!after.found || after.identity != identity || native_time::native_time_current_slice() == nullptr) {
        return;
    }
    if (!stores.unreviewed_store.empty()) {
        hold_game_tick(rdram, identity, before, slice, routine);
        return;
    }
    native_enemy_build_period(rdram, identity, before, slice, routine);
}

}  // namespace enemy_entry_hook

void native_enemy_replay_routine(std::uint8_t* rdram, const guest_context* ctx, guest_func routine) {
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);
    const EnemyReplayScope replay;
    const native_time::SubsystemSuspension suspension;
    routine(rdram, &copy);
}

bool native_enemy_update(std::uint8_t* rdram, guest_context* ctx, std::uint32_t vram, std::uint32_t rom,
                         guest_func routine) {
    const EnemyRecordingFlags& flags = native_enemy_recording_flags();
    if (flags.evaluating || flags.replaying) {
        return false;
    }
    const EnemyPreviewServices& preview = native_enemy_preview_services();
    if (preview.in_world_update == nullptr || !preview.in_world_update() ||
        native_time::native_time_current_slice() == nullptr) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(game::section03::kCurrentObject);
    const EnemyActorLookup lookup = native_enemy_actor_lookup(rdram, object);
    const std::optional<std::uint32_t> slot = native_enemy_slot_of(object);
    if (!lookup.found || !slot || lookup.identity.routine_address != vram || lookup.identity.section_rom != rom) {
        return false;
    }
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    for (std::uint32_t part = 0; part < enemy_entry_hook::kPartSlots; ++part) {
        native_model::native_model_set_periodic(simulation,
                                                mem.u32(object + enemy_entry_hook::kPartSlotsOffset + 4 * part), true);
    }
    const native_time::SimulationSlice slice = *native_time::native_time_current_slice();
    std::optional<Period>& entry = native_enemy_stores().periods[*slot];
    if (enemy_entry_hook::fast_path_holds(rdram, entry, lookup.identity, slice)) {
        return enemy_entry_hook::confirm(rdram, ctx, *entry, slice, routine);
    }
    enemy_entry_hook::record(rdram, ctx, lookup.identity, *slot, slice, routine);
    return true;
}

}  // namespace velm::native_enemy

// Birth records and the per-object scopes opened from them.
#include "native/preview/object_births.h"

#include "native/enemies/enemy_kinds.h"
#include "native/preview/object_support.h"
#include "native/preview/pickup_marks.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_section_home.h"
#include "native/preview/preview_world.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <stdexcept>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace object_births {

constexpr std::int32_t kTownWalkerKind = 26;

std::uint64_t slice_now(const SimulationSlice& slice) { return native_slice_absolute_time(slice, false); }

// Hides the preview's scope and shows `slice` in its place; a suspension or scope the holder had
// open is ended first.
void reanchor(ObjectScopeHolder& holder, const SimulationSlice& slice) {
    holder.suspension.reset();
    holder.suspension.emplace();
    holder.scope.reset();
    try {
        holder.scope.emplace(slice);
    } catch (...) {
        holder.suspension.reset();
        throw;
    }
}

void end_scopes(ObjectScopeHolder& holder) {
    holder.scope.reset();
    holder.suspension.reset();
}

SimulationSlice from_birth(const SimulationSlice& slice, std::uint64_t now, std::uint64_t birth) {
    const std::uint64_t age = now - birth;
    return {slice.duration, slice.tick_length, age / slice.tick_length, age % slice.tick_length};
}

// The object sees the slice as starting at its tick's start.
void snap_to_tick_start(GameplayPreviewState& state, const SimulationSlice& slice) {
    reanchor(state.object_scope, {slice.offset + slice.duration, slice.tick_length, slice.tick_index, 0});
    state.command_omits_offset = true;
}

bool same_object(const ObjectBirthRecord& a, const ObjectBirthRecord& b) {
    return a.work == b.work && a.model == b.model && a.kind == b.kind && a.serial == b.serial;
}

// A pickup's second slice in a tick that began with a short one: true when its scope was settled.
bool pickup_tick_start_snap(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                            const SimulationSlice& slice) {
    GameplayPreviewState& state = preview_state();
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    if (!native_guest_range_in_rdram(work, 0xF4)) {
        return false;
    }
    if (!native_preview_pickup_family_kind(mem.s16(velm_object_work{mem, work}.kind.address())) || slice.offset < 1 ||
        slice.offset >= kShortSliceUnits) {
        return false;
    }
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    if (native_pickup_identity_current(rdram, object)) {
        PickupTickStartMark& mark = state.pickup_tick_marks[slot];
        const bool matches = mark.valid && mark.object == object && mark.work == work && mark.model == model &&
                             mark.serial == model_serial(model) && mark.generation == state.generation &&
                             mark.tick_index == slice.tick_index && mark.duration == slice.offset &&
                             mark.tick_length == slice.tick_length;
        mark.valid = false;
        if (!matches) {
            return false;
        }
    }
    if (model_born_natively(model)) {
        return false;
    }
    snap_to_tick_start(state, slice);
    return true;
}

bool character_state_snap(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot, const SimulationSlice& slice) {
    GameplayPreviewState& state = preview_state();
    CharacterStateMark& mark = state.character_marks[slot];
    if (!mark.valid) {
        return false;
    }
    mark.valid = false;
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    const bool matches = mark.object == object && mark.work == work && mark.model == model &&
                         mark.serial == model_serial(model) && mark.tick_index == slice.tick_index &&
                         mark.offset == slice.offset && mark.tick_length == slice.tick_length &&
                         mark.offset < kShortSliceUnits && mem.s32(object + velm_object_record::kState) == mark.state &&
                         native_guest_range_in_rdram(work, 0xDC) &&
                         mem.s16(velm_object_work{mem, work}.kind.address()) == kTownWalkerKind &&
                         native_preview_kind_section_loaded(kTownWalkerKind, PreviewKindRole::town_character) &&
                         native_preview_object_supported(rdram, object) && !model_born_natively(model);
    if (!matches) {
        return false;
    }
    if (slice.offset != 0) {
        snap_to_tick_start(state, slice);
    }
    return true;
}

// The object whose birth times a carried object: its carrier.
std::optional<std::uint32_t> timed_object(std::uint8_t* rdram, std::uint32_t object) {
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    if (!native_guest_range_in_rdram(work, 0xDC)) {
        return object;
    }
    const std::int32_t kind = mem.s16(velm_object_work{mem, work}.kind.address());
    if (kind != native_preview_world().carried_kind &&
        native_preview_kind_home(kind, PreviewKindRole::partner) == nullptr) {
        return object;
    }
    const std::int16_t linked = mem.s16(velm_object_work{mem, work}.parent.address());
    if (linked < 30 || linked > 599) {
        return std::nullopt;
    }
    const std::uint32_t carrier = game::section00::objects::record(static_cast<std::uint32_t>(linked));
    const std::uint32_t carrier_work = mem.u32(carrier + velm_object_record::kWork);
    if (!valid_work_address(carrier_work)) {
        return std::nullopt;
    }
    const std::int32_t carrier_kind = velm_object_work{mem, carrier_work}.kind;
    if (native_preview_kind_home(carrier_kind, PreviewKindRole::carrier) == nullptr &&
        native_preview_character_routine(carrier_kind) == 0) {
        return std::nullopt;
    }
    return carrier;
}

}  // namespace object_births

using namespace object_births;

ObjectBirthRecord native_preview_birth_candidate(std::uint8_t* rdram, std::uint32_t object, std::uint64_t time) {
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    const std::uint64_t serial = model_serial(model);
    return {work, model,  mem.s16(velm_object_work{mem, work}.kind.address()),
            time, serial, serial != 0 && model_born_natively(model)};
}

void native_preview_open_projectile_scope([[maybe_unused]] std::uint8_t* rdram, std::uint32_t object) {
    GameplayPreviewState& state = preview_state();
    const std::optional<std::uint32_t> slot = projectile_slot(object);
    if (!state.preview_slice || !slot) {
        return;
    }
    const std::uint64_t birth = state.projectile_births[*slot].birth;
    if (birth == 0) {
        return;
    }
    const SimulationSlice& slice = *state.preview_slice;
    const std::uint64_t now = slice_now(slice);
    if (now < birth) {
        throw std::logic_error("Projectile received time before birth");
    }
    reanchor(state.projectile_scope, from_birth(slice, now, birth));
}

void native_preview_open_object_scope(std::uint8_t* rdram, std::uint32_t object) {
    GameplayPreviewState& state = preview_state();
    if (!state.preview_slice) {
        return;
    }
    const SimulationSlice slice = *state.preview_slice;
    const std::optional<std::uint32_t> own_slot = world_object_slot(object);
    if (own_slot) {
        if (pickup_tick_start_snap(rdram, object, *own_slot, slice) ||
            character_state_snap(rdram, object, *own_slot, slice)) {
            return;
        }
    }
    const std::optional<std::uint32_t> chosen = timed_object(rdram, object);
    if (!chosen) {
        return;
    }
    const std::optional<std::uint32_t> slot = world_object_slot(*chosen);
    if (!slot) {
        return;
    }
    const std::uint64_t now = slice_now(slice);
    ObjectBirthRecord& record = state.object_births[*slot];
    const ObjectBirthRecord candidate = native_preview_birth_candidate(rdram, *chosen, now);
    if (native_preview_has_enemy_row(rdram, *chosen) && candidate.born &&
        !(record.work != 0 && record.serial != 0 && same_object(record, candidate))) {
        record = candidate;
    }
    if (!record.born || record.birth == 0 || !same_object(record, candidate)) {
        return;
    }
    if (now < record.birth) {
        throw std::logic_error("Object received time before birth");
    }
    reanchor(state.object_scope, from_birth(slice, now, record.birth));
}

void native_preview_show_object_slice(const SimulationSlice& slice) { reanchor(preview_state().object_scope, slice); }

void native_preview_show_projectile_slice(const SimulationSlice& slice) {
    reanchor(preview_state().projectile_scope, slice);
}

void native_preview_enemy_command_clock(std::uint8_t* rdram, std::uint32_t object) {
    GameplayPreviewState& state = preview_state();
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!state.objects_pass || !state.preview_slice || !native_preview_has_enemy_row(rdram, object) || !slot) {
        throw std::logic_error("Invalid enemy command clock");
    }
    const SimulationSlice& slice = *state.preview_slice;
    ObjectBirthRecord reborn = native_preview_birth_candidate(rdram, object, slice_now(slice));
    reborn.born = true;
    state.object_births[*slot] = reborn;
    reanchor(state.object_scope, {slice.duration, slice.tick_length, 0, 0});
}

void native_preview_register_enemy_spawn(std::uint8_t* rdram, std::uint32_t object) {
    GameplayPreviewState& state = preview_state();
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!state.objects_pass || !state.preview_slice || !native_preview_has_enemy_row(rdram, object) ||
        !native_preview_is_world_object(rdram, object) || !slot) {
        return;
    }
    const SimulationSlice& slice = *state.preview_slice;
    const std::uint64_t end = (slice.tick_index + 1) * slice.tick_length;
    state.enemy_spawns[*slot] = {native_preview_birth_candidate(rdram, object, end), end, slice.tick_length,
                                 state.generation, true};
}

bool native_preview_enemy_spawn_waits(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot) {
    GameplayPreviewState& state = preview_state();
    if (slot >= kWorldObjectSlots || !state.enemy_spawns[slot].valid || !state.preview_slice) {
        return false;
    }
    EnemySpawnRecord& spawn = state.enemy_spawns[slot];
    const SimulationSlice& slice = *state.preview_slice;
    if (spawn.generation != state.generation || spawn.tick_length != slice.tick_length ||
        !same_object(spawn.birth, native_preview_birth_candidate(rdram, object, spawn.end_time))) {
        spawn.valid = false;
        return false;
    }
    if (slice_now(slice) < spawn.end_time) {
        return true;
    }
    ObjectBirthRecord& birth = state.object_births[slot];
    birth = spawn.birth;
    birth.birth = spawn.end_time;
    birth.born = true;
    spawn.valid = false;
    return false;
}

void native_preview_end_object_scopes() {
    GameplayPreviewState& state = preview_state();
    state.command_includes_duration = false;
    state.command_omits_offset = false;
    end_scopes(state.object_scope);
}

void native_preview_end_projectile_scopes() {
    GameplayPreviewState& state = preview_state();
    if (!state.projectile_init_pass) {
        end_scopes(state.projectile_scope);
    }
}

}  // namespace velm::native_preview

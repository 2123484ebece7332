// The preview's identity records and the fixed predicates over guest state it builds them on.
#include "native/preview/preview_identity.h"

#include "native/enemies/enemy_kinds.h"
#include "native/model_simulation.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_section_home.h"
#include "native/preview/preview_world.h"

#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_memory.h"

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace preview_identity {

namespace s3 = game::section03;
namespace world = game::section03::velm_world_globals;

constexpr std::uint32_t kHighestActorRecord = 0x807FFF34;
// The player's states whose animation runs at one frame per tick.
constexpr std::int32_t kSlowAnimationStates[] = {37, 43, 46, 51, 52, 53, 54, 55, 56};
constexpr std::int32_t kCountedStepState = 40;
constexpr std::int16_t kCountedStepTurn = 16;
constexpr float kCommonRate = 3.0f;
constexpr float kSlowRate = 1.0f;
// The model's part slots whose models a periodic object flags.
constexpr std::uint32_t kPartSlots = 8;

// The area-373 change out of area 253: the request, its destination and transition words.
constexpr std::int16_t kTownArea = 253;

bool actor_record(std::uint32_t address) {
    return address % 4 == 0 && address >= kGuestRamBase && address <= kHighestActorRecord;
}

std::int32_t kind_of(const GuestMemory& mem, std::uint32_t work) {
    return mem.s16(velm_object_work{mem, work}.kind.address());
}

bool same_identity(const ObjectBirthRecord& a, const ObjectBirthRecord& b) {
    return a.work == b.work && a.model == b.model && a.kind == b.kind && a.serial == b.serial;
}

bool periodic_kind(std::int32_t kind) {
    return native_preview_kind_periodic(kind) || native_enemy::native_enemy_kind_has_direct_row(kind) ||
           native_enemy::native_enemy_kind_has_section_rows(kind);
}

constexpr std::int32_t kTownHoldState = 200;
constexpr std::int32_t kTownWalkerKind = 26;
// The walker's state while it heads for its scene change.
constexpr std::int32_t kTownWalkerSceneState = 102;
constexpr std::uint32_t kHighestTownWork = 0x807FFF0C;
constexpr std::uint32_t kModelSize = 132;

// The record's object is still the town character of `kind` it was made for, in `state`.
bool town_character_holds(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                          std::uint64_t serial, std::int32_t kind, std::int32_t state) {
    if (rdram == nullptr || !native_guest_range_in_rdram(object, 204) || work % 4 != 0 || work < kGuestRamBase ||
        work > kHighestTownWork || serial == 0) {
        return false;
    }
    const GuestMemory mem{rdram};
    return mem.u32(object + velm_object_record::kWork) == work &&
           mem.u32(object + velm_object_record::kPartHandles) == model && model_serial(model) == serial &&
           mem.s32(object + velm_object_record::kState) == state &&
           mem.s16(velm_object_work{mem, work}.kind.address()) == kind;
}

bool town_routine_in_place(const GuestMemory& mem, std::int32_t kind) {
    return native_preview_kind_section_loaded(kind, PreviewKindRole::town_character) &&
           s3::velm_object_kind{mem, s3::object_kind_address(kind)}.per_frame_routine == native_town_kind_routine(kind);
}

bool timed_without_period(std::int32_t kind) { return native_preview_kind_timed(kind); }

}  // namespace preview_identity

using namespace preview_identity;

bool native_guest_range_in_rdram(std::uint32_t address, std::uint32_t size) {
    return address % 4 == 0 && address >= kGuestRamBase && std::uint64_t{address} + size <= kGuestRdramEnd;
}

std::optional<std::uint32_t> world_object_slot(std::uint32_t object) {
    if (object < kWorldObjectRecords || (object - kWorldObjectRecords) % 204 != 0) {
        return std::nullopt;
    }
    const std::uint32_t slot = (object - kWorldObjectRecords) / 204;
    return slot < kWorldObjectSlots ? std::optional{slot} : std::nullopt;
}

std::optional<std::uint32_t> projectile_slot(std::uint32_t object) {
    const std::uint32_t slot = (object - kProjectileRecords) / 204;
    return slot < kProjectileSlots ? std::optional{slot} : std::nullopt;
}

std::uint64_t native_slice_absolute_time(const SimulationSlice& slice, bool with_duration) {
    return slice.tick_index * slice.tick_length + slice.offset + (with_duration ? slice.duration : 0);
}

std::uint64_t model_serial(std::uint32_t model) {
    return native_model::native_model_registration_serial(native_model::native_model_simulation(), model);
}

std::uint64_t model_animation_serial(std::uint32_t model) {
    return native_model::native_model_animation_serial(native_model::native_model_simulation(), model);
}

bool model_born_natively(std::uint32_t model) {
    return model_serial(model) != 0 &&
           native_model::native_model_birth_state(native_model::native_model_simulation(), model);
}

float native_player_animation_rate(std::uint8_t* rdram, const std::optional<SimulationSlice>& slice) {
    const GuestMemory mem{rdram};
    const std::int32_t state = mem.s32(mem.u32(s3::kPlayerObject) + velm_object_record::kState);
    for (const std::int32_t slow : kSlowAnimationStates) {
        if (state == slow) {
            return kSlowRate;
        }
    }
    if (state != kCountedStepState) {
        return kCommonRate;
    }
    const std::int16_t count = native_preview_world().player_state_counter(mem);
    if (count > kCountedStepTurn) {
        return kSlowRate;
    }
    // At the turn the rate depends on the step-counter latch of the player's once-per-tick sites,
    // which no slice has recorded yet: inside a slice the step is taken as the slow one.
    return count < kCountedStepTurn || !slice ? kCommonRate : kSlowRate;
}

ModelRate native_model_rate_answer(std::uint8_t* rdram, std::uint32_t model) {
    const GameplayPreviewState& state = preview_state();
    const GuestMemory mem{rdram};
    if (state.player_family && mem.u32(world::kExitCountdown) == 0) {
        const std::uint32_t player = mem.u32(s3::kPlayerObject);
        if (actor_record(player) && mem.u32(player + velm_object_record::kPartHandles) == model) {
            return {native_player_animation_rate(rdram, std::nullopt), true};
        }
        const std::uint32_t partner = mem.u32(native_preview_world().partner_word);
        if (actor_record(partner) && mem.u32(partner + velm_object_record::kPartHandles) == model) {
            return {kCommonRate, true};
        }
    }
    if (state.objects_family) {
        for (std::uint32_t slot = 0; slot < kWorldObjectSlots; ++slot) {
            const std::uint32_t object = world_object_record(slot);
            if (mem.s32(object + velm_object_record::kState) == 0 ||
                mem.u32(object + velm_object_record::kPartHandles) != model ||
                !native_preview_object_supported(rdram, object)) {
                continue;
            }
            const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
            if (game::section03::velm_object_work{mem, work}.frozen == 1) {
                continue;
            }
            const float rate = mem.f32(velm_object_work{mem, work}.animation_step.address());
            return {rate == 0.0f ? kCommonRate : rate, true};
        }
    }
    if (state.projectiles_family) {
        for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
            const std::uint32_t record = projectile_record(slot);
            if (mem.s32(record + velm_object_record::kState) != 0 &&
                native_preview_projectile_kind_supported(rdram, record) &&
                mem.u32(record + velm_object_record::kPartHandles) == model &&
                velm_object_work{mem, mem.u32(record + velm_object_record::kWork)}.frozen != 1) {
                return {kCommonRate, true};
            }
        }
    }
    return {};
}

ProjectileBirthRecord native_make_projectile_birth_record(std::uint8_t* rdram, std::uint32_t object,
                                                          std::uint64_t birth) {
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    return {work, model, kind_of(mem, work), birth, model_serial(model)};
}

bool native_birth_records_same_projectile(const ProjectileBirthRecord& a, const ProjectileBirthRecord& b) {
    return a.work != 0 && a.serial != 0 && a.work == b.work && a.model == b.model && a.kind == b.kind &&
           a.serial == b.serial;
}

void native_projectile_birth_stamp(std::uint8_t* rdram, std::uint32_t object, bool replace, bool at_slice_start) {
    GameplayPreviewState& state = preview_state();
    const std::optional<std::uint32_t> slot = projectile_slot(object);
    if (!slot || GuestMemory{rdram}.s32(object + velm_object_record::kState) == 0 ||
        !native_preview_projectile_kind_supported(rdram, object)) {
        return;
    }
    std::uint64_t birth = 0;
    if (state.preview_slice) {
        birth = native_slice_absolute_time(*state.preview_slice, !at_slice_start);
    } else if (state.timeline) {
        birth = state.timeline->tick_length() * state.timeline->completed_ticks() + state.timeline->offset();
    }
    const ProjectileBirthRecord current = native_make_projectile_birth_record(rdram, object, birth);
    ProjectileBirthRecord& record = state.projectile_births[*slot];
    if (!replace && native_birth_records_same_projectile(record, current)) {
        return;
    }
    record = current;
}

void native_object_birth_records_refresh(std::uint8_t* rdram, const SimulationSlice& slice) {
    GameplayPreviewState& state = preview_state();
    const GuestMemory mem{rdram};
    const std::uint64_t now = native_slice_absolute_time(slice, false);
    for (std::uint32_t slot = 0; slot < kWorldObjectSlots; ++slot) {
        const std::uint32_t object = world_object_record(slot);
        ObjectBirthRecord& record = state.object_births[slot];
        if (mem.s32(object + velm_object_record::kState) == 0 || !native_preview_object_supported(rdram, object)) {
            native_preview_settle_kind24_hold(rdram, slot);
            native_preview_settle_heading_guard(rdram, slot);
            record = {};
            continue;
        }
        const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
        const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
        const std::uint64_t serial = model_serial(model);
        const std::int32_t kind = kind_of(mem, work);
        ObjectBirthRecord candidate{work, model, kind, now, serial, serial != 0 && model_born_natively(model)};
        if (periodic_kind(kind)) {
            for (std::uint32_t part = 0; part < kPartSlots; ++part) {
                native_model::native_model_set_periodic(native_model::native_model_simulation(),
                                                        mem.u32(object + velm_object_record::kPartHandles + 4 * part),
                                                        true);
            }
        } else if (!timed_without_period(kind)) {
            record = {};
            continue;
        }
        if (record.work != 0 && record.serial != 0 && same_identity(record, candidate)) {
            continue;
        }
        if (!candidate.born) {
            candidate.birth = 0;
        }
        record = candidate;
    }
}

bool native_rise_record_applies(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work) {
    const GuestMemory mem{rdram};
    const std::int32_t kind = kind_of(mem, work);
    const std::int32_t state = mem.s32(object + velm_object_record::kState);
    for (const PreviewSectionHome* home : native_preview_section_homes()) {
        if (home->rise_record_applies != nullptr && home->rise_record_applies(kind, state)) {
            return true;
        }
    }
    return false;
}

bool native_pickup_identity_current(std::uint8_t* rdram, std::uint32_t object) {
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!slot) {
        return false;
    }
    const GameplayPreviewState& state = preview_state();
    const PickupIdentityRecord& record = state.pickup_identities[*slot];
    const GuestMemory mem{rdram};
    return record.valid && record.object == object && record.generation == state.generation &&
           mem.u32(object + velm_object_record::kWork) == record.work &&
           mem.u32(object + velm_object_record::kPartHandles) == record.model &&
           model_serial(record.model) == record.serial;
}

bool native_area_373_requested(std::uint8_t* rdram) {
    if (rdram == nullptr) {
        return false;
    }
    const GuestMemory mem{rdram};
    return mem.s32(world::kAreaChangeState) == 1 && mem.u32(world::kOwnDestination) == kTownExitArea &&
           mem.u32(world::kAreaChangeTransition) == 1 &&
           mem.u32(world::kAreaChangeDestination) == world::kOwnDestination;
}

bool native_area_373_change_pending(std::uint8_t* rdram) {
    if (!native_area_373_requested(rdram)) {
        return false;
    }
    const GuestMemory mem{rdram};
    return game::section00::velm_game_state{mem}.current_area_number == kTownArea &&
           mem.u32(world::kAreaChangeDestinationCopy) == world::kOwnDestination;
}

bool native_area_change_latch_holds(std::uint8_t* rdram) {
    const GameplayPreviewState& state = preview_state();
    const AreaChangeLatch& latch = state.area_change_latch;
    return latch.valid && state.preview_slice && native_time::native_time_current_slice() != nullptr &&
           latch.generation == state.generation && latch.slice == *state.preview_slice &&
           native_area_373_change_pending(rdram);
}

bool native_town_kind24_holds(std::uint8_t* rdram, const Kind24HoldRecord& record) {
    return town_character_holds(rdram, record.object, record.work, record.model, record.serial, 24, kTownHoldState) &&
           game::section03::velm_object_work{GuestMemory{rdram}, record.work}.first_call == 1;
}

bool native_town_kind26_holds(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                              std::uint64_t serial) {
    if (!native_guest_range_in_rdram(model, kModelSize) ||
        !town_character_holds(rdram, object, work, model, serial, kTownWalkerKind, kTownWalkerSceneState)) {
        return false;
    }
    const GuestMemory mem{rdram};
    return !game::section03::velm_object_work{mem, work}.held_still() &&
           game::section03::velm_object_work{mem, work}.per_frame_off == 0 &&
           game::section00::velm_game_state{mem}.current_area_number == kTownArea &&
           town_routine_in_place(mem, kTownWalkerKind);
}

bool native_town_kind28_holds(std::uint8_t* rdram, const HeadingGuard& guard) {
    return town_character_holds(rdram, guard.object, guard.work, guard.model, guard.serial, 28, kTownHoldState) &&
           town_routine_in_place(GuestMemory{rdram}, 28);
}

void native_preview_settle_kind24_hold(std::uint8_t* rdram, std::uint32_t slot) {
    Kind24HoldRecord& record = preview_state().kind24_holds[slot];
    if (!record.valid) {
        return;
    }
    if (rdram != nullptr && native_town_kind24_holds(rdram, record) && town_routine_in_place(GuestMemory{rdram}, 24)) {
        game::section03::velm_object_work{GuestMemory{rdram}, record.work}.first_call = 0;
    }
    record.valid = false;
}

void native_preview_settle_heading_guard(std::uint8_t* rdram, std::uint32_t slot) {
    HeadingGuard& guard = preview_state().heading_guards[slot];
    if (!guard.valid) {
        return;
    }
    if (rdram != nullptr && guard.hold == 0 && native_town_kind28_holds(rdram, guard)) {
        const GuestMemory mem{rdram};
        if (mem.u32(velm_object_record{mem, guard.object}.rotation_y.address()) == guard.written_yaw) {
            mem.set_u32(velm_object_record{mem, guard.object}.rotation_y.address(), guard.game_yaw);
        }
        if (mem.u32(velm_object_work{mem, guard.work}.heading.address()) == guard.written_heading) {
            mem.set_u32(velm_object_work{mem, guard.work}.heading.address(), guard.game_heading);
        }
    }
    guard.valid = false;
}

std::uint32_t native_town_kind_routine(std::int32_t kind) {
    return native_preview_kind_routine(kind, PreviewKindRole::town_character);
}

}  // namespace velm::native_preview

// The object library's hooks for the evaluated enemies.

#include "native/enemies/enemy_object_hooks.h"

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_model_samples.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_validity.h"
#include "native/model_simulation.h"
#include "native/native_scheduler.h"
#include "native/simulation_scope.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

namespace velm::native_enemy {

namespace enemy_object_hooks {

constexpr std::uint32_t kYawOffset = game::section00::velm_object_record::rotation_offset(1);
constexpr std::uint32_t kRotationXOffset = game::section00::velm_object_record::rotation_offset(0);
constexpr std::uint64_t kEndedBit = 0x2;
constexpr std::int32_t kKindCount = 592;

// Set while the orientation routine runs for an evaluated enemy, so its own entry runs its body.
bool running = false;

Period* matching_record(std::uint8_t* rdram, std::uint32_t object) {
    const EnemyActorLookup lookup = native_enemy_actor_lookup(rdram, object);
    const std::optional<std::uint32_t> slot = native_enemy_slot_of(object);
    if (!lookup.found || !slot) {
        return nullptr;
    }
    std::optional<Period>& entry = native_enemy_stores().periods[*slot];
    return entry && entry->identity == lookup.identity ? &*entry : nullptr;
}

}  // namespace enemy_object_hooks

bool native_enemy_skip_hit_flash(std::uint8_t* rdram) {
    const EnemyPreviewServices& preview = native_enemy_preview_services();
    const native_time::SimulationSlice* slice = native_time::native_time_current_slice();
    if (preview.in_world_update == nullptr || !preview.in_world_update() || slice == nullptr ||
        slice->ends_source_tick()) {
        return false;
    }
    const EnemyActorLookup lookup =
        native_enemy_actor_lookup(rdram, GuestMemory{rdram}.u32(game::section03::kCurrentObject));
    const auto kind = static_cast<std::int32_t>(lookup.identity.kind);
    return lookup.found && kind >= 0 && kind < enemy_object_hooks::kKindCount &&
           (native_enemy_kind_has_direct_row(kind) || native_enemy_kind_has_section_rows(kind));
}

bool native_enemy_run_and_refresh(std::uint8_t* rdram, guest_context* ctx, guest_func routine) {
    using namespace enemy_object_hooks;
    if (running || native_session::native_current_unpublished_frame() == nullptr) {
        return false;
    }
    const std::uint32_t object = static_cast<std::uint32_t>(ctx->r[4]);
    Period* record = matching_record(rdram, object);
    if (record == nullptr || !native_enemy_period_matches_guest(rdram, *record)) {
        return false;
    }
    running = true;
    struct Clear {
        ~Clear() { running = false; }
    } clear;
    routine(rdram, ctx);
    const GuestMemory mem{rdram};
    record->refresh_yaw_bits = mem.u32(object + kYawOffset);
    for (Equation& e : record->equations) {
        const auto address = static_cast<std::uint32_t>(e.address);
        if (address == object + kRotationXOffset || address == object + kYawOffset) {
            e.latest = mem.f32(address);
        }
    }
    return true;
}

void native_enemy_animation_end_flag(std::uint8_t* rdram, guest_context* ctx) {
    using namespace enemy_object_hooks;
    if (!native_enemy_evaluation_active()) {
        return;
    }
    const std::uint32_t model = static_cast<std::uint32_t>(ctx->r[4]);
    const native_model::NativeAnimationSnapshot sample = native_enemy_model_sample(rdram, model);
    bool ended = (sample.flags & kEndedBit) != 0;
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    for (const std::optional<Period>& entry : native_enemy_stores().periods) {
        if (ended) {
            break;
        }
        if (!entry || entry->identity.model != model) {
            continue;
        }
        const EnemyActorLookup lookup = native_enemy_actor_lookup(rdram, entry->identity.object);
        if (lookup.found && lookup.identity == entry->identity &&
            entry->identity.model_serial == native_model::native_model_registration_serial(simulation, model) &&
            entry->animation_serial == native_model::native_model_animation_serial(simulation, model) &&
            entry->recording_sample.loop_count < sample.loop_count) {
            ended = true;
        }
    }
    ctx->r[2] = (ctx->r[2] & ~kEndedBit) | (ended ? kEndedBit : 0);
}

}  // namespace velm::native_enemy

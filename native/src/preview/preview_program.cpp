// The preview's two entry points and its queries. The update holds its own reference to the
// timeline, so a flush reached while host-posted messages are delivered between slices cannot
// destroy the timeline being advanced; the generation check then ends the advance.
#include "native/preview/preview_program.h"

#include "native/input_samples.h"
#include "native/model_simulation.h"
#include "native/preview/kind105_shot.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/running_test.h"

#include "game/section00/resource_manager.h"
#include "game/section03/player_records.h"
#include "runtime/guest_memory.h"

#include <stdexcept>

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace preview_program {

namespace player = game::section03::velm_player_globals;

// The player states in which its and the second actor's models follow the preview's rates.
constexpr std::int32_t kActorRateStates[] = {17, 18, 20, 21, 22, 24, 25, 27, 28, 29};
constexpr std::int32_t kTargetingProjectile = 105;

bool actor_rate_state(std::int32_t state) {
    for (const std::int32_t listed : kActorRateStates) {
        if (state == listed) {
            return true;
        }
    }
    return false;
}

std::optional<float> owner_rate(std::uint8_t* rdram, std::uint32_t model) {
    const GuestMemory mem{rdram};
    const std::uint32_t player_object = mem.u32(player::kObject);
    const std::uint32_t partner = mem.u32(player::kFloatObject);
    if ((model == mem.u32(player_object + velm_object_record::kPartHandles) ||
         model == mem.u32(partner + velm_object_record::kPartHandles)) &&
        !actor_rate_state(mem.s32(player_object + velm_object_record::kState))) {
        return std::nullopt;
    }
    const ModelRate answer = native_model_rate_answer(rdram, model);
    return answer.found ? std::optional{answer.rate} : std::nullopt;
}

bool live_projectile(std::uint8_t* rdram, std::uint32_t record) {
    return GuestMemory{rdram}.s32(record + velm_object_record::kState) != 0 &&
           native_preview_projectile_kind_supported(rdram, record);
}

// A reaching grab begun before the preview keeps what it has caught.
void keep_grab_catches(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
        const std::uint32_t record = projectile_record(slot);
        if (live_projectile(rdram, record) &&
            mem.s16(mem.u32(record + velm_object_record::kWork) + 0x20) == kTargetingProjectile) {
            native_preview_keep_kind105_catch(rdram, record);
        }
    }
}

bool generation_holds(std::uint8_t* rdram, std::uint64_t generation) {
    return preview_state().generation == generation && native_gameplay_preview_running(rdram);
}

}  // namespace preview_program

using namespace preview_program;

void native_gameplay_preview_begin(std::uint8_t* rdram, std::int64_t host_time_ns, std::uint32_t divider) {
    native_gameplay_preview_flush_shadows(nullptr);
    GameplayPreviewState& state = preview_state();
    state.timeline = std::make_shared<native_time::SimulationTimeline>(divider);
    state.base_time = host_time_ns;
    state.last_time = host_time_ns;
    native_input::native_input_begin_capture(rdram, host_time_ns);
    for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
        const std::uint32_t record = projectile_record(slot);
        if (live_projectile(rdram, record)) {
            state.projectile_births[slot] = native_make_projectile_birth_record(rdram, record, 0);
        }
    }
    state.player_family = true;
    state.camera_family = true;
    state.objects_family = true;
    state.projectiles_family = true;
    native_model::native_model_acquire_owners(
        native_model::native_model_simulation(), rdram,
        [rdram](std::uint32_t model) { return owner_rate(rdram, model); }, true);
    keep_grab_catches(rdram);
}

void native_gameplay_preview_update(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns) {
    GameplayPreviewState& state = preview_state();
    if (!native_gameplay_preview_running(rdram)) {
        return;
    }
    if (host_time_ns < state.last_time) {
        throw std::logic_error("Gameplay preview time moved backwards");
    }
    std::int64_t prev = state.last_time;
    state.last_time = host_time_ns;
    const std::shared_ptr<native_time::SimulationTimeline> timeline = state.timeline;
    const std::uint64_t generation = state.generation;
    bool slice_ran = true;
    while (prev < host_time_ns && generation_holds(rdram, generation)) {
        const std::int64_t until = native_input::native_input_next_sample_time(prev, host_time_ns);
        std::uint64_t accumulated = 0;
        const SliceStepContext step{rdram, ctx, prev, &accumulated, generation, &slice_ran};
        const auto keep_running = [&] {
            if (!generation_holds(rdram, generation)) {
                return false;
            }
            if (slice_ran) {
                slice_ran = false;
                preview_services().deliver_messages(rdram);
                return generation_holds(rdram, generation);
            }
            return true;
        };
        const auto on_slice = [&](const SimulationSlice& slice) { native_gameplay_preview_slice_step(step, slice); };
        const auto on_tick = [](std::uint64_t) {};
        const auto horizon = [rdram](const SimulationSlice& candidate) {
            return native_gameplay_preview_horizon(rdram, candidate);
        };
        timeline->advance(until - prev, on_slice, on_tick, keep_running, horizon);
        prev = until;
    }
}

std::optional<std::int64_t> native_gameplay_preview_last_time() {
    const GameplayPreviewState& state = preview_state();
    return state.timeline ? std::optional{state.last_time} : std::nullopt;
}

std::optional<double> native_gameplay_preview_tick_fraction() {
    const GameplayPreviewState& state = preview_state();
    if (!state.timeline) {
        return std::nullopt;
    }
    return static_cast<double>(state.timeline->offset()) /
           (static_cast<double>(state.timeline->divider()) * static_cast<double>(native_time::kFieldUnitsPerField));
}

bool native_preview_in_world_update() {
    const GameplayPreviewState& state = preview_state();
    return state.objects_pass && native_time::native_time_current_slice() != nullptr && state.timeline;
}

}  // namespace velm::native_preview

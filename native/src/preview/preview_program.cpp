// The preview's two entry points and its queries. The update holds its own reference to the
// timeline, so a flush reached while host-posted messages are delivered between slices cannot
// destroy the timeline being advanced; the generation check then ends the advance.
#include "native/preview/preview_program.h"

#include "native/input_samples.h"
#include "native/model_simulation.h"
#include "native/preview/kind105_shot.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_world.h"
#include "native/preview/running_test.h"

#include "game/section00/object_work.h"
#include "game/section00/resource_manager.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace preview_program {

namespace s3 = game::section03;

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
    const std::uint32_t player_object = mem.u32(s3::kPlayerObject);
    const std::uint32_t partner = mem.u32(native_preview_world().partner_word);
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
            game::section00::velm_object_work{mem, mem.u32(record + velm_object_record::kWork)}.kind ==
                kTargetingProjectile) {
            native_preview_keep_kind105_catch(rdram, record);
        }
    }
}

bool generation_holds(std::uint8_t* rdram, std::uint64_t generation) {
    return preview_state().generation == generation && native_gameplay_preview_running(rdram);
}

// Advances the timeline by `units`, its slices owning the input from host time `interval_start`;
// the slice that ends a tick takes it as of `tick_end_input` at the earliest.
void advance_interval(std::uint8_t* rdram, guest_context* ctx, native_time::SimulationTimeline& timeline,
                      std::int64_t interval_start, std::uint64_t units, std::uint64_t generation, bool& slice_ran,
                      std::int64_t tick_end_input = std::numeric_limits<std::int64_t>::min()) {
    std::uint64_t accumulated = 0;
    const SliceStepContext step{rdram, ctx, interval_start, &accumulated, generation, &slice_ran, tick_end_input};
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
    timeline.advance_units(units, on_slice, on_tick, keep_running, horizon);
}

// The host time a timeline position stands for on the session's path: the game's last tick plus
// the share of the timeline since the tick the game ran then.
std::int64_t host_at(const GameplayPreviewState& state, std::uint64_t position) {
    const std::uint64_t tick_start = (state.tick_bound - 1) * state.timeline->tick_length();
    const auto since = static_cast<std::int64_t>(position) - static_cast<std::int64_t>(tick_start);
    return state.tick_host_time + since / static_cast<std::int64_t>(native_time::kFieldUnitsPerNanosecond);
}

// Advances the timeline to `target` on the session's path, in intervals cut at the queued input
// samples; a tick it ends takes the pads as of `tick_end_input` at the earliest.
void advance_to(std::uint8_t* rdram, guest_context* ctx, std::uint64_t target,
                std::int64_t tick_end_input = std::numeric_limits<std::int64_t>::min()) {
    GameplayPreviewState& state = preview_state();
    const std::shared_ptr<native_time::SimulationTimeline> timeline = state.timeline;
    const std::uint64_t generation = state.generation;
    const std::uint64_t tick_start = (state.tick_bound - 1) * timeline->tick_length();
    bool slice_ran = true;
    while (timeline->position() < target && generation_holds(rdram, generation)) {
        const std::uint64_t from = timeline->position();
        const std::int64_t start = host_at(state, from);
        const std::int64_t end = host_at(state, target) + 1;
        const std::int64_t sample = native_input::native_input_next_sample_time(start, end);
        std::uint64_t until = target;
        if (sample < end && sample > state.tick_host_time) {
            const auto at_sample = tick_start + static_cast<std::uint64_t>(sample - state.tick_host_time) *
                                                    native_time::kFieldUnitsPerNanosecond;
            until = std::clamp(at_sample, from + 1, target);
        }
        advance_interval(rdram, ctx, *timeline, start, until - from, generation, slice_ran, tick_end_input);
        if (timeline->position() == from) {
            return;
        }
    }
}

}  // namespace preview_program

using namespace preview_program;

void native_gameplay_preview_begin(std::uint8_t* rdram, std::int64_t host_time_ns, std::uint32_t divider) {
    native_gameplay_preview_flush_shadows(nullptr);
    GameplayPreviewState& state = preview_state();
    state.timeline = std::make_shared<native_time::SimulationTimeline>(divider);
    state.base_time = host_time_ns;
    state.last_time = host_time_ns;
    state.tick_bound = 1;
    state.tick_host_time = host_time_ns;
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
        if (until - prev > native_time::kMaxSimulationElapsedNanoseconds) {
            throw std::overflow_error("Simulation elapsed overflow");
        }
        advance_interval(rdram, ctx, *timeline, prev,
                         static_cast<std::uint64_t>(until - prev) * native_time::kFieldUnitsPerNanosecond, generation,
                         slice_ran);
        prev = until;
    }
}

void native_gameplay_preview_follow(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns) {
    GameplayPreviewState& state = preview_state();
    if (!native_gameplay_preview_running(rdram)) {
        return;
    }
    if (host_time_ns < state.last_time) {
        throw std::logic_error("Gameplay preview time moved backwards");
    }
    state.last_time = host_time_ns;
    const std::uint64_t length = state.timeline->tick_length();
    const std::uint64_t bound = state.tick_bound * length;
    const auto since = static_cast<std::uint64_t>(std::max<std::int64_t>(host_time_ns - state.tick_host_time, 0));
    // Past the bound the host time no longer matters: the frames hold where the game's tick lands.
    // The tick's last unit waits for the game's tick, however late it comes: every press the game
    // latches for that tick reaches the player's step before the updates that follow the player's
    // in the game's tick (the message window's close) take it, never the step after them.
    const std::uint64_t reach = since > length / native_time::kFieldUnitsPerNanosecond
                                    ? length - 1
                                    : std::min(length - 1, since * native_time::kFieldUnitsPerNanosecond);
    advance_to(rdram, ctx, bound - length + reach);
}

void native_gameplay_preview_game_tick(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns) {
    GameplayPreviewState& state = preview_state();
    if (!native_gameplay_preview_running(rdram)) {
        return;
    }
    const std::uint64_t length = state.timeline->tick_length();
    // The tick the game runs now ends at the bound, or, where the timeline ran past it freely, at
    // the end of the tick it stands in.
    const std::uint64_t target =
        std::max(state.tick_bound * length, (state.timeline->position() + length - 1) / length * length);
    advance_to(rdram, ctx, target, host_time_ns);
    if (state.timeline && state.timeline->position() == target) {
        state.tick_bound = target / length + 1;
        state.tick_host_time = std::max(host_time_ns, state.last_time);
        state.last_time = state.tick_host_time;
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

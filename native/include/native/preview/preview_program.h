#pragma once
// The gameplay preview program: between two game ticks it advances its own timeline by the elapsed
// host time, cuts it into slices at the instants the game's tick logic would see an event, and
// runs the game's world updates natively once per slice. The native session begins it, updates it
// on every native wake and flushes it when the preview ends.

#include "native/preview/preview_state.h"

#include "runtime/guest_context.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace velm::native_preview {

void native_gameplay_preview_begin(std::uint8_t* rdram, std::int64_t host_time_ns, std::uint32_t divider);
void native_gameplay_preview_update(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns);
// The session's wake: the update, held to the game's ticks. The timeline advances by the host time
// since the game's last tick but completes no source tick the game has not run yet, so the slices
// never present a tick ahead of the game's.
void native_gameplay_preview_follow(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns);
// The game's tick, at the start of its world update: the timeline completes the source tick the
// game runs now, exactly, however early or late the tick comes, so that what only the slices run
// (the player, the camera) stands where the game's own tick would leave it.
void native_gameplay_preview_game_tick(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns);
std::optional<std::int64_t> native_gameplay_preview_last_time();
std::optional<double> native_gameplay_preview_tick_fraction();
bool native_preview_in_world_update();

// The timeline's horizon: how much of a candidate slice may run before a discrete event.
std::uint64_t native_gameplay_preview_horizon(std::uint8_t* rdram, const SimulationSlice& candidate);

// What the per-slice step needs of the update that cut the slice.
struct SliceStepContext {
    std::uint8_t* rdram = nullptr;
    const guest_context* registers = nullptr;
    std::int64_t interval_start = 0;  // host nanoseconds
    std::uint64_t* accumulated = nullptr;
    std::uint64_t generation = 0;
    bool* slice_ran = nullptr;
    // The slice that ends a tick takes the pads as of no earlier than this host time: the game's
    // tick, which has latched them for its own updates after the player's.
    std::int64_t tick_end_input = std::numeric_limits<std::int64_t>::min();
};
void native_gameplay_preview_slice_step(const SliceStepContext& step, const SimulationSlice& slice);
// The player and the second actor as they stand now; invalid when either record or model is out of
// range or unregistered.
ActorPairSnapshot native_preview_snapshot_actor_pair(std::uint8_t* rdram);

// Ends every record of the preview; with guest RAM the values it wrote are settled first.
void native_gameplay_preview_flush_shadows(std::uint8_t* rdram);

}  // namespace velm::native_preview

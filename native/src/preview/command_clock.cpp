// The command clock: base time + (tick index × tick length + offset [+ duration]) / 60 without a
// 128-bit product, so every slice start of a long session still has an exact host time.
#include "native/preview/command_clock.h"

#include <limits>
#include <stdexcept>

namespace velm::native_preview {

GameplayCommandTime native_gameplay_command_time_of(const SimulationSlice& slice) {
    const GameplayPreviewState& state = preview_state();
    constexpr std::uint64_t kUnitsPerNanosecond = native_time::kFieldUnitsPerNanosecond;
    const std::uint64_t whole = slice.tick_index / kUnitsPerNanosecond;
    const std::uint64_t rest = slice.tick_index % kUnitsPerNanosecond;
    const std::uint64_t units = (state.command_includes_duration ? slice.duration : 0) + rest * slice.tick_length +
                                (state.command_omits_offset ? 0 : slice.offset);
    const std::uint64_t nanoseconds = units / kUnitsPerNanosecond;
    const auto room = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) -
                      static_cast<std::uint64_t>(state.base_time);
    if (nanoseconds > room || (room - nanoseconds) / slice.tick_length < whole) {
        throw std::overflow_error("Gameplay command time range");
    }
    return {static_cast<std::int64_t>(static_cast<std::uint64_t>(state.base_time) + whole * slice.tick_length +
                                      nanoseconds),
            static_cast<std::uint32_t>(units % kUnitsPerNanosecond)};
}

std::optional<GameplayCommandTime> native_gameplay_command_time() {
    const GameplayPreviewState& state = preview_state();
    const SimulationSlice* slice =
        state.preview_slice ? &*state.preview_slice : native_time::native_time_current_slice();
    if (state.timeline && slice != nullptr && (state.player_pass || state.objects_pass || state.projectiles_pass)) {
        return native_gameplay_command_time_of(*slice);
    }
    if (state.publication && *state.publication != state.generation) {
        return state.published_command_time;
    }
    return std::nullopt;
}

bool native_gameplay_preview_command_time(std::int64_t& time) {
    const std::optional<GameplayCommandTime> command = native_gameplay_command_time();
    if (command) {
        time = command->nanoseconds;
    }
    return command.has_value();
}

}  // namespace velm::native_preview

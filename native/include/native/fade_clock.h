#pragma once
// Recomputes the game's screen fade at any instant between ticks from the fade the game last set,
// so a fade runs smoothly at the native frame rate and still matches the game at every tick.

#include <cstdint>

namespace velm::native_time {

// The game's fade: level 0..255; mode 0 idle, 1 fading out, 2 covered, -1 fading in, -2 clear;
// step 0..255 levels per tick.
struct NativeFadeSnapshot {
    std::int32_t level = 0;
    std::int32_t mode = 0;
    std::uint32_t step = 0;

    friend bool operator==(const NativeFadeSnapshot&, const NativeFadeSnapshot&) = default;
};

// What the clock hands back to the game.
struct NativeFadeLevel {
    std::int32_t level = 0;
    std::int32_t mode = 0;

    friend bool operator==(const NativeFadeLevel&, const NativeFadeLevel&) = default;
};

// A steady-clock instant with sixtieths of a nanosecond: exactly one field unit each.
struct NativeInstant {
    std::int64_t nanoseconds = 0;
    std::int32_t fraction = 0;  // 0..59
};

struct NativeFadeClock {
    NativeFadeSnapshot origin_snapshot;
    std::uint64_t ticks = 0;
    std::uint64_t remainder = 0;  // field units into the current tick
    std::uint64_t tick_length = 0;
    NativeFadeSnapshot output;
    std::uint32_t divider = 0;
    NativeInstant last_time;
    bool tracked = false;

    NativeFadeLevel advance(const NativeFadeSnapshot& game, std::int64_t now);
    NativeFadeLevel advance_to_command_time(const NativeFadeSnapshot& game, NativeInstant instant);
    // The game is about to write its fade: the next differing snapshot starts a new origin instead
    // of being refused as a write the clock does not know about.
    NativeFadeLevel note_game_write(const NativeFadeSnapshot& game, NativeInstant instant);
    // Adds elapsed time (nanoseconds and -59..59 field units) since the origin and returns the fade
    // at the new position.
    NativeFadeLevel evaluate(std::int64_t elapsed_nanoseconds, std::int32_t fraction_delta);

private:
    NativeFadeLevel update_to(const NativeFadeSnapshot& game, NativeInstant instant);
};

void native_fade_clock_start(NativeFadeClock& clock, const NativeFadeSnapshot& snapshot, std::uint32_t divider,
                             std::int64_t origin_time);

}  // namespace velm::native_time

#include "native/fade_clock.h"

#include "native/simulation_slice.h"

#include <algorithm>
#include <stdexcept>

namespace velm::native_time {

namespace {

constexpr std::int32_t kFadeLevelFull = 255;
constexpr std::uint32_t kFadeStepMax = 255;
constexpr std::int32_t kFadingOut = 1;
constexpr std::int32_t kFadingIn = -1;

void require_fade_origin(const NativeFadeSnapshot& snapshot, std::uint32_t divider) {
    if (!is_scene_tick_divider(divider)) {
        throw std::invalid_argument("Unverified Velm scene retrace divider");
    }
    // The game keeps its level within 0..255; a negative level would turn the remaining distance
    // of a fade negative.
    if (snapshot.level < 0 || snapshot.level > kFadeLevelFull || snapshot.step > kFadeStepMax || snapshot.mode < -2 ||
        snapshot.mode > 2) {
        throw std::invalid_argument("Invalid Velm fade state");
    }
}

bool instant_before(NativeInstant a, NativeInstant b) {
    return a.nanoseconds < b.nanoseconds || (a.nanoseconds == b.nanoseconds && a.fraction < b.fraction);
}

// The game's per-tick fade step (the level moves by step x mode per tick and stops at 0 or 255 with
// the mode doubled), with the current tick's part added in proportion.
NativeFadeLevel fade_at(const NativeFadeSnapshot& origin, std::uint64_t ticks, std::uint64_t remainder,
                        std::uint64_t tick_length) {
    const std::int32_t mode = origin.mode;
    if (mode != kFadingOut && mode != kFadingIn) {
        return {origin.level, mode};
    }
    const std::uint64_t distance =
        static_cast<std::uint64_t>(mode == kFadingOut ? kFadeLevelFull - origin.level : origin.level);
    const std::uint64_t step = origin.step;
    const bool ends = step > 0 || distance == 0;
    const std::uint64_t ticks_needed = step > 0 ? std::max<std::uint64_t>((distance + step - 1) / step, 1) : 1;
    if (!ends || ticks < ticks_needed) {
        const std::uint64_t covered = std::min(std::min(ticks, ticks_needed) * step, distance);
        const std::uint64_t partial = remainder * std::min(distance - covered, step) / tick_length;
        return {origin.level + mode * static_cast<std::int32_t>(covered + partial), mode};
    }
    return {mode == kFadingOut ? kFadeLevelFull : 0, 2 * mode};
}

}  // namespace

void native_fade_clock_start(NativeFadeClock& clock, const NativeFadeSnapshot& snapshot, std::uint32_t divider,
                             std::int64_t origin_time) {
    require_fade_origin(snapshot, divider);
    if (origin_time < 0) {
        throw std::invalid_argument("Negative fade origin");
    }
    clock.origin_snapshot = snapshot;
    clock.ticks = 0;
    clock.remainder = 0;
    clock.tick_length = static_cast<std::uint64_t>(divider) * kFieldUnitsPerField;
    clock.output = snapshot;
    clock.divider = divider;
    clock.last_time = {origin_time, 0};
    clock.tracked = false;
}

NativeFadeLevel NativeFadeClock::advance(const NativeFadeSnapshot& game, std::int64_t now) {
    return update_to(game, {now, 0});
}

NativeFadeLevel NativeFadeClock::advance_to_command_time(const NativeFadeSnapshot& game, NativeInstant instant) {
    return update_to(game, instant);
}

NativeFadeLevel NativeFadeClock::note_game_write(const NativeFadeSnapshot& game, NativeInstant instant) {
    const NativeFadeLevel level = update_to(game, instant);
    tracked = true;
    return level;
}

NativeFadeLevel NativeFadeClock::update_to(const NativeFadeSnapshot& game, NativeInstant instant) {
    if (instant.fraction < 0 || instant.fraction >= 60 || instant_before(instant, last_time)) {
        throw std::invalid_argument("Fade clock moved backwards or invalid fraction");
    }
    NativeFadeClock next = *this;
    if (game != output) {
        if (!tracked) {
            throw std::logic_error("Untracked write to native fade");
        }
        require_fade_origin(game, divider);
        next.origin_snapshot = game;
        next.ticks = 0;
        next.remainder = 0;
        next.tick_length = static_cast<std::uint64_t>(divider) * kFieldUnitsPerField;
    }
    next.tracked = false;
    const NativeFadeLevel level =
        next.evaluate(instant.nanoseconds - last_time.nanoseconds, instant.fraction - last_time.fraction);
    next.output = {level.level, level.mode, next.origin_snapshot.step};
    next.last_time = instant;
    *this = next;
    return level;
}

NativeFadeLevel NativeFadeClock::evaluate(std::int64_t elapsed_nanoseconds, std::int32_t fraction_delta) {
    if (fraction_delta < -59 || fraction_delta > 59 || (elapsed_nanoseconds == 0 && fraction_delta < 0)) {
        throw std::invalid_argument("Invalid fractional simulation interval");
    }
    if (elapsed_nanoseconds < 0) {
        throw std::invalid_argument("Negative simulation interval");
    }
    if (tick_length == 0) {
        throw std::logic_error("Invalid native fade clock: not started");
    }
    // Exact in 128 bits: a long interval times 60 would not fit in 64. Never negative: a negative
    // fraction delta comes with at least one whole nanosecond (60 units).
    const __int128 position =
        static_cast<__int128>(remainder) +
        static_cast<__int128>(elapsed_nanoseconds) * static_cast<__int128>(kFieldUnitsPerNanosecond) + fraction_delta;
    const __int128 length = static_cast<__int128>(tick_length);
    ticks += static_cast<std::uint64_t>(position / length);
    remainder = static_cast<std::uint64_t>(position % length);
    return fade_at(origin_snapshot, ticks, remainder, tick_length);
}

}  // namespace velm::native_time

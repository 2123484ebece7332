#include "native/enemies/enemy_builders.h"

#include "native/enemies/enemy_stores.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <bit>

using game::section00::velm_object_record;

namespace velm::native_enemy {

namespace {

constexpr std::uint32_t kBuilderHeading = 0x04;
constexpr std::uint32_t kBuilderSwingCounter = 0x3C;
constexpr std::uint32_t kBuilderPosition = velm_object_record::kWorldPosition;

Equation builder_wave(std::uint8_t* rdram, double phase, double rate, std::uint32_t scale_address, double amplitude,
                      double bias, std::uint32_t kind, std::int32_t address, float end) {
    Equation e;
    e.kind = kind;
    e.address = address;
    e.end = end;
    e.phase = phase;
    e.rate = rate;
    e.scale = native_enemy_game_double(rdram, scale_address);
    e.amplitude = amplitude;
    e.bias = bias;
    e.start = e.evaluate(0.0);
    return e;
}

double builder_counter(std::uint8_t* rdram, std::uint32_t counter_address) {
    return GuestMemory{rdram}.s16(counter_address);
}

}  // namespace

double native_enemy_game_double(std::uint8_t* rdram, std::uint32_t address) { return GuestMemory{rdram}.f64(address); }

Equation native_enemy_counter_wave(std::uint8_t* rdram, std::uint32_t counter_address, double step, double phase_scale,
                                   double phase_offset, std::uint32_t scale_address, double amplitude, double bias,
                                   std::uint32_t kind, std::int32_t address, float end) {
    const double counter = builder_counter(rdram, counter_address);
    return builder_wave(rdram, (counter - step) * phase_scale + phase_offset, step * phase_scale, scale_address,
                        amplitude, bias, kind, address, end);
}

Equation native_enemy_counter_wave_plain(std::uint8_t* rdram, std::uint32_t counter_address, double step,
                                         std::uint32_t scale_address, double amplitude, double bias, std::uint32_t kind,
                                         std::int32_t address, float end) {
    return builder_wave(rdram, builder_counter(rdram, counter_address) - step, step, scale_address, amplitude, bias,
                        kind, address, end);
}

Equation native_enemy_tracked_counter_wave(std::uint8_t* rdram, const EnemyActorIdentity& enemy,
                                           std::uint32_t counter_address, double candidate_step,
                                           std::uint32_t scale_address, double amplitude, double bias,
                                           std::uint32_t kind, std::int32_t address, float end) {
    const double counter = builder_counter(rdram, counter_address);
    const double rate = native_enemy_tracked_step(rdram, enemy, enemy.object, counter_address, counter, candidate_step);
    return builder_wave(rdram, counter - rate, rate, scale_address, amplitude, bias, kind, address, end);
}

Equation native_enemy_axis_follow_equation(std::uint8_t* rdram, const EnemyActorIdentity& identity,
                                           std::uint32_t object, std::int32_t axis) {
    const std::uint32_t address = object + kBuilderPosition + 4 * static_cast<std::uint32_t>(axis);
    Equation e = native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(address));
    const std::optional<std::uint32_t> slot = native_enemy_slot_of(object);
    if (!slot) {
        return e;
    }
    const std::optional<Period>& followed = native_enemy_stores().periods[*slot];
    if (!followed || !(followed->identity == identity)) {
        return e;
    }
    const float at_end = native_enemy_axis_value(*followed, 1.0, axis).position;
    if (GuestMemory{rdram}.u32(address) == std::bit_cast<std::uint32_t>(at_end)) {
        e.kind = 17;
        e.reference = native_enemy_period_snapshot(*followed);
        e.selector = axis;
        e.start = native_enemy_axis_value(*followed, 0.0, axis).position;
    }
    return e;
}

Equation native_enemy_heading_copy(std::uint8_t* rdram, std::uint32_t work, std::int32_t address, float end) {
    Equation e = native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(work + kBuilderHeading));
    e.address = address;
    e.end = end;
    return e;
}

Equation native_enemy_swing_wave(std::uint8_t* rdram, std::uint32_t work, std::uint32_t scale_address, bool closing,
                                 std::int32_t address, float end) {
    Equation e;
    e.kind = 5;
    e.address = address;
    e.end = end;
    e.phase = static_cast<double>(GuestMemory{rdram}.s16(work + kBuilderSwingCounter)) - 4.0;
    e.rate = 4.0;
    e.scale = native_enemy_game_double(rdram, scale_address);
    e.switch_point = 90.0;
    e.switch_shift = 90.0;
    e.amplitude = closing ? 90.0 : -30.0;
    e.bias = closing ? 0.0 : 30.0;
    e.amplitude2 = closing ? 90.0 : 30.0;
    e.bias2 = closing ? 90.0 : 0.0;
    e.start = e.evaluate(0.0);
    return e;
}

double native_enemy_triangle_24_48(std::uint8_t* rdram, double x, std::uint32_t scale_address) {
    return (x < 40.0 ? x - 24.0 : 48.0 - x) * native_enemy_game_double(rdram, scale_address);
}

}  // namespace velm::native_enemy

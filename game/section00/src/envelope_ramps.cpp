// The ramp rate is worked out as 2 to the power of a logarithm read from a small table: the ratio
// of target to volume is brought into [K(kMantissaLow), K(kMantissaHigh)) by halving and doubling,
// its top bits index the table, and the per-step factor is raised to the steps of the ramp by
// squaring. Every constant is the game's own, read where its data put it.
#include "game/section00/envelope_ramps.h"

#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <array>
#include <cmath>

namespace envelope_ramps {

constexpr std::uint32_t kLogTable = 0x8007E590;
constexpr std::uint32_t kLogTableEntries = 8;
// Index i of the mantissa reads entry i - 8 of the table.
constexpr std::int32_t kLogTableBias = 8;
constexpr std::uint32_t kUnit = 0x8007E5D0;
constexpr std::uint32_t kStepScale = 0x8007E5D8;
constexpr std::uint32_t kMantissaHigh = 0x8007E5E0;
constexpr std::uint32_t kMantissaShrink = 0x8007E5E8;
constexpr std::uint32_t kMantissaLow = 0x8007E5F0;
constexpr std::uint32_t kMantissaIndexScale = 0x8007E5F8;
constexpr std::uint32_t kLogScale = 0x8007E600;
constexpr std::uint32_t kLogDivisor = 0x8007E608;
constexpr std::uint32_t kOne = 0x8007E610;
constexpr std::uint32_t kFractionScale = 0x8007E618;

// Steps of 8 samples; a rate is applied once per step.
constexpr int kStepShift = 3;
constexpr int kMaxSquarings = 32;
constexpr std::int16_t kRisingRate = 0x7FFF;
constexpr std::uint16_t kRisingFraction = 0xFFFF;

}  // namespace envelope_ramps

void velm_audio_ramp_rate(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    double volume = args.d12();
    double target = args.d14();
    const std::int32_t samples = args.s32(4);
    const std::uint32_t fraction_address = args.u32(5);
    if (samples == 0) {
        const bool rising = !(target < volume);
        mem.set_u16(fraction_address, rising ? envelope_ramps::kRisingFraction : 0);
        guest_return_s32(ctx, rising ? envelope_ramps::kRisingRate : 0);
        return;
    }

    std::array<double, envelope_ramps::kLogTableEntries> log_table{};
    for (std::uint32_t i = 0; i < envelope_ramps::kLogTableEntries; ++i) {
        log_table[i] = mem.f64(envelope_ramps::kLogTable + 8 * i);
    }
    const double unit = mem.f64(envelope_ramps::kUnit);
    const double inverse_samples = unit / static_cast<double>(samples);
    if (target < unit) {
        target = unit;
    }
    if (volume <= 0.0) {
        volume = unit;
    }
    const double ratio = target / volume;
    std::int32_t power = guest_trunc_w(mem.f64(envelope_ramps::kStepScale) * inverse_samples);
    std::int32_t exponent = 0;
    double mantissa = std::fabs(ratio);
    while (mantissa >= mem.f64(envelope_ramps::kMantissaHigh)) {
        mantissa = mantissa * mem.f64(envelope_ramps::kMantissaShrink);
        ++exponent;
    }
    while (mantissa < mem.f64(envelope_ramps::kMantissaLow)) {
        mantissa = mantissa + mantissa;
        --exponent;
    }
    mantissa = std::copysign(mantissa, ratio);
    const std::int32_t index = guest_trunc_w(mantissa * mem.f64(envelope_ramps::kMantissaIndexScale));
    const double logarithm =
        log_table[static_cast<std::uint32_t>(index - envelope_ramps::kLogTableBias) % envelope_ramps::kLogTableEntries];

    const double x = (static_cast<double>(exponent) + logarithm) * mem.f64(envelope_ramps::kLogScale) /
                     mem.f64(envelope_ramps::kLogDivisor);
    double base = x + mem.f64(envelope_ramps::kOne);
    double rate = mem.f64(envelope_ramps::kOne);
    while (power != 0) {
        if ((power & 1) != 0) {
            rate = rate * base;
        }
        power = static_cast<std::int32_t>(static_cast<std::uint32_t>(power) >> 1);
        if (power != 0) {
            base = base * base;
        }
    }
    for (int i = 0; i < envelope_ramps::kStepShift; ++i) {
        rate = rate * rate;
    }

    const auto integer = static_cast<std::int16_t>(guest_trunc_w(rate));
    const double whole = static_cast<double>(static_cast<float>(integer));
    mem.set_u16(fraction_address,
                static_cast<std::uint16_t>(guest_trunc_w((rate - whole) * mem.f64(envelope_ramps::kFractionScale))));
    guest_return_s32(ctx, integer);
}

void velm_audio_ramp_volume(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const float volume = args.f12();
    std::int32_t steps = args.s32(1) >> envelope_ramps::kStepShift;
    if (steps == 0) {
        guest_return_f32(ctx, volume);
        return;
    }
    const std::int32_t integer = static_cast<std::int16_t>(args.u32(2));
    const std::int32_t fraction = static_cast<std::uint16_t>(args.u32(3));
    float factor = static_cast<float>(fraction + integer * 65536) * (1.0f / 65536.0f);
    float gain = 1.0f;
    for (int round = 0; round < envelope_ramps::kMaxSquarings; ++round) {
        if ((steps & 1) != 0) {
            gain = gain * factor;
        }
        steps >>= 1;
        if (steps == 0) {
            break;
        }
        factor = factor * factor;
    }
    guest_return_f32(ctx, volume * gain);
}

#pragma once
// Sites of the per-section kinds whose stores are waves (enemy_site_equations.h), kept in each
// section's native home: a counter wave steps a work halfword by what the angle-rate tracker
// confirms, a plain wave by a fixed rate; amplitude and bias come from the routine's own constants
// or words.

#include "runtime/guest_memory.h"

#include <bit>
#include <cstdint>

namespace velm::native_enemy {

namespace enemy_wave_terms {

using Coefficient = double (*)(const GuestMemory& mem, std::uint32_t work);

// A constant term is named by its bits: not every supported compiler takes a template argument of
// floating type.
constexpr std::uint64_t bits_of(double value) { return std::bit_cast<std::uint64_t>(value); }
template <std::uint64_t Bits>
double constant(const GuestMemory&, std::uint32_t) {
    return std::bit_cast<double>(Bits);
}
template <std::uint32_t Offset>
double work_float(const GuestMemory& mem, std::uint32_t work) {
    return static_cast<double>(mem.f32(work + Offset));
}
template <std::uint32_t Address>
double game_double(const GuestMemory& mem, std::uint32_t) {
    return mem.f64(Address);
}

}  // namespace enemy_wave_terms

enum EnemyWaveBase : std::uint8_t { kEnemyWaveObject, kEnemyWaveWork, kEnemyWaveModel };
// The value register a2, read as a float's bits.
constexpr std::uint32_t kEnemyWaveRegisterA2 = 6;

struct EnemyCounterWaveSite {
    std::uint32_t site;
    EnemyWaveBase base;
    std::uint32_t offset;
    std::uint32_t kind;
    std::uint32_t value_register;
    std::uint32_t counter_offset;
    double step;
    enemy_wave_terms::Coefficient amplitude;
    enemy_wave_terms::Coefficient bias;
    std::uint32_t scale_address;
    // The wave starts at the object's position x rather than at its own value.
    bool starts_at_position_x = false;
};

struct EnemyPlainWaveSite {
    std::uint32_t site;
    std::uint32_t offset;
    std::uint32_t kind;
    std::uint32_t value_register;
    std::uint32_t counter_offset;
    double rate;
    double amplitude;
    // The work halfword of the bias, 0 for none.
    std::uint32_t bias_offset;
    std::uint32_t scale_address;
};

}  // namespace velm::native_enemy

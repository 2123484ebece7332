#pragma once
// The velocity components a recorded routine makes from a speed, a heading and a pitch through the
// game's shared velocity routines: which words they came from and their equations, so that the
// velocity can be derived again at any fraction of the tick.

#include "native/enemies/enemy_equation.h"

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velm::native_enemy {

struct EnemyVelocitySample {
    double speed = 0.0;
    double heading = 0.0;
    double pitch = 0.0;
    double angle_constant = 0.0;
    float velocity_value = 0.0f;
    std::uint8_t three_dimensional = 0;
    std::optional<Equation> speed_equation;
    std::optional<Equation> heading_equation;
    std::optional<Equation> pitch_equation;
};

struct EnemyVelocityRecord {
    std::uint32_t work = 0;
    std::array<float, 3> trigonometric_value{};
    std::array<float, 3> speed{};
    std::array<float, 3> velocity_value{};
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    std::array<std::uint32_t, 3> calls{};
    std::array<std::uint32_t, 3> speed_offset{};
    std::array<std::uint8_t, 3> vertical{};
    std::array<float, 3> heading{};
    std::array<float, 3> pitch{};
    std::array<double, 3> angle_constant{};
    std::array<std::uint8_t, 3> three_dimensional{};
    float horizontal_factor = 0.0f;
    std::array<double, 3> velocity_offset{};
    std::array<std::vector<EnemyVelocitySample>, 3> samples;
    std::array<std::optional<Equation>, 3> speed_equations;
    std::array<std::optional<Equation>, 3> heading_equations;
    std::array<std::optional<Equation>, 3> pitch_equations;
};

// After the sine or cosine at each of the velocity routines' sites, while a routine is recorded.
void native_enemy_record_velocity(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc);
// Section 15's sites that add to the y velocity the velocity routine made (kinds 336 to 338).
void native_enemy_offset_vertical_velocity(std::uint8_t* rdram, guest_context* ctx, std::uint32_t work);

}  // namespace velm::native_enemy

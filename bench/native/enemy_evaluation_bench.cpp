// One presented frame of 40 recorded enemies: every recorded equation and the three position axes
// of each record evaluated at the frame's fraction of the tick, as the position sites do. A quarter
// of the enemies fly a doubly modulated course whose sums come from the warm sideband cache, and
// another quarter turn while the velocity routine makes their x and z from speed and heading.
// Alternated with its floor in every iteration: the same walk with nothing evaluated.

#include "native/enemies/enemy_period.h"
#include "native/enemies/enemy_sums.h"

#include <benchmark/benchmark.h>

#include "against_floor.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace enemy_evaluation_bench {

using namespace velm::native_enemy;

constexpr int kEnemies = 40;
constexpr std::uint32_t kFirstObject = 0x804B34B8;

Equation wave(std::uint32_t kind, std::int32_t address, double phase) {
    Equation e;
    e.kind = kind;
    e.address = address;
    e.phase = phase;
    e.rate = 12.0;
    e.scale = std::acos(-1.0) / 180.0;
    e.amplitude = 40.0;
    e.bias = 5.0;
    e.base = 0.7;
    e.bias2 = 2.0;
    e.end = 1.0f;
    return e;
}

std::vector<Period> recorded_enemies() {
    std::vector<Period> enemies(kEnemies);
    for (int i = 0; i < kEnemies; ++i) {
        Period& r = enemies[i];
        r.identity.object = kFirstObject + 204u * static_cast<std::uint32_t>(i);
        const auto at = [&](std::uint32_t offset) { return static_cast<std::int32_t>(r.identity.object + offset); };
        r.output_position = {10.0f * i, 20.0f, -5.0f * i};
        r.end_velocity = {1.0f, -2.0f, 0.5f};
        r.end_position = {10.0f * i + 1.0f, 18.0f, -5.0f * i + 0.5f};
        r.equations.push_back(wave(20, at(0xA0), i));
        r.equations.push_back(wave(22, at(0x10), 2.0 * i));
        r.equations.push_back(wave(11, at(0x9C), 3.0 * i));
        r.equations.push_back(wave(32, at(0xA4), 0.5 * i));
        Equation turn = wave(24, at(0x0C), i);
        turn.operand_a = std::make_shared<const Equation>(wave(19, at(0x0C), 0.0));
        r.equations.push_back(turn);
        r.equations.push_back(wave(13, at(0x14), i));
        r.equations.push_back(wave(5, at(0x18), i));
        r.equations.push_back(wave(25, at(0x1C), i));
        if (i % 4 == 1) {
            EnemyVelocityRecord v;
            Equation heading = wave(19, static_cast<std::int32_t>(r.identity.work + 4), 0.0);
            heading.start = 10.0f;
            heading.end = 40.0f;
            heading.rate = 30.0;
            heading.amplitude2 = -4.0;
            for (const std::size_t c : {std::size_t{0}, std::size_t{2}}) {
                v.calls[c] = 1;
                v.trigonometric_value[c] = 0.5f;
                v.speed[c] = 4.0f;
                v.velocity_value[c] = c == 0 ? r.end_velocity[0] : r.end_velocity[2];
                v.heading[c] = 40.0f;
                v.angle_constant[c] = std::acos(-1.0) / 180.0;
                v.heading_equations[c] = heading;
            }
            r.velocity_record = v;
        }
    }
    return enemies;
}

void BM_EvaluateFortyRecordedEnemies(benchmark::State& state) {
    const std::vector<Period> enemies = recorded_enemies();
    const DoubleModulation flight{0.3, -0.2, 0.8, 0.6, 0.4, 0.5, -0.3, 0.7};
    const double u = 0.25;
    constexpr std::pair<double, double> kCourseWeights[] = {{0.0, 1.0}, {1.0, -1.0}, {1.0, 1.0}};
    float sink = 0.0f;
    double course = 0.0;
    const auto seconds = bench_support::alternate_with_floor(
        state,
        [&] {
            for (int i = 0; i < kEnemies; ++i) {
                const Period& r = enemies[i];
                for (const Equation& e : r.equations) {
                    sink += e.evaluate(u);
                }
                for (std::int32_t axis = 0; axis < 3; ++axis) {
                    sink += native_enemy_axis_value(r, u, axis).position;
                }
                if (i % 4 == 0) {
                    for (const auto& [w1, w2] : kCourseWeights) {
                        course +=
                            native_enemy_double_modulation_sum(flight, w1, w2, u, 2.0, 0.3, native_enemy_rotation_sum)
                                .imag();
                    }
                }
            }
            benchmark::DoNotOptimize(sink);
            benchmark::DoNotOptimize(course);
        },
        // The floor: the same walk over the records, their equations, axes and courses, each
        // visit reading a value the record already holds instead of evaluating anything.
        [&] {
            for (int i = 0; i < kEnemies; ++i) {
                const Period& r = enemies[i];
                for (const Equation& e : r.equations) {
                    sink += e.end;
                }
                for (std::int32_t axis = 0; axis < 3; ++axis) {
                    sink += r.output_position[axis];
                }
                if (i % 4 == 0) {
                    for (const auto& [w1, w2] : kCourseWeights) {
                        course += w1 * flight.heading + w2;
                    }
                }
            }
            benchmark::DoNotOptimize(sink);
            benchmark::DoNotOptimize(course);
        });
    if (!seconds) {
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    // Goal: under 0.1 of a 144 Hz frame (694 µs) on one core.
    state.counters["share_of_144hz_frame"] = seconds->measured / frames * 144.0;
    state.counters["evaluation_us"] = 1e6 * seconds->measured / frames;
    state.counters["floor_us"] = 1e6 * seconds->floor / frames;
    state.counters["floor_time_ratio"] = seconds->measured / seconds->floor;
}
BENCHMARK(BM_EvaluateFortyRecordedEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace enemy_evaluation_bench

#pragma once
// Who an enemy is, and its record over one game tick: the equations its routine stored and the
// end state the game produced, from which every presented frame inside the tick is evaluated.

#include "native/enemies/enemy_equation.h"
#include "native/enemies/enemy_latches.h"
#include "native/enemies/enemy_velocity_record.h"
#include "native/model_simulation.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct guest_context;

namespace velm::native_enemy {

struct EnemyActorIdentity {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint32_t routine_address = 0;
    std::uint32_t section_rom = 0;
    std::uint64_t model_serial = 0;
    std::uint32_t kind = 0;

    friend bool operator==(const EnemyActorIdentity&, const EnemyActorIdentity&) = default;
};

struct EnemyActorLookup {
    EnemyActorIdentity identity;
    bool found = false;
};

// A float of the player object that an enemy changes by a fixed amount per tick, on a clock of its
// own because the player's update runs at another point of the tick.
struct EnemyFloatRamp {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::int32_t field_offset = 0;
    std::uint64_t model_serial = 0;
    float before = 0.0f;
    float end = 0.0f;
    std::uint32_t written_bits = 0;
    double change = 0.0;
    double last_fraction = 0.0;
    double line_start = 0.0;
    std::uint64_t clock_origin = 0;
    std::uint64_t clock_length = 0;
};

struct AxisOverride {
    float value = 0.0f;
    std::uint32_t set = 0;
};

using Vec3 = std::array<float, 3>;
using EnemyRoutine = void (*)(std::uint8_t* rdram, guest_context* ctx);

struct Period {
    EnemyActorIdentity identity;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    std::uint64_t origin = 0;
    std::uint64_t refresh_time = 0;
    std::uint64_t animation_serial = 0;
    std::vector<std::uint64_t> signature;
    Vec3 output_position{};
    Vec3 end_velocity{};
    Vec3 refresh_position{};
    Vec3 refresh_velocity{};
    float yaw_start = 0.0f;
    float heading_start = 0.0f;
    float yaw_change = 0.0f;
    float heading_change = 0.0f;
    float yaw_end = 0.0f;
    float heading_end = 0.0f;
    std::uint32_t refresh_yaw_bits = 0;
    std::uint32_t refresh_heading_bits = 0;
    std::array<AxisOverride, 3> axis_overrides{};
    std::array<double, 3> tick_displacement{};
    EnemyVerticalSpeedLatch vertical_speed_latch;
    bool vertical_speed_latch_valid = false;
    std::vector<Equation> equations;
    native_model::NativeAnimationSnapshot recording_sample;
    std::map<std::uint32_t, native_model::NativeAnimationSnapshot> model_samples;
    EnemyRoutine routine = nullptr;
    EnemyActorIdentity parent_identity;
    bool has_parent = false;
    Vec3 relative_position{};
    Vec3 end_position{};
    float end_rotation_x = 0.0f;
    float end_yaw = 0.0f;
    float end_rotation_z = 0.0f;
    float end_heading = 0.0f;
    std::shared_ptr<const Period> followed_snapshot;
    std::shared_ptr<const Period> parent_snapshot;
    std::uint64_t parent_snapshot_origin = 0;
    std::array<bool, 3> follow_axes{};
    Vec3 follow_offset{};
    double follow_time_shift = 0.0;
    bool follows_parent = false;
    std::uint32_t work_word_1c = 0;
    std::optional<EnemyVelocityRecord> velocity_record;
    std::optional<Equation> fade;
    std::vector<EnemyFloatRamp> float_ramps;
    std::uint32_t work_byte_2a = 0;
};

// The read-only copy that equations and riders follow: only the position equations, no parent,
// no routine, and the rider's own relative position as its output.
std::shared_ptr<const Period> native_enemy_period_snapshot(const Period& record);

struct AxisValue {
    float position = 0.0f;
    float velocity = 0.0f;
};

// The position and velocity of one axis (0 x, 1 y, 2 z) of the record at fraction u.
AxisValue native_enemy_axis_value(const Period& record, double u, std::int32_t axis);

}  // namespace velm::native_enemy

// The record snapshot and the axis evaluation of an enemy's record.

#include "native/enemies/enemy_period.h"

#include "enemy_section_home.h"
#include "enemy_velocity_axis.h"

#include "game/section00/resource_manager.h"
#include "native/slice_kinematics.h"

#include <algorithm>
#include <bit>
#include <cmath>

using game::section00::velm_object_record;

namespace velm::native_enemy {

namespace {

constexpr float kTerminalFallSpeed = -48.0f;

// The object's position words x, y, z.
constexpr std::uint32_t kObjectPositionOffset = velm_object_record::kWorldPosition;

std::int32_t enemy_position_address(const Period& record, std::int32_t axis) {
    return static_cast<std::int32_t>(record.identity.object + kObjectPositionOffset +
                                     4u * static_cast<std::uint32_t>(axis));
}

bool enemy_is_position_equation(const Period& record, const Equation& equation) {
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        if (equation.address == enemy_position_address(record, axis)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::shared_ptr<const Period> native_enemy_period_snapshot(const Period& record) {
    auto copy = std::make_shared<Period>(record);
    copy->follows_parent = record.followed_snapshot != nullptr;
    if (record.has_parent) {
        copy->output_position = record.relative_position;
    }
    std::erase_if(copy->equations,
                  [&](const Equation& equation) { return !enemy_is_position_equation(record, equation); });
    copy->parent_snapshot.reset();
    copy->float_ramps.clear();
    copy->model_samples.clear();
    copy->signature.clear();
    copy->fade.reset();
    copy->has_parent = false;
    copy->routine = nullptr;
    return copy;
}

AxisValue native_enemy_axis_value(const Period& record, double u, std::int32_t axis) {
    const auto i = static_cast<std::size_t>(axis);
    const float v = record.end_velocity.at(i);
    if (u == 1.0) {
        return {record.end_position[i], v};
    }
    if (record.axis_overrides[i].set != 0) {
        return {record.axis_overrides[i].value, v};
    }
    // A companion rider rides its parent whether or not the snapshot says so.
    const EnemySectionRiders* riders =
        record.follows_parent ? nullptr : native_enemy_section_riders(record.identity.section_rom);
    const bool follows = record.follows_parent || (riders != nullptr && riders->companion_rider.rider != 0 &&
                                                   record.identity.kind == riders->companion_rider.rider);
    if (follows && record.followed_snapshot && record.follow_axes[i]) {
        const double p =
            native_enemy_axis_value(*record.followed_snapshot, u + record.follow_time_shift, axis).position;
        return {static_cast<float>(static_cast<double>(record.follow_offset[i]) + p + static_cast<double>(v) * u), v};
    }
    double displacement = static_cast<double>(v) * u;
    float velocity = v;
    if (axis == 1 && record.vertical_speed_latch_valid && record.vertical_speed_latch.result == 0) {
        const float after = std::bit_cast<float>(record.vertical_speed_latch.speed_after);
        float before = std::bit_cast<float>(record.vertical_speed_latch.speed_before);
        // The fall's terminal speed: a step that reached it from beyond counts from it.
        if (after == kTerminalFallSpeed && (before < kTerminalFallSpeed || std::isnan(before))) {
            before = kTerminalFallSpeed;
        }
        const native_time::KinematicStep step = native_time::native_time_kinematic_step(
            static_cast<double>(before), static_cast<double>(after) - static_cast<double>(before), u);
        displacement = step.displacement;
        velocity = static_cast<float>(step.velocity);
    }
    if (const std::optional<AxisMotion> motion =
            native_enemy_velocity_axis_motion(record, u, axis, {displacement, velocity})) {
        displacement = motion->displacement;
        velocity = motion->velocity;
    }
    double position = record.output_position[i];
    const std::int32_t address = enemy_position_address(record, axis);
    const auto last = std::find_if(record.equations.rbegin(), record.equations.rend(),
                                   [&](const Equation& equation) { return equation.address == address; });
    if (last != record.equations.rend()) {
        position = last->evaluate(u);
    }
    return {static_cast<float>((u - 1.0) * record.tick_displacement[i] + displacement + position), velocity};
}

}  // namespace velm::native_enemy

// The hovering kinds' drift, sleep and waking.
#include "hover_steps.h"

#include "runtime/guest_arith.h"

namespace game::section04 {

namespace hover_steps_file {
constexpr float kHoverHeight = 10.0f;
constexpr float kBobHeight = 10.0f;
constexpr float kBobStep = 10.0f;
constexpr std::int32_t kWokenState = 2;
constexpr float kPushSpeed = 7.0f;

void push(const game::stage_overlays::EnemyKind& k, const GuestField<std::int16_t>& knocked, float heading) {
    k.work.heading = heading;
    k.work.speed = kPushSpeed;
    knocked = 1;
}
}  // namespace hover_steps_file

void drift_with_pushes(const game::stage_overlays::EnemyKind& k, const GuestField<std::int16_t>& knocked,
                       std::uint32_t slowing_site) {
    if (knocked != 0) {
        k.work.speed = k.equation(slowing_site, k.work.speed - 1.0f);
        if (k.work.speed <= 0.0f) {
            k.work.speed = 0.0f;
            k.work.heading = k.object.rotation_y;
            knocked = 0;
        }
    }
    if (k.has_contact()) {
        hover_steps_file::push(k, knocked, k.contact_angle_reversed());
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (k.walker_blocked()) {
        hover_steps_file::push(k, knocked, k.bounce_heading());
    }
}

void hover_bob(const game::stage_overlays::EnemyKind& k, const HoverBob& bob) {
    using namespace hover_steps_file;
    const auto phase = k.work.counter[0];
    const auto awake = k.work.counter[2];
    const auto offset = k.work.value_float[4];
    if (awake == 0) {
        phase = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(phase.get()), kBobStep)));
        offset = kBobHeight * k.sin(static_cast<float>(phase * k.constant(bob.phase_factor)));
        const float ground = k.ground_height();
        k.object.y = k.equation(bob.asleep_site, ground + kHoverHeight + offset);
        if (k.player_within(bob.wake_radius)) {
            awake = 1;
        }
    } else if (awake == 1) {
        const float ground = k.ground_height();
        offset = ground - k.object.y;
        const double settled = k.object.y + static_cast<double>(offset) * k.constant(bob.settle_factor);
        k.object.y = k.equation(bob.waking_site, static_cast<float>(settled));
        k.enter(kWokenState);
    }
}

}  // namespace game::section04

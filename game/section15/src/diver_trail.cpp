// Kind 335, the trail kind 334 leaves behind it.
#include "game/section15/addresses.h"
#include "game/section15/hook_sites.h"
#include "game/section15/leaping_diver.h"
#include "kind_steps.h"

using namespace game::section15;
using namespace game::stage_overlays;

namespace diver_trail {

constexpr float kStartSpeed = 5.0f;
constexpr float kEndSpeed = 20.0f;
constexpr float kCircleLag = 35.0f;
constexpr float kQuarterTurn = 90.0f;
constexpr std::int32_t kScaleSteps = 6;
constexpr std::int32_t kSmallestScale = 2;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kProbeAhead = 10.0f;
constexpr float kFloorBelow = 10.0f;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : quarter(k.work.counter[0]),
          ended(k.work.counter[1]),
          growing(k.work.counter[2]),
          heading(k.work.value_float[4]),
          pitch(k.work.value_float[5]),
          circle_heading(k.work.value_float[6]),
          circle_pitch(k.work.value_float[7]),
          part_scale(k.work.value_float[8]) {}
    GuestField<std::int16_t> quarter;
    GuestField<std::int16_t> ended;
    GuestField<std::int16_t> growing;
    // The way it shoots out along, and the circle it spirals around it.
    GuestField<float> heading;
    GuestField<float> pitch;
    GuestField<float> circle_heading;
    GuestField<float> circle_pitch;
    GuestField<float> part_scale;
};

constexpr Pulse kPulse{
    kKind335PulseGrowth,        kKind335PulseShrink,        kKind335PulseFloor,           0,
    site::kTrailPulseGrowXSite, site::kTrailPulseGrowYSite, site::kTrailPulseShrinkXSite, site::kTrailPulseShrinkYSite};

// Out along its base direction plus around its circle, whose heading and pitch lag the speed.
void spiral(const EnemyKind& k, const Fields& f) {
    const double growth = k.constant(kKind335SpeedGrowth);
    k.work.speed = k.equation(site::kTrailSpeedSite, static_cast<float>(k.work.speed + growth));
    k.work.vertical_speed = k.equation(site::kTrailRiseSite, static_cast<float>(k.work.vertical_speed + growth));
    if (k.work.speed >= kEndSpeed) {
        f.ended = 1;
    }
    k.work.heading = f.heading.get();
    k.work.pitch = f.pitch.get();
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    const float out_x = k.work.velocity_x;
    const float out_y = k.work.velocity_y;
    const float out_z = k.work.velocity_z;
    const float lag = k.work.speed - kCircleLag;
    k.work.heading = k.equation(site::kTrailCircleHeadingSite, k.wrap(f.circle_heading, lag));
    k.work.pitch = k.equation(site::kTrailCirclePitchSite, k.wrap(f.circle_pitch, lag));
    f.circle_heading = k.equation(site::kTrailKeepHeadingSite, k.work.heading);
    f.circle_pitch = k.equation(site::kTrailKeepPitchSite, k.work.pitch);
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    k.work.velocity_x = k.work.velocity_x + out_x;
    k.work.velocity_y = k.work.velocity_y + out_y;
    k.work.velocity_z = k.work.velocity_z + out_z;
}

}  // namespace diver_trail

void velm_s15_kind335_trail(std::uint8_t* rdram, guest_context* ctx) {
    using namespace diver_trail;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.ended = 0;
        f.growing = 1;
        f.part_scale = 1.0f;
        f.heading = k.object.rotation_y.get();
        f.pitch = k.wrap(k.object.rotation_x, 180.0f);
        const std::int32_t size = k.random_below(kScaleSteps);
        const auto scale = static_cast<float>((size + kSmallestScale) * k.constant(kKind335ScaleUnit));
        k.object.scale_y = scale;
        k.object.scale_x = scale;
        const auto quarters = static_cast<float>(kQuarterTurn * f.quarter);
        k.work.heading = k.wrap(k.object.rotation_y, 180.0f);
        f.circle_heading = k.wrap(k.work.heading, quarters);
        k.work.pitch = k.wrap(k.object.rotation_x, kQuarterTurn);
        f.circle_pitch = k.wrap(k.work.pitch, quarters);
        k.work.speed = kStartSpeed;
        k.work.vertical_speed = kStartSpeed;
    }
    if (f.ended == 0) {
        spiral(k, f);
    }
    f.part_scale =
        k.equation(site::kTrailPartScaleSite, static_cast<float>(f.part_scale - k.constant(kKind335PartShrink)));
    k.set_scale(f.part_scale);
    pulse(k, f.growing, kPulse);
    if (k.has_contact() || k.move_blocked(kProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f}) ||
        k.probe_floor(-kFloorBelow).result != 0) {
        f.ended = 1;
    }
    if (f.ended == 1) {
        k.enter(kStateDefeated);
    }
}

void velm_s15_kind335_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s15_kind335_behaviour, kRomAddress, velm_s15_kind335_behaviour)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s15_kind335_trail);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_clear_and_destroy);
    }
}

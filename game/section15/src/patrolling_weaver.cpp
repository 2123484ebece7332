// Kind 331, the patrolling weaver.
#include "game/section15/patrolling_weaver.h"

#include "game/section15/addresses.h"
#include "game/section15/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"
#include "kind_steps.h"

using namespace game::section15;
using namespace game::stage_overlays;

namespace patrolling_weaver {

constexpr std::uint32_t kScriptSlot = 2;
constexpr float kPatrolSpeed = 20.0f;
constexpr std::int16_t kLegTicks = 70;
constexpr std::int16_t kFirstLegStart = 35;
constexpr std::int16_t kWeaveStartTick = 5;
constexpr float kWakeRadius = 600.0f;
constexpr float kGiveUpRadius = 1200.0f;
constexpr float kPhaseStep = 12.0f;
constexpr float kFastPhaseStep = 6.0f;
constexpr float kFastFrom = 180.0f;
constexpr float kFastTo = 540.0f;
constexpr float kWeaveEnd = 720.0f;
constexpr float kSlowSpeed = 15.0f;
constexpr float kFastSpeed = 25.0f;
constexpr float kSlowPitch = 30.0f;
constexpr float kFastPitch = 60.0f;
constexpr float kSlowRise = 20.0f;
constexpr float kFastRise = 80.0f;

// The weave flag: waiting for the leg's fifth tick, weaving, or done for this leg.
enum Weave : std::int16_t { kWaiting = -12, kWeaving = 1, kDone = 0 };

struct Fields {
    explicit Fields(const EnemyKind& k)
        : leg(k.work.counter[0]),
          weave(k.work.counter[1]),
          phase(k.work.value_float[4]),
          slow(k.work.value_float[5]),
          fast(k.work.value_float[6]) {}
    GuestField<std::int16_t> leg;
    GuestField<std::int16_t> weave;
    GuestField<float> phase;
    GuestField<float> slow;
    GuestField<float> fast;
};

// The leg's count goes on; at 70 the flier turns about and the next leg starts. True on the turn.
bool count_leg(const EnemyKind& k, const Fields& f) {
    f.leg = static_cast<std::int16_t>(f.leg + 1);
    if (f.leg != kLegTicks) {
        return false;
    }
    f.leg = 0;
    k.work.heading = k.wrap(k.work.heading, 180.0f);
    return true;
}

float sine_of_phase(const EnemyKind& k, float phase) {
    return k.sin(static_cast<float>(phase * k.constant(kKind331PhaseFactor)));
}

void weave(const EnemyKind& k, const Fields& f) {
    f.phase = k.equation(site::kWeaverPhaseSite, f.phase + kPhaseStep);
    k.work.pitch = k.equation(site::kWeaverSineSite, sine_of_phase(k, f.phase));
    if (f.phase > kFastFrom && f.phase <= kFastTo) {
        k.work.speed = kFastSpeed;
        f.fast = k.equation(site::kWeaverFastPhaseSite, f.fast + kFastPhaseStep);
        k.work.pitch = k.equation(site::kWeaverFastPitchSite, k.work.pitch * kFastPitch);
        k.work.vertical_speed = k.equation(site::kWeaverFastRiseSite, kFastRise * sine_of_phase(k, f.fast));
        f.slow = 0.0f;
    } else {
        k.work.speed = kSlowSpeed;
        f.slow = k.equation(site::kWeaverSlowPhaseSite, f.slow + kPhaseStep);
        k.work.pitch = k.equation(site::kWeaverSlowPitchSite, k.work.pitch * kSlowPitch);
        k.work.vertical_speed = k.equation(site::kWeaverSlowRiseSite, kSlowRise * sine_of_phase(k, f.slow));
    }
    if (f.phase >= kWeaveEnd) {
        f.weave = kDone;
        f.phase = 0.0f;
        f.slow = 0.0f;
        f.fast = 0.0f;
        k.work.speed = kPatrolSpeed;
        k.start_animation(k.object.address(), 0);
    }
}

}  // namespace patrolling_weaver

void velm_s15_kind331_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind331List, false);
    if (created == 0) {
        return;
    }
    play_part_script_once(rdram, ctx, created, patrolling_weaver::kScriptSlot, kKind331PatrolScript);
    turn_object_axes(rdram, ctx, created);
}

void velm_s15_kind331_patrol(std::uint8_t* rdram, guest_context* ctx) {
    using namespace patrolling_weaver;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kPatrolSpeed;
        f.leg = kFirstLegStart;
        k.work.heading = k.object.rotation_y;
        k.start_animation(k.object.address(), 0);
    }
    count_leg(k, f);
    k.set_velocity_from_heading();
    k.object.rotation_y = k.work.heading;
    if (k.player_within(kWakeRadius)) {
        k.play_script_once(kScriptSlot, kKind331WeaveScript);
        k.enter(kWeaverWeave);
    }
}

void velm_s15_kind331_weave(std::uint8_t* rdram, guest_context* ctx) {
    using namespace patrolling_weaver;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.weave = kWaiting;
        f.phase = 0.0f;
        f.slow = 0.0f;
        f.fast = 0.0f;
    }
    if (!count_leg(k, f) && f.leg == kWeaveStartTick) {
        k.start_animation(k.object.address(), 1);
        k.work.pitch = 0.0f;
        f.weave = kWeaving;
    }
    k.work.vertical_speed = 0.0f;
    if (f.weave == kWeaving) {
        weave(k, f);
    }
    k.work.pitch = wrapped_pitch(k, k.work.pitch, site::kWeaverPitchWrapSite);
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    k.object.rotation_y = k.equation(site::kWeaverYawSite, k.work.heading);
    k.object.rotation_x = k.equation(site::kWeaverTiltSite, k.work.pitch);
    if (f.weave == kDone && !k.player_within(kGiveUpRadius)) {
        k.enter(kWeaverPatrol);
        k.work.pitch = 0.0f;
        k.play_script_once(kScriptSlot, kKind331PatrolScript);
    }
}

void velm_s15_kind331_flip_fall(std::uint8_t* rdram, guest_context* ctx) {
    flip_fall(EnemyKind{rdram, ctx}, kKind331RollShare, site::kWeaverRollSite);
}

void velm_s15_kind331_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s15_kind331_behaviour, kRomAddress, velm_s15_kind331_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kWeaverPatrol:
            k.call().call(velm_s15_kind331_patrol);
            break;
        case kWeaverWeave:
            k.call().call(velm_s15_kind331_weave);
            break;
        case kStateDefeated:
            k.call().call(velm_s15_kind331_flip_fall);
            break;
        default:
            break;
    }
}

// Kind 322, the wanderer.
#include "game/section43/wanderer.h"

#include "game/section43/addresses.h"
#include "game/section43/grazer.h"
#include "game/section43/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section43;
using namespace game::stage_overlays;

namespace wanderer {

constexpr float kWanderSpeed = 20.0f;
constexpr float kProbeAhead = 20.0f;
constexpr std::uint32_t kFirstProbeMode = 4;
constexpr std::uint32_t kTurnProbeMode = 1;
constexpr float kWallTurn = 40.0f;
constexpr std::int16_t kMostWallTurns = 9;
// velm_random_below(-10): a glance of -9 to 10 degrees off what it touched.
constexpr std::int32_t kGlanceDraw = -10;
constexpr float kFrontDistance = 400.0f;
constexpr std::int16_t kPullFrom = 14;
constexpr float kSinkStep = 2.0f;
constexpr std::uint32_t kSwallowedSound = 245;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : timer(k.work.counter[0]),
          turn_side(k.work.counter[1]),
          front_x(k.work.value_float[4]),
          front_z(k.work.value_float[5]),
          mouth_x(k.work.value_float[6]),
          mouth_z(k.work.value_float[7]) {}
    GuestField<std::int16_t> timer;
    GuestField<std::int16_t> turn_side;
    GuestField<float> front_x;
    GuestField<float> front_z;
    GuestField<float> mouth_x;
    GuestField<float> mouth_z;
};

// Caught by the mouth at `mouth`: still, aimed at the point 400 in front of it, its timer taken
// from the mouth's and counted once to the mouth's grazer.
void caught(const EnemyKind& k, const Fields& f, const velm_object_record& mouth, const velm_object_work& w) {
    k.work.hit_flash = 0;
    k.stop();
    const auto radians = static_cast<float>(static_cast<double>(mouth.rotation_y) * k.constant(kWandererRadians));
    const StageObject s{k.rdram(), k.context()};
    f.front_x = mouth.x + kFrontDistance * k.sin(radians);
    f.front_z = mouth.z + kFrontDistance * s.cos(radians);
    f.mouth_x = mouth.x;
    f.mouth_z = mouth.z;
    f.timer = w.counter[0];
    k.object.state = kSwallowed;
    if (const std::uint32_t grazer = EnemyKind::pool_record(w.parent); grazer != 0) {
        const velm_object_work meals{k.mem(), velm_object_record{k.mem(), grazer}.work};
        meals.counter[8] = static_cast<std::int16_t>(meals.counter[8] + 1);
    }
}

// True when what it touched was a mouth, which has caught it. A contact slot outside the pool (a
// patched record) names nothing and only turns it.
bool touched_a_mouth(const EnemyKind& k, const Fields& f) {
    const std::uint32_t other = EnemyKind::pool_record(k.work.contact_slot);
    if (other != 0) {
        const velm_object_record r{k.mem(), other};
        if (r.work != 0) {
            const velm_object_work w{k.mem(), r.work};
            if (w.kind == kMouthKind) {
                caught(k, f, r, w);
                return true;
            }
        }
    }
    k.work.heading = k.contact_angle_reversed();
    k.work.heading = k.wrap(k.work.heading, static_cast<float>(k.random_below(kGlanceDraw)));
    return false;
}

// Blocked ahead: turned 40 degrees at a time to its side, at most nine times, until a way is free.
void turn_off_wall(const EnemyKind& k, const Fields& f) {
    f.timer = 0;
    for (;;) {
        k.work.heading = k.wrap(k.work.heading, f.turn_side == 1 ? kWallTurn : -kWallTurn);
        k.set_velocity_from_heading();
        if (!k.move_blocked(kTurnProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f})) {
            return;
        }
        f.timer = static_cast<std::int16_t>(f.timer + 1);
        if (f.timer == kMostWallTurns) {
            return;
        }
    }
}

// `at` moved the fraction at `fraction` of the way to `to`, in double.
float toward(const EnemyKind& k, float at, float to, std::uint32_t fraction) {
    return static_cast<float>(static_cast<double>(at) + static_cast<double>(to - at) * k.constant(fraction));
}

}  // namespace wanderer

void velm_s43_kind322_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace wanderer;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kWanderSpeed;
        k.work.vertical_speed = 0.0f;
        k.work.heading = static_cast<float>(k.random_below(360));
        k.start_animation(k.object.address(), 0);
        f.turn_side = static_cast<std::int16_t>(k.random_below(2));
    }
    if (k.has_contact() && touched_a_mouth(k, f)) {
        return;
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (k.move_blocked(kFirstProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f})) {
        turn_off_wall(k, f);
    }
    k.object.rotation_y = k.work.heading;
}

// Gliding to the front point for 13 frames, then pulled into the mouth, sinking and shrinking until
// it is gone.
void velm_s43_kind322_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace wanderer;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    f.timer = static_cast<std::int16_t>(f.timer + 1);
    if (f.timer < kPullFrom) {
        k.object.x = k.equation(site::kGlideXSite, toward(k, k.object.x, f.front_x, kGlideFraction));
        k.object.z = k.equation(site::kGlideZSite, toward(k, k.object.z, f.front_z, kGlideFraction));
        return;
    }
    k.object.y = k.equation(site::kSinkSite, k.object.y - kSinkStep);
    k.object.x = k.equation(site::kPullXSite, toward(k, k.object.x, f.mouth_x, kSwallowFraction));
    const auto shrunk = static_cast<float>(static_cast<double>(k.object.scale_x) - k.constant(kSwallowShrink));
    k.object.scale_x = k.equation(site::kShrinkXSite, shrunk);
    k.object.scale_y = k.equation(site::kShrinkYSite, shrunk);
    k.object.z = k.equation(site::kPullZSite, toward(k, k.object.z, f.mouth_z, kSwallowFraction));
    if (static_cast<double>(k.object.scale_x) <= k.constant(kSwallowFraction)) {
        play_slot0_sound(k, kSwallowedSound, 0);
        k.destroy();
    }
}

void velm_s43_kind322_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s43_kind322_behaviour, kRomAddress, velm_s43_kind322_behaviour)) {
        return;
    }
    run_state_routine(k, {{kWandering, velm_s43_kind322_state1}, {kSwallowed, velm_s43_kind322_state2}});
}

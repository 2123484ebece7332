// Kind 310, the orbiting creature.
#include "game/section11/orbiting_creature.h"

#include "family_steps.h"
#include "game/section00/math.h"
#include "game/section00/sprite_anims.h"
#include "game/section11/addresses.h"
#include "game/section11/hook_sites.h"
#include "game/section11/splitting_family.h"
#include "runtime/guest_arith.h"

using namespace game::section11;
using namespace game::stage_overlays;

namespace orbiting_creature {

namespace fn0 = game::section00::fn;

constexpr float kPlaneTurn = 90.0f;
constexpr std::int16_t kStartStep = 60;
constexpr float kRadius = 300.0f;
constexpr float kOrbitStep = 2.0f;
constexpr float kTurn = 10.0f;
constexpr std::uint16_t kTopFrom = 88;
constexpr std::uint16_t kTopTo = 92;
constexpr float kDropRadius = 600.0f;
constexpr float kDropRise = 10.0f;
constexpr float kDropGravity = 2.0f;
constexpr std::uint32_t kDropGuardMode = 3;
constexpr float kDropGuardRadius = 50.0f;
constexpr float kDropLanding = -30.0f;
constexpr float kDropCeiling = 100.0f;

struct Orbit {
    explicit Orbit(const EnemyKind& k) : plane(k.work.value_float[4]), orbited(k.work.value_float[12]) {}
    GuestField<float> plane;
    GuestField<float> orbited;
};

float cosine(const EnemyKind& k, float x) { return k.call().f12(x).call_at(fn0::velm_cosf).f0(); }

void face_player(const EnemyKind& k, std::uint32_t heading_site) {
    k.work.heading = k.equation(heading_site, k.turn_toward_player(kTurn));
}

}  // namespace orbiting_creature

void velm_s11_kind310_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace orbiting_creature;
    const EnemyKind k{rdram, ctx};
    const FamilyFields f{k};
    const Orbit o{k};
    if (k.work.first_call == 0) {
        if (o.orbited != 0.0f) {
            // It has orbited before: back from a chase it only waits.
            k.enter(kOrbitDormant);
            return;
        }
        k.work.first_call = 1;
        o.plane = k.wrap(k.object.rotation_y, kPlaneTurn);
        o.orbited = 1.0f;
        f.timer = static_cast<std::int16_t>(kStartStep * f.copy);
    }
    if (k.work.first_call != 1) {
        return;
    }
    const double radians = k.constant(kOrbitRadians);
    const float a = static_cast<float>(static_cast<double>(f.timer) * radians);
    const float b = static_cast<float>(static_cast<double>(o.plane) * radians);
    k.object.x = cosine(k, a) * k.sin(b) * kRadius;
    k.object.y = k.sin(a) * kRadius;
    k.object.z = cosine(k, a) * cosine(k, b) * kRadius;
    k.object.x = k.equation(site::kOrbitXSite, k.object.x + static_cast<float>(k.work.home_x));
    k.object.y = k.equation(site::kOrbitYSite, k.object.y + static_cast<float>(k.work.home_y));
    k.object.z = k.equation(site::kOrbitZSite, k.object.z + static_cast<float>(k.work.home_z));
    f.timer = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(f.timer), kOrbitStep)));
    face_player(k, site::kOrbitHeadingSite);
    k.object.rotation_y = k.equation(site::kOrbitYawSite, k.work.heading);
    const auto angle = static_cast<std::uint16_t>(f.timer);
    if (angle >= kTopFrom && angle <= kTopTo && k.player_within_flat(kDropRadius)) {
        k.enter(kOrbitDrop);
    }
}

void velm_s11_kind310_state3(std::uint8_t* rdram, guest_context* ctx) {
    using namespace orbiting_creature;
    const EnemyKind k{rdram, ctx};
    const FamilyFields f{k};
    const Orbit o{k};
    if (k.first_run()) {
        k.work.speed = static_cast<float>(f.chase_speed);
        set_vertical_motion(k, kDropRise, kDropGravity);
    }
    face_player(k, site::kDropHeadingSite);
    k.set_velocity_from_heading();
    o.plane = k.work.velocity_y;
    k.move_blocked(kDropGuardMode, kDropGuardRadius, {0.0f, 0.0f, 0.0f});
    k.work.velocity_y = o.plane;
    k.object.rotation_y = k.equation(site::kDropYawSite, k.work.heading);
    if (fall_and_land(k, kDropLanding, kDropCeiling) != 0) {
        k.work.velocity_y = 0.0f;
        k.enter(kFamilyChase);
    }
}

void velm_s11_kind310_state10(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        k.start_sprite_anim(2, kOrbitDownScript2);
        k.play_script_once(3, kOrbitDownScript3);
    }
    if (k.call()
            .arg(k.object.address())
            .arg(3u)
            .call_at(game::section00::fn::velm_object_part_sprite_anim_ended)
            .v0() != 0) {
        k.destroy();
    }
}

void velm_s11_kind310_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s11_kind310_behaviour, kRomAddress, velm_s11_kind310_behaviour)) {
        return;
    }
    run_family_behaviour(k,
                         {{kOrbit, velm_s11_kind310_state1},
                          {kFamilyChase, velm_s11_kind308_state2},
                          {kOrbitDrop, velm_s11_kind310_state3},
                          {kOrbitDormant, velm_s11_kind308_state1}},
                         velm_s11_kind310_state10, {kOrbit, kOrbitDrop});
}

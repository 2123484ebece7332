// The creature's decoy sweep (state 7) and the decoys (kind 452) that sweep the other lanes with
// it: one sweep runs from (0, 700 s) through (lane x, 0) to (0, -700 s), side s flipping after
// each, and the creature and a decoy compute it alike on their own work blocks.
#include "game/section37/decoy_sweep.h"

#include "creature_steps.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section37/creature.h"
#include "game/section37/hook_sites.h"
#include "runtime/guest_arith.h"

using namespace game::section37;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace {

// The sweep's fields in the work block of the creature and of a decoy.
struct velm_s37_sweep_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> sweep_angle{this, 0x3C};
    GuestField<std::int16_t> side{this, 0x3E};
    // The creature's own lane number.
    GuestField<std::int16_t> lane{this, 0x40};
    // The lane's x (the creature, before its first sweep: its heading toward the arena point).
    GuestField<float> lane_x{this, 0x58};
    GuestField<float> phase{this, 0x5C};
};

// The doubles and store sites of one of the two sweeps.
struct Sweep {
    std::uint32_t first_half;
    std::uint32_t second_half;
    std::uint32_t position;
    std::uint32_t phase_site;
    std::uint32_t tilt_site;
    std::uint32_t late_phase_site;
    std::uint32_t phase_past_half_site;
    std::uint32_t late_tilt_site;
    std::uint32_t x_site;
    std::uint32_t z_site;
};

constexpr Sweep kCreatureSweep{kSweepFirstHalfFactor,
                               kSweepSecondHalfFactor,
                               kSweepPositionFactor,
                               site::kSweepPhaseSite,
                               site::kSweepTiltFirstHalfSite,
                               site::kSweepLatePhaseSite,
                               site::kSweepPhasePastHalfSite,
                               site::kSweepLateTiltSite,
                               site::kSweepXSite,
                               site::kSweepZSite};
constexpr Sweep kDecoySweep{
    kDecoyFirstHalfFactor, kDecoySecondHalfFactor,    kDecoyPositionFactor,          site::kDecoyPhaseSite,
    site::kDecoyTiltSite,  site::kDecoyLatePhaseSite, site::kDecoyPhasePastHalfSite, site::kDecoyLateTiltSite,
    site::kDecoyXSite,     site::kDecoyZSite};

constexpr float kArenaZ = 700.0f;
constexpr float kSweepEnd = 180.0f;
constexpr float kTilt = 30.0f;
constexpr float kSweepStep = 4.0f;
constexpr float kFarSide = -600.0f;
constexpr std::uint32_t kSweepSound = 290;
constexpr std::uint32_t kMissileSound = 295;
constexpr float kSweepAnimationRate = 2.0f;
constexpr float kDecoyStartTime = 21.0f;
constexpr std::int16_t kMissileAttack = 100;

namespace anim {
constexpr std::int16_t kEntry = 22;
constexpr std::int16_t kArrived = 23;
constexpr std::int16_t kSweep = 4;
}  // namespace anim

float sine_of(const EnemyKind& k, float degrees, std::uint32_t factor) {
    return k.sin(static_cast<float>(static_cast<double>(degrees) * k.constant(factor)));
}

float cosine_of(const EnemyKind& k, float degrees, std::uint32_t factor) {
    return k.call()
        .f12(static_cast<float>(static_cast<double>(degrees) * k.constant(factor)))
        .call_at(fn0::velm_cosf)
        .f0();
}

float heading_to(const EnemyKind& k, float x, float z) {
    return k.call().f12(x - k.object.x).f14(z - k.object.z).call_at(fn0::velm_atan2_deg360).f0();
}

// A value the native layer reads from f2 rather than f0, handed to it right before its store.
float equation_in_f2(const EnemyKind& k, std::uint32_t site, float value) {
    guest_set_fpr_s(k.context(), 2, value);
    k.equation_site(site);
    return guest_fpr_s(k.context(), 2);
}

// One frame of a sweep: the sweep angle on by 4 degrees; up to 90 the phase rises to 90 with the
// tilt falling from 30 while heading for the lane's mid point, past 90 it rises to 180 with the
// tilt back while heading for the far side; the position on the lane by the phase.
void sweep_frame(const EnemyKind& k, const velm_s37_sweep_work& w, const Sweep& s) {
    const std::int16_t a =
        static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(w.sweep_angle.get()), kSweepStep)));
    w.sweep_angle = a;
    const float side = static_cast<float>(w.side.get());
    if (a <= 90) {
        const float sine = sine_of(k, static_cast<float>(a), s.first_half);
        w.phase = k.equation(s.phase_site, 90.0f * sine);
        k.work.heading = heading_to(k, w.lane_x, 0.0f);
        k.object.rotation_x = equation_in_f2(k, s.tilt_site, kTilt - kTilt * sine);
    } else {
        const float late = k.wrap(static_cast<float>(a), -90.0f);
        const float sine = sine_of(k, late, s.second_half);
        w.phase = k.equation(s.late_phase_site, 90.0f * sine);
        w.phase = k.equation(s.phase_past_half_site, k.wrap(w.phase, 90.0f));
        k.work.heading = heading_to(k, 0.0f, kFarSide * side);
        k.object.rotation_x = k.equation(s.late_tilt_site, kTilt * sine);
    }
    k.object.x = k.equation(s.x_site, w.lane_x * sine_of(k, w.phase, s.position));
    k.object.z = k.equation(s.z_site, side * kArenaZ * cosine_of(k, w.phase, s.position));
}

// The heading turned toward `target` by at most 18 degrees, through its site.
void turn_heading_toward(const Creature& c, float target, std::uint32_t site) {
    const EnemyKind& k = c.k;
    const std::int32_t d = c.turn_direction(k.work.heading, target, 18.0f);
    if (d == 0) {
        k.work.heading = target;
    } else {
        k.work.heading = k.equation(site, k.wrap(k.work.heading, static_cast<float>(d) * 18.0f));
    }
}

void set_animation_rate(const EnemyKind& k, std::uint32_t record, float rate) {
    k.call().arg(record).arg_float_bits(rate).call_at(fn3::velm_object_set_anim_rate);
}

void play_restarted_pair(const Creature& c) {
    c.play_sound_restarted(kSweepSound);
    c.play_sound_restarted(kMissileSound);
}

// The lanes chosen at the sweep's frame 22: the creature takes one, a decoy each of the others.
void choose_lanes(const Creature& c, const velm_s37_sweep_work& w) {
    const EnemyKind& k = c.k;
    w.lane = static_cast<std::int16_t>(k.random_below(4));
    // The generator's negative form: -6 .. 7.
    const std::int32_t offset = 50 * k.random_below(-7);
    constexpr std::int32_t kLaneFromOffset[] = {-450, -150, 150, 450};
    for (std::int32_t i = 0; i < 4; ++i) {
        const float lane_x = static_cast<float>(offset + kLaneFromOffset[i]);
        if (i == w.lane) {
            w.lane_x = lane_x;
            continue;
        }
        const std::uint32_t decoy = k.create_group_here(kDecoyList);
        if (decoy == 0) {
            continue;
        }
        k.start_animation(decoy, 0);
        k.call().arg(decoy).arg(0u).arg_float_bits(kDecoyStartTime).call_at(fn0::velm_object_part_set_anim_time);
        set_animation_rate(k, decoy, kSweepAnimationRate);
        const velm_s37_sweep_work dw{k.mem(), velm_object_record{k.mem(), decoy}.work};
        dw.lane_x = lane_x;
        dw.side = w.side;
        k.call().arg(k.object.address()).arg(decoy).call_at(fn3::velm_object_group_join);
        k.turn_axes(decoy);
    }
    k.object.rotation_x = kTilt;
    w.phase = 0.0f;
    c.w.count = 0;
    w.sweep_angle = 0;
}

void sweep_step(const Creature& c, const velm_s37_sweep_work& w) {
    const EnemyKind& k = c.k;
    switch (c.w.step) {
        case 0:
            if (k.animation_time() >= 54.0f && c.unrequested()) {
                c.advance_count(9.0f);
                k.object.y = k.equation(site::kSweepRiseHeightSite, 50.0f * c.sine_of_count(kSweepRiseFactor));
                turn_heading_toward(c, w.lane_x, site::kSweepRiseHeadingSite);
                if (c.w.count >= 90) {
                    k.work.speed = 30.0f;
                    c.w.step = 1;
                }
            }
            break;
        case 1: {
            const float dx = 0.0f - k.object.x;
            const float dz = kArenaZ - k.object.z;
            if (dx * dx + dz * dz <= k.work.speed * k.work.speed) {
                k.object.x = 0.0f;
                k.object.z = kArenaZ;
                k.work.speed = 0.0f;
                c.request(anim::kArrived);
                c.w.count = 0;
                c.w.step = 2;
            }
            break;
        }
        case 2:
            if (k.animation_time() <= 36.0f) {
                turn_heading_toward(c, 180.0f, site::kSweepLandHeadingSite);
                c.advance_count(7.0f);
                k.object.y = k.equation(site::kSweepLandHeightSite, 40.0f * c.cosine_of_count(kSweepLandFactor));
                k.object.y = k.equation(site::kSweepLandLiftSite, k.object.y + 10.0f);
            }
            if (k.animation_ended()) {
                c.request(anim::kSweep);
                c.w.count = 0;
                set_animation_rate(k, k.object.address(), kSweepAnimationRate);
                c.w.step = 3;
            }
            break;
        case 3:
            k.object.rotation_x = k.equation(site::kSweepTiltSite, k.wrap(k.object.rotation_x, 3.0f));
            if (c.frame_reached(22.0f, 0x80220DF8)) {
                choose_lanes(c, w);
                c.w.step = 4;
            }
            break;
        case 4:
            if (c.frame_reached(36.0f, 0x80220FD8) || c.frame_reached(82.0f, 0x80220FFC)) {
                c.play_sound_restarted(kSweepSound);
            }
            sweep_frame(k, w, kCreatureSweep);
            if (w.phase >= kSweepEnd) {
                c.w.count = 0;
                c.w.step = 5;
            }
            break;
        case 5:
            c.w.count = static_cast<std::int16_t>(c.w.count + 1);
            if (c.w.count < 11) {
                k.object.rotation_x = k.equation(site::kSweepTiltBackSite, k.wrap(k.object.rotation_x, -3.0f));
            }
            if (k.animation_ended()) {
                k.object.rotation_x = 0.0f;
                c.request(anim::kSweep);
                c.w.count = 0;
                w.side = static_cast<std::int16_t>(-w.side);
                c.w.step = 3;
                if (k.random_below(4) == 0) {
                    c.w.step = kMissileAttack;
                    set_animation_rate(k, k.object.address(), 0.0f);
                }
            }
            break;
        case kMissileAttack:
            c.create_child(kMissile, kMissileList, 0.0f);
            if (c.frame_reached(36.0f, 0x80221408) || c.frame_reached(81.0f, 0x8022142C)) {
                play_restarted_pair(c);
            }
            k.work.heading = k.equation(site::kSweepMissileHeadingSite, k.turn_toward_player(5.0f));
            if (k.animation_ended() && c.child(kMissile) != 0) {
                c.detach(kMissile);
                c.request(anim::kSweep);
                c.w.step = 3;
                set_animation_rate(k, k.object.address(), kSweepAnimationRate);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void velm_s37_creature_decoy_sweep(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    const velm_s37_sweep_work w{k.mem(), k.work.address()};
    if (k.first_run()) {
        c.w.count = 0;
        c.w.step = 0;
        w.lane = 0;
        w.side = 1;
        w.lane_x = heading_to(k, 0.0f, kArenaZ);
        k.work.speed = 0.0f;
        c.request(anim::kEntry);
        k.work.heading = k.object.rotation_y;
        k.turn_axes(k.object.address());
    }
    sweep_step(c, w);
    k.object.rotation_y = k.equation(site::kSweepYawSite, k.work.heading);
}

void velm_s37_decoy_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s37_decoy_update, kRomAddress, velm_s37_decoy_update)) {
        return;
    }
    const velm_s37_sweep_work w{k.mem(), k.work.address()};
    const GuestField<std::int16_t> started = k.work.counter[0];
    if (k.first_run()) {
        k.work.heading = k.object.rotation_y;
        k.object.rotation_x = kTilt;
        w.phase = 0.0f;
        w.sweep_angle = 0;
        k.work.counter[1] = 0;
        started = 0;
    }
    if (started == 0) {
        started = 1;
    } else {
        sweep_frame(k, w, kDecoySweep);
        if (w.phase >= kSweepEnd) {
            k.destroy();
            return;
        }
    }
    k.object.rotation_y = k.equation(site::kDecoyYawSite, k.work.heading);
}

// The twin creature's satellites: how they face the player, strike at points on a circle about
// it, circle the creature bobbing and firing, and (section 34) swoop out, take turns and regroup,
// or (section 38) fly their formation legs, wait their delay and end once the creature lets go.
#include "game/stage_overlays/twin_satellites.h"

#include "game/section00/math.h"
#include "game/section03/effect_creators.h"
#include "game/section03/object_update.h"
#include "runtime/guest_arith.h"
#include "twin_creature_steps.h"

#include <algorithm>

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_satellites {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

// The satellite's work: its step counter (+0x34), the strike's yaw offset, the formation's leg
// and the circle's shot timer (+0x36), the strike's bearing (+0x40), the run counter (+0x42), the
// variant (+0x44, variant_of); its target or circle (+0x58, +0x5C, +0x60) and the creature's mark (+0x78).
constexpr std::size_t kSteps = kStep;
constexpr std::size_t kOffset = kSecond;
constexpr std::size_t kBearing = kPhaseRequest;
constexpr std::size_t kRuns = kCount;
constexpr std::uint32_t kTargetX = 4;
constexpr std::uint32_t kTargetZ = 5;
constexpr std::uint32_t kTargetY = 6;
constexpr std::uint32_t kCircleRadius = kTargetX;
constexpr std::uint32_t kCircleBearing = kTargetZ;
constexpr std::uint32_t kCircleHeight = kTargetY;
constexpr std::uint32_t kQuietMark = 12;
// The creature's phase in its pursuit that calls the attack pair home, and its timer that lets the
// circling satellites fire.
constexpr std::int32_t kPursuitState = 7;
constexpr std::int16_t kHomePhase = 5;
constexpr std::int16_t kCirclesFire = 50;

constexpr std::int32_t kWaitTurn = 2;
constexpr std::int32_t kStrike = 3;
constexpr std::int32_t kRegroup = 4;
constexpr std::int32_t kCircle34 = 5;
constexpr std::int32_t kCircle38 = 4;
constexpr std::int32_t kFormationState = 1;

constexpr float kFlightSpeed = 70.0f;
constexpr float kStrikeRadius = 300.0f;
constexpr std::int32_t kStrikeSpread = -30;
constexpr std::int32_t kStrikeHeights = 200;
constexpr std::int32_t kLowestStrike = 150;
constexpr std::int32_t kNarrowBearing = 150;
constexpr std::int32_t kWideBearing = 210;
constexpr std::int16_t kStrikeTurn = 15;
constexpr float kShotDip = 10.0f;
constexpr float kBobHeight = 10.0f;
constexpr float kBobStep = 10.0f;
constexpr std::int16_t kShotEvery = 10;
constexpr std::uint32_t kSwoopSound = 240;
constexpr float kReleaseBurstScale = 1.5f;
constexpr std::uint32_t kReleaseBurstSound = 210;

// The variants below this are section 34's attack pair.
constexpr std::int16_t kAttackPair = 2;

bool odd(const EnemyKind& k) { return (variant_of(k) & 1) != 0; }

float sine(const EnemyKind& k, float a) { return k.call().f12(a).call_at(fn0::velm_sinf).f0(); }
float cosine(const EnemyKind& k, float a) { return k.call().f12(a).call_at(fn0::velm_cosf).f0(); }
float atan2_360(const EnemyKind& k, float u, float v) {
    return k.call().f12(u).f14(v).call_at(fn0::velm_atan2_deg360).f0();
}

FramePoint target(const EnemyKind& k) {
    return {k.work.value_float[kTargetX], k.work.value_float[kTargetY], k.work.value_float[kTargetZ]};
}

void set_target(const EnemyKind& k, FramePoint at) {
    k.work.value_float[kTargetX] = at.x;
    k.work.value_float[kTargetY] = at.y;
    k.work.value_float[kTargetZ] = at.z;
}

// Heading, pitch and speed toward the target.
void aim_at_target(const EnemyKind& k) {
    const FramePoint to = target(k);
    const float dx = to.x - k.object.x;
    const float dy = to.y - k.object.y;
    const float dz = to.z - k.object.z;
    k.work.heading = atan2_360(k, dx, dz);
    const float h = game::section00::hardware_sqrt(k.rdram(), k.context(), dx * dx + dz * dz);
    k.work.pitch = k.call().f12(dy).f14(h).call_at(fn0::velm_atan2_deg_reverse).f0();
    k.work.speed = kFlightSpeed;
}

// The square of the distance to the target, flat or (`in_space`) in three dimensions.
float distance_sq(const EnemyKind& k, bool in_space) {
    const FramePoint to = target(k);
    const float dx = to.x - k.object.x;
    const float dy = to.y - k.object.y;
    const float dz = to.z - k.object.z;
    return in_space ? dx * dx + dy * dy + dz * dz : dx * dx + dz * dz;
}

float speed_sq(const EnemyKind& k) {
    const float speed = k.work.speed;
    return speed * speed;
}

void arrive(const EnemyKind& k) {
    const FramePoint to = target(k);
    k.object.x = to.x;
    k.object.y = to.y;
    k.object.z = to.z;
    k.work.speed = 0.0f;
}

// The shot of the shot list at the satellite, along its yaw and pitch.
void fire(const TwinSatellites& t, const EnemyKind& k) {
    if (const std::uint32_t shot = k.create_group_here(t.shot_list); shot != 0) {
        k.turn_axes(shot);
        velm_object_record{k.mem(), shot}.rotation_x = k.object.rotation_x;
    }
}

// The attack pair's partner in the parent's child slots: slot 6 for a nonzero variant, 7 for 0.
std::uint32_t partner_of(const EnemyKind& k, std::uint32_t parent) {
    return child_record(work_of(k.mem(), parent), variant_of(k) != 0 ? kFirstSatellite : kFirstSatellite + 1);
}

// The formation points of section 38, by variant: the first leg's, then the second's with the
// parent in its pursuit and otherwise. The creature makes variants 0 to 3 only; a patched one is
// held to the table (below 0 as 0, above 3 as 3).
constexpr FramePoint kFirstLeg[] = {
    {-50.0f, 150.0f, -150.0f}, {50.0f, 150.0f, -150.0f}, {-50.0f, 150.0f, -150.0f}, {50.0f, 150.0f, -150.0f}};
constexpr FramePoint kSecondLegInPursuit[] = {
    {-130.0f, 100.0f, 0.0f}, {130.0f, 100.0f, 0.0f}, {-260.0f, 0.0f, 0.0f}, {260.0f, 0.0f, 0.0f}};
constexpr FramePoint kSecondLeg[] = {
    {-150.0f, 0.0f, -100.0f}, {150.0f, 0.0f, -100.0f}, {-200.0f, -100.0f, 100.0f}, {200.0f, -100.0f, 100.0f}};
constexpr std::int16_t kLastFormationVariant = 3;

std::size_t formation_row(const EnemyKind& k) {
    return static_cast<std::size_t>(std::clamp<std::int16_t>(variant_of(k), 0, kLastFormationVariant));
}

}  // namespace twin_satellites

using namespace twin_satellites;

namespace game::stage_overlays {

void twin_satellite_update(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(t.behaviour.address, t.rom, t.behaviour.translated)) {
        return;
    }
    const std::int32_t state = k.object.state;
    const bool formation = t.design == TwinSatelliteDesign::kFormation;
    const bool faces = formation ? state != kCircle38 : state != kStateFirst && state != kCircle34;
    if (faces) {
        k.object.rotation_y = stored_at(k, t.face_yaw_site, k.angle_to_player());
        k.object.rotation_x = stored_at(
            k, t.face_pitch_site, k.call().arg(k.object.address()).call_at(fn3::velm_object_pitch_to_player).f0());
    }
    if (jump_table_has_case(k.mem(), t.states, state - 1)) {
        if (state >= kStateFirst && state <= static_cast<std::int32_t>(t.state_routines.size())) {
            const TwinRoutine& routine = t.state_routines[static_cast<std::size_t>(state - 1)];
            if (routine.address != 0) {
                run(k, routine);
            }
        } else if (state == kStateDefeated) {
            if (formation) {
                run(k, t.release);
            } else {
                k.call().call_at(fn3::velm_current_object_destroy_with_drop);
            }
            return;
        }
    }
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
}

void twin_satellite_swoop(const TwinSatellites&, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto steps = k.work.counter[kSteps];
    if (k.first_run()) {
        steps = 0;
        k.work.counter[kBearing] = 0;
        k.work.heading = k.wrap(k.object.rotation_y, odd(k) ? 230.0f : 130.0f);
        k.work.counter[kRuns] = static_cast<std::int16_t>(odd(k) ? 0 : 2);
        k.work.pitch = 350.0f;
        k.work.speed = kFlightSpeed;
        play_sound(k, kSwoopSound, 0);
    }
    steps = static_cast<std::int16_t>(steps + 1);
    if (steps == 6) {
        k.work.heading = k.wrap(k.work.heading, odd(k) ? 135.0f : 225.0f);
        k.work.pitch = 20.0f;
    }
    if (steps > 10) {
        k.work.first_call = 0;
        k.work.speed = 0.0f;
        k.object.state = variant_of(k) < kAttackPair ? kWaitTurn : kCircle34;
    }
}

void twin_satellite_wait_turn(const TwinSatellites&, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto steps = k.work.counter[kSteps];
    if (k.first_run()) {
        steps = 0;
    }
    const std::uint32_t parent = live_parent(k);
    if (parent == 0) {
        return;
    }
    bool ready = false;
    if (const std::uint32_t partner = partner_of(k, parent); partner == 0) {
        steps = static_cast<std::int16_t>(steps + 1);
        ready = steps >= 10;
    } else {
        ready = velm_object_record{k.mem(), partner}.state != kStrike;
    }
    if (!ready) {
        return;
    }
    const bool home = velm_object_record{k.mem(), parent}.state == kPursuitState &&
                      work_of(k.mem(), parent).counter[kStep] == kHomePhase;
    k.enter(home ? kRegroup : kStrike);
}

void twin_satellite_strike(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const bool formation = t.design == TwinSatelliteDesign::kFormation;
    const auto steps = k.work.counter[kSteps];
    const auto runs = k.work.counter[kRuns];
    if (k.first_run()) {
        steps = 0;
        runs = static_cast<std::int16_t>(runs + 1);
        if (formation ? runs > variant_of(k) : runs >= 4) {
            runs = 0;
            k.work.counter[kOffset] = static_cast<std::int16_t>(k.random_below(2) != 0 ? kStrikeTurn : -kStrikeTurn);
        }
        const std::int16_t v = variant_of(k);
        const bool narrow = formation ? v == 0 || v == 2 : v == 0;
        const std::int32_t d = k.random_below(kStrikeSpread) + (narrow ? kNarrowBearing : kWideBearing);
        const auto bearing = k.work.counter[kBearing];
        bearing =
            static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(bearing.get()), static_cast<float>(d))));
        const float a = static_cast<float>(static_cast<double>(bearing.get()) * k.constant(t.strike_factor));
        const GuestMemory m = k.mem();
        const float x = kStrikeRadius * sine(k, a) + m.f32(game::section03::kPlayerCopyX);
        const float z = kStrikeRadius * cosine(k, a) + m.f32(game::section03::kPlayerCopyZ);
        const float y = static_cast<float>(k.random_below(kStrikeHeights) + kLowestStrike);
        set_target(k, {x, y, z});
        aim_at_target(k);
    }
    if (steps == 0) {
        // Height does not count: the run ends with its target height still ahead.
        if (distance_sq(k, false) > speed_sq(k)) {
            return;
        }
        steps = 1;
        k.work.speed = 0.0f;
    }
    if (runs != 0) {
        if (!formation) {
            k.enter(kWaitTurn);
            return;
        }
        steps = static_cast<std::int16_t>(steps + 1);
        if (steps >= 5) {
            k.work.first_call = 0;
        }
        return;
    }
    const auto turn = [&] {
        k.object.rotation_y = k.equation(
            t.strike_yaw_site, k.wrap(k.object.rotation_y, static_cast<float>(k.work.counter[kOffset].get())));
        k.object.rotation_x = k.equation(t.strike_pitch_site, k.wrap(k.object.rotation_x, kShotDip));
    };
    if (!formation) {
        turn();
    }
    steps = static_cast<std::int16_t>(steps + 1);
    if (steps == 5) {
        if (formation) {
            turn();
        }
        fire(t, k);
    }
    if (formation) {
        if (steps >= 8) {
            k.enter(kFormationState);
        }
    } else if (steps >= 10) {
        k.work.first_call = 0;
    }
}

void twin_satellite_regroup(const TwinSatellites&, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::uint32_t parent = live_parent(k);
    if (parent == 0) {
        return;
    }
    if (k.first_run()) {
        const velm_object_record p{k.mem(), parent};
        FramePoint at{p.x, p.y + 100.0f, p.z};
        if (partner_of(k, parent) != 0) {
            const FramePoint beside =
                k.point_in_frame(p.rotation_y, {p.x, 0.0f, p.z}, {variant_of(k) != 0 ? 130.0f : -130.0f, 0.0f, 0.0f});
            at.x = beside.x;
            at.z = beside.z;
        }
        set_target(k, at);
        aim_at_target(k);
    }
    if (speed_sq(k) > distance_sq(k, false)) {
        arrive(k);
        k.enter(kCircle34);
    }
}

void twin_satellite_circle(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::uint32_t parent = live_parent(k);
    if (parent == 0) {
        return;
    }
    const bool formation = t.design == TwinSatelliteDesign::kFormation;
    const velm_object_record p{k.mem(), parent};
    const auto steps = k.work.counter[kSteps];
    const auto timer = k.work.counter[kOffset];
    if (k.first_run()) {
        const float dx = k.object.x - p.x;
        const float dz = k.object.z - p.z;
        k.work.value_float[kCircleRadius] = game::section00::hardware_sqrt(k.rdram(), k.context(), dx * dx + dz * dz);
        k.work.value_float[kCircleBearing] = k.wrap(atan2_360(k, dx, dz), -p.rotation_y);
        k.object.rotation_x = 0.0f;
        timer = 0;
        steps = 0;
        k.work.value_float[kCircleHeight] = formation ? p.y - k.object.y : k.object.y.get();
    }
    const float radius = k.work.value_float[kCircleRadius];
    const float a = static_cast<float>(static_cast<double>(k.wrap(k.work.value_float[kCircleBearing], p.rotation_y)) *
                                       k.constant(t.circle_factor));
    k.object.x = radius * sine(k, a) + p.x;
    k.object.z = radius * cosine(k, a) + p.z;
    steps = static_cast<std::int16_t>(
        guest_trunc_w(k.wrap(static_cast<float>(steps.get()), odd(k) ? kBobStep : -kBobStep)));
    const float phase = static_cast<float>(static_cast<double>(steps.get()) * k.constant(t.bob_factor));
    k.object.y = k.equation(t.bob_site, kBobHeight * sine(k, phase));
    const float base = formation ? p.y - k.work.value_float[kCircleHeight] : k.work.value_float[kCircleHeight].get();
    k.object.y = k.equation(t.bob_height_site, formation ? base + k.object.y : k.object.y + base);
    k.object.rotation_y = p.rotation_y;
    if (work_of(k.mem(), parent).counter[kSecond] >= kCirclesFire) {
        timer = static_cast<std::int16_t>(timer + 1);
        if (timer == kShotEvery) {
            timer = 0;
            fire(t, k);
        }
    }
}

void twin_satellite_formation(const TwinSatellites&, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto chosen = k.work.counter[kSteps];
    const auto leg = k.work.counter[kOffset];
    if (k.first_run()) {
        leg = 0;
        chosen = 0;
        k.work.counter[kRuns] = 0;
    }
    const std::uint32_t parent = live_parent(k);
    if (parent == 0) {
        return;
    }
    if (chosen == 0) {
        chosen = 1;
        const velm_object_record p{k.mem(), parent};
        const std::size_t row = formation_row(k);
        const FramePoint local = leg == 0                   ? kFirstLeg[row]
                                 : p.state == kPursuitState ? kSecondLegInPursuit[row]
                                                            : kSecondLeg[row];
        set_target(k, k.point_in_frame(p.rotation_y, {p.x, p.y, p.z}, local));
        aim_at_target(k);
    }
    if (speed_sq(k) <= distance_sq(k, true)) {
        return;
    }
    arrive(k);
    if (leg == 0) {
        leg = 1;
        chosen = 0;
    } else {
        k.enter(kCircle38);
    }
}

void twin_satellite_delay(const TwinSatellites&, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto steps = k.work.counter[kSteps];
    if (k.first_run()) {
        steps = 0;
    }
    if (live_parent(k) == 0) {
        return;
    }
    steps = static_cast<std::int16_t>(steps + 1);
    if (steps >= 5 * variant_of(k)) {
        k.enter(kStrike);
    }
}

void twin_satellite_release(const TwinSatellites&, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.work.parent != game::section03::kNoSlot) {
        return;
    }
    if (k.work.value_float[kQuietMark] == 0.0f) {
        k.call()
            .f12(k.object.x)
            .f14(k.object.y)
            .arg_float_bits(k.object.z)
            .arg_float_bits(kReleaseBurstScale)
            .arg(kReleaseBurstSound)
            .call_at(fn3::velm_effect_spawn);
    }
    k.destroy();
}

}  // namespace game::stage_overlays

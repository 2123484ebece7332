// The twin creature's arena flight (state 5): it flies up out of sight, comes down high over the
// arena, eases to 330, lands and makes child 2; then section 34 moves on circles in step with its
// companion 1 (an orbit out to radius 800, or a swing across to the mirror place when the player is
// on the other side of x = 0), while section 38 circles the centre with a radius that breathes from
// 200 to 800. Both leave for the rise once the phase request is no longer 1.
#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_update.h"
#include "game/stage_overlays/twin_creature.h"
#include "twin_creature_steps.h"

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_flight {

// The flight's work: sub-step (+0x34), counter (+0x36; the swing's signed step), section 34's
// drop counter and section 38's radius direction (+0x38), section 34's start side and section
// 38's drop counter (+0x3A), section 34's turn frames (+0x3C); the circle's radius and angle
// (+0x58, +0x5C), the swing's radius, angle and end x, the height kept, the swing's yaw step
// (+0x60 to +0x70).
constexpr std::size_t kFlightStep = kStep;
constexpr std::size_t kCounter = kSecond;
constexpr std::size_t kThirdWord = kThird;
constexpr std::size_t kFourthWord = kDirection;
constexpr std::size_t kTurnFramesWord = kTrail;
constexpr std::uint32_t kRadius = 4;
constexpr std::uint32_t kAngle = 5;
constexpr std::uint32_t kSwingRadius = 6;
constexpr std::uint32_t kSwingAngle = 7;
constexpr std::uint32_t kSwingEndX = 8;
constexpr std::uint32_t kKeptHeight = 9;
constexpr std::uint32_t kYawStep = 10;

enum FlightStep : std::int16_t { kFlyOff, kDescend, kLand, kSettle, kOrbitOrTakeCircle, kWaitOrCircle, kTurn, kSwing };

constexpr float kFlyOffFrame = 15.0f;
constexpr float kOutOfSight = 2000.0f;
constexpr float kLandingTarget = 330.0f;
constexpr float kLandingWindow = 340.0f;
constexpr std::uint32_t kLandedRequest = 14;
constexpr std::uint32_t kLandingSound = 273;
constexpr std::int16_t kChild2At = 10;
constexpr std::int16_t kSettled = 20;
constexpr float kTurnStep = 5.0f;
constexpr float kOrbitOut = 800.0f;
constexpr float kOrbitGrowth = 2.0f;
constexpr float kOrbitStep = 1.5f;
constexpr float kNearAxis = 100.0f;
constexpr std::int16_t kCompanionReady = 3;
constexpr std::int16_t kCompanionSwings = 2;
constexpr std::int16_t kCompanionOrbits = 4;
constexpr std::int32_t kCompanionReturns = 3;
constexpr std::int32_t kCompanionAttacks = 2;
constexpr float kSwingCentre = 500.0f;
constexpr std::int16_t kTurnFrames = 10;
constexpr std::int16_t kSwingDropEvery = 3;
constexpr std::int16_t kCircleDropEvery = 6;
constexpr float kDropBelow = 10.0f;
constexpr float kSwingArrived = 2.0f;
constexpr float kCircleSmall = 200.0f;
constexpr float kCircleStep = 3.0f;
constexpr std::int32_t kChild3Free = 2;
constexpr std::int32_t kFirstState = 1;

float cos_of(const EnemyKind& k, float x) { return k.call().f12(x).call_at(game::section00::fn::velm_cosf).f0(); }

float atan2_deg(const EnemyKind& k, float u, float v) {
    return k.call().f12(u).f14(v).call_at(game::section00::fn::velm_atan2_deg360).f0();
}

std::uint32_t make_child_2_or_3(const TwinCreatureSection& s, const EnemyKind& k, std::uint32_t slot,
                                std::int16_t request) {
    const std::uint32_t child =
        create_child(k, slot, s.flight_children_list, {k.object.x, k.object.y, k.object.z}, 0.0f);
    if (child != 0) {
        work_of(k.mem(), child).counter[kAnimationRequest] = request;
    }
    return child;
}

void drop_object(const TwinCreatureSection& s, const EnemyKind& k) {
    const std::uint32_t dropped =
        k.create_group(s.dropped_list, {k.object.x, k.object.y - kDropBelow, k.object.z}, k.object.rotation_y);
    if (dropped != 0) {
        k.turn_axes(dropped);
    }
}

// The phase request is no longer 1: the rise, with the companions sent back to the creature.
bool leave_for_the_rise(const EnemyKind& k) {
    if (k.work.counter[kPhaseRequest] == 1) {
        return false;
    }
    k.enter(twin_state::kRise);
    restart_children(k, 0, 1, kCompanionReturns);
    return true;
}

// x and z on the circle of `radius` at `angle` (degrees, times `factor` for the argument).
void place_on_circle(const EnemyKind& k, float angle, float radius, double factor, std::uint32_t x_site,
                     std::uint32_t z_site) {
    const float argument = static_cast<float>(static_cast<double>(angle) * factor);
    k.object.x = k.equation(x_site, k.sin(argument) * radius);
    k.object.z = k.equation(z_site, cos_of(k, argument) * radius);
}

void fly_off(const TwinCreatureSection& s, const EnemyKind& k) {
    if (k.frame_reached(kFlyOffFrame, frame_site(s.number, s.fly_off_frame_test))) {
        k.work.vertical_speed = 50.0f;
        k.work.pitch = 270.0f;
    }
    if (k.object.y > kOutOfSight) {
        k.work.vertical_speed = 0.0f;
        k.object.x = 0.0f;
        k.object.z = -750.0f;
        k.object.rotation_y = 0.0f;
        if (s.timed_release) {
            for (std::uint32_t i = kFirstSatellite; i <= kLastSatellite; ++i) {
                if (const std::uint32_t satellite = child_record(k.work, i); satellite != 0) {
                    velm_object_record{k.mem(), satellite}.state = kStateDefeated;
                    work_of(k.mem(), satellite).value_float[12] = 1.0f;
                    detach(k, i);
                }
            }
        }
        k.work.counter[kFlightStep] = kDescend;
    }
}

void descend(const TwinCreatureSection& s, const EnemyKind& k) {
    const double y = k.object.y;
    const float eased =
        static_cast<float>(y + ((static_cast<double>(kLandingTarget) - y) - 10.0) * k.constant(s.flight_easing));
    k.object.y = k.equation(s.flight_height_site, eased);
    if (eased <= kLandingWindow) {
        k.object.y = kLandingTarget;
        k.work.counter[kAnimationRequest] = static_cast<std::int16_t>(kLandedRequest);
        k.work.pitch = 270.0f;
        k.work.vertical_speed = 5.0f;
        play_sound(k, kLandingSound, 0);
        k.work.counter[kFlightStep] = kLand;
    }
}

void settle(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto counter = k.work.counter[kCounter];
    counter = static_cast<std::int16_t>(counter + 1);
    if (counter >= kChild2At) {
        k.work.vertical_speed = 0.0f;
    }
    if (counter == kChild2At && child_record(k.work, 2) == 0) {
        make_child_2_or_3(s, k, 2, 1);
    }
    if (counter != kSettled) {
        return;
    }
    counter = 0;
    k.work.heading = k.object.rotation_y;
    if (s.timed_release) {
        k.work.counter[kFlightStep] = kOrbitOrTakeCircle;
        return;
    }
    const float x = k.object.x;
    const float z = k.object.z;
    k.work.value_float[kRadius] = game::section00::hardware_sqrt(k.rdram(), k.context(), x * x + z * z);
    k.work.value_float[kAngle] = atan2_deg(k, x, z);
    k.work.value_float[kKeptHeight] = k.object.y;
    k.work.counter[kFlightStep] = kWaitOrCircle;
}

// Section 34 waits for companion 1 to report its sub-state 3, then orbits or swings. A companion 1
// the pool had no room for at the creature's creation never reports: it is made again here and sent
// on its attack run at once, as the landing's request would have sent it.
bool wait_for_companion(const TwinCreatureSection& s, const EnemyKind& k) {
    if (const std::uint32_t child3 = child_record(k.work, 3); child3 != 0) {
        const velm_object_record c{k.mem(), child3};
        if (c.state == kStateDefeated) {
            detach(k, 3);
        } else if (c.state == kFirstState) {
            c.state = kChild3Free;
        }
    }
    const float turned = k.turn_toward_player(kTurnStep);
    k.work.heading = turned;
    k.object.rotation_y = turned;
    const std::uint32_t companion = child_record(k.work, 1);
    if (companion == 0) {
        const std::uint32_t made = create_child(k, 1, s.companion_lists[1], {k.object.x, k.object.y, k.object.z}, 0.0f);
        if (made != 0) {
            velm_object_record{k.mem(), made}.state = kCompanionAttacks;
            work_of(k.mem(), made).first_call = 0;
        }
        return true;
    }
    k.work.counter[kCounter] = 0;
    const auto report = work_of(k.mem(), companion).counter[kStep];
    if (report != kCompanionReady) {
        return true;
    }
    if (leave_for_the_rise(k)) {
        return false;
    }
    const float z = k.object.z;
    const float player_x = k.mem().f32(game::section03::kPlayerCopyX);
    const float x = k.object.x;
    if (z > kNearAxis || z < -kNearAxis) {
        k.work.counter[kFlightStep] = kOrbitOrTakeCircle;
        report = kCompanionOrbits;
    } else if ((player_x > 0.0f && x < 0.0f) || (player_x < 0.0f && x > 0.0f)) {
        k.work.counter[kFlightStep] = kTurn;
        report = kCompanionSwings;
    } else {
        k.work.counter[kFlightStep] = kOrbitOrTakeCircle;
        report = kCompanionOrbits;
    }
    return true;
}

void orbit(const TwinCreatureSection& s, const EnemyKind& k) {
    const GuestField<float> radius = k.work.value_float[kRadius];
    const GuestField<float> angle = k.work.value_float[kAngle];
    if (radius < kOrbitOut) {
        radius = k.equation(s.orbit_radius_site, radius + kOrbitGrowth);
    }
    const float turned = k.turn_toward_player(kTurnStep);
    k.work.heading = turned;
    k.object.rotation_y = turned;
    angle = k.equation(s.orbit_angle_site, k.wrap(angle, kOrbitStep));
    place_on_circle(k, angle, radius, k.constant(s.orbit_factor), s.orbit_x_site, s.orbit_z_site);
    const double a = angle;
    if (a > k.constant(s.orbit_windows[1]) && a < k.constant(s.orbit_windows[0])) {
        angle = 90.0f;
        k.work.counter[kFlightStep] = kWaitOrCircle;
    } else if (a > k.constant(s.orbit_windows[3]) && a < k.constant(s.orbit_windows[2])) {
        angle = 270.0f;
        k.work.counter[kFlightStep] = kWaitOrCircle;
    }
}

void turn_before_swing(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto step = k.work.counter[kCounter];
    const auto start_negative = k.work.counter[kFourthWord];
    const auto frames = k.work.counter[kTurnFramesWord];
    if (step == 0) {
        const float x = k.object.x;
        k.work.value_float[kAngle] = k.wrap(k.work.value_float[kAngle], 180.0f);
        k.work.value_float[kSwingRadius] =
            game::section00::hardware_sqrt(k.rdram(), k.context(), x * x + kSwingCentre * kSwingCentre);
        if (k.mem().f32(game::section03::kPlayerCopyZ) > 0.0f) {
            k.work.value_float[kSwingAngle] = atan2_deg(k, x, kSwingCentre);
            step = -2;
        } else {
            k.work.value_float[kSwingAngle] = atan2_deg(k, x, -kSwingCentre);
            step = 2;
        }
        k.work.value_float[kSwingEndX] = -x;
        start_negative = x < 0.0f ? 1 : 0;
        if (child_record(k.work, 3) == 0) {
            make_child_2_or_3(s, k, 3, 0);
        }
        float facing = k.wrap(k.work.value_float[kSwingAngle], 90.0f);
        if (start_negative == 0) {
            facing = k.wrap(facing, 180.0f);
        }
        if (step > 0) {
            facing = k.wrap(facing, 180.0f);
        }
        float d = facing - k.object.rotation_y;
        if (d > 180.0f) {
            d -= 360.0f;
        } else if (d < -180.0f) {
            d += 360.0f;
        }
        k.work.value_float[kYawStep] = static_cast<float>(static_cast<double>(d) * k.constant(s.swing_turn_factor));
        frames = 0;
    }
    k.object.rotation_y = k.equation(s.swing_turn_yaw_site, k.wrap(k.object.rotation_y, k.work.value_float[kYawStep]));
    frames = static_cast<std::int16_t>(frames + 1);
    if (frames >= kTurnFrames) {
        k.work.counter[kFlightStep] = kSwing;
    }
}

void swing(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto drops = k.work.counter[kThirdWord];
    const std::int16_t step = k.work.counter[kCounter];
    const GuestField<float> swing_angle = k.work.value_float[kSwingAngle];
    const SwingSites& w = s.swing_sites;
    drops = static_cast<std::int16_t>(drops + 1);
    if (drops >= kSwingDropEvery) {
        drops = 0;
        drop_object(s, k);
    }
    k.object.rotation_y = k.equation(w.yaw, k.wrap(swing_angle, 90.0f));
    const double x = k.object.x;
    if (k.work.counter[kFourthWord] == 0) {
        swing_angle = k.equation(w.angle_from_positive, k.wrap(swing_angle, static_cast<float>(step)));
        k.object.y = k.equation(w.height_from_positive,
                                static_cast<float>(k.object.y - x * k.constant(s.swing_factors.height_positive)));
        k.object.rotation_y = k.equation(w.yaw_turned_positive, k.wrap(k.object.rotation_y, 180.0f));
        k.object.rotation_x = k.equation(
            w.rotation_x,
            k.wrap(k.object.rotation_x, static_cast<float>(-x * k.constant(s.swing_factors.pitch_positive))));
    } else {
        swing_angle = k.equation(w.angle_from_negative, k.wrap(swing_angle, static_cast<float>(-step)));
        k.object.y = k.equation(w.height_from_negative,
                                static_cast<float>(k.object.y + x * k.constant(s.swing_factors.height_negative)));
        k.object.rotation_x =
            k.equation(w.rotation_x,
                       k.wrap(k.object.rotation_x, static_cast<float>(x * k.constant(s.swing_factors.pitch_negative))));
    }
    const float radius = k.work.value_float[kSwingRadius];
    const float argument = static_cast<float>(static_cast<double>(swing_angle) * k.constant(s.swing_factor));
    k.object.x = k.equation(w.x, k.sin(argument) * radius);
    k.object.z = k.equation(w.z, radius * cos_of(k, argument));
    const double new_x = k.object.x;
    if (step <= 0) {
        k.object.z = k.equation(w.z_centre_behind, k.object.z - kSwingCentre);
        k.object.rotation_z = k.equation(
            w.rotation_z,
            k.wrap(k.object.rotation_z, static_cast<float>(new_x * k.constant(s.swing_factors.roll_behind))));
    } else {
        k.object.z = k.equation(w.z_centre_ahead, k.object.z + kSwingCentre);
        k.object.rotation_y = k.equation(w.yaw_turned_ahead, k.wrap(k.object.rotation_y, 180.0f));
        k.object.rotation_z = k.equation(
            w.rotation_z,
            k.wrap(k.object.rotation_z, static_cast<float>(-new_x * k.constant(s.swing_factors.roll_ahead))));
    }
    const float end = k.work.value_float[kSwingEndX];
    if (k.object.x <= end + kSwingArrived && k.object.x >= end - kSwingArrived) {
        k.object.rotation_x = 0.0f;
        k.object.rotation_z = 0.0f;
        k.object.y = k.work.value_float[kKeptHeight];
        k.work.heading = k.object.rotation_y;
        k.work.counter[kCounter] = 0;
        k.work.counter[kFlightStep] = kWaitOrCircle;
    }
}

void take_circle(const TwinCreatureSection& s, const EnemyKind& k) {
    if (child_record(k.work, 3) == 0) {
        make_child_2_or_3(s, k, 3, 0);
    }
    const float x = k.object.x;
    const float z = k.object.z;
    k.work.value_float[kRadius] = game::section00::hardware_sqrt(k.rdram(), k.context(), x * x + z * z);
    k.work.value_float[kAngle] = atan2_deg(k, x, z);
    k.work.counter[kFlightStep] = kWaitOrCircle;
}

// Section 38 circles the centre at 3 degrees a frame, its radius breathing between 200 and 800.
bool circle(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto drops = k.work.counter[kFourthWord];
    const auto growing = k.work.counter[kThirdWord];
    const GuestField<float> radius = k.work.value_float[kRadius];
    const GuestField<float> angle = k.work.value_float[kAngle];
    drops = static_cast<std::int16_t>(drops + 1);
    if (drops >= kCircleDropEvery) {
        drops = 0;
        drop_object(s, k);
    }
    if (growing == 1) {
        if (radius < kOrbitOut) {
            radius = k.equation(s.circle_grow_site, radius + kCircleStep);
        } else {
            growing = 0;
        }
    } else if (radius > kCircleSmall) {
        radius = k.equation(s.orbit_radius_site, radius - kCircleStep);
    } else {
        growing = 1;
    }
    angle = k.equation(s.orbit_angle_site, k.wrap(angle, kCircleStep));
    place_on_circle(k, angle, radius, k.constant(s.orbit_factor), s.orbit_x_site, s.orbit_z_site);
    k.object.rotation_y = stored_at(k, s.circle_yaw_site, k.wrap(angle, 90.0f));
    return !leave_for_the_rise(k);
}

// The sub-step of this frame; false when the state ends here, without the tail.
bool flight_step(const TwinCreatureSection& s, const EnemyKind& k) {
    const std::int16_t step = k.work.counter[kFlightStep];
    if (!jump_table_has_case(k.mem(), s.flight_steps, step)) {
        return true;
    }
    switch (step) {
        case kFlyOff:
            fly_off(s, k);
            return true;
        case kDescend:
            descend(s, k);
            return true;
        case kLand:
            if (k.animation_ended_unsampled()) {
                k.work.pitch = 90.0f;
                k.work.vertical_speed = 10.0f;
                k.work.counter[kFlightStep] = kSettle;
            }
            return true;
        case kSettle:
            settle(s, k);
            return true;
        case kOrbitOrTakeCircle:
            if (s.timed_release) {
                take_circle(s, k);
            } else {
                orbit(s, k);
            }
            return true;
        case kWaitOrCircle:
            return s.timed_release ? circle(s, k) : wait_for_companion(s, k);
        case kTurn:
            turn_before_swing(s, k);
            return true;
        default:
            swing(s, k);
            return true;
    }
}

}  // namespace twin_flight

using namespace twin_flight;

namespace game::stage_overlays {

void twin_creature_arena_flight(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        for (std::size_t i = kFlightStep; i <= kFourthWord; ++i) {
            k.work.counter[i] = 0;
        }
        k.work.counter[kAnimationRequest] = 0;
        if (!s.timed_release) {
            k.work.counter[kTurnFramesWord] = 0;
            for (std::uint32_t i = kSwingRadius; i <= kYawStep; ++i) {
                k.work.value_float[i] = 0.0f;
            }
        }
    }
    if (!flight_step(s, k)) {
        return;
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
}

}  // namespace game::stage_overlays

// The twin creature's track pursuit (state 7), once companion 1 has fallen: it lets companion 1
// go, drops to the ground while companion 0 takes its solo role, lands at 80 with its satellites,
// walks to (0, -850) facing 0 and then runs at the player held on its track, sending out a pair of
// children every cycle.
#include "game/stage_overlays/twin_creature.h"
#include "twin_creature_steps.h"
#include "twin_landing.h"

#include <cmath>

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_pursuit {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

// The creature's work here: the sub-step (+0x34), the timer (+0x36), the shake's base (+0x58).
constexpr std::size_t kPursuitStep = kStep;
constexpr std::size_t kPursuitTimer = kSecond;
constexpr std::uint32_t kShakeBase = 4;
enum PursuitStep : std::int16_t {
    kStartDrop = 0,
    kStopDrop = 1,
    kMoveBack = 2,
    kShakeDown = 3,
    kLandAt80 = 4,
    kAwaitSatellites = 5,
    kWalkToTrack = 6,
    kOnTrack = 7,
};

constexpr std::uint32_t kCompanion0 = 0;
constexpr std::uint32_t kCompanion1 = 1;
constexpr std::uint32_t kPursuitBelowSlot = 5;
constexpr std::uint32_t kPairSlot = 10;
constexpr std::int32_t kSolo = 4;
constexpr float kPursuitDropSpeed = 24.0f;
constexpr std::int16_t kDropAnimation = 14;
constexpr float kPursuitDownPitch = 90.0f;
constexpr float kDropClimb = 7.0f;
constexpr std::uint32_t kDropSound = 273;
constexpr std::int16_t kStopAnimation = 17;
constexpr std::int16_t kBelowAnimation = 4;
constexpr float kBackFrame = 33.0f;
constexpr std::int16_t kPursuitShakeFrames = 10;
constexpr float kFallSpeed = 10.0f;
constexpr float kPursuitLandingHeight = 80.0f;
constexpr float kSatellitesAbove = 30.0f;
constexpr std::uint32_t kLandingSatellites34 = 8;
constexpr std::uint32_t kSummonSound = 240;
constexpr float kTrackSpeed = 20.0f;
constexpr float kTrackZ = -850.0f;
constexpr std::int16_t kPursuitTurnStep = 5;
constexpr float kTurnSnap = 5.0f;
constexpr std::int16_t kPairFrame = 50;
constexpr std::int16_t kReleaseFrom = 150;
constexpr float kStraight = 500.0f;
constexpr float kTrackEnd = 700.0f;

// A child sent to `state`, its set-up to run again.
void restart(const EnemyKind& k, std::uint32_t child, std::int32_t state) {
    work_of(k.mem(), child).first_call = 0;
    velm_object_record{k.mem(), child}.state = state;
}

// The landing: on the ground at 80 and the satellites out.
void land(const TwinCreatureSection& s, const EnemyKind& k) {
    twin_landing::touch_down(k, kCompanion0);
    const FramePoint above{k.object.x, k.object.y + kSatellitesAbove, k.object.z};
    const std::uint32_t first = s.pursuit_wakes_satellites ? kFirstSatellite : kLandingSatellites34;
    for (std::uint32_t slot = first; slot <= kLastSatellite; ++slot) {
        if (s.pursuit_wakes_satellites) {
            if (const std::uint32_t satellite = child_record(k.work, slot); satellite != 0) {
                restart(k, satellite, kStateFirst);
                continue;
            }
            k.call().arg(k.object.address()).arg(0u).arg(kSummonSound).arg(1u).call_at(fn0::velm_object_play_sound);
        }
        const std::uint32_t made = create_child(k, slot, s.pursuit_satellite_list, above, k.object.rotation_y);
        if (made != 0) {
            // The variant is the slot's place among the satellites.
            work_of(k.mem(), made).counter[kAnimationRequest] = static_cast<std::int16_t>(slot - kFirstSatellite);
            k.turn_axes(made);
        }
    }
}

// True when every satellite slot is empty or holds one that has started in the awaited state.
bool satellites_ready(const TwinCreatureSection& s, const EnemyKind& k) {
    for (std::uint32_t slot = kFirstSatellite; slot <= kLastSatellite; ++slot) {
        const std::uint32_t satellite = child_record(k.work, slot);
        if (satellite == 0) {
            continue;
        }
        if (velm_object_record{k.mem(), satellite}.state != s.pursuit_satellite_state ||
            work_of(k.mem(), satellite).first_call == 0) {
            return false;
        }
    }
    return true;
}

// Where the track holds the creature: on z = -850 within 500 of the middle, on the slanted ends
// out to 700.
void hold_on_track(const EnemyKind& k) {
    float x = k.object.x;
    if (std::fabs(x) <= kStraight) {
        k.object.z = kTrackZ;
        return;
    }
    if (x > kTrackEnd) {
        x = kTrackEnd;
    } else if (x < -kTrackEnd) {
        x = -kTrackEnd;
    }
    k.object.x = x;
    k.object.z = (std::fabs(x) - kStraight) + kTrackZ;
}

void pursue(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto timer = k.work.counter[kPursuitTimer];
    if (s.pursuit_wakes_satellites && timer == 0) {
        for (std::uint32_t slot = kFirstSatellite; slot <= kLastSatellite; ++slot) {
            if (const std::uint32_t satellite = child_record(k.work, slot); satellite != 0) {
                restart(k, satellite, twin_state::kRoam);
            }
        }
    }
    timer = static_cast<std::int16_t>(timer + 1);
    if (timer == kPairFrame) {
        for (std::uint32_t i = 0; i < 2; ++i) {
            const std::uint32_t made =
                create_child(k, kPairSlot + i, s.pursuit_pair_list, {k.object.x, 0.0f, k.object.z}, 0.0f);
            if (made != 0) {
                const velm_object_work w = work_of(k.mem(), made);
                w.counter[kAnimationRequest] = 0;
                w.counter[kCount] = static_cast<std::int16_t>(i == 0 ? 1 : -1);
            }
        }
    } else if (timer >= kReleaseFrom) {
        for (std::uint32_t i = 0; i < 2; ++i) {
            const std::uint32_t child = child_record(k.work, kPairSlot + i);
            if (child == 0) {
                continue;
            }
            const std::int32_t state = velm_object_record{k.mem(), child}.state;
            if (state == kStateFirst) {
                restart(k, child, twin_state::kRoam);
            } else if (state == kStateDefeated) {
                detach(k, kPairSlot + i);
                timer = 0;
            }
        }
    }
    k.work.speed = kTrackSpeed;
    k.work.heading = k.angle_to_player();
    hold_on_track(k);
}

void walk_to_track(const TwinCreatureSection& s, const EnemyKind& k) {
    const float yaw = k.object.rotation_y;
    const float turned = yaw > kTurnSnap && yaw < 360.0f - kTurnSnap
                             ? k.wrap(yaw, static_cast<float>(k.work.counter[kPursuitTimer].get()))
                             : 0.0f;
    k.object.rotation_y = stored_at(k, s.pursuit_turn_site, turned);
    const float dx = -k.object.x;
    const float dz = kTrackZ - k.object.z;
    const float speed = k.work.speed;
    if (speed * speed >= dx * dx + dz * dz) {
        k.object.x = 0.0f;
        k.object.z = kTrackZ;
        k.work.speed = 0.0f;
        if (k.object.rotation_y == 0.0f) {
            k.work.counter[kPursuitTimer] = 0;
            k.work.counter[kPursuitStep] = kOnTrack;
        }
    }
}

}  // namespace twin_pursuit

using namespace twin_pursuit;

namespace game::stage_overlays {

void twin_creature_track_pursuit(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[kPursuitStep];
    const auto request = k.work.counter[kAnimationRequest];
    if (k.first_run()) {
        request = 0;
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.work.counter[kPursuitTimer] = 0;
        step = 0;
        k.work.value_float[kShakeBase] = 0.0f;
        if (const std::uint32_t companion = child_record(k.work, kCompanion1); companion != 0) {
            velm_object_record{k.mem(), companion}.state = kStateDefeated;
            work_of(k.mem(), companion).first_call = 0;
            detach(k, kCompanion1);
        }
    }
    const auto next = [&] { step = static_cast<std::int16_t>(step + 1); };
    if (jump_table_has_case(k.mem(), s.pursuit_steps, step)) {
        switch (step) {
            case kStartDrop:
                if (k.animation_ended() && request == kNoRequest) {
                    k.work.speed = kPursuitDropSpeed;
                    request = kDropAnimation;
                    k.work.heading = k.object.rotation_y;
                    k.work.pitch = kPursuitDownPitch;
                    k.work.vertical_speed = kDropClimb;
                    play_sound(k, kDropSound, 0);
                    next();
                    if (const std::uint32_t companion = child_record(k.work, kCompanion0); companion != 0) {
                        restart(k, companion, kSolo);
                    }
                }
                break;
            case kStopDrop:
                if (k.animation_ended_unsampled()) {
                    request = kStopAnimation;
                    k.work.speed = 0.0f;
                    k.work.vertical_speed = 0.0f;
                    if (child_record(k.work, kPursuitBelowSlot) == 0) {
                        if (const std::uint32_t below = create_child(k, kPursuitBelowSlot, s.below_list,
                                                                     {0.0f, 0.0f, 0.0f}, k.object.rotation_y);
                            below != 0) {
                            work_of(k.mem(), below).counter[kAnimationRequest] = kBelowAnimation;
                        }
                    }
                    next();
                }
                break;
            case kMoveBack:
                if (const std::uint32_t companion = child_record(k.work, kCompanion0); companion != 0) {
                    k.object.y = k.equation(s.pursuit_height_site, velm_object_record{k.mem(), companion}.y);
                }
                if (k.frame_reached(kBackFrame, frame_site(s.number, s.pursuit_back_frame_test))) {
                    k.work.speed = kPursuitDropSpeed;
                    k.work.heading = k.wrap(k.object.rotation_y, 180.0f);
                }
                if (k.animation_ended_unsampled()) {
                    k.work.counter[kPursuitTimer] = kPursuitShakeFrames;
                    k.work.value_float[kShakeBase] = k.object.y;
                    play_sound(k, kDropSound, 0);
                    next();
                }
                break;
            case kShakeDown:
                k.work.speed = 0.0f;
                if (twin_landing::shake_down(k, kPursuitTimer, kShakeBase, s.pursuit_shake_site)) {
                    k.work.vertical_speed = kFallSpeed;
                    k.work.pitch = kPursuitDownPitch;
                    next();
                }
                break;
            case kLandAt80:
                if (k.probe_floor(-kPursuitLandingHeight).result != 0) {
                    land(s, k);
                    next();
                }
                break;
            case kAwaitSatellites:
                if (satellites_ready(s, k)) {
                    k.work.speed = kTrackSpeed;
                    k.work.heading =
                        k.call().f12(-k.object.x).f14(kTrackZ - k.object.z).call_at(fn0::velm_atan2_deg360).f0();
                    k.work.counter[kPursuitTimer] =
                        static_cast<std::int16_t>(k.object.rotation_y < 180.0f ? -kPursuitTurnStep : kPursuitTurnStep);
                    next();
                }
                break;
            case kWalkToTrack:
                walk_to_track(s, k);
                break;
            case kOnTrack:
                pursue(s, k);
                break;
            default:
                break;
        }
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
}

}  // namespace game::stage_overlays

// Section 37's enemy terms: its swing, a wave of its counter at each of two twin routines, the
// heading it aims from its own recorded position, which then turns its yaw; the creature's heights
// as waves of its angle counter, the decoy sweep's place on its lane and its turns, the rider's growth toward its double, and the copies of its kinds'
// scale and yaw.

#include "../../src/enemies/enemy_equation_groups.h"
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_work_fields.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section37/addresses.h"
#include "game/section37/alternate_body_state.h"
#include "game/section37/creature.h"
#include "game/section37/decoy_sweep.h"
#include "game/section37/hook_sites.h"
#include "game/section37/rider.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <optional>

namespace velm::native_enemy::section37_terms {

using namespace enemy_term_steps;
namespace site = game::section37::site;
using enemy_equation_groups::low_halfword;
using enemy_equation_groups::note;

constexpr std::uint32_t kRom = game::section37::kRomAddress;

constexpr std::uint32_t kWorkSwingOffset = work_value(5);
// The twin sites of the swing lie this far behind the first ones.
constexpr std::uint32_t kSwingTwinDistance = 0x298C;

bool swing(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const std::uint32_t first = pc >= site::kSweepPhaseSite ? pc - kSwingTwinDistance : pc;
    bool closing = true;
    std::uint32_t address = id.work + kWorkSwingOffset;
    unsigned reg = 0;
    switch (first) {
        case site::kDecoyPhaseSite:
        case site::kDecoyLatePhaseSite:
        case site::kDecoyPhasePastHalfSite:
            break;
        case site::kDecoyTiltSite:
        case site::kDecoyLateTiltSite:
            closing = false;
            address = id.object + kRotationXOffset;
            reg = first == site::kDecoyTiltSite ? 2 : 0;
            break;
        default:
            return false;
    }
    const GuestMemory mem{rdram};
    const float start = at_tick_start(mem, address);
    // The decoy (kind 452) swings at its own rate.
    const std::uint32_t scale =
        id.kind == 452 ? game::section37::kDecoyFirstHalfFactor : game::section37::kSweepFirstHalfFactor;
    record_from_tick_start(native_enemy_swing_wave(rdram, id.work, scale, closing, static_cast<std::int32_t>(address),
                                                   guest_fpr_s(ctx, reg)),
                           start);
    return true;
}

// It aims its heading from its own recorded position, then turns its yaw to it.
void aimed_heading(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const float f0 = guest_fpr_s(ctx, 0);
    const std::optional<Equation> x = native_enemy_recorded_copy(
        rdram, static_cast<std::int32_t>(id.object + game::section00::velm_object_record::kWorldPosition));
    const std::optional<Equation> z = native_enemy_recorded_copy(
        rdram, static_cast<std::int32_t>(id.object + game::section00::velm_object_record::kWorldPositionZ));
    if (x && z) {
        Equation aim;
        aim.address = static_cast<std::int32_t>(id.work + kWorkHeadingOffset);
        aim.kind = 6;
        aim.end = f0;
        aim.operand_a = std::make_shared<const Equation>(*x);
        aim.operand_b = std::make_shared<const Equation>(*z);
        aim.scale = native_enemy_game_double(rdram, game::section37::kSweepPositionFactor);
        if (mem.s16(id.work + work_counter(4)) <= 90) {
            aim.bias = static_cast<double>(mem.f32(id.work + work_value(4)));
            aim.amplitude = 0.0;
        } else {
            aim.bias = 0.0;
            aim.amplitude = -600.0 * static_cast<double>(mem.s16(id.work + work_counter(5)));
        }
        aim.start = aim.evaluate(0.0);
        // The routine set the heading without a hook before this store; where the aim does not
        // start on the heading the tick began with (its first tick on a new target), a turn the
        // shorter way from there.
        const float start = at_tick_start(mem, id.work + kWorkHeadingOffset);
        if (std::bit_cast<std::uint32_t>(aim.start) == std::bit_cast<std::uint32_t>(start)) {
            native_enemy_record_equation(aim);
        } else {
            Equation turn = fresh(id.work + kWorkHeadingOffset, 19, start, f0);
            turn.rate = std::remainder(static_cast<double>(f0) - static_cast<double>(start), 360.0);
            native_enemy_record_equation(turn);
        }
    }
    if (std::optional<Equation> heading =
            native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + kWorkHeadingOffset))) {
        heading->address = static_cast<std::int32_t>(id.object + kYawOffset);
        heading->end = f0;
        native_enemy_record_equation(*heading);
    }
}

// The creature's angle counter (+0x36), in whole degrees, and the angle at which its sink lands.
constexpr std::uint32_t kWorkAngleOffset = work_counter(1);
constexpr std::int16_t kQuarterTurn = 90;

// A height the creature sets from the sine or cosine of its angle counter, which the routine has
// just advanced by `step`: the wave of the counter where it starts on the height the tick began
// with, else a line from that height (the sink starts from the rise's overshoot past 90, and the
// wave in double precision can miss the game's single-precision sine by a unit in the last place).
// A landing sink sets the height to 0 once the angle reaches 90: a line to 0.
struct HeightWave {
    std::uint32_t pc;
    std::uint32_t kind;  // 20 a sine, 21 a cosine
    double step;
    double amplitude;
    std::uint32_t scale;
    bool lands;
};

constexpr auto kHeightWaves = std::to_array<HeightWave>({
    {site::kRiseHeightSite, 20, 6.0, 200.0, game::section37::kRiseFactor, false},
    {site::kSinkHeightSite, 21, 7.0, 200.0, game::section37::kSinkFactor, true},
    {site::kRiseAgainHeightSite, 20, 9.0, 200.0, game::section37::kRiseAgainFactor, false},
    {site::kHopHeightSite, 20, 18.0, 50.0, game::section37::kHopFactor, false},
    {site::kHopLandHeightSite, 21, 18.0, 50.0, game::section37::kHopLandFactor, false},
    {site::kSweepRiseHeightSite, 20, 9.0, 50.0, game::section37::kSweepRiseFactor, false},
    {site::kSweepLandHeightSite, 21, 7.0, 40.0, game::section37::kSweepLandFactor, false},
});

bool height_wave(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const auto* wave =
        std::find_if(kHeightWaves.begin(), kHeightWaves.end(), [pc](const HeightWave& w) { return w.pc == pc; });
    if (wave == kHeightWaves.end()) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t height = id.object + kHeightOffset;
    const float start = at_tick_start(mem, height);
    if (wave->lands && mem.s16(id.work + kWorkAngleOffset) >= kQuarterTurn) {
        Equation line = fresh(height, 18, start, 0.0f);
        line.rate = -static_cast<double>(start);
        native_enemy_record_equation(line);
        return true;
    }
    record_from_tick_start(
        native_enemy_counter_wave_plain(rdram, id.work + kWorkAngleOffset, wave->step, wave->scale, wave->amplitude,
                                        0.0, wave->kind, static_cast<std::int32_t>(height), guest_fpr_s(ctx, 0)),
        start);
    return true;
}

// The rider's scale closing on the overlay's target double by the fraction of another: it grows
// onto the creature and swells as it vanishes. Its z and y copy the x.
bool rider_scale(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    std::uint32_t target = 0;
    std::uint32_t fraction = 0;
    if (pc == site::kRiderGrowScaleXSite) {
        target = game::section37::kRiderGrowTarget;
        fraction = game::section37::kRiderGrowFraction;
    } else if (pc == site::kRiderVanishScaleXSite) {
        target = game::section37::kRiderVanishTarget;
        fraction = game::section37::kRiderVanishLimit;
    } else {
        return false;
    }
    const std::uint32_t scale_x = id.object + game::section00::velm_object_record::kScale;
    Equation e = fresh(scale_x, 25, GuestMemory{rdram}.f32(scale_x), guest_fpr_s(ctx, 0));
    e.bias = native_enemy_game_double(rdram, target);
    e.base = 1.0 - native_enemy_game_double(rdram, fraction);
    native_enemy_record_equation(e);
    return true;
}

// State 6's swing about its centre: the circle's angle, centre, radius and end angle in the work
// block, and the position it sets.
constexpr std::uint32_t kWorkCentreXOffset = work_value(4);
constexpr std::uint32_t kWorkCentreZOffset = work_value(5);
constexpr std::uint32_t kWorkSwingAngleOffset = work_value(6);
constexpr std::uint32_t kWorkRadiusOffset = work_value(7);
constexpr std::uint32_t kWorkSwingEndOffset = work_value(8);
constexpr std::uint32_t kPositionXOffset = game::section00::velm_object_record::kWorldPosition;
constexpr std::uint32_t kPositionZOffset = game::section00::velm_object_record::kWorldPositionZ;

// x (kind 34, a sine) or z (kind 35, a cosine) of the angle's equation: off + A sin(s angle),
// from where the tick began; a line from there where there is no angle's equation or the wave in
// double precision does not start on the bits the game's single-precision sine left.
void record_on_angle(const GuestMemory& mem, std::uint32_t address, bool on_x, float end,
                     const std::optional<Equation>& angle, double amplitude, double bias, double scale) {
    const float start = at_tick_start(mem, address);
    Equation e = fresh(address, on_x ? 34 : 35, start, end);
    if (angle) {
        e.operand_a = shared(*angle);
        e.amplitude = amplitude;
        e.bias = bias;
        e.scale = scale;
    } else {
        e.kind = 18;
        e.rate = static_cast<double>(end) - static_cast<double>(start);
    }
    record_from_tick_start(e, start);
}

// The swing's angle eases toward its end angle by the overlay's fraction a tick (an approach to the
// end angle's field), and the creature's x and z lie on the circle about the centre at that angle
// (a sine and a cosine of the angle's equation, kinds 34 and 35). The routine puts x and z on the
// centre without a hook just before it stores them, so each starts where the tick began, and is
// a line where the wave in double precision does not start on the bits the game's single-precision
// sine left.
bool swing_circle(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    if (pc == site::kSwingAngleSite) {
        const std::uint32_t angle = id.work + kWorkSwingAngleOffset;
        Equation e = fresh(angle, 25, mem.f32(angle), end);
        e.bias = static_cast<double>(mem.f32(id.work + kWorkSwingEndOffset));
        e.base = 1.0 - native_enemy_game_double(rdram, game::section37::kSwingEasing);
        record_wave_or_line(mem, e, angle);
        return true;
    }
    if (pc != site::kSwingXSite && pc != site::kSwingZSite) {
        return false;
    }
    const bool on_x = pc == site::kSwingXSite;
    record_on_angle(mem, id.object + (on_x ? kPositionXOffset : kPositionZOffset), on_x, end,
                    current(rdram, id.work + kWorkSwingAngleOffset),
                    static_cast<double>(mem.f32(id.work + kWorkRadiusOffset)),
                    static_cast<double>(mem.f32(id.work + (on_x ? kWorkCentreXOffset : kWorkCentreZOffset))),
                    native_enemy_game_double(rdram, game::section37::kSwingFactor));
    return true;
}

// The decoy sweep's landing lifts the height its wave just set by 10: the wave raised by 10 where it
// starts on the height the tick began with, else a line from that height.
bool sweep_landing_lift(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (pc != site::kSweepLandLiftSite) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float start = at_tick_start(mem, id.object + kHeightOffset);
    const float end = guest_fpr_s(ctx, 0);
    const Equation e =
        native_enemy_counter_wave_plain(rdram, id.work + kWorkAngleOffset, 7.0, game::section37::kSweepLandFactor, 40.0,
                                        10.0, 21, static_cast<std::int32_t>(id.object + kHeightOffset), end);
    record_from_tick_start(e, start);
    return true;
}

// The decoy sweep's place on its lane, for the creature and for a decoy alike: x the lane's x times
// the sine of the phase, z the side times 700 times its cosine (a sine and a cosine of the phase's
// equation, kinds 34 and 35), each a line where the wave in double precision does not start on the
// bits the game's single-precision sine left.
constexpr std::uint32_t kWorkSideOffset = work_counter(5);
constexpr std::uint32_t kWorkLaneXOffset = work_value(4);
constexpr std::uint32_t kWorkPhaseOffset = work_value(5);
constexpr double kSweepArenaZ = 700.0;

bool sweep_position(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const bool creature = pc == site::kSweepXSite || pc == site::kSweepZSite;
    if (!creature && pc != site::kDecoyXSite && pc != site::kDecoyZSite) {
        return false;
    }
    const GuestMemory mem{rdram};
    const bool on_x = pc == site::kSweepXSite || pc == site::kDecoyXSite;
    record_on_angle(mem, id.object + (on_x ? kPositionXOffset : kPositionZOffset), on_x, guest_fpr_s(ctx, 0),
                    current(rdram, id.work + kWorkPhaseOffset),
                    on_x ? static_cast<double>(mem.f32(id.work + kWorkLaneXOffset))
                         : static_cast<double>(mem.s16(id.work + kWorkSideOffset)) * kSweepArenaZ,
                    0.0,
                    native_enemy_game_double(rdram, creature ? game::section37::kSweepPositionFactor
                                                             : game::section37::kDecoyPositionFactor));
    return true;
}

// The sweep's turns the shorter way: the heading toward the arena point and toward the far side by
// 18 degrees, the tilt forward and back by 3, the missile attack's heading toward the player.
bool sweep_turn(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    switch (pc) {
        case site::kSweepRiseHeadingSite:
        case site::kSweepLandHeadingSite:
        case site::kSweepMissileHeadingSite:
            record_turn(mem, id.work + kWorkHeadingOffset, guest_fpr_s(ctx, 0));
            return true;
        case site::kSweepTiltSite:
        case site::kSweepTiltBackSite:
            record_turn(mem, id.object + kRotationXOffset, guest_fpr_s(ctx, 0));
            return true;
        default:
            return false;
    }
}

// The walk's speed, which the alternate body's animation time sets, and the defeat effect's spin
// rate falling by 1 a tick: lines to the value stored.
bool stepped_line(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    constexpr std::uint32_t kWorkSpeedOffset = game::section03::velm_object_work::kSpeed;
    constexpr std::uint32_t kWorkSpinOffset = work_value(5);
    if (pc != site::kWalkSpeedSite && pc != site::kDefeatEffectSpinSite) {
        return false;
    }
    record_line(GuestMemory{rdram}, id.work + (pc == site::kWalkSpeedSite ? kWorkSpeedOffset : kWorkSpinOffset),
                guest_fpr_s(ctx, 0));
    return true;
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (swing(rdram, ctx, id, pc) || height_wave(rdram, ctx, id, pc) || rider_scale(rdram, ctx, id, pc) ||
        swing_circle(rdram, ctx, id, pc) || stepped_line(rdram, ctx, id, pc) ||
        sweep_landing_lift(rdram, ctx, id, pc) || sweep_position(rdram, ctx, id, pc) ||
        sweep_turn(rdram, ctx, id, pc)) {
        return true;
    }
    if (pc == site::kDecoyYawSite || pc == site::kSweepYawSite) {
        aimed_heading(rdram, ctx, id);
        return true;
    }
    // The counters its rates follow.
    if (pc == site::kSpinRateUpSite || pc == site::kSpinRateDownSite || pc == site::kDescentSpinSite) {
        note(rdram, id.work + (pc == site::kDescentSpinSite ? 54 : 56), low_halfword(ctx, 2));
        return true;
    }
    return false;
}

// Its counted rates, kind 448's rate scaled by its recorded ratio and kind 453's recorded rate.
void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    if (pc == site::kSpinHeadingSite || pc == site::kSwingYawSite) {
        counted_rate(rdram, id, pc == site::kSpinHeadingSite ? 56 : 54, e);
    } else if (id.kind == 448 && pc == site::kMissileRollSite) {
        scaled_rate(rdram, id, 88, false, e);
    } else if (id.kind == 453 && (pc == site::kDefeatEffectYawSite || pc == site::kDefeatEffectPitchSite)) {
        e.rate = static_cast<double>(GuestMemory{rdram}.f32(id.work + work_value(5)));
        if (const Equation* rate = native_enemy_first_recorded(id.work + work_value(5))) {
            e.amplitude2 = rate->rate;
        }
    }
}

// The yaws set to the heading just turned (the missile's homing, states 2, 3 and 5, the walk of
// state 6), and the scales z and y set to the x just grown or shrunk (the growth, the rider, the
// defeat effect).
constexpr auto kYawCopySites = std::to_array<std::uint32_t>(
    {site::kMissileHomingYawSite, site::kChargeYawSite, site::kSpinYawSite, site::kMissileYawSite, site::kWalkYawSite});
constexpr auto kScaleZCopySites =
    std::to_array<std::uint32_t>({site::kGrowthScaleZSite, site::kWitherScaleZSite, site::kRiderGrowScaleZSite,
                                  site::kRiderVanishScaleZSite, site::kDefeatEffectScaleZSite});
constexpr auto kScaleYCopySites =
    std::to_array<std::uint32_t>({site::kGrowthScaleYSite, site::kWitherScaleYSite, site::kRiderGrowScaleYSite,
                                  site::kRiderVanishScaleYSite, site::kDefeatEffectScaleYSite});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 446, 453}});

bool follows_parent_state(std::uint32_t k, std::int32_t state, std::int16_t) {
    return k == 447 || k == 449 || ((k == 448 || k == 450) && state == 1) || (k == 451 && state == 2);
}

// Kind 447 rides its parent whole, from a snapshot of it.
bool rides_whole(std::uint32_t k, std::int32_t, std::int16_t) { return k == 447; }

constexpr auto kSnapshotKinds = std::to_array<std::uint32_t>({447});
constexpr auto kMotions =
    std::to_array<EnemyRiderMotionRow>({{447, EnemyRiderMotion::pose}, {-1, EnemyRiderMotion::own_routine}});

constexpr EnemySectionRiders kRiders{.follows_parent_state = follows_parent_state,
                                     .follows_all_axes = rides_whole,
                                     .writes_parent_rotation = native_enemy_every_rider_kind,
                                     .snapshot_kinds = kSnapshotKinds,
                                     .motions = kMotions};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 37,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 28,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .after_rate = after_rate,
                                            .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section37_terms

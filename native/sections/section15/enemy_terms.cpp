// Section 15's enemy terms: the velocity offsets and the stroke speed of its swimmers, its turns,
// copies and in-place stores of headings and pitches, and its waves and one approach.

#include "../../src/enemies/enemy_equation_groups.h"
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/game_ram.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_velocity_record.h"
#include "native/enemies/enemy_work_fields.h"

#include "game/section00/model_animation.h"
#include "game/section00/model_instance.h"
#include "game/section03/object_update.h"
#include "game/section15/addresses.h"
#include "game/section15/hook_sites.h"
#include "game/section15/patrolling_weaver.h"
#include "game/section15/riding_shot.h"
#include "game/section15/swimmer.h"
#include "game/section15/weaving_trailer.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <memory>

using game::section03::velm_object_work;

namespace velm::native_enemy::section15_terms {

using namespace enemy_term_steps;
using enemy_equation_groups::note;

constexpr std::uint32_t kRom = game::section15::kRomAddress;

// The velocity-offset sites of kinds 336 to 338.
constexpr auto kVelocityOffsetSites = std::to_array<std::uint32_t>({
    game::section15::site::kSwimmerRiseOffFloorSite,
    game::section15::site::kSwimmerSinkOffRoofSite,
    game::section15::site::kDropperLegRiseSite,
    game::section15::site::kDropperBandSite,
    game::section15::site::kDropperRiseSite,
    game::section15::site::kDropperReleaseRiseSite,
});

// Its kinds 336 to 338 latch a turn share before their speed follows their model's
// animation length.
bool speed(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.kind < 336 || id.kind > 338 ||
        (pc != game::section15::site::kSwimmerStrokeSite && pc != game::section15::site::kSwimmerStrokeSpeedSite)) {
        return false;
    }
    std::map<std::int32_t, float>& latched = native_enemy_stores().latched_floats;
    const auto key = static_cast<std::int32_t>(id.work);
    if (pc == game::section15::site::kSwimmerStrokeSite) {
        latched[key] = guest_fpr_s(ctx, 20);
        return true;
    }
    const GuestMemory mem{rdram};
    const auto share = latched.find(key);
    // The model's first animation channel, which holds the animation's length.
    const std::uint32_t q = game::section00::velm_model_instance{mem, id.model}.channel_table;
    if (share == latched.end() || !native_game_ram::inside(q, 4, 8)) {
        return true;
    }
    const velm_object_work work{mem, id.work};
    const float rate = mem.f32(work.animation_step.address());
    const float d = work.frozen == 1 ? 0.0f : rate == 0.0f ? 3.0f : rate;
    const float a = game::section00::velm_anim_channel{mem, q}.length;
    float b = share->second - d;
    if (static_cast<double>(b) >
        native_enemy_game_double(rdram, game::section15::kKind336StrokeTurn) * static_cast<double>(a)) {
        b = a - b;
    }
    Equation e;
    e.address = key;
    e.kind = 18;
    e.start = static_cast<float>(native_enemy_game_double(rdram, game::section15::kKind336StrokeSpeed) *
                                 static_cast<double>(b));
    e.end = guest_fpr_s(ctx, 0);
    e.rate = static_cast<double>(e.end) - static_cast<double>(e.start);
    native_enemy_record_equation(e);
    return true;
}

// The stores whose value a routine of the section or of the object library has just
// computed from the field's own value, or copied from another field:
// - a turn: the heading or the pitch turned toward the player, or round a circle, and the tilt
//   set a quarter turn off the pitch; the shorter way from the value before the store;
// - a copy: the yaw or the tilt set to the heading or the pitch, and kind 335 keeping its heading
//   and pitch for the next tick; the current equation of the source, re-addressed;
// - in place: the pitch folded into a half turn, or a wrapped angle stored back; the field's own
//   current equation ending on the new value.
// A copy or a re-record without a current equation to take records nothing.
enum class Store : std::uint8_t { kTurn, kCopy, kInPlace };

struct Site {
    std::uint32_t pc;
    Store store;
    bool in_work;
    std::uint32_t offset;
    // The copied field, always of the work block.
    std::uint32_t source;
};

constexpr std::uint32_t kWorkHeading = kWorkHeadingOffset;
constexpr std::uint32_t kWorkPitch = kWorkPitchOffset;
constexpr std::uint32_t kWorkVerticalFactor = kWorkVerticalFactorOffset;

constexpr Site kSites[] = {
    // Kind 330.
    {game::section15::site::kFlierWanderPitchSite, Store::kTurn, true, kWorkPitch, 0},
    {game::section15::site::kFlierWanderFoldSite, Store::kInPlace, true, kWorkPitch, 0},
    {game::section15::site::kFlierWanderTiltSite, Store::kCopy, false, kRotationXOffset, kWorkPitch},
    {game::section15::site::kFlierChasePitchSite, Store::kTurn, true, kWorkPitch, 0},
    {game::section15::site::kFlierChaseFoldSite, Store::kInPlace, true, kWorkPitch, 0},
    {game::section15::site::kFlierChaseTurnSite, Store::kTurn, true, kWorkHeading, 0},
    {game::section15::site::kFlierChaseTiltSite, Store::kCopy, false, kRotationXOffset, kWorkPitch},
    // Kind 331.
    {game::section15::site::kWeaverPitchWrapSite, Store::kInPlace, true, kWorkPitch, 0},
    {game::section15::site::kWeaverTiltSite, Store::kCopy, false, kRotationXOffset, kWorkPitch},
    // Kind 332.
    {game::section15::site::kChargerWakingTurnSite, Store::kTurn, true, kWorkHeading, 0},
    {game::section15::site::kChargerRunTurnSite, Store::kTurn, true, kWorkHeading, 0},
    {game::section15::site::kChargerReaimTurnSite, Store::kTurn, true, kWorkHeading, 0},
    {game::section15::site::kChargerLaunchAimSite, Store::kTurn, true, kWorkHeading, 0},
    {game::section15::site::kChargerLiftTurnSite, Store::kTurn, true, kWorkHeading, 0},
    // Kind 333.
    {game::section15::site::kRiderPitchWrapSite, Store::kInPlace, true, kWorkPitch, 0},
    // Kind 334.
    {game::section15::site::kDiverPitchSite, Store::kTurn, true, kWorkPitch, 0},
    {game::section15::site::kDiverFoldSite, Store::kInPlace, true, kWorkPitch, 0},
    {game::section15::site::kDiverChaseSite, Store::kTurn, true, kWorkHeading, 0},
    {game::section15::site::kDiverTiltSite, Store::kCopy, false, kRotationXOffset, kWorkPitch},
    // Kind 335.
    {game::section15::site::kTrailCircleHeadingSite, Store::kTurn, true, kWorkHeading, 0},
    {game::section15::site::kTrailCirclePitchSite, Store::kTurn, true, kWorkPitch, 0},
    {game::section15::site::kTrailKeepHeadingSite, Store::kCopy, true, 0x60, kWorkHeading},
    {game::section15::site::kTrailKeepPitchSite, Store::kCopy, true, 0x64, kWorkPitch},
    // Kind 336.
    {game::section15::site::kSwimmerPitchSite, Store::kTurn, true, kWorkPitch, 0},
    {game::section15::site::kSwimmerFoldSite, Store::kInPlace, true, kWorkPitch, 0},
    {game::section15::site::kSwimmerHeadingSite, Store::kTurn, true, kWorkHeading, 0},
    {game::section15::site::kSwimmerTiltSite, Store::kTurn, false, kRotationXOffset, 0},
    // Kinds 337 and 338.
    {game::section15::site::kDropperHeadingSite, Store::kTurn, true, kWorkHeading, 0},
    // Kind 339.
    {game::section15::site::kTrailerSwingWrapSite, Store::kInPlace, true, kWorkHeading, 0},
    // Kind 340: its heading swings by a sine of its wave count a tick.
    {game::section15::site::kDriftSwingSite, Store::kTurn, true, kWorkHeading, 0},
};

bool turns_and_copies(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const auto site = std::find_if(std::begin(kSites), std::end(kSites), [&](const Site& s) { return s.pc == pc; });
    if (site == std::end(kSites)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    const std::int32_t address = static_cast<std::int32_t>((site->in_work ? id.work : id.object) + site->offset);
    if (site->store == Store::kTurn) {
        record_turn(mem, static_cast<std::uint32_t>(address), end);
        return true;
    }
    const std::int32_t source =
        site->store == Store::kCopy ? static_cast<std::int32_t>(id.work + site->source) : address;
    if (std::optional<Equation> copy = native_enemy_recorded_copy(rdram, source)) {
        copy->address = address;
        copy->end = end;
        native_enemy_record_equation(*copy);
    }
    return true;
}

// Its waves and its one approach:
// - kind 331's pitch and rise are sines of its three phases (work +0x58, +0x5C, +0x60, floats the
//   routine steps at the sites before), the pitch then scaled by 30 or 60 in place;
// - kind 333's pitch and kind 339's heading are waves of halfword counts (work +0x3A stepped by
//   20 before the store, +0x36 stepped by 10 after it, so read a tick ahead of its phase);
// - kind 339 climbs a share of the way to 100 above the player's height.
constexpr std::uint32_t kKind331PhaseScale = game::section15::kKind331PhaseFactor;
constexpr std::uint32_t kKind333WaveScale = game::section15::kKind333WaveFactor;
constexpr std::uint32_t kKind339WaveScale = game::section15::kKind339WeaveFactor;
constexpr std::uint32_t kKind339HeightShare = game::section15::kKind339HeightShare;
constexpr std::uint32_t kPlayerHeightCopy = game::section03::kPlayerCopyY;
constexpr float kKind339AbovePlayer = 100.0f;

bool waves(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    // Kind 331: a sine of a phase's recorded equation, 1, 20 or 80 high.
    const auto phase_sine = [&](std::uint32_t phase, std::uint32_t address, double amplitude) {
        if (std::optional<Equation> source =
                native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + phase))) {
            Equation e;
            e.kind = 34;
            e.address = static_cast<std::int32_t>(id.work + address);
            e.end = end;
            e.amplitude = amplitude;
            e.scale = native_enemy_game_double(rdram, kKind331PhaseScale);
            e.operand_a = std::make_shared<const Equation>(*source);
            e.start = e.evaluate(0.0);
            native_enemy_record_equation(e);
        }
        return true;
    };
    switch (pc) {
        case game::section15::site::kWeaverSineSite:
            return phase_sine(0x58, kWorkPitch, 1.0);
        case game::section15::site::kWeaverSlowRiseSite:
            return phase_sine(0x5C, kWorkVerticalFactor, 20.0);
        case game::section15::site::kWeaverFastRiseSite:
            return phase_sine(0x60, kWorkVerticalFactor, 80.0);
        case game::section15::site::kWeaverSlowPitchSite:
        case game::section15::site::kWeaverFastPitchSite:
            if (std::optional<Equation> pitch =
                    native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + kWorkPitch))) {
                pitch->amplitude *= pc == game::section15::site::kWeaverSlowPitchSite ? 30.0 : 60.0;
                pitch->end = end;
                pitch->start = pitch->evaluate(0.0);
                native_enemy_record_equation(*pitch);
            }
            return true;
        case game::section15::site::kRiderWaveSite:
            native_enemy_record_equation(
                native_enemy_counter_wave_plain(rdram, id.work + work_counter(3), 20.0, kKind333WaveScale, 20.0, 0.0,
                                                20, static_cast<std::int32_t>(id.work + kWorkPitch), end));
            return true;
        case game::section15::site::kTrailerSwingSite:
            native_enemy_record_equation(
                native_enemy_counter_wave_plain(rdram, id.work + work_counter(1), 10.0, kKind339WaveScale, 90.0, 0.0,
                                                20, static_cast<std::int32_t>(id.work + kWorkHeading), end));
            return true;
        case game::section15::site::kTrailerHeightSite: {
            Equation e;
            e.kind = 25;
            e.address = static_cast<std::int32_t>(id.object + kHeightOffset);
            e.start = mem.f32(id.object + kHeightOffset);
            e.end = end;
            e.bias = static_cast<double>(mem.f32(kPlayerHeightCopy) + kKind339AbovePlayer);
            e.base = 1.0 - native_enemy_game_double(rdram, kKind339HeightShare);
            native_enemy_record_equation(e);
            return true;
        }
        default:
            return false;
    }
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.kind >= 336 && id.kind <= 338 &&
        std::find(kVelocityOffsetSites.begin(), kVelocityOffsetSites.end(), pc) != kVelocityOffsetSites.end()) {
        native_enemy_offset_vertical_velocity(rdram, ctx, id.work);
        return true;
    }
    if (speed(rdram, ctx, id, pc) || turns_and_copies(rdram, ctx, id, pc) || waves(rdram, ctx, id, pc)) {
        return true;
    }
    // Kind 334's leap count, which its spin's rate follows.
    if (pc == game::section15::site::kDiverLeapCountSite || pc == game::section15::site::kDiverLeapCountDownSite) {
        note(rdram, id.work + work_counter(3), pc == game::section15::site::kDiverLeapCountSite ? 1.0 : -1.0);
        return true;
    }
    return false;
}

// Where its routines store into the yaw the heading they have just computed, and where its pulses
// copy the scale x into the scale y.
constexpr auto kYawCopySites = std::to_array<std::uint32_t>({
    game::section15::site::kFlierWanderYawSite,
    game::section15::site::kFlierChaseYawSite,
    game::section15::site::kWeaverYawSite,
    game::section15::site::kChargerYawSite,
    game::section15::site::kChargerLaunchYawSite,
    game::section15::site::kDiverYawSite,
    game::section15::site::kSwimmerYawSite,
    game::section15::site::kDropperYawSite,
    game::section15::site::kTrailerYawSite,
});
constexpr auto kScaleYCopySites = std::to_array<std::uint32_t>({
    game::section15::site::kRiderPulseShrinkYSite,
    game::section15::site::kRiderPulseGrowYSite,
    game::section15::site::kTrailPulseShrinkYSite,
    game::section15::site::kTrailPulseGrowYSite,
    game::section15::site::kDriftPulseShrinkYSite,
    game::section15::site::kDriftPulseGrowYSite,
});

// Kind 334's spin, counted by its leap count.
void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    if (id.kind == 334 && pc == game::section15::site::kDiverSpinSite) {
        counted_rate(rdram, id, 58, e);
    }
}

// Kind 335 sets one velocity component twice from different speeds in a tick.
constexpr auto kTwiceSetVelocityKinds = std::to_array<std::uint32_t>({335});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 330, 340}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 15,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 61,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .after_rate = after_rate,
                                            .twice_set_velocity_kinds = kTwiceSetVelocityKinds};
    return kHome;
}

}  // namespace velm::native_enemy::section15_terms

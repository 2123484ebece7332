// Section 38's enemy terms: the second of the twin main creatures (its held rise, height blends,
// scaled and decaying turns, aims and heading copy) and its rider's bob above its parent.

#include "../../src/enemies/enemy_equation_groups.h"
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/game_ram.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_signature.h"
#include "native/enemies/enemy_work_fields.h"

#include "../../src/float_bits.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "game/section38/addresses.h"
#include "game/section38/companions.h"
#include "game/section38/creature.h"
#include "game/section38/hook_sites.h"
#include "game/section38/satellites.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velm::native_enemy::section38_terms {

using namespace enemy_term_steps;
using enemy_equation_groups::history_site;
using enemy_equation_groups::HistorySites;

constexpr std::uint32_t kRom = game::section38::kRomAddress;
// The double that turns degrees into radians for the section's swings and its orbiting rider.
constexpr std::uint32_t kDegreesToRadians = game::section38::kCircleAngleFactor;

// Its position's x and z in the record, its circle's radius and angle in the work block.
constexpr std::uint32_t kPositionXOffset = game::section00::velm_object_record::kWorldPosition;
constexpr std::uint32_t kPositionZOffset = game::section00::velm_object_record::kWorldPositionZ;
constexpr std::uint32_t kCircleRadius = 88;
constexpr std::uint32_t kCircleAngle = 92;

// The height the final dive never goes below, and the height of the point its tilt aims at.
constexpr float kDiveFloor = 80.0f;
constexpr double kDiveAimHeight = 80.0;

// The rise step per tick, in the overlay's read-only doubles.
constexpr std::uint32_t kRiseStep = game::section38::kFinalClimbBrake;
// The player's object record, whose position the aims look at.
constexpr std::uint32_t kPlayerObjectWord = game::section03::kPlayerObject;
// How far above the player's feet the aims look.
constexpr double kPlayerBodyHeight = 60.0;

// Its history of its parent's motion.
constexpr HistorySites kHistory{game::section38::site::kSegmentXSite, game::section38::site::kSegmentSavedXSite,
                                game::section38::site::kSegmentSavedRotationZSite};

constexpr auto kBlendSites = std::to_array<BlendSite>({
    {game::section38::site::kRiseShakeSite, 54, 0, 1.0, true, 0.0, 1.0, BlendTarget::kFixed, 430.0,
     BlendOperand::kNone},
    {game::section38::site::kPursuitShakeSite, 54, 2, 1.0, true, 0.0, 1.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kNone},
    {game::section38::site::kWeaveShakeSite, 54, 2, 1.0, true, 0.0, 1.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kNone},
    {game::section38::site::kTrembleDownSite, 52, 0, -1.0, false, 4.0, 0.0, BlendTarget::kWork5C, 0.0,
     BlendOperand::kNone},
    {game::section38::site::kTrembleUpSite, 52, 0, -1.0, false, 4.0, 0.0, BlendTarget::kWork5C, 0.0,
     BlendOperand::kNone},
    {game::section38::site::kTurnLowHeightSite, 54, 0, -1.0, false, -5.0, 0.0, BlendTarget::kFixed, 330.0,
     BlendOperand::kNone},
    {game::section38::site::kTurnHighHeightSite, 54, 0, -1.0, false, -5.0, 0.0, BlendTarget::kFixed, 330.0,
     BlendOperand::kNone},
    {game::section38::site::kDefeatHeightSite, 52, 2, -1.0, false, 4.0, 0.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kCurrentWork58},
    {game::section38::site::kCompanion0SinkShakeSite, 54, 0, -1.0, false, 5.0, 0.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kCurrentWork58ByParity},
    {game::section38::site::kCompanion1SinkShakeSite, 54, 0, -1.0, false, 5.0, 0.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kCurrentWork58ByParity},
});

// Its scaled turn rate composes with the approach recorded for it earlier in the routine.
void scaled_turn_rate(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    Equation e = scaled_value(rdram, ctx, id, 96, game::section38::kSpinDamp);
    const double c = e.base;
    const std::optional<Equation> approach = native_enemy_recorded_copy(rdram, e.address);
    if (approach && approach->kind == 25) {
        e.kind = 25;
        e.start = approach->start;
        e.base = c * approach->base;
        e.bias = c * (1.0 - approach->base) * approach->bias / (1.0 - c * approach->base);
    }
    native_enemy_record_equation(e);
}

// Its aims from its own recorded position: its yaw toward the player, its pitch toward the
// player's body (the satellite's) and its pitch toward the point (0, 80, 0) (the final dive's
// tilt). Both pitches are the game's reversed angle turned the other way: the tilt is 0 less that
// angle, so a creature high above the point tilts its nose down by about 90, not 270.
void aim(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    const bool yaw = pc == game::section38::site::kSatelliteFaceYawSite;
    const bool at_player = yaw || pc == game::section38::site::kSatelliteFacePitchSite;
    Equation e = fresh(id.object + (yaw ? 16 : 12), yaw ? 3 : 4, 0.0f, guest_fpr_s(ctx, 0));
    e.operand_a = shared(native_enemy_axis_follow_equation(rdram, id, id.object, 0));
    e.operand_b = shared(native_enemy_axis_follow_equation(rdram, id, id.object, 2));
    e.operand_c = shared(native_enemy_axis_follow_equation(rdram, id, id.object, 1));
    e.scale = native_enemy_game_double(rdram, kDegreesToRadians);
    if (at_player) {
        const std::uint32_t player = mem.u32(kPlayerObjectWord);
        if (!native_game_ram::inside(player, 4, 168)) {
            return;
        }
        e.bias = static_cast<double>(mem.f32(player + kPositionXOffset));
        e.amplitude = static_cast<double>(mem.f32(player + kPositionZOffset));
        e.bias2 = static_cast<double>(mem.f32(player + game::section00::velm_object_record::kWorldPositionY)) +
                  kPlayerBodyHeight;
    } else {
        e.bias2 = kDiveAimHeight;
    }
    if (!yaw) {
        e.pitch_factor = -1.0;
    }
    record_evaluated(e);
}

// Its circle about the arena's centre: x (sine) or z (cosine) at the recorded angle and radius.
void circle(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const bool x = pc == game::section38::site::kCircleXSite;
    Equation e = fresh(id.object + (x ? kPositionXOffset : kPositionZOffset), 10, 0.0f, guest_fpr_s(ctx, 0));
    e.selector = x ? 0 : 2;
    e.operand_a = shared(native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(id.work + kCircleAngle)));
    e.operand_b = shared(native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(id.work + kCircleRadius)));
    e.scale = native_enemy_game_double(rdram, game::section38::kCircleFactor);
    record_evaluated(e);
}

// A height eased toward a goal by the overlay's double at `factor` each tick: the flight's
// descent, the rise's sink and the companions' descents.
struct EasedHeight {
    std::uint32_t pc;
    std::uint32_t factor;
    double goal;
};
constexpr auto kEasedHeights = std::to_array<EasedHeight>({
    {game::section38::site::kFlightHeightSite, game::section38::kFlightEasing, 320.0},
    {game::section38::site::kRiseSinkSite, game::section38::kRiseEasing, 480.0},
    {game::section38::site::kCompanion0DescentSite, game::section38::kCompanion0DescentFactor, 307.0},
    {game::section38::site::kCompanion1DescentSite, game::section38::kCompanion1DescentFactor, 122.0},
});
bool eased_height(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const auto site =
        std::find_if(kEasedHeights.begin(), kEasedHeights.end(), [&](const EasedHeight& h) { return h.pc == pc; });
    if (site == kEasedHeights.end()) {
        return false;
    }
    const std::uint32_t address = id.object + kHeightOffset;
    Equation e = fresh(address, 25, GuestMemory{rdram}.f32(address), guest_fpr_s(ctx, 0));
    e.bias = site->goal;
    e.base = 1.0 - native_enemy_game_double(rdram, site->factor);
    native_enemy_record_equation(e);
    return true;
}

// A line from the field's value before the store to the value stored.
void record_line(const GuestMemory& mem, std::uint32_t address, float end) {
    Equation e = fresh(address, 18, mem.f32(address), end);
    e.rate = static_cast<double>(end) - static_cast<double>(e.start);
    native_enemy_record_equation(e);
}

// The final dive's height, lowered toward the ground by the overlay's double each tick; the floor
// of 80 it stops on is a line to it.
void dive_height(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = id.object + kHeightOffset;
    const float end = guest_fpr_s(ctx, 0);
    if (end == kDiveFloor) {
        record_line(mem, address, end);
        return;
    }
    Equation e = fresh(address, 25, mem.f32(address), end);
    e.base = 1.0 - native_enemy_game_double(rdram, game::section38::kFinalDiveHeight);
    native_enemy_record_equation(e);
}

// The satellite's bob about nothing yet: the wave of its step counter, which the next site lifts
// onto its height.
Equation bob_wave(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const double x = (mem.s16(id.work + work_counter(8)) & 1) != 0 ? 10.0 : -10.0;
    Equation e = fresh(id.object + kHeightOffset, 20, 0.0f, guest_fpr_s(ctx, 0));
    e.rate = x;
    e.phase = counter(mem, id.work, 52) - x;
    e.amplitude = 10.0;
    e.scale = native_enemy_game_double(rdram, game::section38::kBobFactor);
    return e;
}

// The rider bobs above its parent's height, following the parent's record when it has one.
void rider_bob(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const std::int32_t index = native_enemy_parent_index(rdram, id);
    if (index < 30 || index >= 600) {
        return;
    }
    const std::uint32_t p = game::section03::object_record_address(index);
    Equation e = bob_wave(rdram, ctx, id);
    e.bias = static_cast<double>(mem.f32(p + kHeightOffset)) - static_cast<double>(mem.f32(id.work + work_value(6)));
    const EnemyRecordingFlags& flags = native_enemy_recording_flags();
    const Period* record = engaged_record(rdram, index);
    if (flags.open && record != nullptr && float_bits(record->refresh_position[1]) == mem.u32(p + kHeightOffset)) {
        e.kind = 0;
        e.bias = -static_cast<double>(mem.f32(id.work + work_value(6)));
        e.reference = native_enemy_period_snapshot(*record);
        e.time_offset = (static_cast<double>(record->origin) - static_cast<double>(flags.slice.offset)) /
                        static_cast<double>(flags.slice.tick_length);
    }
    record_evaluated(e);
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.kind == 454 && pc == game::section38::site::kFinalClimbSite) {
        hold_rise_speed(rdram, ctx, id, kRiseStep);
        return true;
    }
    if (blend_at(rdram, ctx, id, pc, kBlendSites) || eased_height(rdram, ctx, id, pc)) {
        return true;
    }
    const GuestMemory mem{rdram};
    switch (pc) {
        case game::section38::site::kCircleXSite:
        case game::section38::site::kCircleZSite:
            circle(rdram, ctx, id, pc);
            return true;
        // Yaws and headings turned by a step, spun, swayed or weaved: a turn the shorter way.
        case game::section38::site::kCircleYawSite:
        case game::section38::site::kPursuitTurnSite:
        case game::section38::site::kFinalStoppedYawSite:
        case game::section38::site::kFinalSpinYawSite:
        case game::section38::site::kFinalSwayYawSite:
            record_turn(mem, id.object + kYawOffset, guest_fpr_s(ctx, 0));
            return true;
        case game::section38::site::kWeaveHeadingSite:
            record_turn(mem, id.work + kWorkHeadingOffset, guest_fpr_s(ctx, 0));
            return true;
        // The pursuit's height taken from companion 0, which moves on its own.
        case game::section38::site::kPursuitHeightSite:
            record_line(mem, id.object + kHeightOffset, guest_fpr_s(ctx, 0));
            return true;
        case game::section38::site::kFinalDiveHeightSite:
            dive_height(rdram, ctx, id);
            return true;
        case game::section38::site::kFinalDiveSpeedSite:
            native_enemy_record_equation(scaled_value(rdram, ctx, id, 0, game::section38::kFinalDiveSpeed));
            return true;
        // The same value stored again, or a full turn stored as none.
        case game::section38::site::kDiverLastPitchSite:
            rerecord(rdram, id.work + kWorkPitchOffset, guest_fpr_s(ctx, 0));
            return true;
        case game::section38::site::kWeaveYaw360Site:
            rerecord(rdram, id.object + kYawOffset, guest_fpr_s(ctx, 0));
            return true;
        case game::section38::site::kWeaveHeading360Site:
            rerecord(rdram, id.work + kWorkHeadingOffset, guest_fpr_s(ctx, 0));
            return true;
        case game::section38::site::kSpinDampSite:
            scaled_turn_rate(rdram, ctx, id);
            return true;
        case game::section38::site::kSpinYawSite:
            decaying_turn(rdram, ctx, id, true);
            return true;
        case game::section38::site::kSatelliteFaceYawSite:
        case game::section38::site::kSatelliteFacePitchSite:
        case game::section38::site::kFinalDiveTiltSite:
            aim(rdram, ctx, id, pc);
            return true;
        case game::section38::site::kSatelliteBobSite:
            record_evaluated(bob_wave(rdram, ctx, id));
            return true;
        case game::section38::site::kSatelliteBobHeightSite:
            rider_bob(rdram, ctx, id);
            return true;
        case game::section38::site::kCompanion0AimYawSite:
            native_enemy_record_equation(native_enemy_heading_copy(
                rdram, id.work, static_cast<std::int32_t>(id.object + kYawOffset), guest_fpr_s(ctx, 0)));
            return true;
        default:
            return history_site(rdram, ctx, id, pc, kHistory);
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 454, 471}});

// The launch stores the heading it has just turned toward the player into the yaw as well.
constexpr auto kYawCopySites =
    std::to_array<std::uint32_t>({game::section38::site::kLaunchYawSite, game::section38::site::kChargeYawSite,
                                  game::section38::site::kWeaveYawSite, game::section38::site::kWeavePlayerYawSite,
                                  game::section38::site::kFinalYawSite, game::section38::site::kCompanion1AimYawSite});

// The twin main creature 454 carries 455 and 456; 459 climbs it, 469 rides it tilted.
EnemyParentChoice parent_choice(std::uint8_t* rdram, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const std::uint32_t k = id.kind;
    if (k == 454 && game::section00::velm_object_record{rdram, id.object}.state == 100) {
        const std::uint32_t e = mem.u16(id.work + work_counter(7));
        if (e == 0) {
            return {EnemyParentOf::parent};
        }
        return e > 9 ? EnemyParentChoice{EnemyParentOf::none} : EnemyParentChoice{EnemyParentOf::child, e};
    }
    if (k == 469 && mem.s16(id.work + work_counter(8)) == 1) {
        return {EnemyParentOf::child, 1};
    }
    return {};
}

bool follows_parent_state(std::uint32_t k, std::int32_t state, std::int16_t) {
    return (k == 459 && state == 1) || k == 464 || k == 465 || k == 469 || (k == 467 && state == 4);
}

// Kind 467 keeps no parent unless it was circling it before the tick: the circle's first run
// places it where it stands, from the bearing it finds there, and only the runs after it turn it
// with the parent.
bool drops_parent(std::uint32_t k, const EnemyStateBefore& before) {
    return k == 467 && (before.object_state != 4 || before.first_call == 0);
}

// Kind 454 pressed against the arena's edge in its seventh state moves as the clamp put it.
void built_record(const GuestMemory& mem, const EnemyActorIdentity& id, const EnemyStateBefore& before,
                  std::int32_t state_now, Period& r) {
    if (id.kind != 454 || before.object_state != 7 || state_now != 7 || before.work_34 != 7 ||
        mem.s16(id.work + work_counter(0)) != 7) {
        return;
    }
    const float x_before = before.position[0];
    const float z_before = before.position[2];
    const float c = std::clamp(x_before, -700.0f, 700.0f);
    const game::section00::velm_object_record object{mem, id.object};
    const float x_now = object.x;
    const float z_now = object.z;
    if (x_now == c && z_now == std::max(0.0f, std::fabs(c) - 500.0f) - 850.0f) {
        r.tick_displacement[0] = static_cast<double>(x_now) - static_cast<double>(x_before);
        r.tick_displacement[2] = static_cast<double>(z_now) - static_cast<double>(z_before);
    }
}

constexpr auto kMotions = std::to_array<EnemyRiderMotionRow>({{464, EnemyRiderMotion::own_routine},
                                                              {465, EnemyRiderMotion::own_routine},
                                                              {467, EnemyRiderMotion::orbit, kDegreesToRadians, true},
                                                              {-1, EnemyRiderMotion::carried}});

constexpr EnemySectionRiders kRiders{.twins = {454, 455, 456, 459, 469},
                                     .parent_choice = parent_choice,
                                     .follows_parent_state = follows_parent_state,
                                     .drops_parent = drops_parent,
                                     .writes_parent_rotation = native_enemy_every_rider_kind,
                                     .motions = kMotions,
                                     .built_record = built_record};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 38,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 37,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section38_terms

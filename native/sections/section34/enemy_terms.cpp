// Section 34's enemy terms: the first of the twin main creatures (its held rise, height blends,
// orbit, rotations and decaying turn, and its pursuit, which follows companion 0's height).

#include "../../src/enemies/enemy_equation_groups.h"
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_work_fields.h"

#include "../../src/float_bits.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section34/addresses.h"
#include "game/section34/companions.h"
#include "game/section34/creature.h"
#include "game/section34/hook_sites.h"
#include "game/section34/satellites.h"

#include <algorithm>
#include <array>

namespace velm::native_enemy::section34_terms {

using namespace enemy_term_steps;
using enemy_equation_groups::history_site;
using enemy_equation_groups::HistorySites;

constexpr std::uint32_t kRom = game::section34::kRomAddress;

constexpr std::uint32_t kDepthOffset = game::section00::velm_object_record::world_position_offset(2);
// The rise step per tick, in the overlay's read-only doubles.
constexpr std::uint32_t kRiseStep = game::section34::kFinalClimbBrake;
// The creature names companion 0 by pool index in its first child slot.
constexpr std::uint32_t kPartnerIndexOffset = game::section03::velm_object_work::kChildren;
constexpr std::int32_t kPartnerKind = 411;

// Its history of its parent's motion.
constexpr HistorySites kHistory{game::section34::site::kSegmentXSite, game::section34::site::kSegmentSavedXSite,
                                game::section34::site::kSegmentSavedRotationZSite};

constexpr auto kBlendSites = std::to_array<BlendSite>({
    {game::section34::site::kRiseShakeSite, 54, 0, 1.0, true, 0.0, 1.0, BlendTarget::kFixed, 430.0,
     BlendOperand::kNone},
    {game::section34::site::kPursuitShakeSite, 54, 2, 1.0, true, 0.0, 1.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kNone},
    {game::section34::site::kWeaveShakeSite, 54, 2, 1.0, true, 0.0, 1.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kNone},
    {game::section34::site::kCompanion0SinkShakeSite, 54, 0, -1.0, false, 5.0, 0.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kCurrentWork58},
    {game::section34::site::kCompanion1SinkShakeSite, 54, 0, -1.0, false, 5.0, 0.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kCurrentWork58},
    {game::section34::site::kDefeatHeightSite, 52, 2, -1.0, false, 4.0, 0.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kOwnRecordWork58},
});

// An orbit of its x (sine) or z (cosine) at the recorded angle and radius: the creature's orbit and
// swing and each companion's orbit, each by its own angle factor.
struct OrbitSites {
    std::uint32_t x;
    std::uint32_t z;
    std::uint32_t angle;
    std::uint32_t radius;
    std::uint32_t factor;
};
constexpr auto kOrbits = std::to_array<OrbitSites>({
    {game::section34::site::kCompanion0OrbitXSite, game::section34::site::kCompanion0OrbitZSite, 92, 88,
     game::section34::kCompanion0OrbitFactor},
    {game::section34::site::kCompanion1OrbitXSite, game::section34::site::kCompanion1OrbitZSite, 92, 88,
     game::section34::kCompanion1OrbitFactor},
    {game::section34::site::kOrbitXSite, game::section34::site::kOrbitZSite, 92, 88, game::section34::kOrbitFactor},
    {game::section34::site::kSwingXSite, game::section34::site::kSwingZSite, 100, 96, game::section34::kSwingFactor},
});

bool orbit(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const auto* o =
        std::find_if(kOrbits.begin(), kOrbits.end(), [&](const OrbitSites& s) { return s.x == pc || s.z == pc; });
    if (o == kOrbits.end()) {
        return false;
    }
    const bool x = o->x == pc;
    Equation e = fresh(id.object + (x ? 156 : 164), 10, 0.0f, guest_fpr_s(ctx, 0));
    e.selector = x ? 0 : 2;
    e.operand_a = shared(native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(id.work + o->angle)));
    e.operand_b = shared(native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(id.work + o->radius)));
    e.scale = native_enemy_game_double(rdram, o->factor);
    record_evaluated(e);
    return true;
}

// Sites whose term is a line or a turn by the rows' rule at the field the site fixes: the yaws and
// the heading that take a value the routine has just stored elsewhere (the swing's yaw from its
// angle, and turned half round), the diver's pitch stored again, the companion's turn back (one of
// three outcomes) and wobbling heading, the diver's and the burst's scales, whose routines store the
// value computed before the hook, the glow's growing and shrinking scale, the final cycle's spins
// after the dive and its sway, and the satellite's bob. Rule kAgain re-records the field's
// current equation, recorded by a site before it in the same run, with the new end (the bob adds
// its height to the wave it has just stored).
constexpr std::uint32_t kAgain = 0;
struct RuleSite {
    std::uint32_t pc;
    bool in_work;
    std::uint32_t offset;
    std::uint32_t kind;
};
constexpr auto kRuleSites = std::to_array<RuleSite>({
    {game::section34::site::kSeekerYawSite, false, 16, 19},
    {game::section34::site::kSwingYawSite, false, 16, 19},
    {game::section34::site::kSwingYawTurnedPositiveSite, false, 16, 19},
    {game::section34::site::kWeaveHeading360Site, true, 4, 19},
    {game::section34::site::kCompanion1ChargeYawSite, false, 16, 19},
    {game::section34::site::kCompanion1TurnBackYawSite, false, 16, 19},
    {game::section34::site::kDiverLastPitchSite, true, 12, 19},
    {game::section34::site::kDiverShrinkSite, true, 88, 18},
    {game::section34::site::kBurstScaleSite, true, 88, 18},
    {game::section34::site::kGlowGrowthSite, true, 88, 18},
    {game::section34::site::kGlowShrinkSite, true, 88, 18},
    {game::section34::site::kCompanion1WobbleSite, true, 4, 19},
    {game::section34::site::kFinalStoppedYawSite, false, 16, 19},
    {game::section34::site::kFinalSpinYawSite, false, 16, 19},
    {game::section34::site::kFinalSwayYawSite, false, 16, 19},
    {game::section34::site::kSatelliteBobSite, false, 160, 18},
    {game::section34::site::kSatelliteBobHeightSite, false, 160, kAgain},
});

bool rule_site(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const auto* site =
        std::find_if(kRuleSites.begin(), kRuleSites.end(), [&](const RuleSite& s) { return s.pc == pc; });
    if (site == kRuleSites.end()) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t address = (site->in_work ? id.work : id.object) + site->offset;
    const float end = guest_fpr_s(ctx, 0);
    if (site->kind == 19) {
        record_turn(mem, address, end);
        return true;
    }
    if (site->kind == kAgain) {
        rerecord(rdram, address, end);
        return true;
    }
    Equation line = fresh(address, 18, mem.f32(address), end);
    line.rate = static_cast<double>(end) - static_cast<double>(line.start);
    native_enemy_record_equation(line);
    return true;
}

// The rotations of its height and tilts by its turn counter.
void rotation(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = id.object + (pc == game::section34::site::kSwingRotationXSite   ? 12
                                               : pc == game::section34::site::kSwingRotationZSite ? 20
                                                                                                  : 160);
    const bool reversed = mem.s16(id.work + work_counter(3)) != 0;
    const double v = reversed ? -counter(mem, id.work, 54) : counter(mem, id.work, 54);
    const double e_end =
        native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(id.work + work_value(7))).end;
    double k = 0.0;
    switch (pc) {
        case game::section34::site::kSwingHeightFromPositiveSite:
            k = -native_enemy_game_double(rdram, game::section34::kSwingHeightPositive);
            break;
        case game::section34::site::kSwingHeightFromNegativeSite:
            k = native_enemy_game_double(rdram, game::section34::kSwingHeightPositive);
            break;
        case game::section34::site::kSwingRotationXSite:
            k = native_enemy_game_double(rdram, game::section34::kSwingPitchPositive) * (reversed ? 1.0 : -1.0);
            break;
        default:
            k = native_enemy_game_double(rdram, game::section34::kSwingRollAhead) *
                (mem.s16(id.work + work_counter(1)) < 1 ? 1.0 : -1.0);
            break;
    }
    Equation e = fresh(address,
                       pc == game::section34::site::kSwingHeightFromPositiveSite ||
                               pc == game::section34::site::kSwingHeightFromNegativeSite
                           ? 11
                           : 12,
                       mem.f32(address), guest_fpr_s(ctx, 0));
    e.rate = v;
    e.phase = pc == game::section34::site::kSwingRotationZSite ? e_end - v : e_end - 2.0 * v;
    e.scale = native_enemy_game_double(rdram, game::section34::kSwingFactor);
    e.amplitude = static_cast<double>(mem.f32(id.work + work_value(6))) * k;
    native_enemy_record_equation(e);
}

// It moves the depth it has just stored by half a thousand either way.
void depth_shift(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const std::int32_t depth = static_cast<std::int32_t>(id.object + kDepthOffset);
    if (std::optional<Equation> copy = native_enemy_recorded_copy(rdram, depth)) {
        copy->bias = pc == game::section34::site::kSwingZAheadSite ? 500.0 : -500.0;
        copy->end = guest_fpr_s(ctx, pc == game::section34::site::kSwingZAheadSite ? 0 : 2);
        native_enemy_record_equation(*copy);
    }
}

// The final dive's height, lowered toward the ground by the overlay's double each tick; the floor
// it stops on is a line to it.
constexpr float kDiveFloor = 80.0f;
void dive_height(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    if (guest_fpr_s(ctx, 0) == kDiveFloor) {
        record_line(GuestMemory{rdram}, id.object + kHeightOffset, kDiveFloor);
        return;
    }
    record_approach(rdram, ctx, id, kHeightOffset, 0.0,
                    native_enemy_game_double(rdram, game::section34::kFinalDiveHeight));
}

// The pursuit takes companion 0's height: the companion's own record, evaluated through the tick,
// when the companion's end height is what the creature stores.
void partner_height(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const std::int16_t index = GuestMemory{rdram}.s16(id.work + kPartnerIndexOffset);
    const EnemyActorLookup partner = native_enemy_lookup_index(rdram, index);
    if (!partner.found || partner.identity.kind != kPartnerKind || partner.identity.section_rom != id.section_rom) {
        return;
    }
    const std::optional<Period>& record = native_enemy_stores().periods[*native_enemy_slot_of(partner.identity.object)];
    const float end = guest_fpr_s(ctx, 0);
    if (!record || record->identity != partner.identity ||
        float_bits(native_enemy_axis_value(*record, 1.0, 1).position) != float_bits(end)) {
        return;
    }
    // On the first tick it follows, the creature still stands at its own height, not where the
    // partner's tick began: it moves there in a line.
    const GuestMemory mem{rdram};
    const float start = native_enemy_axis_value(*record, 0.0, 1).position;
    if (float_bits(start) != mem.u32(id.object + kHeightOffset)) {
        record_line(mem, id.object + kHeightOffset, end);
        return;
    }
    Equation follow;
    follow.address = static_cast<std::int32_t>(id.object + kHeightOffset);
    follow.kind = 17;
    follow.reference = native_enemy_period_snapshot(*record);
    follow.selector = 1;
    follow.start = start;
    follow.end = end;
    native_enemy_record_equation(follow);
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.kind == 410 && pc == game::section34::site::kFinalClimbSite) {
        hold_rise_speed(rdram, ctx, id, kRiseStep);
        return true;
    }
    if (blend_at(rdram, ctx, id, pc, kBlendSites) || rule_site(rdram, ctx, id, pc) || orbit(rdram, ctx, id, pc)) {
        return true;
    }
    switch (pc) {
        case game::section34::site::kFinalDiveHeightSite:
            dive_height(rdram, ctx, id);
            return true;
        case game::section34::site::kFinalDiveSpeedSite:
            native_enemy_record_equation(scaled_value(rdram, ctx, id, 0, game::section34::kFinalDiveSpeed));
            return true;
        case game::section34::site::kSwingHeightFromPositiveSite:
        case game::section34::site::kSwingHeightFromNegativeSite:
        case game::section34::site::kSwingRotationXSite:
        case game::section34::site::kSwingRotationZSite:
            rotation(rdram, ctx, id, pc);
            return true;
        case game::section34::site::kSpinYawSite:
            decaying_turn(rdram, ctx, id, false);
            return true;
        case game::section34::site::kSwingZAheadSite:
        case game::section34::site::kSwingZBehindSite:
            depth_shift(rdram, ctx, id, pc);
            return true;
        case game::section34::site::kPursuitHeightSite:
            partner_height(rdram, ctx, id);
            return true;
        default:
            return history_site(rdram, ctx, id, pc, kHistory);
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 410, 427}});

// The twin main creature 410 carries 411 and 412; 415 climbs it, 425 rides it tilted.
EnemyParentChoice parent_choice(std::uint8_t* rdram, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const std::uint32_t k = id.kind;
    if (k != 410 && k != 414 && k != 425) {
        return {};
    }
    if (k == 410) {
        if (game::section00::velm_object_record{rdram, id.object}.state != 100) {
            return {EnemyParentOf::parent};
        }
        const std::uint32_t e = mem.u16(id.work + work_counter(7));
        if (e == 0) {
            return {EnemyParentOf::parent};
        }
        return e > 8 ? EnemyParentChoice{EnemyParentOf::none} : EnemyParentChoice{EnemyParentOf::child, e};
    }
    if (k == 425 && mem.s16(id.work + work_counter(8)) != 1) {
        return {EnemyParentOf::parent};
    }
    return {EnemyParentOf::child, 1};
}

bool follows_parent_state(std::uint32_t k, std::int32_t state, std::int16_t) {
    return (k == 415 && state == 1) || k == 420 || k == 421 || k == 425 || (k == 423 && state == 5);
}

constexpr auto kMotions =
    std::to_array<EnemyRiderMotionRow>({{423, EnemyRiderMotion::orbit, game::section34::kCircleAngleFactor, false},
                                        {420, EnemyRiderMotion::own_routine},
                                        {421, EnemyRiderMotion::own_routine},
                                        {-1, EnemyRiderMotion::carried}});

constexpr EnemySectionRiders kRiders{.twins = {410, 411, 412, 415, 425},
                                     .parent_choice = parent_choice,
                                     .follows_parent_state = follows_parent_state,
                                     .writes_parent_rotation = native_enemy_every_rider_kind,
                                     .motions = kMotions};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 34,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 39,
                                            .store_terms = store_terms,
                                            .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section34_terms

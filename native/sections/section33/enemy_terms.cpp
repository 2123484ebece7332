// Section 33's enemy terms: its swing and the scales that follow it, the scale that pulses with
// its parent's animation and the scale x that copies it, the scales eased toward a target, the
// trail's histories, and the copies of the heading and of a scale x; its plain lines and turns
// are the section's own store list.

#include "../../src/enemies/enemy_equation_groups.h"
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_work_fields.h"

#include "../../src/float_bits.h"
#include "game/section00/resource_manager.h"
#include "game/section33/addresses.h"
#include "game/section33/guard.h"
#include "game/section33/hook_sites.h"
#include "game/section33/shots.h"
#include "game/section33/spinners.h"

#include <algorithm>
#include <array>
#include <memory>

namespace velm::native_enemy::section33_terms {

using namespace enemy_term_steps;
using enemy_equation_groups::built_from_words;
using enemy_equation_groups::constant;
using enemy_equation_groups::following_axis;
using enemy_equation_groups::group_holds;
using enemy_equation_groups::parent_record;

constexpr std::uint32_t kRom = game::section33::kRomAddress;

constexpr std::uint32_t kScaleXOffset = game::section00::velm_object_record::scale_offset(0);
constexpr std::uint32_t kScaleYOffset = game::section00::velm_object_record::scale_offset(1);

// Its swing (kind 16); a line on the pulse's first tick, which sets the value to 0 first.
void swing(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    Equation e = fresh(id.work + work_value(4), 16, 0.0f, guest_fpr_s(ctx, 0));
    e.phase = counter(mem, id.work, 52) - 12.0;
    e.rate = 12.0;
    e.scale = native_enemy_game_double(rdram, game::section33::kPulseFactor);
    e.amplitude = native_enemy_game_double(rdram, game::section33::kPulseAmplitude);
    e.bias = native_enemy_game_double(rdram, game::section33::kPulseBaseAbove);
    e.bias2 = native_enemy_game_double(rdram, game::section33::kPulseBaseBelow);
    record_wave_or_line(mem, e, id.work + work_value(4));
}

// Its scales that follow the swing (kind 14), each a line where the swing in double precision
// plus the offset misses the game's single-precision sum at the tick's start by a rounding; the
// second store of the scale x keeps the first one's equation.
void swing_scale(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const std::uint32_t scale_x = id.object + kScaleXOffset;
    if (pc == game::section33::site::kGuardPulseScaleXAgainSite) {
        record_copy(rdram, static_cast<std::int32_t>(scale_x), static_cast<std::int32_t>(scale_x), guest_fpr_s(ctx, 0));
        return;
    }
    if (const std::optional<Equation> swing =
            native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + work_value(4)))) {
        const std::uint32_t address =
            pc == game::section33::site::kGuardPulseScaleYSite ? id.object + kScaleYOffset : scale_x;
        Equation e = fresh(address, 14, 0.0f, guest_fpr_s(ctx, 0));
        e.operand_a = shared(*swing);
        e.amplitude = 1.0;
        e.bias = native_enemy_game_double(rdram, game::section33::kPulseScaleOffset);
        record_wave_or_line(GuestMemory{rdram}, e, address);
    }
}

// Its scale pulses with its parent's animation: the distance the parent's model moved
// since this enemy's last record.
void pulse(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const float f0 = guest_fpr_s(ctx, 0);
    const EnemyActorLookup parent = native_enemy_lookup_index(rdram, native_enemy_parent_index(rdram, id));
    const std::optional<Period>& own = native_enemy_stores().periods[*native_enemy_slot_of(id.object)];
    if (!parent.found || !own || own->identity != id || !(f0 > 0.0f)) {
        return;
    }
    const auto& now_samples = native_enemy_stores().latched_samples;
    const auto now = now_samples.find(parent.identity.model);
    const auto then = own->model_samples.find(parent.identity.model);
    if (now == now_samples.end() || then == own->model_samples.end() ||
        now->second.animation_serial != then->second.animation_serial || then->second.distance > now->second.distance) {
        return;
    }
    const float f20 = guest_fpr_s(ctx, 20);
    Equation e =
        fresh(game::section00::velm_object_record{GuestMemory{rdram}, id.object}.scale_y.address(), 15, 0.0f, f20);
    e.rate = now->second.distance - then->second.distance;
    e.phase = static_cast<double>(f20 * f0) - e.rate;
    e.amplitude = 1.0 / static_cast<double>(f0);
    record_evaluated(e);
}

// A held spinner's scale y stretches toward its target, then shrinks toward 0, by its count; on
// its first tick the routine sets the scale to 0 first.
void stretch(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const bool stretching =
        GuestMemory{rdram}.s16(id.work + game::section33::kStretchCount) < game::section33::kStretchEnds;
    record_approach(rdram, ctx, id, kScaleYOffset, stretching ? game::section33::kStretchTarget : 0.0,
                    native_enemy_game_double(
                        rdram, stretching ? game::section33::kStretchFactor : game::section33::kStretchShrinkFactor));
}

// Kind 406 keeps two short histories of its parent's x and z and walks behind it.
bool pair_history(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.kind != 406) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float f0 = guest_fpr_s(ctx, 0);
    if (pc == game::section33::site::kTrailScaleSite || pc == game::section33::site::kTrailHeightSite) {
        const Period* p = parent_record(rdram, id);
        if (p == nullptr) {
            return true;
        }
        if (pc == game::section33::site::kTrailHeightSite) {
            if (float_bits(native_enemy_axis_value(*p, 1.0, 1).position) == float_bits(f0)) {
                native_enemy_record_equation(following_axis(*p, id.object + kHeightOffset, 1, f0));
            }
            return true;
        }
        const std::int32_t source = static_cast<std::int32_t>(p->identity.work + work_value(12));
        const auto found = std::find_if(p->equations.begin(), p->equations.end(),
                                        [&](const Equation& q) { return q.address == source; });
        const double a = native_enemy_game_double(rdram, game::section33::kTrailScaleFactor);
        if (found != p->equations.end() &&
            float_bits(static_cast<float>(static_cast<double>(found->end) * a)) == float_bits(f0)) {
            Equation e = constant(id.work + work_value(12), 14, f0);
            e.operand_a = std::make_shared<const Equation>(*found);
            e.amplitude = a;
            e.bias = 0.0;
            e.start = e.evaluate(0.0);
            native_enemy_record_equation(e);
        }
        return true;
    }
    const bool group0 = pc == game::section33::site::kTrailXSite || pc == game::section33::site::kTrailXShiftSite ||
                        pc == game::section33::site::kTrailXNewestSite;
    const bool group1 = pc == game::section33::site::kTrailZSite || pc == game::section33::site::kTrailZShiftSite ||
                        pc == game::section33::site::kTrailZNewestSite;
    if (!group0 && !group1) {
        return false;
    }
    const bool reading = pc == game::section33::site::kTrailXSite || pc == game::section33::site::kTrailZSite;
    const std::size_t first = group0 ? 0 : 3;
    const std::uint32_t first_word = group0 ? 88 : 100;
    EnemyStores& stores = native_enemy_stores();
    const auto found = stores.pair_groups.find(id.object);
    const bool stale = found == stores.pair_groups.end() || !group_holds(found->second, id) ||
                       (reading && mem.u32(id.work + first_word) != float_bits(found->second.slots[first].end));
    EnemyEquationGroup& group = stores.pair_groups[id.object];
    if (stale) {
        group = built_from_words(rdram, id, 88, 6, 18, 4, id.work + work_value(4));
    }
    if (reading) {
        // The slot's equation where it starts where the segment stands, else a line from there: a
        // segment is made at whole units, and its histories filled with that place, so its first
        // move onto its leader's track starts off the leader's own.
        const std::uint32_t address = id.object + (group0 ? 156 : 164);
        Equation copy = group.slots[first];
        copy.address = static_cast<std::int32_t>(address);
        copy.end = guest_fpr_s(ctx, group0 ? 0 : 2);
        record_wave_or_line(mem, copy, address);
    } else if (pc == game::section33::site::kTrailXShiftSite || pc == game::section33::site::kTrailZShiftSite) {
        group.slots[first] = group.slots[first + 1];
        group.slots[first + 1] = group.slots[first + 2];
    } else {
        Equation e = constant(id.work + first_word + 8, 18, f0);
        if (const Period* p = parent_record(rdram, id)) {
            const std::int32_t axis = group0 ? 0 : 2;
            if (float_bits(native_enemy_axis_value(*p, 1.0, axis).position) == float_bits(f0)) {
                e = following_axis(*p, id.work + first_word + 8, axis, f0);
            }
        }
        group.slots[first + 2] = e;
    }
    return true;
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    switch (pc) {
        case game::section33::site::kGuardPulseValueSite:
            swing(rdram, ctx, id);
            return true;
        case game::section33::site::kGuardPulseScaleYSite:
        case game::section33::site::kGuardPulseScaleXSite:
        case game::section33::site::kGuardPulseScaleXAgainSite:
            swing_scale(rdram, ctx, id, pc);
            return true;
        case game::section33::site::kGuardGrowScaleYSite:
            pulse(rdram, ctx, id);
            return true;
        // The guard's scale x takes the value of its scale y.
        case game::section33::site::kGuardGrowScaleXSite:
            record_copy(rdram, static_cast<std::int32_t>(id.object + kScaleYOffset),
                        static_cast<std::int32_t>(id.object + kScaleXOffset), guest_fpr_s(ctx, 0));
            return true;
        case game::section33::site::kSpinnerStretchSite:
            stretch(rdram, ctx, id);
            return true;
        case game::section33::site::kFanShotScaleXSite:
            record_approach(rdram, ctx, id, kScaleXOffset,
                            GuestMemory{rdram}.f32(id.work + game::section33::kTargetScale),
                            native_enemy_game_double(rdram, game::section33::kFanEasing));
            return true;
        default:
            return pair_history(rdram, ctx, id, pc);
    }
}

// Where the creature's yaw takes the heading it has just turned, and the fan shot's scale z and y
// its scale x.
constexpr auto kYawCopySites =
    std::to_array<std::uint32_t>({game::section33::site::kWatchYawSite, game::section33::site::kShotYawSite,
                                  game::section33::site::kSpinnerYawSite, game::section33::site::kFallerYawSite});
constexpr auto kScaleZCopySites = std::to_array<std::uint32_t>({game::section33::site::kFanShotScaleZSite});
constexpr auto kScaleYCopySites = std::to_array<std::uint32_t>({game::section33::site::kFanShotScaleYSite});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 399, 409}});

// Kind 405 is placed on its parent's part by the section's own routine.
constexpr EnemySectionRiders kRiders{
    .part_follower = {405, game::section33::fn::velm_s33_spinner_attached, 0x80220000}};

// Kind 399's state follows whether the section's creature is beaten.
constexpr auto kSignatureWords = std::to_array<EnemySignatureWord>({{399, game::section33::kBeatenFlag, true}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 33,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 10,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .riders = kRiders,
                                            .signature_words = kSignatureWords};
    return kHome;
}

}  // namespace velm::native_enemy::section33_terms

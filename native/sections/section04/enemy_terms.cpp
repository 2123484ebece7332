// Section 4's enemy terms: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_descriptor_terms.h"
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "../../src/float_bits.h"
#include "game/section04/hook_sites.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_work_fields.h"
#include "runtime/guest_memory.h"

#include "game/section04/addresses.h"
#include "game/section04/hover_charger.h"
#include "game/section04/hover_thrower.h"
#include "game/section04/throwers.h"

#include <array>

namespace velm::native_enemy::section04_terms {

namespace site = game::section04::site;

constexpr std::uint32_t kRom = game::section04::kRomAddress;

using namespace enemy_term_steps;

// Section 4's sway of the heading (or the pitch) of kinds 297 to 299, 20 of its counter a tick.
bool sway(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom || id.kind < 297 || id.kind > 299 ||
        (pc != game::section04::site::kProjectileWeaveHeadingSite &&
         pc != game::section04::site::kProjectileWeavePitchSite)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const bool heading = pc == site::kProjectileWeaveHeadingSite;
    Equation e = fresh(id.work + (heading ? 4 : 12), 22, 0.0f, guest_fpr_s(ctx, 0));
    e.rate = 20.0;
    e.phase = static_cast<double>(mem.s16(id.work + work_counter(0))) - 20.0;
    const bool reversed = heading && mem.s16(id.work + work_counter(8)) != 0;
    e.amplitude = reversed ? -20.0 : 20.0;
    e.scale = native_enemy_game_double(rdram, !heading   ? game::section04::kProjectilePitchWeaveFactor
                                              : reversed ? game::section04::kProjectileMirroredWeaveFactor
                                                         : game::section04::kProjectileWeaveFactor);
    e.bias = static_cast<double>(mem.f32(id.work + (heading ? 88 : 92)));
    e.start = e.evaluate(0.0);
    native_enemy_record_equation(e);
    return true;
}

// Section 4's bob of kinds 341 and 342 while asleep: 10 above the ground and 10 times the sine of
// a phase in whole degrees that the routine has just stepped by 10, times the overlay's factor.
// The bob itself is the word at work +0x58, stored just before.
bool bob(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom || (id.kind >= 297 && id.kind <= 299) ||
        (pc != game::section04::site::kChargerBobHeightSite && pc != game::section04::site::kThrowerAsleepHeightSite)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    Equation e = fresh(id.object + kHeightOffset, 20, 0.0f, end);
    e.rate = 10.0;
    e.phase = static_cast<double>(mem.s16(id.work + work_counter(0))) - 10.0;
    e.amplitude = 10.0;
    e.scale = native_enemy_game_double(rdram, pc == site::kChargerBobHeightSite ? game::section04::kChargerBobFactor
                                                                                : game::section04::kThrowerBobFactor);
    e.bias = static_cast<double>(end) - static_cast<double>(mem.f32(id.work + work_value(4)));
    e.start = e.evaluate(0.0);
    native_enemy_record_equation(e);
    return true;
}

// Section 4's climb toward a height above where the enemy stands, by a share of the way a tick.
bool climb(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom || (id.kind >= 297 && id.kind <= 299) ||
        (pc != game::section04::site::kChargerSettleSite && pc != game::section04::site::kThrowerWakingHeightSite)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float start = mem.f32(id.object + kHeightOffset);
    Equation e = fresh(id.object + kHeightOffset, 25, start, guest_fpr_s(ctx, 0));
    e.bias = static_cast<double>(mem.f32(id.work + work_value(4)) + start);
    e.base =
        1.0 - native_enemy_game_double(rdram, pc == site::kChargerSettleSite ? game::section04::kChargerSettleFactor
                                                                             : game::section04::kThrowerSettleFactor);
    native_enemy_record_equation(e);
    return true;
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    return sway(rdram, ctx, id, pc) || bob(rdram, ctx, id, pc) || climb(rdram, ctx, id, pc);
}

// The wanderer's turns lean by the lean recorded for it, its spin by a fixed 4 degrees.
void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    const GuestMemory mem{rdram};
    if (pc == game::section04::site::kWandererTurnedSite || pc == game::section04::site::kWandererUTurnHeadingSite) {
        const Equation* lean = native_enemy_first_recorded(id.work + work_value(5));
        if (lean != nullptr && float_bits(lean->end) == mem.u32(id.work + work_value(5))) {
            e.amplitude2 = static_cast<double>(lean->end) - static_cast<double>(lean->start);
        }
    } else if (pc == game::section04::site::kWandererSpinHeadingSite) {
        e.amplitude2 = -4.0;
    }
}

// Where its routines store into the yaw the heading they have just computed.
constexpr auto kYawCopySites =
    std::to_array<std::uint32_t>({site::kPacerTurnBackYawSite, site::kPacerAimYawSite, site::kPacerLookYawSite,
                                  site::kWandererUTurnYawSite, site::kWandererScanYawSite, site::kWandererSpinYawSite});
// Where its routines copy the scale x into the scale z.
constexpr auto kScaleZCopySites =
    std::to_array<std::uint32_t>({site::kKind297ShrinkZSite, site::kKind298ShrinkZSite, site::kProjectileGrowZSite});
// Where its routines copy the scale x into the scale y.
constexpr auto kScaleYCopySites =
    std::to_array<std::uint32_t>({site::kKind297ShrinkYSite, site::kKind298ShrinkYSite, site::kProjectileGrowYSite});

constexpr std::uint8_t kWork = 1;

// Section 4's plain steps that its own kinds take, but not kinds 297 to 299, which reach the
// same sites: the slowings of kind 341's two paths (kind 297 drifts through the first too) and
// kind 346's look-around, whose step turns back halfway.
constexpr auto kOwnKindSteps = std::to_array<EnemyStoreSite>({
    {kRom, site::kChargerPushSlowingSite, 0, kWork, 18, 0, 0, 0.0},
    {kRom, site::kChargerRecoilSite, 0, kWork, 18, 0, 0, 0.0},
    {kRom, site::kPacerLookHeadingSite, 4, kWork, 19, 0, 0, 0.0},
});

// The Tolloth, kinds 297 to 299.
constexpr auto kTollothKinds = std::to_array<CoveredKindRange>({{kRom, 297, 299}});

// The plain steps of its own kinds, when no row covers the store.
bool own_kind_steps(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const auto step = std::find_if(kOwnKindSteps.begin(), kOwnKindSteps.end(),
                                   [&](const EnemyStoreSite& row) { return row.pc == pc; });
    if ((id.kind >= 297 && id.kind <= 299) || step == kOwnKindSteps.end()) {
        return false;
    }
    native_enemy_record_row_term(rdram, ctx, id, *step);
    return true;
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 266, 268}, {kRom, 297, 299}, {kRom, 341, 347}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 4,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 19,
                                            .store_terms = store_terms,
                                            .late_store_terms = own_kind_steps,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .after_rate = after_rate,
                                            .unreviewed_message = "Unreviewed Native Tolloth mathematical store",
                                            .unreviewed_message_kinds = kTollothKinds};
    return kHome;
}

}  // namespace velm::native_enemy::section04_terms

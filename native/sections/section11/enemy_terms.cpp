// Section 11's enemy terms: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_work_fields.h"
#include "runtime/guest_memory.h"

#include "game/section00/resource_manager.h"
#include "game/section11/addresses.h"
#include "game/section11/diving_flier.h"
#include "game/section11/hook_sites.h"
#include "game/section11/orbiting_creature.h"
#include "game/section11/splitting_family.h"

#include <array>
#include <cmath>

using game::section03::velm_object_work;

namespace velm::native_enemy::section11_terms {

namespace site = game::section11::site;

constexpr std::uint32_t kRom = game::section11::kRomAddress;

using namespace enemy_term_steps;

// Section 11's turn of kinds 318 and 319 toward an offset heading, by a share a tick.
bool turn(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom || (id.kind != 318 && id.kind != 319) ||
        (pc != site::kCircleTurnAwaySite && pc != site::kDiveTurnAwaySite)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const bool first = pc == site::kCircleTurnAwaySite;
    const float start = mem.f32(velm_object_work{mem, id.work}.heading.address());
    Equation e = fresh(game::section03::velm_object_work{mem, id.work}.heading.address(), 26, start,
                       guest_fpr_s(ctx, first ? 12 : 2));
    const double c = native_enemy_game_double(
        rdram, first ? game::section11::kCircleTurnDamping : game::section11::kDiveTurnDamping);
    e.base = 1.0 - c;
    e.bias = static_cast<double>(mem.f32(id.work + (first ? 96 : 92))) / c + static_cast<double>(start);
    native_enemy_record_equation(e);
    return true;
}

// Section 11's circling of kinds 318 and 319: the position about its centre, and its rise speed.
bool waves(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom) {
        return false;
    }
    const GuestMemory mem{rdram};
    if (pc == site::kOrbitXSite || pc == site::kOrbitYSite || pc == site::kOrbitZSite) {
        const std::uint32_t i = (pc - site::kOrbitXSite) / 0x1C;
        const double s = native_enemy_game_double(rdram, game::section11::kOrbitRadians);
        const double turn = static_cast<double>(mem.f32(id.work + work_value(4))) * s;
        Equation e = fresh(id.object + game::section00::velm_object_record::kWorldPosition + 4 * i, i == 1 ? 20 : 21,
                           0.0f, guest_fpr_s(ctx, 0));
        e.rate = 2.0;
        e.phase = counter(mem, id.work, 52) - 2.0;
        e.scale = s;
        e.amplitude = i == 1 ? 300.0 : i == 0 ? 300.0 * std::sin(turn) : 300.0 * std::cos(turn);
        e.bias = counter(mem, id.work, 190 + 2 * i);
        record_evaluated(e);
        return true;
    }
    if (id.kind >= 308 && id.kind <= 310 &&
        (pc == site::kFamilyWobbleScaleZSite || pc == site::kFamilyWobbleScaleYSite ||
         pc == site::kFamilyWobbleScaleXSite)) {
        if (std::optional<Equation> copy =
                native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + work_value(4)))) {
            copy->address = static_cast<std::int32_t>(id.object + (pc == site::kFamilyWobbleScaleZSite   ? 32
                                                                   : pc == site::kFamilyWobbleScaleYSite ? 28
                                                                                                         : 24));
            copy->end = guest_fpr_s(ctx, 2);
            copy->kind = 23;
            copy->bias = native_enemy_game_double(rdram, game::section11::kWobbleBase);
            native_enemy_record_equation(*copy);
        }
        return true;
    }
    if ((id.kind == 318 || id.kind == 319) && pc == site::kCircleCorrectionSite) {
        Equation e = fresh(game::section03::velm_object_work{mem, id.work}.vertical_speed.address(), 32, 0.0f,
                           guest_fpr_s(ctx, 0));
        e.rate = 13.5;
        e.phase = static_cast<double>(mem.f32(id.work + work_value(4))) - 13.5;
        e.amplitude = 50.0;
        e.scale = native_enemy_game_double(rdram, game::section11::kBobRadians);
        e.bias = static_cast<double>(guest_fpr_s(ctx, 20));
        e.base = 0.0;
        e.bias2 = static_cast<double>(mem.f32(id.object + kHeightOffset));
        record_evaluated(e);
        return true;
    }
    if ((id.kind == 318 || id.kind == 319) && pc == site::kCircleDampedCorrectionSite) {
        const Equation* rise = native_enemy_find_recorded_current(
            rdram, static_cast<std::int32_t>(game::section03::velm_object_work{mem, id.work}.vertical_speed.address()));
        if (rise != nullptr && rise->kind == 32) {
            Equation e = *rise;
            e.base = 1.0 - native_enemy_game_double(rdram, game::section11::kCorrectionDamping);
            e.end = guest_fpr_s(ctx, 0);
            record_evaluated(e);
        }
        return true;
    }
    return false;
}

// Its copies in place of the headings and pitches it has just computed.
bool copies(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom || (id.kind != 318 && id.kind != 319)) {
        return false;
    }
    const GuestMemory mem{rdram};
    switch (pc) {
        case site::kCircleHeadingSite: {
            const std::uint32_t heading = id.work + kWorkHeadingOffset;
            const float end = guest_fpr_s(ctx, 0);
            if (native_enemy_find_recorded_current(rdram, static_cast<std::int32_t>(heading)) != nullptr) {
                rerecord(rdram, heading, end);
            } else if (mem.s16(id.work + work_counter(2)) == 0 && mem.s16(id.work + work_counter(0)) == 0) {
                record_turn(mem, heading, end);
            }
            return true;
        }
        case site::kDiveHeadingSite:
            rerecord(rdram, id.work + kWorkHeadingOffset, without_full_turn(guest_fpr_s(ctx, 0)));
            return true;
        case site::kDiveFoldedPitchSite:
            rerecord(rdram, id.work + kWorkPitchOffset, guest_fpr_s(ctx, 12));
            return true;
        case site::kDiveWrappedPitchSite:
            rerecord(rdram, id.work + kWorkPitchOffset, without_full_turn(guest_fpr_s(ctx, 0)));
            return true;
        default:
            return false;
    }
}

// Its sines of a work counter that the routine has just stepped: the family's wobble as it goes
// down (15 degrees of its timer a tick) and kind 319's dive pitch (10 degrees of its dive angle a
// tick), with the record's pitch a copy of the dive's.
bool counter_sines(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom) {
        return false;
    }
    const GuestMemory mem{rdram};
    if (id.kind >= 308 && id.kind <= 310 && pc == site::kFamilyWobbleSite) {
        Equation e = fresh(id.work + work_value(4), 20, 0.0f, guest_fpr_s(ctx, 0));
        e.rate = 15.0;
        e.phase = counter(mem, id.work, 52) - 15.0;
        e.amplitude = native_enemy_game_double(rdram, game::section11::kWobbleAmplitude);
        e.scale = native_enemy_game_double(rdram, game::section11::kWobbleRadians);
        record_evaluated(e);
        return true;
    }
    if ((id.kind == 318 || id.kind == 319) && pc == site::kDivePitchSite) {
        Equation e = fresh(id.work + kWorkPitchOffset, 22, 0.0f, guest_fpr_s(ctx, 0));
        e.rate = 10.0;
        e.phase = counter(mem, id.work, 54) - 10.0;
        e.amplitude = 40.0;
        e.scale = native_enemy_game_double(rdram, game::section11::kDiveRadians);
        record_evaluated(e);
        return true;
    }
    if ((id.kind == 318 || id.kind == 319) && pc == site::kDiveRecordPitchSite) {
        record_copy(rdram, static_cast<std::int32_t>(id.work + kWorkPitchOffset),
                    static_cast<std::int32_t>(id.object + kRotationXOffset), guest_fpr_s(ctx, 0));
        return true;
    }
    return false;
}

// The family's growth as it wakes (the chase) or drops in (kind 309's entrance): the growth value
// a sine of its timer, 5 degrees a tick, copied into the record's three scales, and part 0's
// scale raised by a fixed step a tick.
bool growth(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom || id.kind < 308 || id.kind > 310) {
        return false;
    }
    namespace site = game::section11::site;
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    if (pc == site::kFamilyGrowthSite || pc == site::kEntranceGrowthSite) {
        Equation e = fresh(id.work + work_value(4), 20, 0.0f, end);
        e.rate = 5.0;
        e.phase = counter(mem, id.work, 52) - 5.0;
        e.amplitude = 1.0;
        e.scale = native_enemy_game_double(
            rdram, pc == site::kFamilyGrowthSite ? game::section11::kGrowthRadians : game::section11::kEntranceRadians);
        record_evaluated(e);
        return true;
    }
    constexpr std::uint32_t kScaleSites[2][3] = {
        {site::kFamilyGrowthScaleZSite, site::kFamilyGrowthScaleYSite, site::kFamilyGrowthScaleXSite},
        {site::kEntranceScaleZSite, site::kEntranceScaleYSite, site::kEntranceScaleXSite}};
    constexpr std::uint32_t kScaleOffsets[3] = {32, 28, 24};
    for (const auto& sites : kScaleSites) {
        for (std::uint32_t i = 0; i < 3; ++i) {
            if (pc == sites[i]) {
                record_copy(rdram, static_cast<std::int32_t>(id.work + work_value(4)),
                            static_cast<std::int32_t>(id.object + kScaleOffsets[i]), end);
                return true;
            }
        }
    }
    if (pc == site::kFamilyGrowthPartScaleSite || pc == site::kEntrancePartScaleSite) {
        Equation e = fresh(id.work + work_value(5), 18, mem.f32(id.work + work_value(5)), end);
        e.rate = static_cast<double>(end) - static_cast<double>(e.start);
        native_enemy_record_equation(e);
        return true;
    }
    return false;
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    return turn(rdram, ctx, id, pc) || waves(rdram, ctx, id, pc) || copies(rdram, ctx, id, pc) ||
           counter_sines(rdram, ctx, id, pc) || growth(rdram, ctx, id, pc);
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 308, 310}, {kRom, 318, 319}});

// Where its routines store into the yaw the heading they have just computed.
constexpr auto kYawCopySites = std::to_array<std::uint32_t>(
    {game::section11::site::kChargerSteerYawSite, game::section11::site::kChargerChaseYawSite,
     game::section11::site::kCircleYawSite, game::section11::site::kDiveYawSite,
     game::section11::site::kFamilyChaseYawSite, game::section11::site::kEntranceYawSite,
     game::section11::site::kOrbitYawSite, game::section11::site::kDropYawSite});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 11,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 13,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites};
    return kHome;
}

}  // namespace velm::native_enemy::section11_terms

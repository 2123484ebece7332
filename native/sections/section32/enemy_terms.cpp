// Section 32's enemy terms: the kinds it covers, the store rows its sites need, and its yaw and
// scale copies.

#include "../../src/enemies/enemy_equation_groups.h"
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "runtime/guest_memory.h"

#include "game/section00/resource_manager.h"
#include "game/section32/addresses.h"
#include "game/section32/hook_sites.h"
#include "native/enemies/enemy_work_fields.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velm::native_enemy::section32_terms {

using enemy_equation_groups::counted_height;
using enemy_equation_groups::note;
namespace site = game::section32::site;

constexpr std::uint32_t kRom = game::section32::kRomAddress;

template <std::size_t N>
bool among(const std::array<std::uint32_t, N>& sites, std::uint32_t pc) {
    return std::find(sites.begin(), sites.end(), pc) != sites.end();
}

constexpr auto kNotesDown10 =
    std::to_array<std::uint32_t>({site::kFlyerWanderDecaySite, site::kFlyerTurnDecaySite, site::kFlyerSpinDecaySite,
                                  site::kSinkerWanderDecaySite, site::kSinkerTurnDecaySite});
constexpr auto kNotesDown15 = std::to_array<std::uint32_t>({site::kFlyerDiveSinkSite, site::kSinkerDiveSinkSite});
constexpr auto kNotesUp5 =
    std::to_array<std::uint32_t>({site::kFlyerFaceRiseSite, site::kFlyerBackOffRiseSite, site::kFlyerSideStepRiseSite,
                                  site::kFlyerDiveRiseSite, site::kSinkerFaceRiseSite, site::kSinkerBackOffRiseSite,
                                  site::kSinkerSideStepRiseSite, site::kSinkerDiveRiseSite});
constexpr auto kErases = std::to_array<std::uint32_t>(
    {site::kFlyerWanderClearSite, site::kFlyerTurnClearSite, site::kFlyerEngageClearSite, site::kFlyerSpinClearSite,
     site::kSinkerWanderClearSite, site::kSinkerTurnClearSite, site::kSinkerEngageClearSite});
constexpr auto kRamps = std::to_array<std::uint32_t>(
    {site::kFlyerWanderHeightSite, site::kFlyerTurnHeightSite, site::kFlyerEngageHeightSite, site::kFlyerSpinHeightSite,
     site::kSinkerWanderHeightSite, site::kSinkerTurnHeightSite, site::kSinkerEngageHeightSite});

// Kinds 287 and 289: the hover height's counter notes, the heights made from them, and the shrink's
// floor.
bool notes(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const std::uint32_t counter = id.work + work_counter(5);
    if (among(kNotesDown10, pc) || among(kNotesDown15, pc) || among(kNotesUp5, pc)) {
        note(rdram, counter, among(kNotesDown10, pc) ? -10.0 : among(kNotesDown15, pc) ? -15.0 : 5.0);
        return true;
    }
    if (among(kErases, pc)) {
        native_enemy_stores().counter_notes.erase(static_cast<std::int32_t>(counter));
        return true;
    }
    if (among(kRamps, pc)) {
        counted_height(rdram, ctx, id, counter, 0, 0.0, 100.0, 80.0);
        return true;
    }
    if (pc == site::kFlyerShrinkFloorSite || pc == site::kSinkerShrinkFloorSite) {
        // The scale clamped from below at the value the routine stores: the recorded scale's line,
        // held between that value and its start.
        const std::vector<Equation>& list = native_enemy_stores().recording;
        const std::int32_t scale = static_cast<std::int32_t>(
            game::section00::velm_object_record{GuestMemory{rdram}, id.object}.scale_x.address());
        const auto found =
            std::find_if(list.begin(), list.end(), [&](const Equation& e) { return e.address == scale; });
        if (found != list.end()) {
            const float f2 = guest_fpr_s(ctx, 2);
            Equation e = *found;
            e.kind = 27;
            e.phase = static_cast<double>(found->start);
            e.bias = 0.0;
            e.lower_clamp = static_cast<double>(f2);
            e.upper_clamp = std::max(static_cast<double>(f2), static_cast<double>(found->start));
            e.end = f2;
            native_enemy_record_equation(e);
        }
        return true;
    }
    return false;
}

// The walkers' shrink and swell store one value into the three scales: the scale first stored (z, or y for
// kind 284) carries the tick's line, and the other two copy it.
struct ScaleCopy {
    std::uint32_t pc;
    std::uint32_t kind;
    std::uint32_t source;
    std::uint32_t destination;
};
using game::section00::velm_object_record;
constexpr std::uint32_t kScaleX = velm_object_record::kScale;
constexpr std::uint32_t kScaleY = velm_object_record::kScaleY;
constexpr std::uint32_t kScaleZ = velm_object_record::kScaleZ;
constexpr auto kScaleCopies = std::to_array<ScaleCopy>({
    {site::kWalkerShrinkYSite, 283, kScaleZ, kScaleY},
    {site::kWalkerShrinkXSite, 283, kScaleZ, kScaleX},
    {site::kSentryShrinkZSite, 284, kScaleY, kScaleZ},
    {site::kSentryShrinkXSite, 284, kScaleY, kScaleX},
    {site::kSwellerSwellYSite, 293, kScaleZ, kScaleY},
    {site::kSwellerSwellXSite, 293, kScaleZ, kScaleX},
    {site::kBursterSwellYSite, 295, kScaleZ, kScaleY},
    {site::kBursterSwellXSite, 295, kScaleZ, kScaleX},
});

bool scale_copies(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const auto found = std::find_if(kScaleCopies.begin(), kScaleCopies.end(),
                                    [&](const ScaleCopy& c) { return c.pc == pc && c.kind == id.kind; });
    if (found == kScaleCopies.end()) {
        return false;
    }
    enemy_term_steps::record_copy(rdram, static_cast<std::int32_t>(id.object + found->source),
                                  static_cast<std::int32_t>(id.object + found->destination), guest_fpr_s(ctx, 0));
    return true;
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.kind == 287 || id.kind == 289) {
        return notes(rdram, ctx, id, pc);
    }
    return scale_copies(rdram, ctx, id, pc);
}

// Where its routines store into the yaw the heading they have just computed, and where they copy
// the scale x into the scale z, and into the scale y.
constexpr auto kYawCopySites = std::to_array<std::uint32_t>(
    {site::kFlyerSpinYawSite, site::kWalkerTurnYawSite, site::kWalkerChaseYawSite, site::kWalkerAttackYawSite,
     site::kSentryWatchYawSite, site::kSentryAttackYawSite, site::kSentrySpinYawSite, site::kSwellerTurnYawSite,
     site::kSwellerChaseYawSite, site::kBursterTurnYawSite, site::kBursterChaseYawSite});
constexpr auto kScaleZCopySites = std::to_array<std::uint32_t>({site::kFlyerShrinkZSite, site::kSinkerShrinkZSite});
constexpr auto kScaleYCopySites = std::to_array<std::uint32_t>({site::kFlyerShrinkYSite, site::kSinkerShrinkYSite});

// A turn of half a turn a tick, a counted rate and a line from the scale it widens from, for the
// kinds whose routines make those stores.
void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    const GuestMemory mem{rdram};
    if (pc == site::kWalkerShakeSite && id.kind == 283) {
        e.rate = 180.0;
    } else if (pc == site::kSentrySpinSite && id.kind == 284) {
        e.amplitude2 = 8.0;
        e.rate = static_cast<double>(mem.s16(id.work + work_counter(0)));
    } else if (pc == site::kSentryShrinkSite && id.kind == 284) {
        e.start = mem.f32(velm_object_record{mem, id.object}.scale_z.address());
        e.rate = static_cast<double>(e.end) - static_cast<double>(e.start);
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 283, 289}, {kRom, 293, 296}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 32,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 33,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .after_rate = after_rate};
    return kHome;
}

}  // namespace velm::native_enemy::section32_terms

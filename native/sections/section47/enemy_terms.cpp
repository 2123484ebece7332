// Section 47's enemy terms: the kinds it covers and the stores of its sequence objects and timed
// mechanisms.

#include <memory>
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "../../src/enemies/enemy_wave_sites.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_work_fields.h"
#include "runtime/guest_memory.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section47/addresses.h"
#include "game/section47/hook_sites.h"
#include "game/section47/movers_and_sign.h"
#include "game/section47/timed_mechanisms.h"

#include <array>

namespace velm::native_enemy::section47_terms {

constexpr std::uint32_t kRom = game::section47::kRomAddress;
namespace site = game::section47::site;

// The sites of its per-section kinds whose stores are plain terms.
using enemy_term_steps::fresh;

constexpr std::uint32_t kScaleXOffset = game::section00::velm_object_record::scale_offset(0);
constexpr std::uint32_t kScaleZOffset = game::section00::velm_object_record::scale_offset(2);
constexpr std::uint32_t kWorkSubstateOffset = work_counter(0);
constexpr std::uint32_t kWorkSizeOffset = game::section03::velm_object_work::kShadowSize;

// Its sway of its heading about its aim, 25 of its counter a tick.
Equation sway(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const double c = mem.s16(id.work + kWorkSubstateOffset);
    Equation e =
        fresh(game::section03::velm_object_work{mem, id.work}.heading.address(), 22, 0.0f, guest_fpr_s(ctx, 4));
    e.rate = native_enemy_tracked_step(rdram, id, id.object, id.work + kWorkSubstateOffset, c, 25.0);
    e.phase = c - e.rate;
    e.scale = native_enemy_game_double(rdram, game::section47::kWeaveFactor);
    e.amplitude = 40.0;
    e.bias = static_cast<double>(mem.f32(id.work + work_value(4)));
    e.start = e.evaluate(0.0);
    return e;
}

// Its blend of its scale z toward the size its counter names.
Equation blend(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const double d = native_enemy_game_double(rdram, game::section47::kPulseStep);
    Equation e = fresh(id.object + kScaleZOffset, 9, mem.f32(id.object + kScaleZOffset), guest_fpr_s(ctx, 0));
    e.phase = static_cast<double>(mem.s16(id.work + work_counter(2))) - 1.0;
    e.rate = 0.0;
    e.bias = 1.0;
    e.amplitude = -(static_cast<double>(mem.f32(id.work + work_value(4))) + d);
    e.amplitude2 = d;
    return e;
}

// Its size that follows its scale x, when the routine recorded one.
std::optional<Equation> size(guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t site) {
    const std::vector<Equation>& list = native_enemy_stores().recording;
    const std::int32_t scale_x = static_cast<std::int32_t>(id.object + kScaleXOffset);
    const auto found =
        std::find_if(list.rbegin(), list.rend(), [&](const Equation& e) { return e.address == scale_x; });
    if (found == list.rend()) {
        return std::nullopt;
    }
    Equation e = fresh(id.work + kWorkSizeOffset, 14, 0.0f, guest_fpr_s(ctx, site == site::kGrowSizeSite ? 0 : 2));
    e.operand_a = std::make_shared<const Equation>(*found);
    e.amplitude = 2.0;
    e.bias = 0.0;
    e.start = e.evaluate(0.0);
    return e;
}

// Its own equations of the sites of its per-section kinds.
std::optional<Equation> site_equation(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                      std::uint32_t site) {
    if (site == site::kWeaveSite) {
        return sway(rdram, ctx, id);
    }
    if (site == site::kPulseScaleSite) {
        return blend(rdram, ctx, id);
    }
    if (site == site::kGrowSizeSite || site == site::kShrinkSizeSite) {
        return size(ctx, id, site);
    }
    return std::nullopt;
}

using namespace enemy_wave_terms;

// Its sites whose stores are counter waves.
const auto kCounterWaves = std::to_array<EnemyCounterWaveSite>(
    {{site::kSwingShareSite, kEnemyWaveWork, 0x58, 21, 0, 0x36, 9, constant<bits_of(45.0)>, constant<bits_of(0.0)>,
      game::section47::kSwingFactor},
     {site::kSwingSite, kEnemyWaveObject, 0x0C, 1, 0, 0x36, 9, constant<bits_of(-45.0)>, constant<bits_of(315.0)>,
      game::section47::kSwingFactor}});

constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, site::kSpinSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kGrowXSite, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                 {kRom, site::kGrowZSite, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kGrowYSite, 0x1C, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kShrinkXSite, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                 {kRom, site::kShrinkZSite, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kShrinkYSite, 0x1C, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kWeaverGrowXSite, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                 {kRom, site::kWeaverGrowZSite, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kWeaverGrowYSite, 0x1C, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kPulseAmplitudeSite, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0},
                                 {kRom, site::kPartScaleSite, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 81, 81},
                                                               {kRom, 479, 480},
                                                               {kRom, 488, 488},
                                                               {kRom, 514, 517},
                                                               {kRom, 537, 537},
                                                               {kRom, 540, 540},
                                                               {kRom, 542, 542},
                                                               {kRom, 567, 567},
                                                               {kRom, 588, 588}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 47,
                                            .section_rom = kRom,
                                            .shared_kinds = kSharedKinds,
                                            .site_rows = kSiteRows,
                                            .site_equation = site_equation,
                                            .counter_waves = kCounterWaves};
    return kHome;
}

}  // namespace velm::native_enemy::section47_terms

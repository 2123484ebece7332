// Section 6's enemy terms, ahead of its translation: kind 564 follows the parent its work names.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "../../src/enemies/enemy_wave_sites.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_work_fields.h"
#include "runtime/guest_memory.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section06/addresses.h"
#include "game/section06/flag60_objects.h"
#include "game/section06/hook_sites.h"
#include "game/section06/plate_and_lift.h"

#include <array>

namespace velm::native_enemy::section06_terms {

constexpr std::uint32_t kRom = game::section06::kRomAddress;
namespace site = game::section06::site;

// The sites of its per-section kinds whose stores are plain terms.
using enemy_term_steps::recorded_copy_at;
constexpr std::uint32_t kScaleXOffset = game::section00::velm_object_record::scale_offset(0);
constexpr std::uint32_t kWorkSizeOffset = game::section03::velm_object_work::kShadowSize;

// Its own equations of the sites of its per-section kinds.
std::optional<Equation> site_equation(std::uint8_t* /*rdram*/, guest_context* ctx, const EnemyActorIdentity& id,
                                      std::uint32_t site) {
    if (site == game::section06::site::kGrowSizeSite || site == game::section06::site::kShrinkSizeSite) {
        return recorded_copy_at(id.object + kScaleXOffset, guest_fpr_s(ctx, 2), id.work + kWorkSizeOffset);
    }
    return std::nullopt;
}

using namespace enemy_wave_terms;

// Its bounce about its floor, its home height above the work float +0x58.
double floor_bias(const GuestMemory& mem, std::uint32_t work) {
    return static_cast<double>(static_cast<float>(game::section03::velm_object_work{mem, work}.home_y) +
                               mem.f32(work + work_value(4)));
}
// Its sites whose stores are counter waves.
const auto kCounterWaves = std::to_array<EnemyCounterWaveSite>(
    {{site::kLiftHeightSite, kEnemyWaveObject, 0xA0, 21, 2, 0x34, 3, constant<bits_of(-475.0)>,
      constant<bits_of(725.0)>, game::section06::kLiftAngleFactor},
     {site::kSwingHeightSite, kEnemyWaveObject, 0xA0, 20, 2, 0x34, 4, work_float<0x58>, floor_bias,
      game::section06::kSwingAngleFactor}});

constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, site::kGrowScaleXSite, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                 {kRom, site::kGrowScaleZSite, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kGrowScaleYSite, 0x1C, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kShrinkScaleXSite, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                 {kRom, site::kShrinkScaleZSite, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kShrinkScaleYSite, 0x1C, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kTurnYawSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kHubTurnSite, 0x14, kEnemySiteObject, 19, 0, 0, 0.0, 0}});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 357, 358}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 79, 79},
                                                               {kRom, 490, 492},
                                                               {kRom, 496, 496},
                                                               {kRom, 513, 513},
                                                               {kRom, 519, 519},
                                                               {kRom, 562, 564},
                                                               {kRom, 568, 568},
                                                               {kRom, 574, 576}});

bool special_parent(std::uint32_t k, std::int32_t, std::int16_t) { return k == 564; }

constexpr EnemySectionRiders kRiders{.special_parent = special_parent};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 6,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .site_rows = kSiteRows,
                                            .site_equation = site_equation,
                                            .counter_waves = kCounterWaves,
                                            .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section06_terms

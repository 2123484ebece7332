// Section 12's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "../../src/enemies/enemy_wave_sites.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "runtime/guest_memory.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section12/addresses.h"
#include "game/section12/floating_object.h"
#include "game/section12/follow_up_object.h"
#include "game/section12/hook_sites.h"
#include "game/section12/spinning_object.h"

#include <array>

namespace velm::native_enemy::section12_terms {

constexpr std::uint32_t kRom = game::section12::kRomAddress;
namespace site = game::section12::site;
using game::section12::kSquashAngleFactor;
using game::section12::kSwellAngleFactor;
using game::section12::kSwellHeight;

// The sites of its per-section kinds whose stores are plain terms.
using enemy_term_steps::recorded_copy_at;
constexpr std::uint32_t kScaleXOffset = game::section00::velm_object_record::scale_offset(0);
constexpr std::uint32_t kScaleYOffset = game::section00::velm_object_record::scale_offset(1);
constexpr std::uint32_t kScaleZOffset = game::section00::velm_object_record::scale_offset(2);

// Its own equations of the sites of its per-section kinds.
std::optional<Equation> site_equation(std::uint8_t* /*rdram*/, guest_context* ctx, const EnemyActorIdentity& id,
                                      std::uint32_t site) {
    if (site == site::kPulseScaleZSite || site == site::kPulseScaleYSite || site == site::kSquashDepthSite) {
        const float value = guest_fpr_s(ctx, site == site::kSquashDepthSite ? 2 : 0);
        const std::uint32_t to = id.object + (site == site::kPulseScaleYSite ? kScaleYOffset : kScaleZOffset);
        return recorded_copy_at(id.object + kScaleXOffset, value, to);
    }
    return std::nullopt;
}

using namespace enemy_wave_terms;

// Its bob, scaled by its home height through two of its doubles.
double bob_amplitude(const GuestMemory& mem, std::uint32_t work) {
    return (static_cast<double>(game::section03::velm_object_work{mem, work}.home_y) + 50.0) *
           mem.f64(game::section12::kBobScale);
}
double bob_bias(const GuestMemory& mem, std::uint32_t work) {
    return static_cast<double>(
               static_cast<float>(static_cast<double>(game::section03::velm_object_work{mem, work}.home_y) *
                                      mem.f64(game::section12::kBobScale) +
                                  mem.f64(game::section12::kBobOffset))) -
           50.0;
}
// Its sites whose stores are counter waves.
const auto kCounterWaves = std::to_array<EnemyCounterWaveSite>(
    {{site::kBobHeightSite, kEnemyWaveObject, 0xA0, 20, 0, 0x34, 3, bob_amplitude, bob_bias,
      game::section12::kBobAngleFactor},
     {site::kPulseScaleXSite, kEnemyWaveObject, 0x18, 20, 0, 0x36, 5, constant<bits_of(0.5)>, constant<bits_of(0.5)>,
      game::section12::kPulseAngleFactor},
     {site::kPulseModelSite, kEnemyWaveModel, 0x78, 21, kEnemyWaveRegisterA2, 0x36, 5, constant<bits_of(1.0)>,
      constant<bits_of(0.0)>, game::section12::kPulseAngleFactor},
     {site::kSwellHeightSite, kEnemyWaveObject, 0x1C, 20, 0, 0x36, 10, game_double<kSwellHeight>,
      constant<bits_of(0.0)>, kSwellAngleFactor},
     {site::kSquashWidthSite, kEnemyWaveObject, 0x18, 20, 0, 0x36, 5, constant<bits_of(2.0)>, constant<bits_of(0.0)>,
      kSquashAngleFactor},
     {site::kSquashHeightSite, kEnemyWaveObject, 0x1C, 21, 2, 0x36, 5, constant<bits_of(1.0)>, constant<bits_of(0.5)>,
      kSquashAngleFactor}});

constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, site::kSpinSite, 0xC, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kShrinkScaleSite, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0}});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 354, 356}});

constexpr auto kSharedKinds =
    std::to_array<CoveredKindRange>({{kRom, 489, 489}, {kRom, 497, 500}, {kRom, 559, 561}, {kRom, 582, 583}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 12,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .site_rows = kSiteRows,
                                            .site_equation = site_equation,
                                            .counter_waves = kCounterWaves};
    return kHome;
}

}  // namespace velm::native_enemy::section12_terms

// Section 18's enemy terms: the kinds it covers, the rows of its equation sites, the closing talks'
// last turn back, the flyers' slow spin and the waves of the flyers' circle and the jump's height.

#include <cmath>
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "../../src/enemies/enemy_wave_sites.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "runtime/guest_memory.h"

#include "game/section00/model_instance.h"

#include "game/section00/resource_manager.h"
#include "game/section18/addresses.h"
#include "game/section18/figures_and_flyers.h"
#include "game/section18/hook_sites.h"
#include "game/section18/jumping_and_hidden.h"
#include "native/enemies/enemy_work_fields.h"

#include <array>

namespace velm::native_enemy::section18_terms {

constexpr std::uint32_t kRom = game::section18::kRomAddress;
namespace site = game::section18::site;

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, site::kStandingTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kGiverTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kTableTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kTableWalkerTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kGreeterTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kAnimatedWalkerTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kFlyerYawSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kJumperTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kHiddenTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kGiverPauseHeadingSite, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kTableWalkerPauseHeadingSite, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kLeavingHeadingSite, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kLeavingYawSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0x4},
                                 {kRom, site::kGiverPauseYawSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0x4},
                                 {kRom, site::kTableWalkerPauseYawSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0x4}});

using enemy_term_steps::fresh;

constexpr std::uint32_t kYawOffset = game::section00::velm_object_record::rotation_offset(1);
constexpr std::uint32_t kWorkSubstateOffset = work_counter(0);
constexpr std::uint32_t kWorkSavedHeadingOffset = work_value(4);

// Section 18's slow spin, a degree per tick from its sub-state's angle.
Equation spin(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    float start = std::fmod(static_cast<float>(mem.s16(id.work + kWorkSubstateOffset) + 89), 360.0f);
    if (start < 0.0f) {
        start += 360.0f;
    }
    Equation e = fresh(id.object + kYawOffset, 19, start, guest_fpr_s(ctx, 0));
    e.rate = 1.0;
    return e;
}

// The closing talk's turn back on the frame its animation ends: after this store the routine sets
// the yaw to the heading saved when the talk began, so the tick ends there and not on the turn's
// last step, which misses it by what the steps rounded away. On every other frame the site's row
// stands.
std::optional<Equation> closing_turn_back(std::uint8_t* rdram, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    if (id.model == 0 || (game::section00::velm_model_instance{mem, id.model}.flags &
                          game::section00::velm_model_instance::kEnded) == 0) {
        return std::nullopt;
    }
    const float start = mem.f32(id.object + kYawOffset);
    const float saved = mem.f32(id.work + kWorkSavedHeadingOffset);
    Equation e = fresh(id.object + kYawOffset, 19, start, saved);
    e.rate = std::remainder(static_cast<double>(saved) - static_cast<double>(start), 360.0);
    return e;
}

// Its own equations of the sites of its per-section kinds.
std::optional<Equation> site_equation(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                      std::uint32_t site) {
    switch (site) {
        case site::kFlyerYawSite:
            return spin(rdram, ctx, id);
        case site::kGreeterTurnBackSite:
        case site::kAnimatedWalkerTurnBackSite:
        case site::kJumperTurnBackSite:
            return closing_turn_back(rdram, id);
        default:
            return std::nullopt;
    }
}

// Its waves of its position axes, with the steps its routine takes.
constexpr auto kPlainWaves = std::to_array<EnemyPlainWaveSite>(
    {{site::kFlyerXSite, 0x9C, 20, 2, 0x34, 1, 800, 0xBE, game::section18::kFlyerRadians},
     {site::kFlyerZSite, 0xA4, 21, 2, 0x34, 1, 800, 0xC2, game::section18::kFlyerRadians},
     {site::kFlyerHeightSite, 0xA0, 20, 2, 0x36, 15, 30, 0xC0, game::section18::kFlyerRadians},
     {site::kJumpHeightSite, 0xA0, 20, 0, 0x36, 3, 400, 0, game::section18::kJumpRadians}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 29, 46}, {kRom, 68, 70}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 18,
                                            .section_rom = kRom,
                                            .shared_kinds = kSharedKinds,
                                            .site_rows = kSiteRows,
                                            .site_equation = site_equation,
                                            .plain_waves = kPlainWaves};
    return kHome;
}

}  // namespace velm::native_enemy::section18_terms

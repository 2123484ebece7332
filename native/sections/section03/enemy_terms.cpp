// Section 3's enemy terms: kind 133 follows the parent its work names while in its first state;
// kind 261 stands where the world module keeps its point; the kinds it covers, the swell's store
// rows and the object update's position sites, where the enemy layer evaluates its enemies.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "../../src/enemies/enemy_wave_sites.h"
#include "../../src/float_bits.h"
#include "game/section00/resource_manager.h"
#include "game/section03/world_globals.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "native/game_ram.h"
#include "native/model_simulation.h"
#include "object_update_sites.h"
#include "runtime/guest_memory.h"

#include "game/section00/model_instance.h"
#include "game/section03/addresses.h"
#include "game/section03/animated_kinds.h"
#include "game/section03/effect_routines.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_update.h"
#include "native/enemies/enemy_work_fields.h"

#include <array>

namespace velm::native_enemy::section03_terms {

constexpr std::uint32_t kRom = game::section03::kRomAddress;

constexpr std::uint8_t kObject = 0;
// The swell's share of the way to its target per tick (the section's read-only doubles).
constexpr std::int32_t kSwellApproachShare = static_cast<std::int32_t>(game::section03::kSwellApproachShare);

constexpr std::uint32_t kScaleXOffset = game::section00::velm_object_record::scale_offset(0);
constexpr std::uint32_t kWorkSwellTargetOffset = work_value(4);

// Kind 258's swell approaches its target by the share, and its scale z and y follow its scale x.
void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    if (id.kind != 258) {
        return;
    }
    if (pc == game::section03::site::kSwellApproachSite) {
        e.bias = static_cast<double>(GuestMemory{rdram}.f32(id.work + kWorkSwellTargetOffset));
        e.base = 1.0 - native_enemy_game_double(rdram, static_cast<std::uint32_t>(kSwellApproachShare));
    } else if (pc == game::section03::site::kSwellScaleZSite || pc == game::section03::site::kSwellScaleYSite) {
        if (const Equation* first = native_enemy_first_recorded(id.object + kScaleXOffset)) {
            const float end = e.end;
            const std::int32_t address = e.address;
            e = *first;
            e.address = address;
            e.end = end;
        }
    }
}

namespace site = game::section03::site;

constexpr std::uint32_t kCarryX = site::kApproachXSite;
constexpr std::uint32_t kCarryZ = site::kApproachZSite;
constexpr std::uint32_t kCarryYaw = site::kApproachTurnSite;
constexpr std::uint32_t kObjectRecordSize = 204;
constexpr std::uint32_t kWorkBlockSize = 220;
constexpr std::uint32_t kModelRecordSize = 132;
constexpr std::uint32_t kStateOffset = game::section00::velm_object_record::kState;
constexpr std::uint32_t kWorkWordOffset = game::section00::velm_object_record::kWork;
constexpr std::uint32_t kPartSlotOffset = game::section00::velm_object_record::kPartHandles;

// The player object whose floats kind 109 stores while it carries the player.
void carry_player(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    const std::uint32_t q = mem.u32(game::section03::kPlayerObject);
    if (!native_game_ram::inside(q, 4, kObjectRecordSize) || mem.s32(q + kStateOffset) == 0) {
        return;
    }
    const std::uint32_t qw = mem.u32(q + kWorkWordOffset);
    const std::uint32_t qm = mem.u32(q + kPartSlotOffset);
    if (!native_game_ram::inside(qw, 4, kWorkBlockSize) || !native_game_ram::inside(qm, 4, kModelRecordSize)) {
        return;
    }
    const std::uint64_t serial =
        native_model::native_model_registration_serial(native_model::native_model_simulation(), qm);
    if (serial == 0) {
        return;
    }
    const std::int32_t offset = pc == kCarryX ? 156 : pc == kCarryZ ? 164 : 16;
    const float before = mem.f32(q + static_cast<std::uint32_t>(offset));
    const float value = guest_fpr_s(ctx, 0);
    if (!std::isfinite(before) || !std::isfinite(value)) {
        return;
    }
    native_enemy_stores().recording_float_ramps.push_back({q, qw, qm, offset, serial, before, value, float_bits(before),
                                                           static_cast<double>(value) - static_cast<double>(before),
                                                           0.0, 0.0, 0, 1});
}

// Kind 109 carries the player: its stores of the player's x, z and yaw ramp the player's floats,
// ahead of the rows of its kind.
bool carry_stores(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.kind != 109 || (pc != kCarryX && pc != kCarryZ && pc != kCarryYaw)) {
        return false;
    }
    carry_player(rdram, ctx, pc);
    return true;
}

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, site::kExitSpinSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kBodySpinSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kPartSpinSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kExitShrinkXSite, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                 {kRom, site::kExitShrinkZSite, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kPartShrinkSite, 0x18, kEnemySiteObject, 27, 0, 0, 0.1, 0},
                                 {kRom, site::kPartShrinkFloorSite, 0x18, kEnemySiteObject, 27, 0, 0, 0.1, 0},
                                 {kRom, site::kPartShrinkZSite, 0x20, kEnemySiteObject, 27, 0, 0, 0.0, 0x18},
                                 {kRom, site::kPartShrinkYSite, 0x1C, kEnemySiteObject, 27, 0, 0, 0.0, 0x18},
                                 {kRom, site::kStackShrinkSite, 0x18, kEnemySiteObject, 27, 0, 0, 0.1, 0},
                                 {kRom, site::kStackShrinkFloorSite, 0x18, kEnemySiteObject, 27, 0, 0, 0.1, 0},
                                 {kRom, site::kStackShrinkZSite, 0x20, kEnemySiteObject, 27, 0, 0, 0.0, 0x18},
                                 {kRom, site::kStackShrinkYSite, 0x1C, kEnemySiteObject, 27, 0, 0, 0.0, 0x18}});

using enemy_term_steps::fresh;

constexpr std::uint32_t kModelFadeOffset = game::section00::velm_model_instance::kOpacity;

// Section 3 kind 260 fades its model from a step above the stored value.
Equation fade_step(const EnemyActorIdentity& id, guest_context* ctx) {
    const float end = std::bit_cast<float>(static_cast<std::uint32_t>(ctx->r[6]));
    const float start = std::min(1.0f, end + 0.1f);
    Equation e = fresh(id.model + kModelFadeOffset, 18, start, end);
    e.rate = static_cast<double>(end) - static_cast<double>(start);
    return e;
}

// Its own equations of the sites of its per-section kinds.
std::optional<Equation> site_equation(std::uint8_t* /*rdram*/, guest_context* ctx, const EnemyActorIdentity& id,
                                      std::uint32_t site) {
    if (id.kind == 260 && site == site::kShrinkPartScaleSite) {
        return fade_step(id, ctx);
    }
    return std::nullopt;
}

using namespace enemy_wave_terms;

// Its sites whose stores are counter waves.
const auto kCounterWaves = std::to_array<EnemyCounterWaveSite>(
    {{site::kGrowthScaleSite, kEnemyWaveObject, 0x1C, 20, 0, 0x34, 5, constant<bits_of(1.0)>, constant<bits_of(0.0)>,
      game::section03::animated_kind_doubles::kGrowthRadians}});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 257, 259}, {kRom, 394, 394}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 109, 110},
                                                               {kRom, 132, 256},
                                                               {kRom, 260, 263},
                                                               {kRom, 481, 487},
                                                               {kRom, 518, 518},
                                                               {kRom, 535, 536},
                                                               {kRom, 544, 544},
                                                               {kRom, 547, 547},
                                                               {kRom, 586, 586},
                                                               {kRom, 589, 589},
                                                               {kRom, 591, 591}});

// Ahead of the section's own list.
constexpr auto kStoreRows = std::to_array<EnemyStoreSite>(
    {{kRom, game::section03::site::kSwellApproachSite, 24, kObject, 25, 2, kSwellApproachShare, 0.0},
     {kRom, game::section03::site::kSwellShrinkSite, 24, kObject, 18, 0, 0, 0.0},
     {kRom, game::section03::site::kSwellScaleZSite, 32, kObject, 18, 0, 0, 0.0},
     {kRom, game::section03::site::kSwellScaleYSite, 28, kObject, 18, 0, 0, 0.0}});

bool special_parent(std::uint32_t k, std::int32_t state, std::int16_t) { return k == 133 && state == 1; }

constexpr EnemySectionRiders kRiders{.special_parent = special_parent,
                                     .placed_at_point = {261, game::section03::kPlayerCopyX,
                                                         game::section03::kPlayerCopyY, game::section03::kPlayerCopyZ}};

namespace object_site = native_preview::object_update_site;
constexpr std::array<std::uint32_t, 3> kPositionSites{object_site::kMoveX, object_site::kMoveY, object_site::kMoveZ};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 3,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 4,
                                            .store_rows = kStoreRows,
                                            .early_store_terms = carry_stores,
                                            .after_rate = after_rate,
                                            .site_rows = kSiteRows,
                                            .site_equation = site_equation,
                                            .counter_waves = kCounterWaves,
                                            .riders = kRiders,
                                            .position_sites = &kPositionSites};
    return kHome;
}

}  // namespace velm::native_enemy::section03_terms

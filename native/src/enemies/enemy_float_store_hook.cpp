// The float-store hook's dispatch and the families whose rules are known: the carried player's
// floats, the per-section kinds' site equations, each section home's own terms
// (enemy_section_home.h), the yaw and scale copies and the descriptor terms.

#include "native/enemies/enemy_float_store_hook.h"

#include "enemy_descriptor_terms.h"
#include "enemy_section_home.h"
#include "enemy_sections.h"
#include "enemy_term_steps.h"
#include "native/game_ram.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_site_equations.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_velocity_record.h"
#include "native/model_simulation.h"

#include "../float_bits.h"
#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "game/section04/hook_sites.h"
#include "game/section10/hook_sites.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>

using game::section00::velm_object_record;

namespace velm::native_enemy {

namespace enemy_float_store_hook {

namespace rom = enemy_section;

constexpr std::uint32_t kYawOffset = 0x10;
constexpr std::uint32_t kScaleXOffset = 0x18;
constexpr std::uint32_t kScaleYOffset = 0x1C;
constexpr std::uint32_t kScaleZOffset = 0x20;
constexpr std::uint32_t kStateOffset = velm_object_record::kState;
constexpr std::uint32_t kWorkWordOffset = velm_object_record::kWork;
constexpr std::uint32_t kPartSlotOffset = velm_object_record::kPartHandles;
constexpr std::uint32_t kWorkHeadingOffset = 0x04;
constexpr std::uint32_t kObjectRecordSize = 204;
constexpr std::uint32_t kWorkBlockSize = 220;
constexpr std::uint32_t kModelRecordSize = 132;

struct SiteKey {
    std::uint32_t section_rom;
    std::uint32_t pc;
};

// Where the routine stores into the yaw the heading it has just computed.
constexpr auto kYawCopySites = std::to_array<SiteKey>({
    {rom::k04, game::section04::site::kPacerTurnBackYawSite},
    {rom::k04, 0x802231DC},
    {rom::k04, game::section04::site::kPacerLookYawSite},
    {rom::k04, game::section04::site::kWandererUTurnYawSite},
    {rom::k04, game::section04::site::kWandererScanYawSite},
    {rom::k04, game::section04::site::kWandererSpinYawSite},
    {rom::k05, 0x8022D884},
    {rom::k05, 0x8022F874},
    {rom::k05, 0x8022FCF4},
    {rom::k05, 0x8022FDD0},
    {rom::k05, 0x80230280},
    {rom::k05, 0x80230324},
});
// As above, where a turn toward the player latched in one call stands in for a missing heading.
constexpr auto kLatchedTurnSites = std::to_array<SiteKey>({
    {rom::k10, game::section10::site::kChargerYawSite},
    {rom::k10, game::section10::site::kChargerAttackYawSite},
});
// Where the routine copies the scale x into the scale z, and into the scale y.
constexpr auto kScaleZCopySites = std::to_array<SiteKey>({
    {rom::k04, game::section04::site::kKind297ShrinkZSite},
    {rom::k04, 0x802221E0},
    {rom::k04, game::section04::site::kProjectileGrowZSite},
    {rom::k10, game::section10::site::kSliderGrowZSite},
    {rom::k10, game::section10::site::kChargerGrowZSite},
});
constexpr auto kScaleYCopySites = std::to_array<SiteKey>({
    {rom::k04, game::section04::site::kKind297ShrinkYSite},
    {rom::k04, game::section04::site::kKind298ShrinkYSite},
    {rom::k04, game::section04::site::kProjectileGrowYSite},
    {rom::k10, game::section10::site::kSliderGrowYSite},
    {rom::k10, game::section10::site::kChargerGrowYSite},
});
// Section 3 kind 109 carries the player: its stores of the player's x, z and yaw.
constexpr std::uint32_t kCarryX = game::section03::site::kApproachXSite;
constexpr std::uint32_t kCarryZ = game::section03::site::kApproachZSite;
constexpr std::uint32_t kCarryYaw = game::section03::site::kApproachTurnSite;
// Section 4's plain steps that its own kinds take, but not kinds 297 to 299, which reach the
// same sites: the slowings of kind 341's two paths (kind 297 drifts through the first too) and
// kind 346's look-around, whose step turns back halfway.
constexpr std::uint8_t kWork = 1;
constexpr auto kSection4OwnKindSteps = std::to_array<EnemyStoreSite>({
    {rom::k04, game::section04::site::kChargerPushSlowingSite, 0, kWork, 18, 0, 0, 0.0},
    {rom::k04, game::section04::site::kChargerRecoilSite, 0, kWork, 18, 0, 0, 0.0},
    {rom::k04, game::section04::site::kPacerLookHeadingSite, 4, kWork, 19, 0, 0, 0.0},
});

bool section4_tolloth(const EnemyActorIdentity& id) {
    return id.section_rom == rom::k04 && id.kind >= 297 && id.kind <= 299;
}

template <typename Sites>
bool listed(const Sites& sites, std::uint32_t section_rom, std::uint32_t pc) {
    return std::any_of(sites.begin(), sites.end(),
                       [&](const SiteKey& key) { return key.section_rom == section_rom && key.pc == pc; });
}

// Whether the section's home lists the site among its sites of that kind.
bool among(const EnemySectionHome* home, std::span<const std::uint32_t> EnemySectionHome::*sites, std::uint32_t pc) {
    return home != nullptr && std::find((home->*sites).begin(), (home->*sites).end(), pc) != (home->*sites).end();
}

using enemy_term_steps::fresh;

// The message of a store no recipe covers, by the enemy it belongs to.
const char* unreviewed_message(const EnemyActorIdentity& id) {
    if (id.section_rom == rom::k05 && id.kind == 272) {
        return "Unreviewed Native Vekkel mathematical store";
    }
    if (section4_tolloth(id)) {
        return "Unreviewed Native Tolloth mathematical store";
    }
    return "Unreviewed Native enemy mathematical store";
}

void record_checked(const Equation& e) {
    if (!std::isfinite(e.start) || !std::isfinite(e.end)) {
        throw std::logic_error("Invalid enemy equation");
    }
    native_enemy_record_equation(e);
}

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

// The yaw and scale copies; false when the site is none of them.
bool copy_site(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, const EnemySectionHome* home,
               std::uint32_t pc) {
    const bool latched_turn =
        listed(kLatchedTurnSites, id.section_rom, pc) || among(home, &EnemySectionHome::latched_turn_sites, pc);
    const bool yaw =
        listed(kYawCopySites, id.section_rom, pc) || among(home, &EnemySectionHome::yaw_copy_sites, pc) || latched_turn;
    const bool scale_z =
        listed(kScaleZCopySites, id.section_rom, pc) || among(home, &EnemySectionHome::scale_z_copy_sites, pc);
    const bool scale_y =
        listed(kScaleYCopySites, id.section_rom, pc) || among(home, &EnemySectionHome::scale_y_copy_sites, pc);
    if (!yaw && !scale_z && !scale_y) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t source = yaw ? id.work + kWorkHeadingOffset : id.object + kScaleXOffset;
    const std::uint32_t destination =
        yaw ? id.object + kYawOffset : id.object + (scale_z ? kScaleZOffset : kScaleYOffset);
    const float end = guest_fpr_s(ctx, 0);
    const Equation* e = native_enemy_first_recorded(source);
    if (e != nullptr && mem.u32(source) == float_bits(e->end)) {
        Equation copy = *e;
        copy.address = static_cast<std::int32_t>(destination);
        copy.end = end;
        native_enemy_record_equation(copy);
        return true;
    }
    const EnemyHeadingTurnLatch& latch = native_enemy_stores().heading_turn_latch;
    if (latched_turn && latch.valid && latch.calls == 1 && latch.object == id.object && latch.work == id.work &&
        latch.result == end) {
        const float before = std::bit_cast<float>(latch.heading_before);
        Equation turn = fresh(destination, 19, before, latch.result);
        turn.rate = std::remainder(static_cast<double>(latch.result) - static_cast<double>(before), 360.0);
        native_enemy_record_equation(turn);
    }
    return true;
}

}  // namespace enemy_float_store_hook

void native_enemy_equation_hook(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc) {
    using namespace enemy_float_store_hook;
    if (!native_enemy_evaluation_active()) {
        return;
    }
    EnemyStores& stores = native_enemy_stores();
    const EnemyActorLookup lookup =
        native_enemy_actor_lookup(rdram, GuestMemory{rdram}.u32(game::section03::kCurrentObject));
    if (!lookup.found || !stores.unreviewed_store.empty()) {
        return;
    }
    const EnemyActorIdentity& id = lookup.identity;
    if (id.section_rom == rom::k03 && id.kind == 109 && (pc == kCarryX || pc == kCarryZ || pc == kCarryYaw)) {
        carry_player(rdram, ctx, pc);
        return;
    }
    if (native_enemy_kind_has_section_rows(static_cast<std::int32_t>(id.kind))) {
        if (std::optional<Equation> e = native_enemy_site_equation(rdram, ctx, id, pc)) {
            native_enemy_record_equation(*e);
        }
        return;
    }
    const EnemySectionHome* home = native_enemy_section_home(id.section_rom);
    if (home != nullptr && home->store_terms != nullptr && home->store_terms(rdram, ctx, id, pc)) {
        return;
    }
    if (copy_site(rdram, ctx, id, home, pc)) {
        return;
    }
    if (const EnemyStoreSite* row = native_enemy_find_store_site(id.section_rom, pc)) {
        record_checked(native_enemy_descriptor_term(rdram, ctx, id, *row));
        return;
    }
    const auto own_step = std::find_if(kSection4OwnKindSteps.begin(), kSection4OwnKindSteps.end(),
                                       [&](const EnemyStoreSite& row) { return row.pc == pc; });
    if (id.section_rom == rom::k04 && !section4_tolloth(id) && own_step != kSection4OwnKindSteps.end()) {
        record_checked(native_enemy_descriptor_term(rdram, ctx, id, *own_step));
        return;
    }
    stores.unreviewed_store =
        home != nullptr && home->unreviewed_message != nullptr ? home->unreviewed_message : unreviewed_message(id);
}

}  // namespace velm::native_enemy
